/*
 * Reads RTF bytes into a QTextDocument in a single pass. run splits the input into groups, control
 * words, control symbols, \'hh bytes, \bin runs and plain text. A stack of Group copies the state
 * of the enclosing group on each "{". The top group's dest decides where the content goes: text,
 * font or colour table, list tables, picture, footer or document variable. Plain and hex bytes
 * collect in m_pendingBytes until flushBytes decodes them in one code page. Closing a
 * destination's group puts what it gathered in place. Groups past MaxGroupDepth are only counted
 * in m_overflow, together with everything inside them.
 */
#include "rtfreader.h"

#include "richtextpictures.h"
#include "rtfreaderstate.h"

#include <QTextDocument>

// The tokenizer and the dispatch of control words to the destinations.

namespace Rtf {

namespace Reading {

namespace {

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

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

// The constructor only stores its arguments. The document is cleared and the cursor is reset in
// run, so a Reader reads once.
Reader::Reader(const QByteArray &data, QTextDocument &doc, RichTextExtras *extras)
    : m_data(data), m_doc(doc), m_cursor(&doc), m_extras(extras)
{
}

void Reader::run()
{
    const qsizetype n = m_data.size();
    const char *d = m_data.constData();
    const bool undo = m_doc.isUndoRedoEnabled();
    // Without layout while loading: an editor showing the document then lays out only
    // what it shows and the rest in the background, instead of the whole text at once.
    const bool layout = m_doc.isLayoutEnabled();
    m_doc.setLayoutEnabled(false);
    // The document is cleared before undo is switched off, so the clear leaves no undo step
    // behind.
    m_doc.clear();
    m_doc.setUndoRedoEnabled(false); // also forgets what could be undone before the load
    m_cursor = QTextCursor(&m_doc);
    // One edit block: the layout, an editor showing the document and its highlighter
    // see one change at the end instead of one per inserted run.
    m_cursor.beginEditBlock();
    // Content before the first "{" is ignored, as is anything after the outer group.
    while (m_pos < n && d[m_pos] != '{')
        ++m_pos;
    // m_done is set when the outermost group closes, which ends the loop; anything after that
    // group is ignored.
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
            pictureData();
        } else {
            // A whole run of text up to the next brace or backslash goes to rawText at once. For
            // example, in "ab\par", rawText gets "ab".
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
    m_cursor.endEditBlock();
    m_doc.setUndoRedoEnabled(undo);
    // A freshly loaded document counts as unmodified.
    m_doc.setModified(false);
    m_doc.setLayoutEnabled(layout);
}

// Each pair of hex digits becomes one byte, so "89 50" gives 0x89, 0x50. Any other character is
// skipped. A half byte waits in m_pict.nibble, so a pair may be split by blanks or by separate
// calls. Bytes beyond MaxPictureBytes are dropped and the picture is marked tooBig.
void Reader::pictureData()
{
    // Picture data: hex digits, with blanks and line breaks anywhere.
    const qsizetype n = m_data.size();
    const char *d = m_data.constData();
    while (m_pos < n) {
        const unsigned char h = static_cast<unsigned char>(d[m_pos]);
        if (h == '{' || h == '}' || h == '\\')
            break;
        const int v = hexValue(h);
        if (v >= 0) {
            if (m_pict.nibble < 0)
                m_pict.nibble = v;
            else {
                if (m_pict.data.size() < RichTextPictures::MaxPictureBytes)
                    m_pict.data.append(char((m_pict.nibble << 4) | v));
                else
                    m_pict.tooBig = true;
                m_pict.nibble = -1;
            }
        }
        ++m_pos;
    }
}

void Reader::openGroup()
{
    // Pending bytes belong to the enclosing group's code page, so they are decoded before the new
    // group can change it.
    flushBytes();
    m_skipChars = 0;
    m_starred = false;
    // Once the depth bound is hit, every further "{" only counts, until the matching "}" calls
    // bring the count back to zero.
    if (m_overflow > 0 || int(m_stack.size()) >= MaxGroupDepth) {
        ++m_overflow;
        return;
    }
    if (m_stack.empty()) {
        m_stack.emplace_back();
        return;
    }
    // A new group starts with a copy of its parent's formatting and destination.
    Group g = m_stack.back();
    if (g.dest == Dest::DocVar) {
        // Inside \docvar, the first child group holds the name and the second the value; any
        // further child group is skipped. For example, {\*\docvar {a}{b}{c}} keeps "a" and "b".
        g.dest = m_info.docVarPart < 2 ? Dest::DocVarPart : Dest::Skip;
        ++m_info.docVarPart;
    }
    m_stack.push_back(std::move(g));
}

void Reader::closeGroup()
{
    flushBytes();
    m_skipChars = 0;
    m_starred = false;
    // Braces closing over-deep groups only undo the count and touch no state.
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    // A stray "}" with nothing open is ignored.
    if (m_stack.empty())
        return;
    const Dest dest = m_stack.back().dest;
    const Dest parent = m_stack.size() > 1 ? m_stack[m_stack.size() - 2].dest : Dest::Skip;
    closeDestination(dest, parent);
    // The group that started a shape has closed, so the shape state ends with it.
    if (int(m_stack.size()) == m_shape.depth)
        m_shape.depth = 0;
    // finishDocument runs while the outer group is still on the stack, so it still sees that
    // group's state.
    if (m_stack.size() == 1)
        finishDocument();
    m_stack.pop_back();
    if (m_stack.empty())
        m_done = true;
}

// A group of dest ends inside one of parent: what it gathered is put in place.
void Reader::closeDestination(Dest dest, Dest parent)
{
    switch (dest) {
    case Dest::Pict:
        if (parent != Dest::Pict)
            finishPicture();
        break;
    case Dest::FontTable:
        if (m_fontTable.number >= 0)
            endFontEntry(); // an entry without the closing ";"
        break;
    case Dest::DocVar:
        if (parent != Dest::DocVar)
            endDocVar();
        break;
    case Dest::List:
    case Dest::ListLevel:
    case Dest::LevelText:
        closeListDestination(dest, parent);
        break;
    case Dest::Footer:
        if (parent != Dest::Footer)
            endFooter();
        break;
    default:
        break;
    }
}

// m_skipChars counts characters still to be dropped. Each text byte, hex byte, control symbol,
// control word or \bin run uses up one.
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
    if (m_stack.empty() || inSkip())
        return;
    const char *d = m_data.constData();
    const Dest dest = top().dest;
    // Colour table text carries the ";" separators between entries and is handled apart from the
    // text.
    if (dest == Dest::ColorTable) {
        colorTableText(from, to);
        return;
    }
    const int cp = currentCodepage();
    // The pending run is decoded in one code page, so a change of font code page first flushes
    // what came before.
    if (!m_pendingBytes.isEmpty() && cp != m_pendingCodepage)
        flushBytes();
    m_pendingCodepage = cp;
    for (qsizetype i = from; i < to; ++i) {
        const char c = d[i];
        // Line breaks in RTF source are not text.
        if (c == '\r' || c == '\n')
            continue;
        m_starred = false; // \* marks only the control word right after it
        if (consumeSkip())
            continue;
        // In the font table, ";" ends an entry, so the name gathered before it is decoded first.
        if (dest == Dest::FontTable && c == ';') {
            flushBytes();
            endFontEntry();
            continue;
        }
        if (c == '\t') {
            flushBytes();
            appendChar(QLatin1Char('\t'));
            continue;
        }
        m_pendingBytes.append(c);
    }
}

// A \'hh byte joins the same pending run as plain bytes, so a multibyte character written as two
// escapes decodes as one character. A picture takes the byte raw, and the colour table ignores it.
void Reader::hexByte(unsigned char byte)
{
    if (inSkip() || m_overflow > 0)
        return;
    if (consumeSkip())
        return;
    const Dest dest = top().dest;
    if (dest == Dest::Pict) {
        if (m_pict.data.size() < RichTextPictures::MaxPictureBytes)
            m_pict.data.append(char(byte));
        return;
    }
    if (dest == Dest::ColorTable)
        return;
    const int cp = currentCodepage();
    if (!m_pendingBytes.isEmpty() && cp != m_pendingCodepage)
        flushBytes();
    m_pendingCodepage = cp;
    m_pendingBytes.append(char(byte));
}

void Reader::binary(qsizetype count)
{
    // A negative count reads nothing, and a count past the end stops at the end of the input.
    count = std::clamp<qsizetype>(count, 0, m_data.size() - m_pos);
    // Only a picture at this level that is not being skipped keeps the bytes. They are passed over
    // in every case, so binary data is never parsed as RTF.
    if (m_overflow == 0 && !m_stack.empty() && top().dest == Dest::Pict && m_skipChars == 0) {
        if (m_pict.data.size() + count <= RichTextPictures::MaxPictureBytes)
            m_pict.data.append(m_data.constData() + m_pos, count);
        else
            m_pict.tooBig = true;
    }
    // A \bin run counts as one character against a pending skip.
    m_skipChars = std::max(0, m_skipChars - 1);
    m_pos += count;
}

void Reader::controlSymbol(unsigned char c)
{
    // \' is handled before the skip checks so that its hex digits are always consumed and never
    // read as text. One or two digits are taken: "\'4" gives 4 and "\'41" gives 0x41.
    if (c == '\'') {
        // \'hh: one byte in the current code page
        const char *d = m_data.constData();
        int v = 0;
        int digits = 0;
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
    if (c == '*') {
        // \* marks the next control word as an optional destination; see keyword.
        m_starred = true;
        return;
    }
    if (consumeSkip())
        return;
    switch (c) {
    case '\\': case '{': case '}':
        flushBytes();
        appendChar(QLatin1Char(char(c)));
        break;
    case '~': flushBytes(); appendChar(QChar(0x00A0)); break;
    case '-': flushBytes(); appendChar(QChar(0x00AD)); break;
    case '_': flushBytes(); appendChar(QChar(0x2011)); break;
    // A backslash before a line break counts as \par.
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
    // A word longer than 32 letters is looked up by its first 32, which no table entry matches.
    std::string_view word(d + start, std::min<qsizetype>(m_pos - start, 32));
    bool hasParam = false;
    bool negative = false;
    long long param = 0;
    // A "-" belongs to the parameter only when a digit follows it.
    if (m_pos < n && d[m_pos] == '-' && m_pos + 1 < n && d[m_pos + 1] >= '0' && d[m_pos + 1] <= '9') {
        negative = true;
        ++m_pos;
    }
    while (m_pos < n && d[m_pos] >= '0' && d[m_pos] <= '9') {
        hasParam = true;
        // Digits after the value reaches 10^11 are read but not added, so long long cannot
        // overflow; the clamp below then gives INT_MAX.
        if (param < 100000000000LL)
            param = param * 10 + (d[m_pos] - '0');
        ++m_pos;
    }
    // A single space after a control word is its delimiter, not text.
    if (m_pos < n && d[m_pos] == ' ')
        ++m_pos;
    if (negative)
        param = -param;
    const int value = int(std::clamp<long long>(param, INT_MIN + 1, INT_MAX));

    // \bin is handled before the depth and skip checks because its bytes must be passed over in
    // every case.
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
    const bool starred = m_starred;
    m_starred = false;
    keyword(word, hasParam, value, starred);
}

void Reader::keyword(std::string_view word, bool hasParam, int param, bool starred)
{
    const Kw kw = keywordOf(word);

    // Everything except \uN and plain bytes ends the run of pending bytes.
    flushBytes();

    if (shapeKeyword(kw, param, starred))
        return;
    // An unknown or skippable word after \* drops its whole group, as optional destinations
    // require.
    if (starred && (kw == K_Unknown || kw == K_SkipDest)) {
        setDest(Dest::Skip);
        return;
    }
    if (destinationKeyword(kw))
        return;
    if (unicodeKeyword(kw, param))
        return;

    // Keywords inside the tables of the header; characters written as control words
    // (names and variables may hold them too) go on to the text below.
    const bool symbol = isSymbol(kw);
    // In the font table, character symbols fall through to the text handling below so that names
    // can hold them. In a variable's name or value only symbols count. Other destinations take no
    // text keywords at all.
    switch (top().dest) {
    case Dest::FontTable:
        if (symbol)
            break;
        fontTableKeyword(kw, param);
        return;
    case Dest::ColorTable:
        colorTableKeyword(kw, param);
        return;
    case Dest::List:
    case Dest::ListLevel:
    case Dest::ListOverride:
        listKeyword(kw, param);
        return;
    case Dest::OldList:
        oldListKeyword(kw, param);
        return;
    case Dest::Pict:
        pictureKeyword(kw, word, param);
        return;
    case Dest::DocVarPart:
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
    if (documentKeyword(kw, param) || characterKeyword(kw, hasParam, param)
        || paragraphKeyword(kw, hasParam, param) || symbolKeyword(kw))
        return;
    tableKeyword(kw, param);
}

// The keywords that start a destination; true when kw was one of them (or ends here).
bool Reader::destinationKeyword(Kw kw)
{
    const Dest dest = top().dest;
    switch (kw) {
    // Unknown words are ignored, and their group is kept unless \* marked it.
    case K_Unknown:
        return true;
    case K_SkipDest:
        setDest(Dest::Skip);
        return true;
    case K_TextDest:
        // fields and shape results: their text is part of the text around them
        if (dest == Dest::Text || dest == Dest::Footer)
            return true;
        setDest(Dest::Skip);
        return true;
    case K_Rtf:
        return true;
    case K_FontTable:
        setDest(Dest::FontTable);
        return true;
    case K_ColorTable:
        setDest(Dest::ColorTable);
        // A second colour table replaces the first rather than adding to it.
        m_colorTable.colors.clear();
        return true;
    case K_Pict:
        if (dest == Dest::Text) {
            setDest(Dest::Pict);
            m_pict = PictState();
        } else {
            setDest(Dest::Skip);
        }
        return true;
    case K_Footer:
        // Only the first footer, and only one that starts in body text, is read; any later one is
        // skipped.
        if (m_info.footerSeen || !(dest == Dest::Text)) {
            setDest(Dest::Skip);
            return true;
        }
        startFooter();
        return true;
    case K_DocVar:
        startDocVar();
        return true;
    case K_ListTable:
        setDest(Dest::ListTable);
        return true;
    case K_List:
        setDest(dest == Dest::ListTable ? Dest::List : Dest::Skip);
        return true;
    case K_ListLevel:
        setDest(dest == Dest::List ? Dest::ListLevel : Dest::Skip);
        return true;
    case K_LevelText:
        setDest(dest == Dest::ListLevel ? Dest::LevelText : Dest::Skip);
        m_lists.levelText.clear();
        return true;
    case K_ListOverrideTable:
        setDest(Dest::ListOverrideTable);
        return true;
    case K_ListOverride:
        setDest(dest == Dest::ListOverrideTable ? Dest::ListOverride : Dest::Skip);
        m_lists.listId = 0;
        return true;
    case K_Pn:
        // Old-style \pn numbering is read only in a group inside the body text, never at the
        // outermost level.
        setDest(dest == Dest::Text && m_stack.size() > 1 ? Dest::OldList : Dest::Skip);
        return true;
    default:
        return false;
    }
}

} // namespace Reading

void read(const QByteArray &rtf, QTextDocument &doc, RichTextExtras *extras)
{
    // extras is reset first, so every value the block does not set keeps its default.
    if (extras)
        *extras = RichTextExtras();
    Reading::Reader reader(rtf, doc, extras);
    reader.run();
}

} // namespace Rtf
