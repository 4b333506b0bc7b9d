#include "pagetext.h"

#include "codepage.h"

// Makes page HTML storable in code page 1252 by replacing each character outside it with a decimal
// numeric reference.
QString pageTextForStorage(const QString &html)
{
    // A page with nothing unencodable is returned unchanged, with no copy built.
    if (Cp1252::firstUnencodable(html) < 0)
        return html;
    QString out;
    out.reserve(html.size() + 16);
    for (qsizetype i = 0; i < html.size(); ++i) {
        const char16_t c = html.at(i).unicode();
        if (c < 0x80 || Cp1252::fromUnicode(c) >= 0) {
            out += QChar(c);
            continue;
        }
        char32_t code = c;
        // A surrogate pair becomes one reference for the whole code point, e.g. U+10000 gives
        // "&#65536;". A lone surrogate gets a reference for its own 16-bit value.
        if (QChar::isHighSurrogate(c) && i + 1 < html.size() && html.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, html.at(i + 1).unicode());
            ++i;
        }
        out += QStringLiteral("&#") + QString::number(uint(code)) + QLatin1Char(';');
    }
    return out;
}
