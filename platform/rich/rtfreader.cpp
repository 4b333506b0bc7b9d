/*
 * Reads RTF bytes into a QTextDocument and, when a RichTextExtras is given, page settings, one
 * footer and document variables into it. Reader::run splits the input into groups, control words,
 * control symbols and plain text. A stack of Group entries gives each brace a copy of its parent's
 * character, paragraph and destination state, so closing a brace restores the outer formatting.
 * Text bytes wait in m_pendingBytes until a keyword, a brace or a code page change decodes them
 * into runs of the current Para. endParagraph emits a paragraph at m_cursor or stores it in the
 * open table cell; rows pile up until a non-table paragraph or the end of the input, when
 * flushTable builds one QTextTable. Font, colour, list and picture data are gathered by their own
 * destinations and used as paragraphs are emitted.
 */
#include "rtfreader.h"

#include "codepage.h"
#include "richtextpictures.h"
#include "rtfwriter.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QRect>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <string_view>

namespace Rtf {

namespace {

// Every twips-to-pixel conversion in this file divides by this; for example 1440 twips (one inch)
// become 96 pixels.
constexpr double TwipsPerPixel = 15.0; // 1440 twips per inch, 96 pixels per inch
// Upper bound for a picture's displayed width and height in finishPicture, and the base of the
// goal size bound below.
constexpr int MaxDisplayPixels = 20000;
// The largest \picwgoal, \pichgoal or shape size taken, in twips: 20000 * 15 = 300000, which px()
// turns back into exactly MaxDisplayPixels.
constexpr int MaxPictureTwips = MaxDisplayPixels * 15; // a picture's goal size
// A device-dependent bitmap is unpacked by hand: at one bit per pixel its data is 32
// times smaller than the image, so its size is bounded on its own (4096 x 4096).
constexpr qint64 MaxBitmapPixels = 4096 * 4096;

// Keeps a twips value between -MaxTwips and MaxTwips; every length keyword goes through it (the
// twips() helper in keyword), as do the four edges of a drawing shape.
int clampTwips(int v) { return std::clamp(v, -MaxTwips, MaxTwips); }
// Twips to pixels as a double, without rounding; for example 300 twips give 20.0 and 100 twips
// give about 6.67.
double px(int twips) { return twips / TwipsPerPixel; }

// ---------------------------------------------------------------------------------
// Character decoding: code page 1252 by our own table, other code pages through ICU.

class Decoder {
public:
    // Closes each converter that opened; the null entries cached for code pages ICU could not open
    // have nothing to close.
    ~Decoder()
    {
        for (UConverter *c : std::as_const(m_converters))
            if (c)
                ucnv_close(c);
    }

    // Code page 1252, and 0 or below (no code page known), use the Cp1252 table; any other code
    // page goes through a cached ICU converter, and a converter that failed to open or a
    // conversion that reports an error falls back to the same 1252 table, so every byte still
    // yields text.
    QString decode(const QByteArray &bytes, int codepage)
    {
        if (codepage == 1252 || codepage <= 0)
            return Cp1252::toUnicode(bytes);
        UConverter *conv = converter(codepage);
        if (!conv)
            return Cp1252::toUnicode(bytes);
        // The same converter serves every call for its code page; resetting drops any shift or
        // partial multi-byte state left over from the previous run of bytes.
        ucnv_reset(conv);
        // Room for two UTF-16 units per input byte plus two; when the output would not fit,
        // ucnv_toUChars reports U_BUFFER_OVERFLOW_ERROR, which counts as a failure below and sends
        // the bytes through the 1252 table instead.
        QString out(bytes.size() * 2 + 2, Qt::Uninitialized);
        UErrorCode err = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                                        bytes.constData(), int32_t(bytes.size()), &err);
        if (U_FAILURE(err))
            return Cp1252::toUnicode(bytes);
        // n is the number of UTF-16 units ICU wrote; truncating drops the uninitialized rest of
        // the buffer.
        out.truncate(n);
        return out;
    }

private:
    // Looks up the converter for a code page, opening it on the first request. A few code pages
    // get explicit ICU names; any other number becomes "cp" followed by the number, for example
    // 1251 becomes "cp1251". A failed open is cached as null, so later calls return null at once
    // without asking ICU again, and decode falls back to 1252.
    UConverter *converter(int codepage)
    {
        auto it = m_converters.find(codepage);
        if (it != m_converters.end())
            return it.value();
        QByteArray name;
        switch (codepage) {
        case 10000: name = "macintosh"; break;
        case 932: name = "windows-31j"; break;
        case 936: name = "windows-936"; break;
        case 949: name = "windows-949"; break;
        case 950: name = "windows-950"; break;
        default: name = "cp" + QByteArray::number(codepage); break;
        }
        UErrorCode err = U_ZERO_ERROR;
        UConverter *conv = ucnv_open(name.constData(), &err);
        if (U_FAILURE(err))
            conv = nullptr;
        m_converters.insert(codepage, conv);
        return conv;
    }

    // Code page number to converter; null values stand for code pages that could not be opened.
    QHash<int, UConverter *> m_converters;
};

// Turns a font's \fcharset number into a code page. Charset 0 maps to 1252 whatever \ansicpg says;
// a charset not in the switch returns 0, which currentCodepage treats as "use the document's code
// page", and the \fcharset handler in keyword then leaves the font's code page as it was.
int codepageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252; // ANSI: Western, whatever the document's code page
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0; // the document's code page
    }
}

// ---------------------------------------------------------------------------------
// Parser state.

struct CharState {
    // Font number from \f; -1 means none given, and the \deff default font is used instead.
    int font = -1;
    // Size in half points as RTF writes it: 24 is 12 points, the size a group has before any \fs.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0; // 1 subscript, 2 superscript
    // Colour table indices for \cf and \cb or \highlight; 0 leaves the default colour because
    // charFormat only uses indices above 0.
    int foreground = 0;
    int background = 0;
    bool hidden = false; // \v: left out of the document

    // Run merging in appendText compares whole states with this, so any differing field starts a
    // new run.
    bool operator==(const CharState &) const = default;
};

// Paragraph properties of a group, cleared by \pard; lengths are twips.
struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    // Twips from \sl; with lineMultiple it is a multiple of 240 (240 means single spacing), and a
    // negative value asks for an exact height (see blockFormat).
    int lineSpacing = 0;
    bool lineMultiple = false;
    QList<QTextOption::Tab> tabs;
    // The kind of the next \tx stop only; \tqr, \tqc and \tqdec set it and each \tx resets it to
    // LeftTab.
    QTextOption::TabType pendingTabType = QTextOption::LeftTab;
    bool inTable = false;
    int listOverride = 0; // \ls
    int listLevel = 0;    // \ilvl
    // Kept as a QTextListFormat::Style value so emitPara can cast it back; 0 means the paragraph
    // is not in a \pn list.
    int oldListStyle = 0; // \pn lists: a QTextListFormat::Style, 0 none
    int oldListLevel = 0;
    int shading = 0;      // \cbpat
    bool pageBreakBefore = false;
};

// Where the text and keywords of the current group go. Skip discards everything inside the group,
// Text feeds the document, and the others feed the header tables, pictures, footer, document
// variables, lists and drawing shapes.
enum class Dest {
    Text, Skip, FontTable, ColorTable, Pict, Footer, DocVar, DocVarPart,
    ListTable, List, ListLevel, LevelText, ListOverrideTable, ListOverride, OldList,
    ShapeInst, ShapeName,
};

// One entry per open brace; openGroup copies the parent entry, so every change made inside a group
// ends with its closing brace.
struct Group {
    CharState chr;
    ParaState para;
    int uc = 1;
    Dest dest = Dest::Text;
};

// A piece of a paragraph with one character format, or a picture when image is 0 or more (its text
// is then empty).
struct Run {
    CharState chr;
    QString text;
    int image = -1; // index into Reader::m_images
};

// mark is the character format at the paragraph's end; emitPara gives it to the block as its block
// character format.
struct Para {
    ParaState props;
    CharState mark;
    QList<Run> runs;
};

// One side of a cell border; width is set to 15 twips (one pixel) when a border style turns it on
// without \brdrw.
struct Border {
    bool on = false;
    int width = 0; // twips
};

// The definition of one cell of a row: right is its right boundary in twips from \cellx, and merge
// flags, borders, shading and vertical alignment are collected before that \cellx.
struct CellDef {
    int right = 0;
    bool hMergeFirst = false;
    bool hMerge = false;
    bool vMergeFirst = false;
    bool vMerge = false;
    Border borders[4]; // top, left, bottom, right
    int shading = 0;
    int valign = 0; // 0 top, 1 centre, 2 bottom
};

// A row definition from \trowd up to the row's cells.
struct RowDef {
    int left = 0;
    int align = 0; // 0 left, 1 centre, 2 right
    int gap = -1;        // \trgaph, -1 when not given
    int cellPadding = -1; // the first \clpadl, used without \trgaph
    QList<CellDef> cells;
};

struct Cell {
    QList<Para> paras;
};

struct Row {
    RowDef def;
    QList<Cell> cells;
};

// One level of a \list entry: nfc is the \levelnfc number format, start the \levelstartat value,
// text the level text without its leading length character.
struct LevelDef {
    int nfc = 0;
    int start = 1;
    QString text;
};

// Everything gathered inside one \pict group; param is the numeric parameter of the kind keyword
// (as with \wmetafile8), nibble holds the first hex digit of a byte while waiting for the second,
// and tooBig marks data beyond RichTextPictures::MaxPictureBytes so finishPicture drops the
// picture.
struct PictState {
    QString kind;
    int param = 0;
    int picw = 0, pich = 0, goalw = 0, goalh = 0;
    int scalex = 100, scaley = 100;
    int bitsPixel = 1, widthBytes = 0;
    QByteArray data;
    int nibble = -1;
    bool tooBig = false;
};

// One value per keyword the reader acts on; keywords() maps RTF spellings onto them, several
// spellings often onto the same value.
enum Kw {
    K_Unknown,
    // destinations
    K_Rtf, K_FontTable, K_ColorTable, K_Pict, K_Footer, K_DocVar, K_ListTable, K_List,
    K_ListLevel, K_LevelText, K_ListOverrideTable, K_ListOverride, K_Pn, K_SkipDest, K_TextDest,
    K_ShpInst, K_Sp, K_Sn, K_Sv, K_ShpRslt, K_ShpLeft, K_ShpTop, K_ShpRight, K_ShpBottom, K_ShpWr,
    // document
    K_Ansi, K_Mac, K_Pc, K_Pca, K_AnsiCpg, K_Deff, K_Uc, K_U, K_Bin,
    K_PaperW, K_PaperH, K_MargL, K_MargR, K_MargT, K_MargB, K_HeaderY, K_FooterY, K_Landscape,
    // font and colour tables
    K_F, K_FCharset, K_Cpg, K_Red, K_Green, K_Blue,
    // characters
    K_Plain, K_B, K_I, K_Ul, K_UlNone, K_Strike, K_Sub, K_Super, K_NoSuperSub, K_Fs, K_Cf,
    K_Cb, K_Highlight, K_Hidden,
    // paragraphs
    K_Pard, K_Ql, K_Qc, K_Qr, K_Qj, K_Li, K_Ri, K_Fi, K_Sb, K_Sa, K_Sl, K_SlMult, K_Tx,
    K_Tqr, K_Tqc, K_Tqdec, K_CbPat, K_Ls, K_Ilvl, K_PageBB, K_Page,
    K_PnLvlBlt, K_PnLvlBody, K_PnLvl, K_PnDec, K_PnUcRm, K_PnLcRm, K_PnUcLtr, K_PnLcLtr,
    // text
    K_Par, K_Line, K_Tab, K_Bullet, K_LQuote, K_RQuote, K_LDblQuote,
    K_RDblQuote, K_EmDash, K_EnDash, K_EmSpace, K_EnSpace,
    // lists
    K_ListId, K_LevelNfc, K_LevelStartAt,
    // tables
    K_Trowd, K_TrGaph, K_TrLeft, K_TrQl, K_TrQc, K_TrQr, K_Cellx, K_ClMgf, K_ClMrg, K_ClVmgf, K_ClVmrg,
    K_ClBrdrT, K_ClBrdrL, K_ClBrdrB, K_ClBrdrR, K_ParaBorder, K_BrdrOn, K_BrdrNone, K_BrdrW,
    K_ClPadL, K_ClCbPat, K_ClVertAlT, K_ClVertAlC, K_ClVertAlB, K_InTbl, K_Cell, K_Row, K_NestCell,
    K_NestRow,
    // pictures
    K_PngBlip, K_JpegBlip, K_EmfBlip, K_WMetafile, K_DiBitmap, K_WBitmap, K_OtherPict,
    K_PicW, K_PicH, K_PicWGoal, K_PicHGoal, K_PicScaleX, K_PicScaleY, K_WbmBitsPixel,
    K_WbmWidthBytes,
};

// The table is built once, on first use. Its keys are string literals while lookups pass
// string_views into the input bytes; the map hashes and compares the characters, so the two kinds
// of view match by content.
const std::unordered_map<std::string_view, Kw> &keywords()
{
    static const std::unordered_map<std::string_view, Kw> table = {
        {"rtf", K_Rtf}, {"fonttbl", K_FontTable}, {"colortbl", K_ColorTable}, {"pict", K_Pict},
        {"footer", K_Footer}, {"footerl", K_Footer}, {"footerr", K_Footer}, {"footerf", K_Footer},
        {"docvar", K_DocVar}, {"listtable", K_ListTable}, {"list", K_List},
        {"listlevel", K_ListLevel}, {"leveltext", K_LevelText},
        {"listoverridetable", K_ListOverrideTable}, {"listoverride", K_ListOverride}, {"pn", K_Pn},
        // destinations whose content is not part of the text
        {"stylesheet", K_SkipDest}, {"info", K_SkipDest}, {"header", K_SkipDest},
        {"headerl", K_SkipDest}, {"headerr", K_SkipDest}, {"headerf", K_SkipDest},
        {"footnote", K_SkipDest}, {"fldinst", K_SkipDest}, {"listtext", K_SkipDest},
        {"pntext", K_SkipDest}, {"nonshppict", K_SkipDest}, {"revtbl", K_SkipDest},
        {"filetbl", K_SkipDest}, {"annotation", K_SkipDest}, {"atnid", K_SkipDest},
        {"atnauthor", K_SkipDest}, {"author", K_SkipDest}, {"operator", K_SkipDest},
        {"title", K_SkipDest}, {"subject", K_SkipDest}, {"keywords", K_SkipDest},
        {"doccomm", K_SkipDest}, {"comment", K_SkipDest}, {"creatim", K_SkipDest},
        {"revtim", K_SkipDest}, {"printim", K_SkipDest}, {"buptim", K_SkipDest},
        {"template", K_SkipDest}, {"objdata", K_SkipDest}, {"objclass", K_SkipDest},
        {"shpinst", K_ShpInst}, {"sp", K_Sp}, {"sn", K_Sn}, {"sv", K_Sv}, {"shprslt", K_ShpRslt},
        {"shpleft", K_ShpLeft}, {"shptop", K_ShpTop}, {"shpright", K_ShpRight},
        {"shpbottom", K_ShpBottom}, {"shpwr", K_ShpWr}, {"do", K_SkipDest}, {"xe", K_SkipDest}, {"tc", K_SkipDest},
        {"listname", K_SkipDest}, {"levelnumbers", K_SkipDest}, {"picprop", K_SkipDest},
        {"blipuid", K_SkipDest}, {"bkmkstart", K_SkipDest}, {"bkmkend", K_SkipDest},
        {"pnseclvl", K_SkipDest}, {"pntxtb", K_SkipDest}, {"pntxta", K_SkipDest},
        // destinations whose content is text
        {"fldrslt", K_TextDest}, {"shppict", K_TextDest},
        {"result", K_TextDest}, {"field", K_TextDest}, {"shp", K_TextDest},
        {"ansi", K_Ansi}, {"mac", K_Mac}, {"pc", K_Pc}, {"pca", K_Pca}, {"ansicpg", K_AnsiCpg},
        {"deff", K_Deff}, {"uc", K_Uc}, {"u", K_U}, {"bin", K_Bin},
        {"paperw", K_PaperW}, {"paperh", K_PaperH}, {"pgwsxn", K_PaperW}, {"pghsxn", K_PaperH},
        {"margl", K_MargL}, {"margr", K_MargR}, {"margt", K_MargT}, {"margb", K_MargB},
        {"marglsxn", K_MargL}, {"margrsxn", K_MargR}, {"margtsxn", K_MargT},
        {"margbsxn", K_MargB}, {"headery", K_HeaderY}, {"footery", K_FooterY},
        {"landscape", K_Landscape}, {"lndscpsxn", K_Landscape},
        {"f", K_F}, {"fcharset", K_FCharset}, {"cpg", K_Cpg},
        {"red", K_Red}, {"green", K_Green}, {"blue", K_Blue},
        {"plain", K_Plain}, {"b", K_B}, {"i", K_I}, {"ul", K_Ul}, {"uld", K_Ul}, {"uldb", K_Ul},
        {"uldash", K_Ul}, {"ulw", K_Ul}, {"ulth", K_Ul}, {"ulwave", K_Ul}, {"ulnone", K_UlNone},
        {"strike", K_Strike}, {"striked", K_Strike}, {"sub", K_Sub}, {"super", K_Super},
        {"up", K_Super}, {"dn", K_Sub}, {"nosupersub", K_NoSuperSub}, {"fs", K_Fs},
        {"cf", K_Cf}, {"cb", K_Cb}, {"chcbpat", K_Cb}, {"highlight", K_Highlight}, {"v", K_Hidden},
        {"pard", K_Pard}, {"ql", K_Ql}, {"qc", K_Qc}, {"qr", K_Qr}, {"qj", K_Qj},
        {"li", K_Li}, {"ri", K_Ri}, {"fi", K_Fi}, {"sb", K_Sb}, {"sa", K_Sa}, {"sl", K_Sl},
        {"slmult", K_SlMult}, {"tx", K_Tx}, {"tqr", K_Tqr}, {"tqc", K_Tqc}, {"tqdec", K_Tqdec},
        {"cbpat", K_CbPat}, {"ls", K_Ls}, {"ilvl", K_Ilvl}, {"pagebb", K_PageBB}, {"page", K_Page},
        {"pnlvlblt", K_PnLvlBlt}, {"pnlvlbody", K_PnLvlBody}, {"pnlvl", K_PnLvl},
        {"pndec", K_PnDec}, {"pnucrm", K_PnUcRm}, {"pnlcrm", K_PnLcRm}, {"pnucltr", K_PnUcLtr},
        {"pnlcltr", K_PnLcLtr},
        {"par", K_Par}, {"line", K_Line}, {"tab", K_Tab},
        {"bullet", K_Bullet}, {"lquote", K_LQuote}, {"rquote", K_RQuote},
        {"ldblquote", K_LDblQuote}, {"rdblquote", K_RDblQuote}, {"emdash", K_EmDash},
        {"endash", K_EnDash}, {"emspace", K_EmSpace}, {"enspace", K_EnSpace},
        {"listid", K_ListId}, {"levelnfc", K_LevelNfc}, {"levelnfcn", K_LevelNfc},
        {"levelstartat", K_LevelStartAt},
        {"trowd", K_Trowd}, {"trgaph", K_TrGaph}, {"trleft", K_TrLeft}, {"trql", K_TrQl},
        {"trqc", K_TrQc}, {"trqr", K_TrQr}, {"cellx", K_Cellx},
        {"clmgf", K_ClMgf}, {"clmrg", K_ClMrg}, {"clvmgf", K_ClVmgf}, {"clvmrg", K_ClVmrg},
        {"clbrdrt", K_ClBrdrT}, {"clbrdrl", K_ClBrdrL}, {"clbrdrb", K_ClBrdrB},
        {"clbrdrr", K_ClBrdrR}, {"brdrt", K_ParaBorder}, {"brdrl", K_ParaBorder},
        {"brdrb", K_ParaBorder}, {"brdrr", K_ParaBorder}, {"box", K_ParaBorder},
        {"trbrdrt", K_ParaBorder}, {"trbrdrl", K_ParaBorder}, {"trbrdrb", K_ParaBorder},
        {"trbrdrr", K_ParaBorder}, {"trbrdrh", K_ParaBorder}, {"trbrdrv", K_ParaBorder},
        {"brdrs", K_BrdrOn}, {"brdrth", K_BrdrOn}, {"brdrdb", K_BrdrOn}, {"brdrsh", K_BrdrOn},
        {"brdrdot", K_BrdrOn}, {"brdrdash", K_BrdrOn}, {"brdrhair", K_BrdrOn},
        {"brdrnone", K_BrdrNone}, {"brdrnil", K_BrdrNone}, {"brdrtbl", K_BrdrNone}, {"brdrw", K_BrdrW},
        {"clpadl", K_ClPadL}, {"clcbpat", K_ClCbPat}, {"clvertalt", K_ClVertAlT}, {"clvertalc", K_ClVertAlC},
        {"clvertalb", K_ClVertAlB}, {"intbl", K_InTbl}, {"cell", K_Cell}, {"row", K_Row},
        {"nestcell", K_NestCell}, {"nestrow", K_NestRow},
        {"pngblip", K_PngBlip}, {"jpegblip", K_JpegBlip}, {"emfblip", K_EmfBlip},
        {"wmetafile", K_WMetafile}, {"dibitmap", K_DiBitmap}, {"wbitmap", K_WBitmap},
        {"macpict", K_OtherPict}, {"pmmetafile", K_OtherPict},
        {"picw", K_PicW}, {"pich", K_PicH}, {"picwgoal", K_PicWGoal}, {"pichgoal", K_PicHGoal},
        {"picscalex", K_PicScaleX}, {"picscaley", K_PicScaleY},
        {"wbmbitspixel", K_WbmBitsPixel}, {"wbmwidthbytes", K_WbmWidthBytes},
    };
    return table;
}

// The value of one hex digit in either case, or -1 for any other byte, which callers treat as the
// end of a \'hh or as a byte to step over in picture data.
int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only ASCII letters start and continue a control word name; bytes above 127 never do, whatever
// the code page.
bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// ---------------------------------------------------------------------------------

class Reader {
public:
    // The reader keeps a reference to data, so the bytes must outlive it; read() keeps both on its
    // own stack frame.
    Reader(const QByteArray &data, QTextDocument &doc, RichTextExtras *extras)
        : m_data(data), m_doc(doc), m_cursor(&doc), m_extras(extras)
    {
    }

    // Parses the whole input into the document in one pass; the document's earlier content and
    // undo history are gone afterwards.
    void run();

private:
    // tokenizer
    void controlWord();
    // Handles a backslash followed by a non-letter; m_pos is already past that character.
    void controlSymbol(unsigned char c);
    void openGroup();
    void closeGroup();
    void rawText(qsizetype from, qsizetype to);
    void hexByte(unsigned char byte);
    void binary(qsizetype count);
    bool consumeSkip();

    // dispatch
    void keyword(std::string_view word, bool hasParam, int param, bool starred);
    // Changes only the innermost group, so the new destination ends with that group's closing
    // brace.
    void setDest(Dest dest) { top().dest = dest; }
    Group &top() { return m_stack.back(); }
    // Also true when no group is open, before the first brace or after the outer group closed.
    bool inSkip() const { return m_stack.empty() || m_stack.back().dest == Dest::Skip; }

    // text
    void flushBytes();
    // Routes decoded text to the place the current destination feeds; destinations without a case
    // drop it.
    void appendText(const QString &text);
    void appendChar(QChar c) { appendText(QString(c)); }
    int currentCodepage();
    // forceTable puts the paragraph into the open cell even without \intbl; nested table cells and
    // rows use it.
    void endParagraph(bool forceTable = false);
    void endCell();
    void endRow();
    void flushTable();
    void finishDocument();

    // building
    QTextCharFormat charFormat(const CharState &s) const;
    QTextBlockFormat blockFormat(const ParaState &p) const;
    // With fresh the cursor's current, still empty block takes the paragraph instead of a new
    // block being inserted.
    void emitPara(QTextCursor &cursor, const Para &para, bool fresh);
    void finishPicture();
    void finishList();

    // The input bytes; m_pos indexes them.
    const QByteArray &m_data;
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    RichTextExtras *m_extras;
    qsizetype m_pos = 0;
    std::vector<Group> m_stack;
    // While above 0, every byte and keyword is ignored until as many closing braces have been
    // seen.
    int m_overflow = 0;       // groups opened beyond MaxGroupDepth
    bool m_starred = false;   // \* seen before the next control word
    int m_skipChars = 0;      // characters to skip after \u
    bool m_done = false;

    Decoder m_decoder;
    QByteArray m_pendingBytes;
    // The code page of the bytes in m_pendingBytes; bytes in another code page flush them first,
    // so each run of bytes decodes with one code page.
    int m_pendingCodepage = 0;
    int m_ansiCodepage = 1252;
    int m_defaultFont = -1;

    struct Font {
        QString name;
        int codepage = 0;
    };
    QMap<int, Font> m_fonts;
    // the code page of the last font asked for (fonts change only in the font table)
    int m_codepageFont = INT_MIN;
    int m_codepageOfFont = 0;
    qsizetype m_codepageFontCount = -1;
    // The font table entry being read, from its \f until its closing ";" or the end of the table;
    // -1 between entries.
    int m_fontNumber = -1;
    QString m_fontName;
    QList<QColor> m_colors;
    // Colour components of the colour table entry being read; -1 means the component was not
    // given.
    int m_red = -1, m_green = -1, m_blue = -1;

    Para m_para;
    QList<QTextImageFormat> m_images;
    // True while the cursor's block has not received a paragraph yet, so the next paragraph
    // formats it instead of inserting a new one.
    bool m_freshBlock = true; // the cursor's block is empty and not yet used
    bool m_pageBreak = false; // \page seen: the next paragraph starts a page

    RowDef m_rowDef;
    // The border that the next \brdrs, \brdrnone or \brdrw changes: one side of m_cellDef after
    // \clbrdrt and its kin, or m_scratchBorder after paragraph and row border keywords, whose
    // settings are thus read but never used. Reset by \trowd and \cellx, so border words that
    // follow without a new side keyword change nothing.
    Border *m_borderTarget = nullptr;
    Border m_scratchBorder;
    CellDef m_cellDef;
    Cell m_cell;
    QList<Cell> m_rowCells;
    // Rows read since the last flushTable, each with its definition and cells.
    QList<Row> m_table;
    // The sorted, distinct boundaries in twips of every cell in m_table; n boundaries give n - 1
    // columns.
    QList<int> m_tableGrid;

    // lists
    QHash<int, QList<LevelDef>> m_listDefs;
    // \ls number from the list override table to its \listid.
    QHash<int, int> m_overrides;
    int m_listId = 0;
    QList<LevelDef> m_listLevels;
    LevelDef m_level;
    QString m_levelText;
    // Lists created so far: (\ls, level) for list table lists, (-100 - style, level) for \pn
    // lists, so paragraphs with the same key continue one QTextList.
    QHash<QPair<int, int>, QTextList *> m_lists;

    // footer and document variables
    bool m_footerSeen = false;
    bool m_footerFontSet = false;
    // Subgroups seen in the current \docvar: the first holds the name, the second the value, later
    // ones are skipped.
    int m_docVarPart = 0;
    QString m_docVarName, m_docVarValue;

    PictState m_pict;

    // drawing shapes: their picture property "pib" is the picture
    QRect m_shape;
    QString m_shapeProperty;
    bool m_shapePicture = false;
    // Both m_shapeDepth and m_shapeWrap are read by finishPicture to size and float the shape's
    // picture.
    int m_shapeDepth = 0; // stack size of the \shpinst group, 0 outside one
    int m_shapeWrap = 0;  // \shpwr of that shape: 2 (square) lets text flow beside it
    QList<bool> m_imageFloats; // per entry of m_images: text flows beside the picture
};

void Reader::run()
{
    const qsizetype n = m_data.size();
    const char *d = m_data.constData();
    // The undo and layout settings are restored at the end of run, so the caller's document keeps
    // them.
    const bool undo = m_doc.isUndoRedoEnabled();
    // Without layout while loading: an editor showing the document then lays out only
    // what it shows and the rest in the background, instead of the whole text at once.
    const bool layout = m_doc.isLayoutEnabled();
    m_doc.setLayoutEnabled(false);
    // clear() also resets the document's undo stack and resources, so pictures of an earlier load
    // do not remain.
    m_doc.clear();
    m_doc.setUndoRedoEnabled(false); // also forgets what could be undone before the load
    // A fresh cursor, since the constructor's cursor was made before the document was cleared.
    m_cursor = QTextCursor(&m_doc);
    // One edit block: the layout, an editor showing the document and its highlighter
    // see one change at the end instead of one per inserted run.
    m_cursor.beginEditBlock();
    // Content before the first "{" is ignored, as is anything after the outer group.
    while (m_pos < n && d[m_pos] != '{')
        ++m_pos;
    // Each pass handles one brace, one control word or symbol, or a span of text or picture data;
    // m_done stops the loop once the outer group has closed.
    while (m_pos < n && !m_done) {
        const unsigned char c = static_cast<unsigned char>(d[m_pos]);
        if (c == '{') {
            ++m_pos;
            openGroup();
        } else if (c == '}') {
            ++m_pos;
            closeGroup();
        } else if (c == '\\') {
            ++m_pos;
            if (m_pos >= n)
                break;
            // A letter after the backslash starts a control word such as \par; any other character
            // is a control symbol, and \' reads its two hex digits in controlSymbol.
            const unsigned char next = static_cast<unsigned char>(d[m_pos]);
            if (isLetter(next))
                controlWord();
            else {
                ++m_pos;
                controlSymbol(next);
            }
        } else if (m_overflow > 0) {
            ++m_pos;
        } else if (!m_stack.empty() && m_stack.back().dest == Dest::Pict) {
            // Picture data: hex digits, with blanks and line breaks anywhere.
            while (m_pos < n) {
                const unsigned char h = static_cast<unsigned char>(d[m_pos]);
                if (h == '{' || h == '}' || h == '\\')
                    break;
                const int v = hexValue(h);
                // Two hex digits make one byte, high digit first: "4" then "f" give 0x4F. A lone
                // digit left at the end of the group is dropped.
                if (v >= 0) {
                    if (m_pict.nibble < 0)
                        m_pict.nibble = v;
                    else {
                        // Beyond RichTextPictures::MaxPictureBytes the bytes are no longer kept
                        // and tooBig makes finishPicture drop the whole picture.
                        if (m_pict.data.size() < RichTextPictures::MaxPictureBytes)
                            m_pict.data.append(char((m_pict.nibble << 4) | v));
                        else
                            m_pict.tooBig = true;
                        m_pict.nibble = -1;
                    }
                }
                ++m_pos;
            }
        } else {
            // Plain text up to the next brace or backslash is handed over as one span.
            const qsizetype from = m_pos;
            while (m_pos < n) {
                const char t = d[m_pos];
                if (t == '{' || t == '}' || t == '\\')
                    break;
                ++m_pos;
            }
            rawText(from, m_pos);
        }
    }
    // Close whatever the input left open.
    m_overflow = 0;
    while (!m_stack.empty() && !m_done)
        closeGroup();
    // Ends the single edit block, then restores undo and layout; the loaded document counts as
    // unmodified.
    m_cursor.endEditBlock();
    m_doc.setUndoRedoEnabled(undo);
    m_doc.setModified(false);
    m_doc.setLayoutEnabled(layout);
}

void Reader::openGroup()
{
    // Bytes written inside the enclosing group are decoded with that group's code page and
    // formatting before the new group can change them.
    flushBytes();
    m_skipChars = 0;
    m_starred = false;
    // Groups beyond MaxGroupDepth are only counted; their content is ignored until the matching
    // closes.
    if (m_overflow > 0 || int(m_stack.size()) >= MaxGroupDepth) {
        ++m_overflow;
        return;
    }
    // The outermost group starts from the default states, writing into the document text.
    if (m_stack.empty()) {
        m_stack.emplace_back();
        return;
    }
    // A copy of the parent group: the new group inherits its formatting and its destination.
    Group g = m_stack.back();
    // Subgroups of \docvar: the first gets part 1 and collects the name, the second gets part 2
    // and collects the value, any later one is skipped because m_docVarPart is then 2 or more.
    if (g.dest == Dest::DocVar) {
        g.dest = m_docVarPart < 2 ? Dest::DocVarPart : Dest::Skip;
        ++m_docVarPart;
    }
    m_stack.push_back(std::move(g));
}

void Reader::closeGroup()
{
    // Text of the closing group is decoded while its formatting is still on top of the stack.
    flushBytes();
    m_skipChars = 0;
    m_starred = false;
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_stack.empty())
        return;
    const Dest dest = m_stack.back().dest;
    // Nested groups inherit their parent's destination, so each case below acts only when the
    // parent has another destination, that is when the outermost group of that destination closes;
    // with no parent it reads as Skip.
    const Dest parent = m_stack.size() > 1 ? m_stack[m_stack.size() - 2].dest : Dest::Skip;
    switch (dest) {
    case Dest::Pict:
        // The picture is built once its whole \pict group has been read, including any subgroups.
        if (parent != Dest::Pict)
            finishPicture();
        break;
    case Dest::FontTable:
        if (m_fontNumber >= 0) {
            // an entry without the closing ";"
            m_fonts[m_fontNumber].name = m_fontName.trimmed();
            m_fontNumber = -1;
            m_fontName.clear();
        }
        break;
    case Dest::DocVar:
        // A document variable is stored only when its name is not empty; the value may be empty.
        if (parent != Dest::DocVar && m_extras && !m_docVarName.isEmpty())
            m_extras->variables.append({m_docVarName, m_docVarValue});
        break;
    case Dest::List:
        // A \list group ends: its levels are stored under its \listid and the state cleared for
        // the next list.
        if (parent == Dest::ListTable) {
            m_listDefs.insert(m_listId, m_listLevels);
            m_listLevels.clear();
            m_listId = 0;
        }
        break;
    case Dest::ListLevel:
        // A level is appended in order, so a level's index in the list equals its \ilvl number.
        if (parent == Dest::List) {
            m_listLevels.append(m_level);
            m_level = LevelDef();
        }
        break;
    case Dest::LevelText:
        if (parent == Dest::ListLevel) {
            // The first character is the length of the text that follows.
            m_level.text = m_levelText.mid(1);
            m_levelText.clear();
        }
        break;
    case Dest::Footer:
        // Each \par in the footer appended a newline; the footer keeps its inner line breaks but
        // none at its end.
        if (parent != Dest::Footer && m_extras) {
            while (m_extras->footer.endsWith(QLatin1Char('\n')))
                m_extras->footer.chop(1);
        }
        break;
    default:
        break;
    }
    // m_shapeDepth is the stack size at which \shpinst was read, so closing the group of that size
    // ends the shape.
    if (int(m_stack.size()) == m_shapeDepth)
        m_shapeDepth = 0;
    // The outer group closes: the last paragraph and table are emitted while a group is still on
    // the stack, since endParagraph reads the top group.
    if (m_stack.size() == 1)
        finishDocument();
    m_stack.pop_back();
    // Nothing after the outer group is read; run's loop stops on m_done.
    if (m_stack.empty())
        m_done = true;
}

bool Reader::consumeSkip()
{
    if (m_skipChars > 0) {
        --m_skipChars;
        return true;
    }
    return false;
}

void Reader::rawText(qsizetype from, qsizetype to)
{
    // Text in a skipped group, or outside every group, is dropped whole.
    if (m_stack.empty() || inSkip())
        return;
    const char *d = m_data.constData();
    const Dest dest = top().dest;
    // In the colour table only semicolons matter: each one ends an entry. "\red255\green0\blue0;"
    // appends pure red, and a ";" with no component at all appends an invalid QColor, which every
    // later use of the table treats as the default colour. Components are clamped to 0..255, and a
    // missing one among given ones becomes 0.
    if (dest == Dest::ColorTable) {
        for (qsizetype i = from; i < to; ++i) {
            if (d[i] == '\r' || d[i] == '\n' || consumeSkip() || d[i] != ';')
                continue;
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_colors.append(QColor());
            else
                m_colors.append(QColor(std::clamp(m_red, 0, 255), std::clamp(m_green, 0, 255), std::clamp(m_blue, 0, 255)));
            m_red = m_green = m_blue = -1;
        }
        return;
    }
    // A span may follow text in another font's code page; the older bytes are decoded with their
    // own code page first.
    const int cp = currentCodepage();
    if (!m_pendingBytes.isEmpty() && cp != m_pendingCodepage)
        flushBytes();
    m_pendingCodepage = cp;
    for (qsizetype i = from; i < to; ++i) {
        const char c = d[i];
        // Line breaks in RTF text are only formatting of the file, not text.
        if (c == '\r' || c == '\n')
            continue;
        m_starred = false; // \* marks only the control word right after it
        if (consumeSkip())
            continue;
        // In the font table ";" ends an entry: the name gathered so far, trimmed, becomes the
        // font's name.
        if (dest == Dest::FontTable && c == ';') {
            flushBytes();
            if (m_fontNumber >= 0)
                m_fonts[m_fontNumber].name = m_fontName.trimmed();
            m_fontNumber = -1;
            m_fontName.clear();
            continue;
        }
        // A literal tab byte is kept as a tab character; the bytes before it are decoded first so
        // the order holds.
        if (c == '\t') {
            flushBytes();
            appendChar(QLatin1Char('\t'));
            continue;
        }
        m_pendingBytes.append(c);
    }
}

void Reader::hexByte(unsigned char byte)
{
    if (inSkip() || m_overflow > 0)
        return;
    if (consumeSkip())
        return;
    const Dest dest = top().dest;
    // A \'hh in picture data adds one byte, within the same byte limit as hex text.
    if (dest == Dest::Pict) {
        if (m_pict.data.size() < RichTextPictures::MaxPictureBytes)
            m_pict.data.append(char(byte));
        return;
    }
    if (dest == Dest::ColorTable)
        return;
    // The byte joins the pending bytes and is decoded with the current font's code page together
    // with its neighbours, so multi-byte characters written as several \'hh come out as one
    // character.
    const int cp = currentCodepage();
    if (!m_pendingBytes.isEmpty() && cp != m_pendingCodepage)
        flushBytes();
    m_pendingCodepage = cp;
    m_pendingBytes.append(char(byte));
}

void Reader::binary(qsizetype count)
{
    // A \bin count beyond the end of the input shrinks to the bytes that are left; a negative
    // count becomes 0.
    count = std::clamp<qsizetype>(count, 0, m_data.size() - m_pos);
    if (m_overflow == 0 && !m_stack.empty() && top().dest == Dest::Pict && m_skipChars == 0) {
        if (m_pict.data.size() + count <= RichTextPictures::MaxPictureBytes)
            m_pict.data.append(m_data.constData() + m_pos, count);
        else
            m_pict.tooBig = true;
    }
    m_skipChars = std::max(0, m_skipChars - 1);
    // The tokenizer never sees the binary bytes, so braces or backslashes among them do not count.
    m_pos += count;
}

// The code page for text of the top group: that of its font, or of the \deff font when it has
// none, or the document's code page when the font is unknown or has no code page. For example
// after "\f1\fcharset204" text in \f1 decodes as 1251.
int Reader::currentCodepage()
{
    if (m_stack.empty())
        return m_ansiCodepage;
    // The group's own font wins; -1 falls back to the \deff default font.
    const int font = m_stack.back().chr.font >= 0 ? m_stack.back().chr.font : m_defaultFont;
    if (font != m_codepageFont || m_fonts.size() != m_codepageFontCount) {
        auto it = m_fonts.constFind(font);
        m_codepageOfFont = it != m_fonts.constEnd() ? it->codepage : 0;
        m_codepageFont = font;
        m_codepageFontCount = m_fonts.size();
    }
    return m_codepageOfFont > 0 ? m_codepageOfFont : m_ansiCodepage;
}

// Decodes the pending bytes as one piece with their code page and appends the result through
// appendText.
void Reader::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    QString text = m_decoder.decode(m_pendingBytes, m_pendingCodepage);
    m_pendingBytes.clear();
    // Characters that isUnwritable rejects are removed; the scan comes first so the common case
    // copies nothing.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isUnwritable(c.unicode()); }))
        text.removeIf([](QChar c) { return isUnwritable(c.unicode()); });
    appendText(text);
}

void Reader::appendText(const QString &text)
{
    // With no group open there is no destination, and empty text would only add empty runs.
    if (m_stack.empty() || text.isEmpty())
        return;
    const Group &g = top();
    switch (g.dest) {
    case Dest::Text: {
        // \v text is left out of the document.
        if (g.chr.hidden)
            break;
        // Text with the same formatting as the last run extends it, so "a" and "b" in the same
        // group give one run "ab"; a picture run is never extended and always starts a new text
        // run after it.
        if (!m_para.runs.isEmpty() && m_para.runs.last().image < 0 && m_para.runs.last().chr == g.chr)
            m_para.runs.last().text += text;
        else
            m_para.runs.append(Run{g.chr, text, -1});
        break;
    }
    case Dest::Footer:
        if (m_extras) {
            // The footer's font family and size come from the group of its first text only, for
            // example \fs20 gives 10 points.
            if (!m_footerFontSet) {
                m_footerFontSet = true;
                const int font = g.chr.font >= 0 ? g.chr.font : m_defaultFont;
                if (m_fonts.contains(font) && !m_fonts.value(font).name.isEmpty())
                    m_extras->footerFontFamily = m_fonts.value(font).name;
                m_extras->footerPointSize = g.chr.halfPoints / 2.0;
            }
            m_extras->footer += text;
        }
        break;
    case Dest::FontTable:
        m_fontName += text;
        break;
    case Dest::DocVarPart:
        (m_docVarPart == 1 ? m_docVarName : m_docVarValue) += text;
        break;
    case Dest::LevelText:
        m_levelText += text;
        break;
    case Dest::ShapeName:
        m_shapeProperty += text;
        break;
    default:
        break;
    }
}

void Reader::controlSymbol(unsigned char c)
{
    if (c == '\'') {
        // \'hh: one byte in the current code page
        const char *d = m_data.constData();
        int v = 0;
        int digits = 0;
        // Up to two hex digits: "\'e9" gives 0xE9, "\'9" followed by a non-hex byte gives 9, and
        // with no digit nothing is added.
        while (digits < 2 && m_pos < m_data.size()) {
            const int h = hexValue(static_cast<unsigned char>(d[m_pos]));
            if (h < 0)
                break;
            v = v * 16 + h;
            ++digits;
            ++m_pos;
        }
        if (digits > 0)
            hexByte(static_cast<unsigned char>(v));
        return;
    }
    if (m_overflow > 0 || inSkip())
        return;
    // \* only marks the control word that follows; keyword then treats it as an ignorable
    // destination.
    if (c == '*') {
        m_starred = true;
        return;
    }
    if (consumeSkip())
        return;
    switch (c) {
    case '\\': case '{': case '}':
        // Each symbol first decodes the pending bytes so the characters keep their order.
        flushBytes();
        appendChar(QLatin1Char(char(c)));
        break;
    // Unicode no-break space, soft hyphen and non-breaking hyphen for \~, \- and \_.
    case '~': flushBytes(); appendChar(QChar(0x00A0)); break;
    case '-': flushBytes(); appendChar(QChar(0x00AD)); break;
    case '_': flushBytes(); appendChar(QChar(0x2011)); break;
    // A backslash before a line break ends the paragraph like \par.
    case '\r': case '\n': keyword("par", false, 0, false); break;
    case '\t': flushBytes(); appendChar(QLatin1Char('\t')); break;
    default: break;
    }
}

void Reader::controlWord()
{
    const char *d = m_data.constData();
    const qsizetype n = m_data.size();
    const qsizetype start = m_pos;
    while (m_pos < n && isLetter(static_cast<unsigned char>(d[m_pos])))
        ++m_pos;
    // At most 32 letters are used for lookup; a longer name reads further but never matches a
    // keyword.
    std::string_view word(d + start, std::min<qsizetype>(m_pos - start, 32));
    bool hasParam = false;
    bool negative = false;
    long long param = 0;
    // A "-" is a sign only when a digit follows it; otherwise it stays in the input as text.
    if (m_pos < n && d[m_pos] == '-' && m_pos + 1 < n && d[m_pos + 1] >= '0' && d[m_pos + 1] <= '9') {
        negative = true;
        ++m_pos;
    }
    while (m_pos < n && d[m_pos] >= '0' && d[m_pos] <= '9') {
        hasParam = true;
        // Digits beyond 100000000000 still belong to the parameter but stop changing it, so the
        // long long cannot overflow; the value is then clamped to int, for example any huge \fs
        // becomes INT_MAX before keyword clamps it again.
        if (param < 100000000000LL)
            param = param * 10 + (d[m_pos] - '0');
        ++m_pos;
    }
    // One space after a control word is its delimiter and not text.
    if (m_pos < n && d[m_pos] == ' ')
        ++m_pos;
    if (negative)
        param = -param;
    // The lower bound INT_MIN + 1 keeps negating the value in an int defined for every parameter.
    const int value = int(std::clamp<long long>(param, INT_MIN + 1, INT_MAX));

    // \bin is acted on even in skipped and overflowing groups, since its data must be stepped over
    // whatever the destination.
    if (word == "bin") {
        flushBytes();
        binary(hasParam ? value : 0);
        return;
    }
    if (m_overflow > 0 || inSkip())
        return;
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    // The \* mark belongs to this word only and is cleared for the next.
    const bool starred = m_starred;
    m_starred = false;
    keyword(word, hasParam, value, starred);
}

void Reader::keyword(std::string_view word, bool hasParam, int param, bool starred)
{
    const auto &table = keywords();
    const auto it = table.find(word);
    const Kw kw = it == table.end() ? K_Unknown : it->second;
    Group &g = top();
    // Toggle keywords are on without a parameter and off with 0: \b and \b1 are bold, \b0 is not.
    const int on = hasParam ? param : 1;

    // Everything except \uN and plain bytes ends the run of pending bytes.
    flushBytes();

    // A drawing shape's instructions are read only from document text; its geometry, wrap mode and
    // picture flag start fresh for each shape.
    if (kw == K_ShpInst) {
        if (g.dest == Dest::Text) {
            setDest(Dest::ShapeInst);
            m_shape = QRect();
            m_shapePicture = false;
            m_shapeWrap = 0;
            m_shapeDepth = int(m_stack.size());
        } else {
            setDest(Dest::Skip);
        }
        return;
    }
    if (kw == K_ShpRslt) {
        // The result of a shape repeats its picture for readers without shapes.
        setDest(g.dest == Dest::Text && !m_shapePicture ? Dest::Text : Dest::Skip);
        return;
    }
    // Inside the shape's instructions only geometry and properties count. \sn collects the
    // property name through ShapeName, and the \sv of the first "pib" property becomes text, so
    // the \pict it holds is read as the shape's picture; other property values are skipped.
    if (g.dest == Dest::ShapeInst) {
        switch (kw) {
        case K_ShpLeft: m_shape.setLeft(clampTwips(param)); break;
        case K_ShpTop: m_shape.setTop(clampTwips(param)); break;
        case K_ShpRight: m_shape.setRight(clampTwips(param)); break;
        case K_ShpBottom: m_shape.setBottom(clampTwips(param)); break;
        case K_ShpWr: m_shapeWrap = param; break;
        case K_Sp: m_shapeProperty.clear(); break;
        case K_Sn: setDest(Dest::ShapeName); m_shapeProperty.clear(); break;
        case K_Sv:
            if (m_shapeProperty == QLatin1String("pib") && !m_shapePicture) {
                setDest(Dest::Text);
                m_shapePicture = true;
            } else {
                setDest(Dest::Skip);
            }
            break;
        default:
            // Ignorable destinations and a \pict directly in the instructions are skipped; other
            // words here change nothing.
            if (starred || kw == K_SkipDest || kw == K_Pict)
                setDest(Dest::Skip);
            break;
        }
        return;
    }
    // A \* before an unknown word or a skipped destination discards the whole group, as RTF's
    // ignorable destination mark asks.
    if (starred && (kw == K_Unknown || kw == K_SkipDest)) {
        setDest(Dest::Skip);
        return;
    }
    switch (kw) {
    case K_Unknown:
        // An unknown word without \* is ignored, but the group's text is kept.
        return;
    case K_SkipDest:
        setDest(Dest::Skip);
        return;
    case K_TextDest:
        // Field results, shape pictures and the like keep the enclosing destination when it is
        // text or footer; anywhere else they are skipped.
        if (g.dest == Dest::Text || g.dest == Dest::Footer)
            return;
        setDest(Dest::Skip);
        return;
    case K_Rtf:
        return;
    case K_FontTable:
        setDest(Dest::FontTable);
        return;
    case K_ColorTable:
        setDest(Dest::ColorTable);
        // A new colour table replaces any earlier one.
        m_colors.clear();
        return;
    case K_Pict:
        // A picture is read only from text; pictures in the font table, footer and the like are
        // skipped.
        if (g.dest == Dest::Text) {
            setDest(Dest::Pict);
            m_pict = PictState();
        } else {
            setDest(Dest::Skip);
        }
        return;
    case K_Footer:
        // Only the first footer of the document is read; later ones, and footers outside text, are
        // skipped.
        if (m_footerSeen || !(g.dest == Dest::Text)) {
            setDest(Dest::Skip);
            return;
        }
        m_footerSeen = true;
        setDest(Dest::Footer);
        if (m_extras)
            m_extras->footer.clear();
        return;
    case K_DocVar:
        setDest(Dest::DocVar);
        m_docVarPart = 0;
        m_docVarName.clear();
        m_docVarValue.clear();
        return;
    case K_ListTable:
        setDest(Dest::ListTable);
        return;
    case K_List:
        // Lists and levels are taken only inside their parent table or list, so stray entries
        // cannot change the stored definitions.
        setDest(g.dest == Dest::ListTable ? Dest::List : Dest::Skip);
        return;
    case K_ListLevel:
        setDest(g.dest == Dest::List ? Dest::ListLevel : Dest::Skip);
        return;
    case K_LevelText:
        setDest(g.dest == Dest::ListLevel ? Dest::LevelText : Dest::Skip);
        m_levelText.clear();
        return;
    case K_ListOverrideTable:
        setDest(Dest::ListOverrideTable);
        return;
    case K_ListOverride:
        setDest(g.dest == Dest::ListOverrideTable ? Dest::ListOverride : Dest::Skip);
        m_listId = 0;
        return;
    case K_Pn:
        // The \pn group writes into its parent group's paragraph state, so it needs a parent; at
        // the outer level it is skipped.
        setDest(g.dest == Dest::Text && m_stack.size() > 1 ? Dest::OldList : Dest::Skip);
        return;
    default:
        break;
    }

    if (kw == K_Uc) {
        g.uc = std::clamp(param, 0, 16);
        return;
    }
    if (kw == K_U) {
        if (param >= -32768 && param <= 65535 && !isUnwritable(char16_t(param & 0xFFFF)))
            appendChar(QChar(char16_t(param & 0xFFFF)));
        m_skipChars = g.uc;
        return;
    }

    // Characters written as control words; names and variables may hold them too.
    bool symbol = false;
    // These words stand for characters; the font table ignores them, document variable parts take
    // them, text and footer append them.
    switch (kw) {
    case K_Tab: case K_Line: case K_Bullet: case K_LQuote: case K_RQuote: case K_LDblQuote:
    case K_RDblQuote: case K_EmDash: case K_EnDash: case K_EmSpace: case K_EnSpace:
        symbol = true;
        break;
    default:
        break;
    }

    // Keywords inside the tables of the header.
    switch (g.dest) {
    // An \f in the font table starts an entry and creates it in m_fonts even before its name is
    // known.
    case Dest::FontTable:
        if (symbol) {
            break;
        } else if (kw == K_F) {
            m_fontNumber = param;
            m_fontName.clear();
            m_fonts[param];
        } else if (kw == K_FCharset && m_fontNumber >= 0) {
            const int cp = codepageOfCharset(param);
            if (cp > 0)
                m_fonts[m_fontNumber].codepage = cp;
            // Font code pages changed, so currentCodepage must look again.
            m_codepageFont = INT_MIN;
        } else if (kw == K_Cpg && m_fontNumber >= 0) {
            m_fonts[m_fontNumber].codepage = param;
            m_codepageFont = INT_MIN;
        }
        return;
    case Dest::ColorTable:
        if (kw == K_Red)
            m_red = param;
        else if (kw == K_Green)
            m_green = param;
        else if (kw == K_Blue)
            m_blue = param;
        return;
    case Dest::List:
    case Dest::ListLevel:
    case Dest::ListOverride:
        if (kw == K_ListId) {
            m_listId = param;
        } else if (kw == K_LevelNfc) {
            m_level.nfc = param;
        } else if (kw == K_LevelStartAt) {
            m_level.start = param;
        } else if (kw == K_Ls && g.dest == Dest::ListOverride) {
            // \lsN in an override maps that number to the \listid given earlier in the same
            // override.
            m_overrides.insert(param, m_listId);
        }
        return;
    case Dest::OldList: {
        if (m_stack.size() < 2)
            return;
        // The \pn group itself is discarded on close, so its settings go to the paragraph state of
        // the group that contains it.
        ParaState &p = m_stack[m_stack.size() - 2].para;
        switch (kw) {
        case K_PnLvlBlt: p.oldListStyle = QTextListFormat::ListDisc; p.oldListLevel = 0; break;
        case K_PnLvlBody:
        case K_PnDec: p.oldListStyle = QTextListFormat::ListDecimal; break;
        // \pnlvlN counts from 1; the level is kept between 0 and 8, and a level without a style so
        // far numbers with decimals.
        case K_PnLvl: p.oldListLevel = std::clamp(param - 1, 0, 8);
            if (!p.oldListStyle)
                p.oldListStyle = QTextListFormat::ListDecimal;
            break;
        case K_PnUcRm: p.oldListStyle = QTextListFormat::ListUpperRoman; break;
        case K_PnLcRm: p.oldListStyle = QTextListFormat::ListLowerRoman; break;
        case K_PnUcLtr: p.oldListStyle = QTextListFormat::ListUpperAlpha; break;
        case K_PnLcLtr: p.oldListStyle = QTextListFormat::ListLowerAlpha; break;
        default: break;
        }
        return;
    }
    case Dest::Pict:
        switch (kw) {
        case K_PngBlip: m_pict.kind = QStringLiteral("png"); m_pict.param = 0; break;
        case K_JpegBlip: m_pict.kind = QStringLiteral("jpeg"); m_pict.param = 0; break;
        case K_EmfBlip: m_pict.kind = QStringLiteral("emfblip"); m_pict.param = 0; break;
        case K_WMetafile: m_pict.kind = QStringLiteral("wmetafile"); m_pict.param = param; break;
        case K_DiBitmap: m_pict.kind = QStringLiteral("dibitmap"); m_pict.param = param; break;
        case K_WBitmap: m_pict.kind = QStringLiteral("wbitmap"); m_pict.param = param; break;
        case K_OtherPict:
            // \macpict and \pmmetafile keep their own name as the kind, so they are stored as they
            // are.
            m_pict.kind = QString::fromLatin1(word.data(), qsizetype(word.size()));
            m_pict.param = 0;
            break;
        case K_PicW: m_pict.picw = param; break;
        case K_PicH: m_pict.pich = param; break;
        // Goal sizes are clamped to 0..MaxPictureTwips; a negative value thus counts as not given.
        case K_PicWGoal: m_pict.goalw = std::clamp(param, 0, MaxPictureTwips); break;
        case K_PicHGoal: m_pict.goalh = std::clamp(param, 0, MaxPictureTwips); break;
        case K_PicScaleX: m_pict.scalex = param; break;
        case K_PicScaleY: m_pict.scaley = param; break;
        case K_WbmBitsPixel: m_pict.bitsPixel = param; break;
        case K_WbmWidthBytes: m_pict.widthBytes = param; break;
        default: break;
        }
        return;
    case Dest::DocVarPart:
        // Only symbol words reach the text of a document variable; all other keywords there are
        // ignored.
        if (!symbol)
            return;
        break;
    case Dest::Text:
    case Dest::Footer:
        break;
    default:
        return;
    }

    // Document, character, paragraph and table keywords.
    CharState &c = g.chr;
    ParaState &p = g.para;
    // Every length keyword below goes through clampTwips.
    auto twips = [&] { return clampTwips(param); };
    switch (kw) {
    case K_Ansi: m_ansiCodepage = 1252; break;
    case K_Mac: m_ansiCodepage = 10000; break;
    case K_Pc: m_ansiCodepage = 437; break;
    case K_Pca: m_ansiCodepage = 850; break;
    // A missing or non-positive \ansicpg leaves 1252.
    case K_AnsiCpg: m_ansiCodepage = param > 0 ? param : 1252; break;
    case K_Deff: m_defaultFont = param; break;
    // A paper size is taken only when positive; margins and header and footer distances take any
    // clamped value.
    case K_PaperW: if (m_extras && param > 0) m_extras->page.paperWidth = twips(); break;
    case K_PaperH: if (m_extras && param > 0) m_extras->page.paperHeight = twips(); break;
    case K_MargL: if (m_extras) m_extras->page.marginLeft = twips(); break;
    case K_MargR: if (m_extras) m_extras->page.marginRight = twips(); break;
    case K_MargT: if (m_extras) m_extras->page.marginTop = twips(); break;
    case K_MargB: if (m_extras) m_extras->page.marginBottom = twips(); break;
    case K_HeaderY: if (m_extras) m_extras->page.headerY = twips(); break;
    case K_FooterY: if (m_extras) m_extras->page.footerY = twips(); break;
    case K_Landscape: if (m_extras) m_extras->page.landscape = true; break;

    // \plain resets the character state, font and size included.
    case K_Plain: c = CharState(); break;
    case K_F: c.font = param; break;
    // 2..3276 half points are 1..1638 points; \fs without a parameter returns to 12 points.
    case K_Fs: c.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24; break;
    case K_B: c.bold = on != 0; break;
    case K_I: c.italic = on != 0; break;
    case K_Ul: c.underline = on != 0; break;
    case K_UlNone: c.underline = false; break;
    case K_Strike: c.strike = on != 0; break;
    case K_Sub: c.vertical = 1; break;
    case K_Super: c.vertical = on != 0 ? 2 : 0; break;
    case K_NoSuperSub: c.vertical = 0; break;
    // Negative colour indices become 0, the default colour.
    case K_Cf: c.foreground = std::max(0, param); break;
    case K_Cb:
    case K_Highlight: c.background = std::max(0, param); break;
    case K_Hidden: c.hidden = on != 0; break;

    // \pard clears every paragraph property, including table membership and list settings.
    case K_Pard: p = ParaState(); break;
    case K_Ql: p.align = 0; break;
    case K_Qc: p.align = 1; break;
    case K_Qr: p.align = 2; break;
    case K_Qj: p.align = 3; break;
    case K_Li: p.leftIndent = twips(); break;
    case K_Ri: p.rightIndent = twips(); break;
    case K_Fi: p.firstIndent = twips(); break;
    case K_Sb: p.spaceBefore = twips(); break;
    case K_Sa: p.spaceAfter = twips(); break;
    case K_Sl: p.lineSpacing = twips(); break;
    case K_SlMult: p.lineMultiple = on != 0; break;
    case K_Tqr: p.pendingTabType = QTextOption::RightTab; break;
    case K_Tqc: p.pendingTabType = QTextOption::CenterTab; break;
    case K_Tqdec: p.pendingTabType = QTextOption::DelimiterTab; break;
    // At most 64 stops per paragraph. \tqr\tx5760 gives a right tab at 384 pixels; negative
    // positions become 0, and decimal tabs align on ".".
    case K_Tx:
        if (p.tabs.size() < 64) {
            QTextOption::Tab tab(px(std::max(0, twips())), p.pendingTabType);
            if (p.pendingTabType == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char('.');
            p.tabs.append(tab);
        }
        p.pendingTabType = QTextOption::LeftTab;
        break;
    case K_CbPat: p.shading = std::max(0, param); break;
    case K_Ls: p.listOverride = param; break;
    case K_PageBB: p.pageBreakBefore = on != 0; break;
    // \page ends a non-empty paragraph itself, then marks the next paragraph, so the break falls
    // before it; an empty pending paragraph is simply marked instead.
    case K_Page:
        // a page break: the text after it starts a paragraph on a new page
        if (g.dest == Dest::Text) {
            flushBytes();
            if (!m_para.runs.isEmpty())
                endParagraph();
            m_pageBreak = true;
        }
        break;
    case K_Ilvl: p.listLevel = std::clamp(param, 0, 8); break;

    case K_Par: endParagraph(); break;
    case K_Line: appendChar(QChar::LineSeparator); break;
    case K_Tab: appendChar(QLatin1Char('\t')); break;
    case K_Bullet: appendChar(QChar(0x2022)); break;
    case K_LQuote: appendChar(QChar(0x2018)); break;
    case K_RQuote: appendChar(QChar(0x2019)); break;
    case K_LDblQuote: appendChar(QChar(0x201C)); break;
    case K_RDblQuote: appendChar(QChar(0x201D)); break;
    case K_EmDash: appendChar(QChar(0x2014)); break;
    case K_EnDash: appendChar(QChar(0x2013)); break;
    case K_EmSpace: appendChar(QChar(0x2003)); break;
    case K_EnSpace: appendChar(QChar(0x2002)); break;

    // A new row definition; the cells of the next row are defined anew.
    case K_Trowd:
        m_rowDef = RowDef();
        m_cellDef = CellDef();
        m_borderTarget = nullptr;
        break;
    // \trgaph becomes the table's cell padding in flushTable, within 0..1440 twips.
    case K_TrGaph: m_rowDef.gap = std::clamp(param, 0, 1440); break;
    case K_TrLeft: m_rowDef.left = twips(); break;
    case K_TrQl: m_rowDef.align = 0; break;
    case K_TrQc: m_rowDef.align = 1; break;
    case K_TrQr: m_rowDef.align = 2; break;
    // \cellx closes the cell definition collected so far with its right boundary; beyond 256
    // definitions the boundary is dropped. The next cell's properties start empty either way.
    case K_Cellx:
        if (m_rowDef.cells.size() < 256) {
            m_cellDef.right = twips();
            m_rowDef.cells.append(m_cellDef);
        }
        m_cellDef = CellDef();
        m_borderTarget = nullptr;
        break;
    case K_ClMgf: m_cellDef.hMergeFirst = true; break;
    case K_ClMrg: m_cellDef.hMerge = true; break;
    case K_ClVmgf: m_cellDef.vMergeFirst = true; break;
    case K_ClVmrg: m_cellDef.vMerge = true; break;
    case K_ClBrdrT: m_borderTarget = &m_cellDef.borders[0]; break;
    case K_ClBrdrL: m_borderTarget = &m_cellDef.borders[1]; break;
    case K_ClBrdrB: m_borderTarget = &m_cellDef.borders[2]; break;
    case K_ClBrdrR: m_borderTarget = &m_cellDef.borders[3]; break;
    // Paragraph and row borders go to the scratch border, so their style words cannot change a
    // cell's borders.
    case K_ParaBorder: m_borderTarget = &m_scratchBorder; break;
    case K_BrdrOn:
        if (m_borderTarget) {
            m_borderTarget->on = true;
            // A border style without \brdrw gets 15 twips, one pixel.
            if (m_borderTarget->width == 0)
                m_borderTarget->width = 15;
        }
        break;
    case K_BrdrNone: if (m_borderTarget) *m_borderTarget = Border(); break;
    case K_BrdrW: if (m_borderTarget) m_borderTarget->width = std::clamp(param, 0, 1440); break;
    case K_ClPadL:
        // Only the first \clpadl of a row counts, used when the row gives no \trgaph.
        if (m_rowDef.cellPadding < 0)
            m_rowDef.cellPadding = std::clamp(param, 0, 1440);
        break;
    case K_ClCbPat: m_cellDef.shading = std::max(0, param); break;
    case K_ClVertAlT: m_cellDef.valign = 0; break;
    case K_ClVertAlC: m_cellDef.valign = 1; break;
    case K_ClVertAlB: m_cellDef.valign = 2; break;
    case K_InTbl: p.inTable = true; break;
    case K_Cell: if (g.dest == Dest::Text) endCell(); break;
    case K_Row: if (g.dest == Dest::Text) endRow(); break;
    case K_NestCell:
    // Nested cells and rows are not built as tables: their text becomes paragraphs of the outer
    // cell.
    case K_NestRow: if (g.dest == Dest::Text) endParagraph(true); break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------
// Paragraphs and tables.

void Reader::endParagraph(bool forceTable)
{
    if (m_stack.empty())
        return;
    Group &g = top();
    // In the footer a paragraph end is a newline; trailing ones are removed when the footer
    // closes.
    if (g.dest == Dest::Footer) {
        appendChar(QLatin1Char('\n'));
        return;
    }
    if (g.dest != Dest::Text)
        return;
    // The paragraph takes the properties in force at its end, so properties given after its text
    // still apply.
    m_para.props = g.para;
    m_para.mark = g.chr;
    if (m_pageBreak) {
        m_para.props.pageBreakBefore = true;
        m_pageBreak = false;
    }
    if (forceTable)
        m_para.props.inTable = true;
    // A table paragraph joins the open cell; it reaches the document when its table is flushed.
    if (m_para.props.inTable) {
        m_cell.paras.append(std::move(m_para));
    } else {
        // A normal paragraph first closes any open cell and row, then flushes the table, so the
        // table lands in the document before this paragraph.
        if (!m_cell.paras.isEmpty())
            endCell();
        if (!m_rowCells.isEmpty())
            endRow();
        flushTable();
        emitPara(m_cursor, m_para, m_freshBlock);
        m_freshBlock = false;
    }
    m_para = Para();
}

void Reader::finishDocument()
{
    // The last paragraph needs no \par, and a table may end the document.
    if (!m_para.runs.isEmpty() || !m_cell.paras.isEmpty() || !m_rowCells.isEmpty())
        endParagraph();
    if (!m_cell.paras.isEmpty() || !m_rowCells.isEmpty())
        endRow();
    // Any table that ends the document is inserted last.
    flushTable();
}

void Reader::endCell()
{
    // The paragraph that \cell ends belongs to the cell even when \intbl is missing.
    if (!m_stack.empty() && top().dest == Dest::Text) {
        m_para.props = top().para;
        m_para.mark = top().chr;
        m_para.props.inTable = true;
        m_cell.paras.append(std::move(m_para));
        m_para = Para();
    }
    // A row keeps at most 256 cells; later ones are dropped.
    if (m_rowCells.size() < 256)
        m_rowCells.append(std::move(m_cell));
    m_cell = Cell();
}

void Reader::endRow()
{
    flushBytes();
    // Text after the last \cell, or a cell that was never closed, becomes the row's last cell.
    if (!m_para.runs.isEmpty() || !m_cell.paras.isEmpty())
        endCell();
    // A row with no cells adds nothing to the table.
    if (m_rowCells.isEmpty())
        return;
    Row row;
    row.def = m_rowDef;
    row.cells = std::move(m_rowCells);
    m_rowCells.clear();
    // Cells without a definition get one of an inch each.
    int right = row.def.cells.isEmpty() ? row.def.left : row.def.cells.last().right;
    while (row.def.cells.size() < row.cells.size()) {
        CellDef def;
        right += 1440;
        def.right = right;
        row.def.cells.append(def);
    }
    // Boundaries must grow from left to right.
    int left = row.def.left;
    for (CellDef &def : row.def.cells) {
        def.right = std::max(def.right, left + 15);
        left = def.right;
    }

    // The column grid of the table: every cell boundary of every row.
    QList<int> grid = m_tableGrid;
    auto addBoundary = [&grid](int x) {
        auto it = std::lower_bound(grid.begin(), grid.end(), x);
        if (it == grid.end() || *it != x)
            grid.insert(it, x);
    };
    addBoundary(row.def.left);
    for (const CellDef &def : row.def.cells)
        addBoundary(def.right);
    const qsizetype rows = m_table.size() + 1;
    // When this row would push the table past MaxTableColumns or MaxTableCells, the rows before it
    // are inserted as a table of their own and the grid restarts from this row alone.
    if (!m_table.isEmpty() && (grid.size() - 1 > MaxTableColumns || rows * (grid.size() - 1) > MaxTableCells)) {
        flushTable();
        grid.clear();
        addBoundary(row.def.left);
        for (const CellDef &def : row.def.cells)
            addBoundary(def.right);
    }
    if (grid.size() - 1 > MaxTableColumns) {
        // A single row wider than any table may be: keep its first columns.
        grid.resize(MaxTableColumns + 1);
        while (!row.def.cells.isEmpty() && row.def.cells.last().right > grid.last())
            row.def.cells.removeLast();
        row.cells.resize(std::min(row.cells.size(), row.def.cells.size()));
    }
    // The grid grows only after the limits have been checked, so m_tableGrid always matches the
    // rows in m_table.
    m_tableGrid = grid;
    m_table.append(std::move(row));
}

void Reader::flushTable()
{
    if (m_table.isEmpty())
        return;
    const QList<int> grid = m_tableGrid;
    const int columns = int(grid.size()) - 1;
    const int rows = int(m_table.size());
    // Without two distinct boundaries there is no column; the rows are dropped.
    if (columns < 1) {
        m_table.clear();
        m_tableGrid.clear();
        return;
    }
    // Index of a boundary in the grid; every boundary of every row is in the grid, so it is found
    // exactly.
    auto column = [&grid](int x) { return int(std::lower_bound(grid.begin(), grid.end(), x) - grid.begin()); };

    // Cell placement: (row, first column, column span, row span, source cell).
    struct Placed {
        int row, col, colSpan, rowSpan;
        const Cell *cell;
        const CellDef *def;
    };
    QList<Placed> placed;
    // For each grid square of row r and column c, at r * columns + c, the index in placed of the
    // cell that covers it, or -1.
    QList<int> owner(rows * columns, -1); // index into placed of the cell that covers a grid square
    QMap<int, int> borderCounts; // border width in twips -> number of cell sides
    for (int r = 0; r < rows; ++r) {
        const Row &row = m_table[r];
        int left = row.def.left;
        // Each definition covers the columns from the previous boundary to its own, c0 up to but
        // not including c1.
        for (int i = 0; i < row.def.cells.size(); ++i) {
            const CellDef &def = row.def.cells[i];
            const int c0 = column(left);
            const int c1 = column(def.right);
            left = def.right;
            // Zero-width cells and cells beyond a truncated grid are left out.
            if (c1 <= c0 || c0 >= columns)
                continue;
            // All four sides of every placed cell count, a side that is off under width 0.
            for (const Border &b : def.borders)
                ++borderCounts[b.on ? b.width : 0];
            // A row can define more cells than it holds; such a placed cell stays empty.
            const Cell *cell = i < row.cells.size() ? &row.cells[i] : nullptr;
            // An old-style horizontal merge joins the cell placed just before it in the same row
            // when that cell ends where this one starts.
            if (def.hMerge && !placed.isEmpty() && placed.last().row == r
                && placed.last().col + placed.last().colSpan == c0) {
                // old-style horizontal merge: widen the cell to the left
                placed.last().colSpan += c1 - c0;
                for (int c = c0; c < c1; ++c)
                    owner[r * columns + c] = int(placed.size()) - 1;
                continue;
            }
            // A vertical merge joins the cell above when it starts at the same column, has the
            // same width and reaches down to this row; otherwise the cell is placed on its own.
            if (def.vMerge && r > 0) {
                const int above = owner[(r - 1) * columns + c0];
                if (above >= 0 && placed[above].col == c0 && placed[above].row + placed[above].rowSpan == r
                    && placed[above].colSpan == c1 - c0) {
                    placed[above].rowSpan += 1;
                    for (int c = c0; c < c1; ++c)
                        owner[r * columns + c] = above;
                    continue;
                }
            }
            placed.append(Placed{r, c0, c1 - c0, 1, cell, &def});
            for (int c = c0; c < c1; ++c)
                owner[r * columns + c] = int(placed.size()) - 1;
        }
    }

    // The table's border is the most common one; cells with others carry their own.
    int commonBorder = 0;
    // The map iterates widths in ascending order and ties replace the earlier winner, so with
    // counts {0: 4, 15: 4} the common border is 15 twips.
    for (auto it = borderCounts.cbegin(); it != borderCounts.cend(); ++it)
        if (it.value() >= borderCounts.value(commonBorder))
            commonBorder = it.key();
    const double borderWidth = px(commonBorder);

    QTextTableFormat format;
    QList<QTextLength> widths;
    // Fixed column widths from the grid; boundaries 0, 1440, 2880 give two columns of 96 pixels.
    for (int c = 0; c < columns; ++c)
        widths.append(QTextLength(QTextLength::FixedLength, px(grid[c + 1] - grid[c])));
    format.setColumnWidthConstraints(widths);
    format.setCellSpacing(0);
    const RowDef &firstRow = m_table.first().def;
    // The first row sets the padding: its \trgaph, else its first \clpadl, else 0.
    format.setCellPadding(px(firstRow.gap >= 0 ? firstRow.gap : std::max(0, firstRow.cellPadding)));
    format.setBorder(borderWidth);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setBorderCollapse(true);
    static const Qt::Alignment tableAligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    // The first row's \trql, \trqc or \trqr aligns the whole table; only 0, 1 and 2 are ever
    // stored.
    format.setAlignment(tableAligns[firstRow.align]);
    // A positive left boundary becomes the table's left margin.
    if (grid.first() > 0)
        format.setLeftMargin(px(grid.first()));

    if (m_freshBlock) {
        // The table follows the cursor's block, which stays an empty paragraph.
        m_freshBlock = false;
    }
    // The table is always inserted after all the text so far.
    m_cursor.movePosition(QTextCursor::End);
    QTextTable *table = m_cursor.insertTable(rows, columns, format);
    // Cells are merged before they are filled, so cellAt of a placed cell's first square returns
    // the merged cell.
    for (const Placed &p : std::as_const(placed))
        if (p.rowSpan > 1 || p.colSpan > 1)
            table->mergeCells(p.row, p.col, p.rowSpan, p.colSpan);
    for (const Placed &p : std::as_const(placed)) {
        QTextTableCell cell = table->cellAt(p.row, p.col);
        QTextTableCellFormat cf = cell.format().toTableCellFormat();
        const CellDef &def = *p.def;
        // Cell shading uses the colour table like characters do: index 0 and invalid entries leave
        // no background.
        if (def.shading > 0 && def.shading < m_colors.size() && m_colors[def.shading].isValid())
            cf.setBackground(m_colors[def.shading]);
        if (def.valign == 1)
            cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        else if (def.valign == 2)
            cf.setVerticalAlignment(QTextCharFormat::AlignBottom);
        const double sides[4] = {def.borders[0].on ? px(def.borders[0].width) : 0,
                                 def.borders[1].on ? px(def.borders[1].width) : 0,
                                 def.borders[2].on ? px(def.borders[2].width) : 0,
                                 def.borders[3].on ? px(def.borders[3].width) : 0};
        // A cell gets its own sides only when one differs from the table border; with a 1 pixel
        // table border and a cell without a left border, all four of its sides are set.
        if (sides[0] != borderWidth || sides[1] != borderWidth || sides[2] != borderWidth
            || sides[3] != borderWidth) {
            cf.setTopBorder(sides[0]);
            cf.setLeftBorder(sides[1]);
            cf.setBottomBorder(sides[2]);
            cf.setRightBorder(sides[3]);
        }
        cell.setFormat(cf);
        if (!p.cell)
            continue;
        // The first paragraph of a cell takes the cell's empty first block; the others are
        // inserted after it.
        QTextCursor cc = cell.firstCursorPosition();
        bool fresh = true;
        for (const Para &para : p.cell->paras) {
            emitPara(cc, para, fresh);
            fresh = false;
        }
    }
    // The cursor goes after the table, into the empty block that follows it, which the next
    // paragraph can take.
    m_cursor.movePosition(QTextCursor::End);
    m_freshBlock = true;
    m_table.clear();
    m_tableGrid.clear();
}

QTextCharFormat Reader::charFormat(const CharState &s) const
{
    QTextCharFormat f;
    // The font name comes from the font table, or from the \deff font when the state has no font;
    // an unknown font or one without name sets no family.
    const int font = s.font >= 0 ? s.font : m_defaultFont;
    auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd() && !it->name.isEmpty())
        f.setFontFamilies(QStringList{it->name});
    // The size is always set, 12 points when no \fs was given.
    f.setFontPointSize(s.halfPoints / 2.0);
    if (s.bold)
        f.setFontWeight(QFont::Bold);
    if (s.italic)
        f.setFontItalic(true);
    if (s.underline)
        f.setFontUnderline(true);
    if (s.strike)
        f.setFontStrikeOut(true);
    if (s.vertical == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    else if (s.vertical == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    // Colour index 0 and invalid (auto) entries leave the default colour.
    if (s.foreground > 0 && s.foreground < m_colors.size() && m_colors[s.foreground].isValid())
        f.setForeground(m_colors[s.foreground]);
    if (s.background > 0 && s.background < m_colors.size() && m_colors[s.background].isValid())
        f.setBackground(m_colors[s.background]);
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaState &p) const
{
    QTextBlockFormat f;
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    // Left alignment is the block default and is left unset.
    if (p.align != 0)
        f.setAlignment(aligns[p.align]);
    // List paragraphs take their indent from the list's indent level, so \li and \fi are not used
    // for them.
    const bool inList = p.listOverride != 0 || p.oldListStyle != 0;
    if (!inList) {
        if (p.leftIndent)
            f.setLeftMargin(px(p.leftIndent));
        if (p.firstIndent)
            f.setTextIndent(px(p.firstIndent));
    }
    if (p.rightIndent)
        f.setRightMargin(px(p.rightIndent));
    if (p.spaceBefore)
        f.setTopMargin(px(p.spaceBefore));
    if (p.spaceAfter)
        f.setBottomMargin(px(p.spaceAfter));
    // With \slmult1 the spacing is a multiple of 240: 360 gives 150 percent proportional height,
    // 240 leaves single spacing. Without it a positive \sl is a minimum height and a negative one
    // an exact height, so -300 gives a fixed 20 pixels.
    if (p.lineSpacing != 0) {
        if (p.lineMultiple && p.lineSpacing == 240)
            ; // single spacing is the default
        else if (p.lineMultiple && p.lineSpacing > 0)
            f.setLineHeight(p.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.lineSpacing > 0)
            f.setLineHeight(px(p.lineSpacing), QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(px(-p.lineSpacing), QTextBlockFormat::FixedHeight);
    }
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    if (p.shading > 0 && p.shading < m_colors.size() && m_colors[p.shading].isValid())
        f.setBackground(m_colors[p.shading]);
    if (p.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

// The list style for a list table level: \levelnfc 1 to 4 give roman numerals and letters, 23 a
// bullet whose shape follows the first character of the level text (the listed characters give
// circles or squares, all others discs), and any other number decimals.
QTextListFormat::Style listStyle(const LevelDef &level)
{
    switch (level.nfc) {
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    case 23: {
        const QChar ch = level.text.isEmpty() ? QChar(0x2022) : level.text.at(0);
        switch (ch.unicode()) {
        case 'o': case 0x25E6: case 0xF06F: case 0x25CB:
            return QTextListFormat::ListCircle;
        case 0x25AA: case 0x25A0: case 0xF0A7: case 0x00A7: case 0xF06E:
            return QTextListFormat::ListSquare;
        default:
            return QTextListFormat::ListDisc;
        }
    }
    default:
        return QTextListFormat::ListDecimal;
    }
}

void Reader::emitPara(QTextCursor &cursor, const Para &para, bool fresh)
{
    const QTextBlockFormat bf = blockFormat(para.props);
    const QTextCharFormat mark = charFormat(para.mark);
    // A fresh block is formatted in place; any other paragraph gets a new block with its formats.
    if (fresh) {
        cursor.setBlockFormat(bf);
        // The first block of a table cell carries the cell's own format: merge, not replace.
        if (cursor.blockCharFormat().isTableCellFormat())
            cursor.mergeBlockCharFormat(mark);
        else
            cursor.setBlockCharFormat(mark);
    } else {
        cursor.insertBlock(bf, mark);
    }
    // Lists: the same \ls and level continue one list through the document.
    QTextList *wanted = nullptr;
    QPair<int, int> key;
    LevelDef level;
    bool isList = false;
    // \ls is resolved through the override table to a \listid, or used as the \listid itself when
    // no override names it; a level the list does not define becomes a bullet (format 23).
    if (para.props.listOverride != 0) {
        const int listId = m_overrides.value(para.props.listOverride, para.props.listOverride);
        const QList<LevelDef> levels = m_listDefs.value(listId);
        if (para.props.listLevel < levels.size())
            level = levels[para.props.listLevel];
        else
            level.nfc = 23;
        // A level with number format 255 puts the paragraph in no list.
        isList = level.nfc != 255;
        key = qMakePair(para.props.listOverride, para.props.listLevel);
    } else if (para.props.oldListStyle != 0) {
        isList = true;
        // Old \pn lists are keyed by -100 minus their style and their level.
        key = qMakePair(-100 - para.props.oldListStyle, para.props.oldListLevel);
    }
    if (isList) {
        // Paragraphs with the same key share one QTextList, so numbering goes on across the
        // paragraphs and tables between them.
        wanted = m_lists.value(key);
        if (!wanted) {
            QTextListFormat lf;
            if (para.props.listOverride != 0) {
                lf.setStyle(listStyle(level));
                lf.setIndent(para.props.listLevel + 1);
            } else {
                lf.setStyle(QTextListFormat::Style(para.props.oldListStyle));
                lf.setIndent(para.props.oldListLevel + 1);
            }
            // createList makes the cursor's block the list's first item.
            wanted = cursor.createList(lf);
            m_lists.insert(key, wanted);
        } else if (cursor.currentList() != wanted) {
            wanted->add(cursor.block());
        }
    }
    // A block that belongs to another list than the wanted one, or to any list when none is
    // wanted, is taken out of it.
    if (QTextList *current = cursor.currentList(); current && current != wanted)
        current->remove(cursor.block());

    for (const Run &run : para.runs) {
        // A picture of a wrapping shape goes in as a left-floating frame so text flows beside it;
        // other pictures sit inline as an object replacement character with the image format.
        if (run.image >= 0)
            if (m_imageFloats.value(run.image))
                cursor.insertImage(m_images[run.image], QTextFrameFormat::FloatLeft);
            else
                cursor.insertText(QString(QChar::ObjectReplacementCharacter), m_images[run.image]);
        else
            cursor.insertText(run.text, charFormat(run.chr));
    }
}

void Reader::finishPicture()
{
    // The state is moved out and reset, so the next \pict starts empty whatever happens below.
    PictState pict = std::move(m_pict);
    m_pict = PictState();
    // Nothing is added for a picture that was too big, has no data or kind, or has no enclosing
    // group to go into.
    if (pict.tooBig || pict.data.isEmpty() || pict.kind.isEmpty() || m_stack.size() < 2)
        return;
    QSize natural;
    QString name;
    // PNG and JPEG data go in as encoded by addEncoded; when that gives no name, QImage decodes
    // the bytes and the decoded image is added.
    if (pict.kind == QLatin1String("png") || pict.kind == QLatin1String("jpeg")) {
        name = RichTextPictures::addEncoded(m_doc, pict.data, &natural);
        if (name.isEmpty()) {
            QImage image;
            if (image.loadFromData(pict.data)) {
                natural = image.size();
                name = RichTextPictures::addImage(m_doc, image);
            }
        }
    } else if (pict.kind == QLatin1String("dibitmap")) {
        // A device-independent bitmap without its file header.
        const QByteArray &dib = pict.data;
        // A header of at least 40 bytes is required before any field is read, so the reads below
        // stay inside the data.
        if (dib.size() >= 40) {
            auto le32 = [&dib](int at) {
                return quint32(quint8(dib[at])) | quint32(quint8(dib[at + 1])) << 8
                       | quint32(quint8(dib[at + 2])) << 16 | quint32(quint8(dib[at + 3])) << 24;
            };
            auto le16 = [&dib](int at) { return quint32(quint8(dib[at])) | quint32(quint8(dib[at + 1])) << 8; };
            const quint32 headerSize = le32(0);
            const quint32 bits = dib.size() >= 16 ? le16(14) : 0;
            const quint32 compression = headerSize >= 20 ? le32(16) : 0;
            quint32 colours = headerSize >= 36 ? le32(32) : 0;
            // An image of 8 bits or fewer with no colour count has a full palette of 2^bits
            // entries.
            if (colours == 0 && bits <= 8)
                colours = 1u << bits;
            // Offset of the pixels from the start of the file: file header, info header, then at
            // most 256 palette entries of 4 bytes. An 8-bit image with a 40-byte header gives 14 +
            // 40 + 1024 = 1078.
            quint32 offset = 14 + headerSize + std::min<quint32>(colours, 256) * 4;
            // Bit-field compression with a 40-byte header has three 4-byte colour masks after the
            // header.
            if (compression == 3 && headerSize == 40)
                offset += 12;
            QByteArray bmp("BM");
            // The 14-byte file header: "BM", the file size, four reserved zero bytes and the pixel
            // offset, each little-endian.
            for (const quint32 v : {quint32(dib.size()) + 14, 0u, offset})
                for (int i = 0; i < 4; ++i)
                    bmp.append(char((v >> (8 * i)) & 0xFF));
            bmp.append(dib);
            QImage image;
            // Only header sizes from 12 to 124 bytes are passed to the BMP decoder.
            if (headerSize >= 12 && headerSize <= 124 && image.loadFromData(bmp, "BMP")) {
                natural = image.size();
                name = RichTextPictures::addImage(m_doc, image);
            }
        }
    } else if (pict.kind == QLatin1String("wbitmap")) {
        // A device-dependent bitmap: monochrome, or 24/32 bits per pixel in BGR order.
        const int w = pict.picw, h = pict.pich, stride = pict.widthBytes;
        const int bpp = pict.bitsPixel;
        // The picture must have a positive size of at most MaxBitmapPixels, a row stride wide
        // enough for its width at its bit depth, and data for all its rows; only 1, 24 and 32 bits
        // per pixel are unpacked.
        if (w > 0 && h > 0 && qint64(w) * h <= MaxBitmapPixels && stride > 0
            && qint64(stride) * h <= pict.data.size() && (bpp == 1 || bpp == 24 || bpp == 32)
            && qint64(stride) * 8 >= qint64(w) * bpp) {
            QImage image(w, h, QImage::Format_RGB32);
            if (!image.isNull()) {
                const auto *src = reinterpret_cast<const uchar *>(pict.data.constData());
                for (int y = 0; y < h; ++y) {
                    const uchar *line = src + qint64(y) * stride;
                    auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
                    for (int x = 0; x < w; ++x) {
                        // One bit per pixel, the highest bit first; a set bit is white, a clear
                        // bit black.
                        if (bpp == 1)
                            out[x] = (line[x / 8] & (0x80 >> (x % 8))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                        else {
                            // Bytes in blue, green, red order; at 32 bits the fourth byte of each
                            // pixel is ignored.
                            const uchar *p = line + x * (bpp / 8);
                            out[x] = qRgb(p[2], p[1], p[0]);
                        }
                    }
                }
                natural = image.size();
                name = RichTextPictures::addImage(m_doc, image);
            }
        }
    } else {
        // Metafiles and other kinds Qt cannot draw: kept as they are.
        RichTextPictures::Stored stored;
        stored.kind = pict.kind;
        stored.kindParam = pict.param;
        stored.data = pict.data;
        stored.pictureSize = QSize(pict.picw, pict.pich);
        stored.goalSize = QSize(std::max(0, pict.goalw), std::max(0, pict.goalh));
        // \picw and \pich of a metafile are hundredths of a millimetre.
        natural = QSize(qRound(std::max(0, pict.picw) * 96.0 / 2540.0), qRound(std::max(0, pict.pich) * 96.0 / 2540.0));
        // Scale percentages are clamped to 1..10000, factors of 0.01 to 100.
        const double sx = std::clamp(pict.scalex, 1, 10000) / 100.0;
        const double sy = std::clamp(pict.scaley, 1, 10000) / 100.0;
        // The size stored with the metafile: the goal size scaled when both are given, else the
        // natural size scaled.
        QSize display = pict.goalw > 0 && pict.goalh > 0
                            ? QSize(qRound(px(pict.goalw) * sx), qRound(px(pict.goalh) * sy))
                            : QSize(qRound(natural.width() * sx), qRound(natural.height() * sy));
        name = RichTextPictures::addRaw(m_doc, stored, display);
    }
    if (name.isEmpty())
        return;
    // A shape's picture without a goal size takes the shape's rectangle, within MaxPictureTwips.
    if (m_shapeDepth > 0 && m_stack.size() > size_t(m_shapeDepth) && pict.goalw <= 0 && pict.goalh <= 0
        && m_shape.width() > 1 && m_shape.height() > 1) {
        // a picture of a drawing shape takes the shape's size
        pict.goalw = std::min(m_shape.right() - m_shape.left(), MaxPictureTwips);
        pict.goalh = std::min(m_shape.bottom() - m_shape.top(), MaxPictureTwips);
    }
    const double sx = std::clamp(pict.scalex, 1, 10000) / 100.0;
    const double sy = std::clamp(pict.scaley, 1, 10000) / 100.0;
    // The goal size in pixels when given, else the natural size, times the scale: \picwgoal1440
    // with \picscalex50 gives 48 pixels. Each side stays between 1 and MaxDisplayPixels.
    double w = pict.goalw > 0 ? px(pict.goalw) : natural.width();
    double h = pict.goalh > 0 ? px(pict.goalh) : natural.height();
    w = std::clamp(w * sx, 1.0, double(MaxDisplayPixels));
    h = std::clamp(h * sy, 1.0, double(MaxDisplayPixels));
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(w);
    format.setHeight(h);
    m_images.append(format);
    const bool inShape = m_shapeDepth > 0 && m_stack.size() > size_t(m_shapeDepth);
    // Wrap modes 2, 4 and 5 of the enclosing shape make the picture float so text flows beside it;
    // pictures outside shapes are inline.
    m_imageFloats.append(inShape && (m_shapeWrap == 2 || m_shapeWrap == 4 || m_shapeWrap == 5));
    // The picture belongs to the text of the enclosing group.
    const Group &outer = m_stack[m_stack.size() - 2];
    // The top group is the \pict group itself; the picture becomes a run with the outer group's
    // formatting, and only when that group is text.
    if (outer.dest == Dest::Text)
        m_para.runs.append(Run{outer.chr, QString(), int(m_images.size()) - 1});
}

} // namespace

void read(const QByteArray &rtf, QTextDocument &doc, RichTextExtras *extras)
{
    // The extras are reset first, so nothing from an earlier document remains when this one lacks
    // a footer, variables or page settings.
    if (extras)
        *extras = RichTextExtras();
    Reader reader(rtf, doc, extras);
    reader.run();
}

} // namespace Rtf
