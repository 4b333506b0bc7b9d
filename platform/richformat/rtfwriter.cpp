/*
 * Converts a QTextDocument and its RichTextExtras (page settings, footer, document variables) into
 * RTF bytes. Writer::run writes the body into its own buffer first. Writing runs, cells and list
 * items fills m_fonts, m_colors and m_lists as a side effect, so the font, colour and list tables
 * can only be emitted after the body but are placed ahead of it. Character formatting is written
 * as differences from m_state, which every paragraph resets. m_delim records whether the last
 * output was a control word, so that literal text needs a separating space. Tables become one
 * \trowd row definition plus cell paragraphs per row, and pictures are embedded as hex inside
 * \pict groups.
 */
#include "rtfwriter.h"


#include "codepage.h"
#include "richtextpictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace Rtf {

namespace {

// Clamps to the int range before rounding, so huge or negative pixel sizes can't overflow the
// conversion; e.g. a size of 0 gives 0.
int twips(double pixels)
{
    return int(std::lround(std::clamp(pixels * TwipsPerPixel, double(INT_MIN), double(INT_MAX))));
}

// The goal size (twips) and the scale (percent) that show a picture at shown pixels: the
// goal it was read with when a scale the reader takes gives the shown size against it to
// half a twip, else the shown size itself.
std::pair<int, int> goalAndScale(int storedGoal, double shown)
{
    // With no stored goal, the shown size itself becomes the goal, which yields a scale of about
    // 100.
    int goal = storedGoal > 0 ? storedGoal : twips(shown);
    int scale = goal > 0 ? int(std::lround(shown * TwipsPerPixel * 100.0 / goal)) : 0;
    // Example: goal 1440 and shown 721.3 twips gives scale lround(50.09)=50, but 1440*0.5 misses
    // 721.3 by 1.3 > 0.5. So the goal becomes 721 and the scale lround(100.04)=100.
    if (scale < MinPictureScale || scale > MaxPictureScale
        || std::abs(goal * (scale / 100.0) - shown * TwipsPerPixel) > 0.5) {
        goal = std::max(1, twips(shown));
        scale = int(std::lround(shown * TwipsPerPixel * 100.0 / goal));
    }
    return {goal, scale};
}

// The character state as charDiff compares it; the default-constructed value is what
// startParagraph resets m_state to after \plain. vertical is 0 for none, 1 for subscript, 2 for
// superscript. foreground and background are colour-table indices, where 0 means the table's empty
// first entry, i.e. no explicit colour.
struct CharOut {
    int font = 0;
    int halfPoints = DefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0;
    int foreground = 0;
    int background = 0;
};

// One conversion: construct per document and call run once, since the font, colour and list tables
// only grow while the body is written.
class Writer {
public:
    Writer(const QTextDocument &doc, const RichTextExtras &extras) : m_doc(doc), m_extras(extras) {}

    QByteArray run();

private:
    // output primitives
    void word(QByteArray &out, const char *w) { out += '\\'; out += w; m_delim = true; }
    // Writes \w followed by its decimal parameter, e.g. ("fs", 24) gives \fs24.
    void word(QByteArray &out, const char *w, qint64 n)
    {
        out += '\\';
        out += w;
        out += QByteArray::number(n);
        m_delim = true;
    }
    void text(QByteArray &out, const QString &s);

    int fontIndex(const QString &family);
    int colorIndex(const QColor &color);
    CharOut effective(const QTextCharFormat &f);
    void charDiff(QByteArray &out, const CharOut &want);

    void writeFrame(QByteArray &out, const QTextFrame *frame, int depth = 0);

    // tables
    struct TableLayout {
        QTextTableFormat format;
        int left = 0;       // twips
        QList<int> rights;  // each column's right boundary, twips
        double border = 0;  // the table's border, pixels
        int gap = 0;        // twips
    };
    void writeTable(QByteArray &out, const QTextTable *table);
    int tableWidth(const QTextTableFormat &tf) const;
    QList<int> columnWidths(const QTextTableFormat &tf, int columns) const;
    TableLayout tableLayout(const QTextTableFormat &tf, int columns) const;
    QList<QTextTableCell> writeRowDefinition(QByteArray &out, const QTextTable *table, int r,
                                             const TableLayout &layout);
    void writeCellDefinition(QByteArray &out, const QTextTableCell &cell, int r, double tableBorder);
    void writeRowCells(QByteArray &out, const QList<QTextTableCell> &cells, int r);

    // paragraphs
    void writeBlock(QByteArray &out, const QTextBlock &block, bool inTable, bool endsCell);
    void startParagraph(QByteArray &out, bool inTable);
    void writeIndents(QByteArray &out, const QTextBlock &block, const QTextBlockFormat &bf);
    void writeAlignmentAndSpacing(QByteArray &out, const QTextBlockFormat &bf);
    void writeLineSpacing(QByteArray &out, const QTextBlockFormat &bf);
    void writeTabs(QByteArray &out, const QTextBlockFormat &bf);
    void writeRuns(QByteArray &out, const QTextBlock &block);
    void endParagraph(QByteArray &out, const QTextBlock &block, bool endsCell);
    void writePicture(QByteArray &out, const QTextImageFormat &format);
    void hex(QByteArray &out, const QByteArray &data);
    QByteArray listTables();

    // Both references must outlive the Writer; nothing is copied.
    const QTextDocument &m_doc;
    const RichTextExtras &m_extras;
    // True right after a control word, so text() inserts a space before the first character it
    // writes; output that already delimits (groups, newlines, hex) clears it.
    bool m_delim = false;
    // The character formatting currently in effect in the output, against which charDiff writes
    // only changes.
    CharOut m_state;
    // Font table in first-use order; a run's \fN is its index here.
    QStringList m_fonts;
    // Opaque RGB colours in first-use order; colorIndex returns position + 1.
    QList<QRgb> m_colors;
    // Lists in first-appearance order; list k is written as \ls(k+1) and gets listid k+1 in
    // listTables.
    QList<const QTextList *> m_lists;
};

// Escapes each UTF-16 unit separately; unwritable characters are dropped, except newline and
// carriage return, which become \line.
void Writer::text(QByteArray &out, const QString &s)
{
    for (const QChar qc : s) {
        const char16_t ch = qc.unicode();
        if (isUnwritable(ch) && ch != '\n' && ch != '\r')
            continue;
        // Only written when a character is actually emitted, so an all-unwritable string leaves
        // m_delim set.
        if (m_delim) {
            out += ' '; // ends the control word before the first character
            m_delim = false;
        }
        switch (ch) {
        case '\\': out += "\\\\"; continue;
        case '{': out += "\\{"; continue;
        case '}': out += "\\}"; continue;
        case '\t': out += "\\tab "; continue;
        case 0x00A0: out += "\\~"; continue;
        case 0x00AD: out += "\\-"; continue;
        case 0x2011: out += "\\_"; continue;
        case 0x2028: case '\n': case '\r': out += "\\line "; continue;
        default: break;
        }
        // Printable ASCII goes through unchanged; the braces and backslash were already escaped
        // above.
        if (ch >= 0x20 && ch < 0x7F) {
            out += char(ch);
        } else if (const int b = Cp1252::fromUnicode(ch); b >= 0x80 && !(b >= 0x80 && b <= 0x9F && ch == b)) {
            static const char digits[] = "0123456789abcdef";
            out += "\\'";
            out += digits[b >> 4];
            out += digits[b & 15];
        } else {
            out += "\\u";
            out += QByteArray::number(qint16(ch));
            out += '?';
        }
    }
}

// An empty family maps to "Arial"; the first font registered becomes \f0, the \deff0 default.
int Writer::fontIndex(const QString &family)
{
    const QString name = family.isEmpty() ? QStringLiteral("Arial") : family;
    qsizetype i = m_fonts.indexOf(name);
    if (i < 0) {
        m_fonts.append(name);
        i = m_fonts.size() - 1;
    }
    return int(i);
}

int Writer::colorIndex(const QColor &color)
{
    // Alpha is forced opaque, so colours that differ only in alpha share one entry.
    const QRgb rgb = color.rgb() | 0xFF000000u;
    qsizetype i = m_colors.indexOf(rgb);
    if (i < 0) {
        m_colors.append(rgb);
        i = m_colors.size() - 1;
    }
    // The +1 skips the empty first colour-table entry written as "{\colortbl;", so index 0 keeps
    // meaning no colour.
    return int(i) + 1;
}

// Builds the full character state for a format, falling back to the document's default font for
// each property the format doesn't set. It also registers the font and any colours as a side
// effect.
CharOut Writer::effective(const QTextCharFormat &f)
{
    const QFont def = m_doc.defaultFont();
    CharOut c;
    c.font = fontIndex(fontFamily(f, def));
    double points = 0;
    // Size precedence: the format's point size, its pixel size, then the default font's point or
    // pixel size; pixels become points at 0.75 each.
    if (f.hasProperty(QTextFormat::FontPointSize))
        points = f.fontPointSize();
    else if (f.hasProperty(QTextFormat::FontPixelSize))
        points = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    else if (def.pointSizeF() > 0)
        points = def.pointSizeF();
    else if (def.pixelSize() > 0)
        points = def.pixelSize() * 0.75;
    if (f.hasProperty(QTextFormat::FontSizeAdjustment)) {
        // the relative sizes of HTML (<h1>, <small>): the factors Qt lays them out with
        static const double factors[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
        // The adjustment is clamped to -2..4 and shifted into 0..6; e.g. adjustment 1 picks 1.2,
        // so 10pt becomes 12pt, written as \fs24.
        points *= factors[std::clamp(f.intProperty(QTextFormat::FontSizeAdjustment) + 2, 0, 6)];
    }
    // Half-points are clamped to MinHalfPoints..MaxHalfPoints; a size that stays 0 uses
    // DefaultHalfPoints.
    c.halfPoints = points > 0 ? std::clamp(int(std::lround(points * 2)), MinHalfPoints, MaxHalfPoints)
                              : DefaultHalfPoints;
    // Any weight from DemiBold upward counts as bold, since RTF carries only on or off.
    c.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : def.bold();
    c.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : def.italic();
    // Either underline property counts as set, in which case fontUnderline() decides.
    c.underline = f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)
                      ? f.fontUnderline()
                      : def.underline();
    c.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : def.strikeOut();
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        c.vertical = 1;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        c.vertical = 2;
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        c.foreground = colorIndex(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        c.background = colorIndex(f.background().color());
    return c;
}

void Writer::charDiff(QByteArray &out, const CharOut &want)
{
    CharOut &s = m_state;
    if (want.font != s.font)
        word(out, "f", want.font);
    if (want.halfPoints != s.halfPoints)
        word(out, "fs", want.halfPoints);
    if (want.bold != s.bold)
        want.bold ? word(out, "b") : word(out, "b", 0);
    if (want.italic != s.italic)
        want.italic ? word(out, "i") : word(out, "i", 0);
    if (want.underline != s.underline)
        want.underline ? word(out, "ul") : word(out, "ulnone");
    if (want.strike != s.strike)
        want.strike ? word(out, "strike") : word(out, "strike", 0);
    if (want.vertical != s.vertical)
        word(out, want.vertical == 1 ? "sub" : want.vertical == 2 ? "super" : "nosupersub");
    if (want.foreground != s.foreground)
        word(out, "cf", want.foreground);
    if (want.background != s.background)
        word(out, "highlight", want.background);
    s = want;
}

// Appends the bytes as lowercase hex after a leading newline, breaking the line after every 64
// input bytes.
void Writer::hex(QByteArray &out, const QByteArray &data)
{
    static const char digits[] = "0123456789abcdef";
    const qsizetype n = data.size();
    const qsizetype start = out.size();
    // Sized for the worst case, then trimmed: 128 bytes reserve 256+2+2=260 characters and use
    // 1+256+2=259, the newlines coming after bytes 63 and 127.
    out.resize(start + n * 2 + n / 64 + 2);
    char *p = out.data() + start;
    *p++ = '\n';
    const auto *src = reinterpret_cast<const uchar *>(data.constData());
    for (qsizetype i = 0; i < n; ++i) {
        *p++ = digits[src[i] >> 4];
        *p++ = digits[src[i] & 15];
        if ((i & 63) == 63)
            *p++ = '\n';
    }
    out.resize(p - out.constData());
    // The output ends in hex digits or a newline, so no space is needed before following text.
    m_delim = false;
}

// Writes one \pict group. Pictures registered with RichTextPictures keep their stored kind, data
// and goal size; other resources are embedded as PNG, or as their own PNG/JPEG bytes.
void Writer::writePicture(QByteArray &out, const QTextImageFormat &format)
{
    RichTextPictures::Stored stored = RichTextPictures::stored(m_doc, format.name());
    if (!stored.isValid()) {
        // A picture added by other means: its image as PNG.
        const QVariant value = m_doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
        QImage image;
        if (value.typeId() == QMetaType::QImage)
            image = value.value<QImage>();
        else if (value.typeId() == QMetaType::QPixmap)
            image = value.value<QPixmap>().toImage();
        else if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            // Bytes starting with the PNG or JPEG signature are embedded as they are, with the
            // pixel size read by QImageReader from the header rather than by decoding the image.
            if (bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.startsWith("\xFF\xD8\xFF")) {
                stored.kind = bytes.startsWith("\x89PNG") ? QStringLiteral("png") : QStringLiteral("jpeg");
                stored.data = bytes;
                QBuffer buffer;
                buffer.setData(bytes);
                buffer.open(QIODevice::ReadOnly);
                stored.pictureSize = QImageReader(&buffer).size();
            } else {
                image.loadFromData(bytes);
            }
        }
        // Still invalid means the bytes were neither signature (so loadFromData was tried) or the
        // resource was an image or pixmap; these are re-encoded as PNG.
        if (!stored.isValid()) {
            if (image.isNull() || isNoPicture(image)) // a picture the text could not have
                return;
            QBuffer buffer(&stored.data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            stored.kind = QStringLiteral("png");
            stored.pictureSize = image.size();
        }
    }
    // PNG and JPEG carry a pixel size; other kinds use the stored goal or a pictureSize scaled by
    // 96/2540, which turns hundredths of a millimetre into pixels at 96 per inch.
    const bool encoded = stored.kind == QLatin1String("png") || stored.kind == QLatin1String("jpeg");
    QSizeF natural;
    if (encoded)
        natural = QSizeF(stored.pictureSize);
    else if (stored.goalSize.width() > 0 && stored.goalSize.height() > 0)
        natural = QSizeF(stored.goalSize) / TwipsPerPixel;
    else
        natural = QSizeF(stored.pictureSize) * (96.0 / 2540.0);
    double w = format.hasProperty(QTextFormat::ImageWidth) ? format.width() : natural.width();
    double h = format.hasProperty(QTextFormat::ImageHeight) ? format.height() : natural.height();
    // A missing dimension follows the other one at the natural aspect ratio: natural 200x100 with
    // width 50 gives height 100*50/200=25.
    if (!format.hasProperty(QTextFormat::ImageHeight) && natural.width() > 0)
        h = natural.height() * w / natural.width();
    if (!format.hasProperty(QTextFormat::ImageWidth) && natural.height() > 0)
        w = natural.width() * h / natural.height();
    // The sizes the reader shows a picture at.
    w = std::clamp(w, 1.0, double(MaxDisplayPixels));
    h = std::clamp(h, 1.0, double(MaxDisplayPixels));

    out += "{";
    word(out, "pict");
    // Encoded pictures need no \picscale; their goal is simply the shown size in twips, at least
    // 1.
    if (encoded) {
        word(out, stored.kind == QLatin1String("png") ? "pngblip" : "jpegblip");
        word(out, "picw", stored.pictureSize.width());
        word(out, "pich", stored.pictureSize.height());
        word(out, "picwgoal", std::max(1, twips(w)));
        word(out, "pichgoal", std::max(1, twips(h)));
    } else {
        const QByteArray kind = stored.kind.toLatin1();
        // wmetafile is written with a parameter even when it is 0; other kinds take one only when
        // kindParam is non-zero.
        if (stored.kindParam != 0 || kind == "wmetafile")
            word(out, kind.constData(), stored.kindParam);
        else
            word(out, kind.constData());
        word(out, "picw", stored.pictureSize.width());
        word(out, "pich", stored.pictureSize.height());
        // Metafile-like pictures keep the goal they were read with where a scale can reproduce the
        // shown size, so the goal round-trips.
        const auto [gw, sx] = goalAndScale(stored.goalSize.width(), w);
        const auto [gh, sy] = goalAndScale(stored.goalSize.height(), h);
        word(out, "picwgoal", gw);
        word(out, "pichgoal", gh);
        if (sx != 100)
            word(out, "picscalex", sx);
        if (sy != 100)
            word(out, "picscaley", sy);
    }
    hex(out, stored.data);
    out += "}";
    m_delim = false;
}

// The paragraph properties come after \pard and before any text, as RTF requires.
void Writer::writeBlock(QByteArray &out, const QTextBlock &block, bool inTable, bool endsCell)
{
    startParagraph(out, inTable);
    const QTextBlockFormat bf = block.blockFormat();
    writeIndents(out, block, bf);
    writeAlignmentAndSpacing(out, bf);
    writeLineSpacing(out, bf);
    writeTabs(out, bf);
    if (bf.hasProperty(QTextFormat::BackgroundBrush) && bf.background().style() != Qt::NoBrush)
        word(out, "cbpat", colorIndex(bf.background().color()));
    // Only the always-before page break is carried; other break policies write nothing.
    if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        word(out, "pagebb");
    writeRuns(out, block);
    endParagraph(out, block, endsCell);
}

// A paragraph starts from the default paragraph and character formats.
void Writer::startParagraph(QByteArray &out, bool inTable)
{
    // \pard\plain resets paragraph and character formatting, so m_state is reset to match before
    // the next charDiff.
    word(out, "pard");
    word(out, "plain");
    m_state = CharOut();
    if (inTable)
        word(out, "intbl");
}

// A list item's list, level and hanging indent; other paragraphs' own indents.
void Writer::writeIndents(QByteArray &out, const QTextBlock &block, const QTextBlockFormat &bf)
{
    // List items ignore the block's own margins: their indent comes from the list level, matching
    // the \fi and \li that listTables writes for that level.
    if (const QTextList *list = block.textList()) {
        qsizetype k = m_lists.indexOf(list);
        if (k < 0) {
            m_lists.append(list);
            k = m_lists.size() - 1;
        }
        // The list format's indent, clamped to 1..9, gives level 0..8; e.g. indent 2 gives \ilvl1
        // \fi-360 \li1440.
        const int level = std::clamp(list->format().indent(), 1, 9) - 1;
        word(out, "ls", k + 1);
        word(out, "ilvl", level);
        word(out, "fi", -360);
        word(out, "li", 720 * (level + 1));
    } else {
        // Zero indents are omitted since \pard already resets them.
        if (const int li = twips(bf.leftMargin()); li != 0)
            word(out, "li", li);
        if (const int fi = twips(bf.textIndent()); fi != 0)
            word(out, "fi", fi);
    }
}

void Writer::writeAlignmentAndSpacing(QByteArray &out, const QTextBlockFormat &bf)
{
    // Left alignment writes nothing because it is \pard's default; center is tested first, then
    // justify, then right.
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        word(out, "qc");
    else if (align & Qt::AlignJustify)
        word(out, "qj");
    else if (align & Qt::AlignRight)
        word(out, "qr");
    if (const int ri = twips(bf.rightMargin()); ri != 0)
        word(out, "ri", ri);
    if (const int sb = twips(bf.topMargin()); sb != 0)
        word(out, "sb", sb);
    if (const int sa = twips(bf.bottomMargin()); sa != 0)
        word(out, "sa", sa);
}

void Writer::writeLineSpacing(QByteArray &out, const QTextBlockFormat &bf)
{
    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Percent heights map to 240ths of a line with \slmult1: 150% gives \sl360. 100% (240) is
        // omitted as the default.
        if (const int sl = int(std::lround(bf.lineHeight() * 2.4)); sl > 0 && sl != 240) {
            word(out, "sl", sl);
            word(out, "slmult", 1);
        }
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative \sl with \slmult0 is an exact height; the minimum case below writes it
        // positive.
        if (const int sl = twips(bf.lineHeight()); sl > 0) {
            word(out, "sl", -sl);
            word(out, "slmult", 0);
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        if (const int sl = twips(bf.lineHeight()); sl > 0) {
            word(out, "sl", sl);
            word(out, "slmult", 0);
        }
        break;
    default:
        break;
    }
}

void Writer::writeTabs(QByteArray &out, const QTextBlockFormat &bf)
{
    // The tab type word must precede its \tx; left tabs need none, and negative positions are
    // written as 0.
    for (const QTextOption::Tab &tab : bf.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            word(out, "tqr");
        else if (tab.type == QTextOption::CenterTab)
            word(out, "tqc");
        else if (tab.type == QTextOption::DelimiterTab)
            word(out, "tqdec");
        word(out, "tx", std::max(0, twips(tab.position)));
    }
}

// The paragraph's text and pictures, each run after the character format it changes to.
void Writer::writeRuns(QByteArray &out, const QTextBlock &block)
{
    // Text fragments are written after a charDiff to their format; image fragments write one
    // picture per object replacement character they contain.
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat cf = fragment.charFormat();
        if (cf.isImageFormat()) {
            const QTextImageFormat image = cf.toImageFormat();
            const QString t = fragment.text();
            for (const QChar ch : t) {
                if (ch != QChar::ObjectReplacementCharacter)
                    continue;
                // Floating pictures are wrapped in a \shp group whose "pib" property value holds
                // the \pict; shpwr 2 is the wrapping the code comment above names.
                if (RichTextPictures::isFloating(m_doc, image)) {
                    // A picture that text flows beside is a drawing shape with square
                    // wrapping whose picture property holds the picture.
                    out += "{";
                    word(out, "shp");
                    out += "{\\*";
                    word(out, "shpinst");
                    word(out, "shpwr", 2);
                    word(out, "shpwrk", 0);
                    out += "{";
                    word(out, "sp");
                    out += "{";
                    word(out, "sn");
                    out += " pib}{";
                    word(out, "sv");
                    // The group braces already delimit, so no space goes between \sv and the \pict
                    // group.
                    m_delim = false;
                    writePicture(out, image);
                    out += "}}}}";
                    m_delim = false;
                } else {
                    writePicture(out, image);
                }
            }
            continue;
        }
        charDiff(out, effective(cf));
        text(out, fragment.text());
    }
}

// The paragraph mark's format, then \par (or \cell for a cell's last paragraph).
void Writer::endParagraph(QByteArray &out, const QTextBlock &block, bool endsCell)
{
    // The block's own character format styles the paragraph mark; writing it before \par keeps an
    // empty paragraph's size and font.
    QTextCharFormat mark = block.charFormat();
    if (mark.isTableCellFormat()) {
        // the cell's own background is written with the cell
        mark.clearProperty(QTextFormat::BackgroundBrush);
    }
    charDiff(out, effective(mark));
    word(out, endsCell ? "cell" : "par");
    out += '\n';
    m_delim = false;
}

// The blocks from position first to last, whatever frames they are in.
QList<QTextBlock> blocksBetween(const QTextDocument &doc, int first, int last)
{
    QList<QTextBlock> blocks;
    for (QTextBlock b = doc.findBlock(first); b.isValid() && b.position() <= last; b = b.next())
        blocks.append(b);
    return blocks;
}

// Tables are written as RTF tables at any depth of frames; other frames contribute only their
// contents, with no frame formatting.
void Writer::writeFrame(QByteArray &out, const QTextFrame *frame, int depth)
{
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child)) {
                writeTable(out, table);
            } else if (depth < 8) {
                writeFrame(out, child, depth + 1);
            } else {
                // frames nested this deep (only HTML makes them) become plain paragraphs
                for (const QTextBlock &b : blocksBetween(m_doc, child->firstPosition(), child->lastPosition()))
                    writeBlock(out, b, false, false);
            }
        } else if (it.currentBlock().isValid()) {
            writeBlock(out, it.currentBlock(), false, false);
        }
    }
}

// An empty table writes nothing. The layout is computed once and shared by every row, since all
// rows use the table's one column set.
void Writer::writeTable(QByteArray &out, const QTextTable *table)
{
    const int rows = table->rows();
    const int columns = table->columns();
    if (rows < 1 || columns < 1)
        return;
    const TableLayout layout = tableLayout(table->format(), columns);
    for (int r = 0; r < rows; ++r) {
        const QList<QTextTableCell> cells = writeRowDefinition(out, table, r, layout);
        writeRowCells(out, cells, r);
        word(out, "row");
        out += '\n';
        m_delim = false;
    }
}

// The width of a table: its own, else the text width of the page.
int Writer::tableWidth(const QTextTableFormat &tf) const
{
    const PageSettings &page = m_extras.page;
    // Text width is the paper width minus both margins, at least 1440 twips; e.g.
    // 12240-1800-1800=8640, so a 50% table is 4320.
    const int textWidth = std::max(1440, page.paperWidth - page.marginLeft - page.marginRight);
    const QTextLength width = tf.width();
    if (width.type() == QTextLength::FixedLength)
        return std::max(360, twips(width.rawValue()));
    if (width.type() == QTextLength::PercentageLength)
        return std::max(360, int(std::lround(textWidth * width.rawValue() / 100.0)));
    return textWidth;
}

// Column widths from the table's constraints; columns without one share what is left.
QList<int> Writer::columnWidths(const QTextTableFormat &tf, int columns) const
{
    // Example: width 8640, three columns, the first fixed at 1440 twips and two unconstrained,
    // gives share (8640-1440)/2=3600 each.
    const int width = tableWidth(tf);
    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    QList<int> widths(columns, 0);
    int used = 0;
    int variable = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextLength l = c < constraints.size() ? constraints[c] : QTextLength();
        if (l.type() == QTextLength::FixedLength)
            widths[c] = std::max(MinCellTwips, twips(l.rawValue()));
        else if (l.type() == QTextLength::PercentageLength)
            widths[c] = std::max(MinCellTwips, int(std::lround(width * l.rawValue() / 100.0)));
        else
            ++variable;
        used += widths[c];
    }
    if (variable > 0) {
        // Each share is at least 360 twips even if the fixed columns already use the whole width.
        const int share = std::max(360, (width - used) / variable);
        for (int c = 0; c < columns; ++c)
            if (widths[c] == 0)
                widths[c] = share;
    }
    return widths;
}

Writer::TableLayout Writer::tableLayout(const QTextTableFormat &tf, int columns) const
{
    TableLayout layout;
    layout.format = tf;
    const QList<int> widths = columnWidths(tf, columns);
    // Cell boundaries stay within what the reader takes, each column at least MinCellTwips.
    layout.left = std::clamp(twips(tf.leftMargin()), 0, std::max(0, MaxTwips - MinCellTwips * columns));
    layout.rights.resize(columns);
    int x = layout.left;
    for (int c = 0; c < columns; ++c) {
        // Each right boundary is capped so the remaining columns still fit at MinCellTwips each;
        // wide tables are squeezed at their right end.
        x = std::min(x + widths[c], MaxTwips - MinCellTwips * (columns - 1 - c));
        layout.rights[c] = x;
    }
    // A table with no border style gets width 0, so its cells draw no border unless they set their
    // own.
    layout.border = tf.borderStyle() == QTextFrameFormat::BorderStyle_None ? 0 : tf.border();
    layout.gap = std::max(0, twips(tf.cellPadding()));
    return layout;
}

// \trowd and the definitions of row r's cells; returns the cells that start in a column
// of the row (a cell spanning several columns once).
QList<QTextTableCell> Writer::writeRowDefinition(QByteArray &out, const QTextTable *table, int r,
                                                 const TableLayout &layout)
{
    const QTextTableFormat &tf = layout.format;
    word(out, "trowd");
    word(out, "trgaph", layout.gap);
    word(out, "trleft", layout.left);
    if (tf.alignment() & Qt::AlignHCenter)
        word(out, "trqc");
    else if (tf.alignment() & Qt::AlignRight)
        word(out, "trqr");
    const int columns = int(layout.rights.size());
    QList<QTextTableCell> cells;
    for (int c = 0; c < columns; ++c) {
        // cellAt returns the spanning cell for a covered position; a cell whose first column is
        // not c was already handled there.
        const QTextTableCell cell = table->cellAt(r, c);
        if (!cell.isValid() || cell.column() != c)
            continue;
        cells.append(cell);
        writeCellDefinition(out, cell, r, layout.border);
        // A spanned cell's \cellx is the right edge of its last spanned column, never beyond the
        // table's last column.
        word(out, "cellx", layout.rights[std::min(columns - 1, c + cell.columnSpan() - 1)]);
    }
    out += '\n';
    return cells;
}

// A cell's vertical merge and alignment, borders and shading (without its \cellx).
void Writer::writeCellDefinition(QByteArray &out, const QTextTableCell &cell, int r, double tableBorder)
{
    const QTextTableCellFormat cf = cell.format().toTableCellFormat();
    // A cell that started in an earlier row is a continuation (\clvmrg); the first row of a
    // multi-row span marks the merge start (\clvmgf).
    if (cell.row() != r)
        word(out, "clvmrg");
    else if (cell.rowSpan() > 1)
        word(out, "clvmgf");
    if (cf.verticalAlignment() == QTextCharFormat::AlignMiddle)
        word(out, "clvertalc");
    else if (cf.verticalAlignment() == QTextCharFormat::AlignBottom)
        word(out, "clvertalb");
    static const struct {
        QTextFormat::Property property;
        const char *word;
    } sides[] = {{QTextFormat::TableCellTopBorder, "clbrdrt"},
                 {QTextFormat::TableCellLeftBorder, "clbrdrl"},
                 {QTextFormat::TableCellBottomBorder, "clbrdrb"},
                 {QTextFormat::TableCellRightBorder, "clbrdrr"}};
    for (const auto &side : sides) {
        // A side's border uses the cell's own width if set, else the table border; widths that
        // round to 0 twips draw nothing.
        const double w = cf.hasProperty(side.property) ? cf.doubleProperty(side.property) : tableBorder;
        if (const int t = twips(w); t > 0) {
            word(out, side.word);
            word(out, "brdrs");
            word(out, "brdrw", t);
        }
    }
    if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
        word(out, "clcbpat", colorIndex(cf.background().color()));
}

// The paragraphs of row r's cells; a cell merged from the row above is empty here. A
// table inside a cell is written as the paragraphs of its cells.
void Writer::writeRowCells(QByteArray &out, const QList<QTextTableCell> &cells, int r)
{
    for (const QTextTableCell &cell : cells) {
        QList<QTextBlock> blocks;
        if (cell.row() == r)
            blocks = blocksBetween(m_doc, cell.firstPosition(), cell.lastPosition());
        // Continuation cells of a vertical merge still need one empty paragraph ending in \cell so
        // the row's cell count matches its definition.
        if (blocks.isEmpty()) {
            startParagraph(out, true);
            word(out, "cell");
            out += '\n';
            continue;
        }
        // Only the cell's last paragraph ends with \cell; earlier ones end with \par.
        for (qsizetype i = 0; i < blocks.size(); ++i)
            writeBlock(out, blocks[i], true, i == blocks.size() - 1);
    }
}

// One \list per registered QTextList, with nine identical levels in that list's style, plus an
// override mapping \ls(k+1) to listid k+1 as writeIndents refers to it.
QByteArray Writer::listTables()
{
    if (m_lists.isEmpty())
        return QByteArray();
    QByteArray out;
    out += "{\\*\\listtable\n";
    for (qsizetype k = 0; k < m_lists.size(); ++k) {
        const QTextListFormat lf = m_lists[k]->format();
        int nfc = 0;
        QChar bullet;
        // Bullet styles get nfc 23 and a level text holding the bullet character; the other styles
        // get a number format and a numbered level text.
        switch (lf.style()) {
        case QTextListFormat::ListDisc: nfc = 23; bullet = QChar(0x2022); break;
        case QTextListFormat::ListCircle: nfc = 23; bullet = QChar(0x25E6); break;
        case QTextListFormat::ListSquare: nfc = 23; bullet = QChar(0x25AA); break;
        case QTextListFormat::ListUpperRoman: nfc = 1; break;
        case QTextListFormat::ListLowerRoman: nfc = 2; break;
        case QTextListFormat::ListUpperAlpha: nfc = 3; break;
        case QTextListFormat::ListLowerAlpha: nfc = 4; break;
        default: nfc = 0; break;
        }
        out += "{\\list\\listtemplateid" + QByteArray::number(k + 1) + "\n";
        for (int level = 0; level < 9; ++level) {
            out += "{\\listlevel\\levelnfc" + QByteArray::number(nfc) + "\\levelnfcn" + QByteArray::number(nfc)
                   + "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat"
                   + "1";
            if (nfc == 23)
                out += "{\\leveltext\\'01\\u" + QByteArray::number(bullet.unicode()) + " ?;}{\\levelnumbers;}";
            else
                out += "{\\leveltext\\'02\\'0" + QByteArray::number(level) + ".;}{\\levelnumbers\\'01;}";
            // These indents equal the ones writeIndents writes for list paragraphs.
            out += "\\fi-360\\li" + QByteArray::number(720 * (level + 1)) + "}\n";
        }
        out += "\\listid" + QByteArray::number(k + 1) + "}\n";
    }
    out += "}\n{\\*\\listoverridetable\n";
    for (qsizetype k = 0; k < m_lists.size(); ++k)
        out += "{\\listoverride\\listid" + QByteArray::number(k + 1) + "\\listoverridecount0\\ls"
               + QByteArray::number(k + 1) + "}\n";
    out += "}\n";
    return out;
}

QByteArray Writer::run()
{
    QByteArray body;
    body.reserve(1024 + m_doc.characterCount() * 2);
    // The body is written first because it fills the font, colour and list tables emitted ahead of
    // it.
    writeFrame(body, m_doc.rootFrame());

    QByteArray footer;
    // The footer's lines as they read back: without characters RTF cannot carry and
    // without empty lines at the end.
    QStringList lines = m_extras.footer.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line.removeIf([](QChar c) { return isUnwritable(c.unicode()); });
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty()) {
        footer += "{";
        word(footer, "footer");
        word(footer, "pard");
        word(footer, "plain");
        word(footer, "f", fontIndex(m_extras.footerFontFamily));
        word(footer, "fs", std::clamp(int(std::lround(m_extras.footerPointSize * 2)), MinHalfPoints, MaxHalfPoints));
        for (const QString &line : std::as_const(lines)) {
            text(footer, line);
            word(footer, "par");
        }
        footer += "}\n";
        m_delim = false;
    }
    // Guarantees at least one font so \deff0 refers to a real entry.
    if (m_fonts.isEmpty())
        fontIndex(m_doc.defaultFont().family());

    QByteArray out;
    out.reserve(body.size() + 4096);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\deftab720\n{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0";
        // Setting m_delim makes text() put a space after \fcharset0 before the name; ';' in a name
        // is escaped as \'3b because ';' ends the entry.
        m_delim = true;
        QByteArray name;
        text(name, m_fonts[i]);
        out += name.replace(";", "\\'3b");
        out += ";}";
    }
    // The ';' right after \colortbl is the empty entry 0 that colorIndex's +1 skips.
    out += "}\n{\\colortbl;";
    for (const QRgb rgb : std::as_const(m_colors))
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue"
               + QByteArray::number(qBlue(rgb)) + ";";
    out += "}\n";
    out += listTables();
    for (const DocumentVariable &var : m_extras.variables) {
        out += "{\\*\\docvar {";
        // The literal brace already delimits, so the name is written with no leading space.
        m_delim = false;
        text(out, var.name);
        out += "}{";
        text(out, var.value);
        out += "}}\n";
    }
    // Page dimensions and margins are written as stored, with no unit conversion.
    const PageSettings &page = m_extras.page;
    out += "\\paperw" + QByteArray::number(page.paperWidth) + "\\paperh" + QByteArray::number(page.paperHeight)
           + "\\margl" + QByteArray::number(page.marginLeft) + "\\margr" + QByteArray::number(page.marginRight)
           + "\\margt" + QByteArray::number(page.marginTop) + "\\margb" + QByteArray::number(page.marginBottom)
           + "\\headery" + QByteArray::number(page.headerY) + "\\footery" + QByteArray::number(page.footerY);
    if (page.landscape)
        out += "\\landscape";
    out += "\n\\sectd";
    if (page.landscape)
        out += "\\lndscpsxn";
    out += "\n";
    // The footer group follows \sectd so it belongs to the section, followed by the body and the
    // closing brace of the document group.
    out += footer;
    out += body;
    out += "}\n";
    return out;
}

} // namespace

// Precedence: the first non-empty FontFamilies entry, then FontFamily, then the default font's
// family.
QString fontFamily(const QTextCharFormat &format, const QFont &defaultFont)
{
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    const QString family = format.property(QTextFormat::FontFamily).toString();
    return family.isEmpty() ? defaultFont.family() : family;
}

// Each call uses a fresh Writer, so no tables carry over between documents.
QByteArray write(const QTextDocument &doc, const RichTextExtras &extras)
{
    return Writer(doc, extras).run();
}

} // namespace Rtf
