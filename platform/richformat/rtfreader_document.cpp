#include "rtfreaderstate.h"

// What the document says about itself: its code page and font and colour tables, the
// page settings, the first page footer and the document variables. (Fields need no part
// of their own: their result is text, their instructions are skipped.)

namespace Rtf::Reading {

void Reader::fontTableKeyword(Kw kw, int param)
{
    FontTable &t = m_fontTable;
    if (kw == K_F) {
        t.number = param;
        t.name.clear();
        t.fonts[param];
    } else if (kw == K_FCharset && t.number >= 0) {
        const int cp = Decoder::codepageOfCharset(param);
        if (cp > 0)
            t.fonts[t.number].codepage = cp;
        t.cachedFont = INT_MIN;
    } else if (kw == K_Cpg && t.number >= 0) {
        t.fonts[t.number].codepage = param;
        t.cachedFont = INT_MIN;
    }
}

// A font's name ends at ";" (or with the font table's group).
void Reader::endFontEntry()
{
    FontTable &t = m_fontTable;
    if (t.number >= 0)
        t.fonts[t.number].name = t.name.trimmed();
    t.number = -1;
    t.name.clear();
}

void Reader::colorTableKeyword(Kw kw, int param)
{
    if (kw == K_Red)
        m_colorTable.red = param;
    else if (kw == K_Green)
        m_colorTable.green = param;
    else if (kw == K_Blue)
        m_colorTable.blue = param;
}

// Each ";" ends a colour; one without components is the automatic colour.
void Reader::colorTableText(qsizetype from, qsizetype to)
{
    const char *d = m_data.constData();
    ColorTable &t = m_colorTable;
    for (qsizetype i = from; i < to; ++i) {
        if (d[i] == '\r' || d[i] == '\n' || consumeSkip() || d[i] != ';')
            continue;
        if (t.red < 0 && t.green < 0 && t.blue < 0)
            t.colors.append(QColor());
        else
            t.colors.append(QColor(std::clamp(t.red, 0, 255), std::clamp(t.green, 0, 255), std::clamp(t.blue, 0, 255)));
        t.red = t.green = t.blue = -1;
    }
}

bool Reader::documentKeyword(Kw kw, int param)
{
    PageSettings *page = m_extras ? &m_extras->page : nullptr;
    switch (kw) {
    case K_Ansi: m_ansiCodepage = 1252; break;
    case K_Mac: m_ansiCodepage = 10000; break;
    case K_Pc: m_ansiCodepage = 437; break;
    case K_Pca: m_ansiCodepage = 850; break;
    case K_AnsiCpg: m_ansiCodepage = param > 0 ? param : 1252; break;
    case K_Deff: m_defaultFont = param; break;
    case K_PaperW: if (page && param > 0) page->paperWidth = clampTwips(param); break;
    case K_PaperH: if (page && param > 0) page->paperHeight = clampTwips(param); break;
    case K_MargL: if (page) page->marginLeft = clampTwips(param); break;
    case K_MargR: if (page) page->marginRight = clampTwips(param); break;
    case K_MargT: if (page) page->marginTop = clampTwips(param); break;
    case K_MargB: if (page) page->marginBottom = clampTwips(param); break;
    case K_HeaderY: if (page) page->headerY = clampTwips(param); break;
    case K_FooterY: if (page) page->footerY = clampTwips(param); break;
    case K_Landscape: if (page) page->landscape = true; break;
    default: return false;
    }
    return true;
}

// Only the first footer is kept.
void Reader::startFooter()
{
    m_info.footerSeen = true;
    setDest(Dest::Footer);
    if (m_extras)
        m_extras->footer.clear();
}

void Reader::footerText(const Group &g, const QString &text)
{
    if (!m_extras)
        return;
    if (!m_info.footerFontSet) {
        // the footer's font is the one its text starts in
        m_info.footerFontSet = true;
        const int font = g.chr.font >= 0 ? g.chr.font : m_defaultFont;
        if (m_fontTable.fonts.contains(font) && !m_fontTable.fonts.value(font).name.isEmpty())
            m_extras->footerFontFamily = m_fontTable.fonts.value(font).name;
        m_extras->footerPointSize = g.chr.halfPoints / 2.0;
    }
    m_extras->footer += text;
}

void Reader::endFooter()
{
    if (!m_extras)
        return;
    while (m_extras->footer.endsWith(QLatin1Char('\n')))
        m_extras->footer.chop(1);
}

// A document variable is two groups, its name and its value; others in it are skipped.
void Reader::startDocVar()
{
    setDest(Dest::DocVar);
    m_info.docVarPart = 0;
    m_info.docVarName.clear();
    m_info.docVarValue.clear();
}

void Reader::endDocVar()
{
    if (m_extras && !m_info.docVarName.isEmpty())
        m_extras->variables.append({m_info.docVarName, m_info.docVarValue});
}

} // namespace Rtf::Reading
