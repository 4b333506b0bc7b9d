#pragma once

// The RTF reader's inside: the state of each destination and the Reader that drives them.
// rtfreader.cpp holds the tokenizer and the dispatch of control words; the destinations
// have a source each: rtfreader_text.cpp (characters and paragraphs), rtfreader_tables.cpp,
// rtfreader_lists.cpp, rtfreader_pictures.cpp and rtfreader_document.cpp (font and colour
// tables, page settings, footer, document variables, fields).

#include "richtextblock.h"
#include "rtfdecoder.h"
#include "rtfformat.h"
#include "rtfkeywords.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRect>
#include <QTextCursor>
#include <QTextFormat>
#include <QTextOption>

#include <algorithm>
#include <climits>
#include <string_view>
#include <vector>

class QTextDocument;
class QTextList;

namespace Rtf::Reading {

inline int clampTwips(int v) { return std::clamp(v, -MaxTwips, MaxTwips); }
inline double px(int twips) { return twips / TwipsPerPixel; }

// ---------------------------------------------------------------------------------
// The state a group carries: characters, paragraph and where its text goes.

struct CharState {
    int font = -1;
    int halfPoints = DefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0; // 1 subscript, 2 superscript
    int foreground = 0;
    int background = 0;
    bool hidden = false; // \v: left out of the document

    bool operator==(const CharState &) const = default;
};

struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType pendingTabType = QTextOption::LeftTab;
    bool inTable = false;
    int listOverride = 0; // \ls
    int listLevel = 0;    // \ilvl
    int oldListStyle = 0; // \pn lists: a QTextListFormat::Style, 0 none
    int oldListLevel = 0;
    int shading = 0;      // \cbpat
    bool pageBreakBefore = false;
};

enum class Dest {
    Text, Skip, FontTable, ColorTable, Pict, Footer, DocVar, DocVarPart,
    ListTable, List, ListLevel, LevelText, ListOverrideTable, ListOverride, OldList,
    ShapeInst, ShapeName,
};

struct Group {
    CharState chr;
    ParaState para;
    int uc = 1;
    Dest dest = Dest::Text;
};

// A paragraph as read, before it goes into the document.
struct Run {
    CharState chr;
    QString text;
    int image = -1; // index into Reader::m_images
};

struct Para {
    ParaState props;
    CharState mark;
    QList<Run> runs;
};

// ---------------------------------------------------------------------------------
// Font and colour tables.

struct FontTable {
    struct Font {
        QString name;
        int codepage = 0;
    };
    QMap<int, Font> fonts;
    int number = -1; // the entry being read, -1 between entries
    QString name;
    // the code page of the last font asked for (fonts change only in the font table)
    int cachedFont = INT_MIN;
    int cachedCodepage = 0;
    qsizetype cachedCount = -1;
};

struct ColorTable {
    QList<QColor> colors; // index 0 is the automatic colour
    int red = -1, green = -1, blue = -1;

    // colors[index] when the table has it, else an invalid colour.
    QColor at(int index) const
    {
        return index > 0 && index < colors.size() ? colors[index] : QColor();
    }
};

// ---------------------------------------------------------------------------------
// Tables: rows are gathered until the table ends, then laid on one column grid.

struct Border {
    bool on = false;
    int width = 0; // twips
};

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

struct TableState {
    RowDef rowDef;
    Border *borderTarget = nullptr; // the border \brdrs, \brdrw... describe
    Border scratchBorder;           // paragraph and row borders: read, not kept
    CellDef cellDef;
    Cell cell;
    QList<Cell> rowCells;
    QList<Row> rows;
    QList<int> grid; // every cell boundary of the rows so far
};

// ---------------------------------------------------------------------------------
// Lists: the list table, its overrides and the lists made in the document.

struct LevelDef {
    int nfc = 0;
    int start = 1;
    QString text;
};

struct ListState {
    QHash<int, QList<LevelDef>> defs; // by \listid
    QHash<int, int> overrides;        // \ls -> \listid
    int listId = 0;
    QList<LevelDef> levels; // of the list being read
    LevelDef level;
    QString levelText;
    QHash<QPair<int, int>, QTextList *> made; // (list, level) -> list in the document
};

// ---------------------------------------------------------------------------------
// Pictures and the drawing shapes that hold them.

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

// A drawing shape: its picture property "pib" is the picture.
struct ShapeState {
    QRect rect;
    QString property;
    bool picture = false;
    int depth = 0; // stack size of the \shpinst group, 0 outside one
    int wrap = 0;  // \shpwr: 2 (square), 4 (tight) and 5 (through) let text flow beside
};

// ---------------------------------------------------------------------------------
// The footer and the document variables.

struct InfoState {
    bool footerSeen = false;
    bool footerFontSet = false;
    int docVarPart = 0; // 1 the name, 2 the value
    QString docVarName, docVarValue;
};

// ---------------------------------------------------------------------------------

class Reader {
public:
    Reader(const QByteArray &data, QTextDocument &doc, RichTextExtras *extras);

    void run();

private:
    // tokenizer (rtfreader.cpp)
    void controlWord();
    void controlSymbol(unsigned char c);
    void openGroup();
    void closeGroup();
    void rawText(qsizetype from, qsizetype to);
    void hexByte(unsigned char byte);
    void binary(qsizetype count);
    void pictureData();
    bool consumeSkip();

    // dispatch (rtfreader.cpp)
    void keyword(std::string_view word, bool hasParam, int param, bool starred);
    bool destinationKeyword(Kw kw);
    void closeDestination(Dest dest, Dest parent);
    void setDest(Dest dest) { top().dest = dest; }
    Group &top() { return m_stack.back(); }
    bool inSkip() const { return m_stack.empty() || m_stack.back().dest == Dest::Skip; }

    // characters and paragraphs (rtfreader_text.cpp)
    void flushBytes();
    void appendText(const QString &text);
    void appendChar(QChar c) { appendText(QString(c)); }
    int currentCodepage();
    bool unicodeKeyword(Kw kw, int param);
    bool characterKeyword(Kw kw, bool hasParam, int param);
    bool paragraphKeyword(Kw kw, bool hasParam, int param);
    static bool isSymbol(Kw kw);
    bool symbolKeyword(Kw kw);
    void endParagraph(bool forceTable = false);
    void finishDocument();
    QTextCharFormat charFormat(const CharState &s) const;
    QTextBlockFormat blockFormat(const ParaState &p) const;
    void emitPara(QTextCursor &cursor, const Para &para, bool fresh);

    // tables (rtfreader_tables.cpp)
    bool tableKeyword(Kw kw, int param);
    void endCell();
    void endRow();
    void flushTable();

    // lists (rtfreader_lists.cpp)
    void listKeyword(Kw kw, int param);
    void oldListKeyword(Kw kw, int param);
    void closeListDestination(Dest dest, Dest parent);
    void placeInList(QTextCursor &cursor, const ParaState &props);

    // pictures and shapes (rtfreader_pictures.cpp)
    bool shapeKeyword(Kw kw, int param, bool starred);
    void pictureKeyword(Kw kw, std::string_view word, int param);
    void finishPicture();

    // font and colour tables, page, footer, document variables (rtfreader_document.cpp)
    void fontTableKeyword(Kw kw, int param);
    void endFontEntry();
    void colorTableKeyword(Kw kw, int param);
    void colorTableText(qsizetype from, qsizetype to);
    bool documentKeyword(Kw kw, int param);
    void startFooter();
    void footerText(const Group &g, const QString &text);
    void endFooter();
    void startDocVar();
    void endDocVar();

    const QByteArray &m_data;
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    RichTextExtras *m_extras;

    // tokenizer
    qsizetype m_pos = 0;
    std::vector<Group> m_stack;
    int m_overflow = 0;       // groups opened beyond MaxGroupDepth
    bool m_starred = false;   // \* seen before the next control word
    int m_skipChars = 0;      // characters to skip after \u
    bool m_done = false;

    // text
    Decoder m_decoder;
    QByteArray m_pendingBytes;
    int m_pendingCodepage = 0;
    int m_ansiCodepage = 1252;
    int m_defaultFont = -1;
    Para m_para;
    QList<QTextImageFormat> m_images;
    QList<bool> m_imageFloats; // per picture: text flows beside it
    bool m_freshBlock = true; // the cursor's block is empty and not yet used
    bool m_pageBreak = false; // \page seen: the next paragraph starts a page

    // destinations
    FontTable m_fontTable;
    ColorTable m_colorTable;
    TableState m_table;
    ListState m_lists;
    PictState m_pict;
    ShapeState m_shape;
    InfoState m_info;
};

} // namespace Rtf::Reading
