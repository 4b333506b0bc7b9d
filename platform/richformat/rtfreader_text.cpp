/*
 * Turns the text destination into document content. Decoded text is collected as runs of the
 * pending paragraph in m_para, and control words change the character and paragraph state of the
 * top group. endParagraph stamps m_para with that state. A paragraph marked as in a table goes to
 * the open table cell; any other paragraph first closes and flushes the pending table, then is
 * written at m_cursor by emitPara, which turns the states into Qt formats. finishDocument must run
 * last, so that a paragraph without \par and a trailing table still reach the document.
 */
#include "rtfreaderstate.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

// The text destination: characters, their formats and paragraphs.

namespace Rtf::Reading {

int Reader::currentCodepage()
{
    if (m_stack.empty())
        return m_ansiCodepage;
    const int font = m_stack.back().chr.font >= 0 ? m_stack.back().chr.font : m_defaultFont;
    FontTable &t = m_fontTable;
    // The cached code page is stale when another font is asked for or the font table has grown
    // since; cachedCount starts at -1, so the first call always looks the font up.
    if (font != t.cachedFont || t.fonts.size() != t.cachedCount) {
        auto it = t.fonts.constFind(font);
        t.cachedCodepage = it != t.fonts.constEnd() ? it->codepage : 0;
        t.cachedFont = font;
        t.cachedCount = t.fonts.size();
    }
    // A font missing from the table, or one with code page 0, falls back to the document's ANSI
    // code page.
    return t.cachedCodepage > 0 ? t.cachedCodepage : m_ansiCodepage;
}

void Reader::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    // All pending bytes are decoded in one call with the code page recorded for them.
    QString text = m_decoder.decode(m_pendingBytes, m_pendingCodepage);
    m_pendingBytes.clear();
    // The scan comes first so that removeIf runs only on text that actually holds unwritable
    // characters.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isUnwritable(c.unicode()); }))
        text.removeIf([](QChar c) { return isUnwritable(c.unicode()); });
    appendText(text);
}

void Reader::appendText(const QString &text)
{
    // With the stack empty (after the outermost group has closed) text has no destination and is
    // dropped.
    if (m_stack.empty() || text.isEmpty())
        return;
    const Group &g = top();
    switch (g.dest) {
    case Dest::Text: {
        if (g.chr.hidden)
            break;
        // Text joins the last run only when that run is not an image and has an equal CharState,
        // so two chunks with the same format make one run.
        if (!m_para.runs.isEmpty() && m_para.runs.last().image < 0 && m_para.runs.last().chr == g.chr)
            m_para.runs.last().text += text;
        else
            m_para.runs.append(Run{g.chr, text, -1});
        break;
    }
    case Dest::Footer:
        footerText(g, text);
        break;
    case Dest::FontTable:
        m_fontTable.name += text;
        break;
    // docVarPart 1 collects the variable's name; any other value collects the value.
    case Dest::DocVarPart:
        (m_info.docVarPart == 1 ? m_info.docVarName : m_info.docVarValue) += text;
        break;
    case Dest::LevelText:
        m_lists.levelText += text;
        break;
    case Dest::ShapeName:
        m_shape.property += text;
        break;
    default:
        break;
    }
}

bool Reader::unicodeKeyword(Kw kw, int param)
{
    Group &g = top();
    if (kw == K_Uc) {
        g.uc = std::clamp(param, 0, 16);
        return true;
    }
    if (kw == K_U) {
        if (param >= -32768 && param <= 65535 && !isUnwritable(char16_t(param & 0xFFFF)))
            appendChar(QChar(char16_t(param & 0xFFFF)));
        m_skipChars = g.uc;
        return true;
    }
    return false;
}

bool Reader::isSymbol(Kw kw)
{
    // The list must match the cases of symbolKeyword.
    switch (kw) {
    case K_Tab: case K_Line: case K_Bullet: case K_LQuote: case K_RQuote: case K_LDblQuote:
    case K_RDblQuote: case K_EmDash: case K_EnDash: case K_EmSpace: case K_EnSpace:
        return true;
    default:
        return false;
    }
}

// Characters written as control words.
bool Reader::symbolKeyword(Kw kw)
{
    switch (kw) {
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
    default: return false;
    }
    return true;
}

bool Reader::characterKeyword(Kw kw, bool hasParam, int param)
{
    CharState &c = top().chr;
    // A toggle without a parameter means on; \b0 turns bold off and \b turns it on.
    const int on = hasParam ? param : 1;
    switch (kw) {
    case K_Plain: c = CharState(); break;
    case K_F: c.font = param; break;
    // A bare \fs resets the size to the default instead of reading a parameter.
    case K_Fs: c.halfPoints = hasParam ? std::clamp(param, MinHalfPoints, MaxHalfPoints) : DefaultHalfPoints; break;
    case K_B: c.bold = on != 0; break;
    case K_I: c.italic = on != 0; break;
    case K_Ul: c.underline = on != 0; break;
    case K_UlNone: c.underline = false; break;
    case K_Strike: c.strike = on != 0; break;
    case K_Sub: c.vertical = 1; break;
    // \super0 clears the vertical position, while \sub ignores its parameter.
    case K_Super: c.vertical = on != 0 ? 2 : 0; break;
    case K_NoSuperSub: c.vertical = 0; break;
    case K_Cf: c.foreground = std::max(0, param); break;
    case K_Cb:
    case K_Highlight: c.background = std::max(0, param); break;
    case K_Hidden: c.hidden = on != 0; break;
    default: return false;
    }
    return true;
}

bool Reader::paragraphKeyword(Kw kw, bool hasParam, int param)
{
    Group &g = top();
    ParaState &p = g.para;
    const int on = hasParam ? param : 1;
    auto twips = [&] { return clampTwips(param); };
    switch (kw) {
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
    case K_Tx:
        if (p.tabs.size() < 64) {
            // The tab takes the type set by a preceding \tqr, \tqc or \tqdec; negative positions
            // become 0. At most 64 tabs are kept, but the type is reset either way.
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
    case K_Page:
        // a page break: the text after it starts a paragraph on a new page
        if (g.dest == Dest::Text) {
            flushBytes();
            if (!m_para.runs.isEmpty())
                endParagraph();
            // The break is not written here; endParagraph moves it onto the next paragraph it
            // closes.
            m_pageBreak = true;
        }
        break;
    case K_Ilvl: p.listLevel = std::clamp(param, 0, 8); break;
    case K_Par: endParagraph(); break;
    default: return false;
    }
    return true;
}

void Reader::endParagraph(bool forceTable)
{
    if (m_stack.empty())
        return;
    Group &g = top();
    // In the footer a paragraph end is just a newline added to the footer text.
    if (g.dest == Dest::Footer) {
        appendChar(QLatin1Char('\n'));
        return;
    }
    if (g.dest != Dest::Text)
        return;
    m_para.props = g.para;
    m_para.mark = g.chr;
    // A pending page break is consumed by the first paragraph closed after it.
    if (m_pageBreak) {
        m_para.props.pageBreakBefore = true;
        m_pageBreak = false;
    }
    if (forceTable)
        m_para.props.inTable = true;
    // Table paragraphs wait in the open cell; endCell and endRow move them into rows.
    if (m_para.props.inTable) {
        m_table.cell.paras.append(std::move(m_para));
    } else {
        // Closing the cell, then the row, then flushing puts the table into the document before
        // this paragraph.
        if (!m_table.cell.paras.isEmpty())
            endCell();
        if (!m_table.rowCells.isEmpty())
            endRow();
        flushTable();
        emitPara(m_cursor, m_para, m_freshBlock);
        // Only the first paragraph after the start or after a table reuses the empty block; later
        // ones insert a new block.
        m_freshBlock = false;
    }
    m_para = Para();
}

void Reader::finishDocument()
{
    // The last paragraph needs no \par, and a table may end the document.
    if (!m_para.runs.isEmpty() || !m_table.cell.paras.isEmpty() || !m_table.rowCells.isEmpty())
        endParagraph();
    if (!m_table.cell.paras.isEmpty() || !m_table.rowCells.isEmpty())
        endRow();
    flushTable();
}

QTextCharFormat Reader::charFormat(const CharState &s) const
{
    QTextCharFormat f;
    // A font of -1 (no \f in effect) uses the document's default font.
    const int font = s.font >= 0 ? s.font : m_defaultFont;
    auto it = m_fontTable.fonts.constFind(font);
    if (it != m_fontTable.fonts.constEnd() && !it->name.isEmpty())
        f.setFontFamilies(QStringList{it->name});
    // halfPoints counts half points: \fs24 gives 12 pt.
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
    // ColorTable::at gives an invalid colour for index 0 or an index outside the table, so the
    // automatic colour sets nothing.
    if (const QColor color = m_colorTable.at(s.foreground); color.isValid())
        f.setForeground(color);
    if (const QColor color = m_colorTable.at(s.background); color.isValid())
        f.setBackground(color);
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaState &p) const
{
    QTextBlockFormat f;
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    if (p.align != 0)
        f.setAlignment(aligns[p.align]);
    const bool inList = p.listOverride != 0 || p.oldListStyle != 0;
    // Paragraphs in a list leave out the left and first-line indents.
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
    // With \slmult1, \sl360 gives 360 * 100 / 240 = 150 % proportional height; without it, \sl360
    // is a minimum height of px(360), and \sl-360 an exact height of px(360).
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
    if (const QColor color = m_colorTable.at(p.shading); color.isValid())
        f.setBackground(color);
    if (p.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

void Reader::emitPara(QTextCursor &cursor, const Para &para, bool fresh)
{
    const QTextBlockFormat bf = blockFormat(para.props);
    const QTextCharFormat mark = charFormat(para.mark);
    // fresh means the cursor's block is reused and reformatted instead of a new block being
    // inserted.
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
    // List placement comes after the block exists and before its text is written.
    placeInList(cursor, para.props);
    for (const Run &run : para.runs) {
        // Text runs have image -1; images that let text flow beside them become left-floating
        // frames, and the others are inline object replacement characters that carry the image
        // format.
        if (run.image < 0)
            cursor.insertText(run.text, charFormat(run.chr));
        else if (m_imageFloats.value(run.image))
            cursor.insertImage(m_images[run.image], QTextFrameFormat::FloatLeft);
        else
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), m_images[run.image]);
    }
}

} // namespace Rtf::Reading
