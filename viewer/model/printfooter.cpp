/*
 * Produces the footer HTML of each printed information page by filling the three markers of a
 * template, such as FooterTemplateText, in a single left-to-right scan.
 */
#include "printfooter.h"

const QString FooterTemplateText = QStringLiteral(
    "<html><head><style>body  {font: Arial 8pt;}</style></head><body marginwidth=\"0\"><hr>"
    "<table border=\"0\" cellspacing=\"2\" cellpadding=\"1\" width=\"100%\"><tr>"
    "<td>#left</td><td>#center</td><td align=\"right\">#right</td></tr></table></body></html>");

QString infoPageFooter(const QString &footerTemplate, const QString &userName, int pageNumber)
{
    const struct
    {
        QLatin1String marker;
        QString text;
    } replacements[] = {
        {QLatin1String("#left"), userName.toHtmlEscaped()},
        {QLatin1String("#center"), QStringLiteral("\u00A9 Orvane")},
        {QLatin1String("#right"), QStringLiteral("Page ") + QString::number(pageNumber)},
    };
    QString result;
    result.reserve(footerTemplate.size() + userName.size() * 2 + 16);
    qsizetype i = 0;
    while (i < footerTemplate.size()) {
        bool replaced = false;
        // Only a '#' starts a marker test. Replacement text goes straight to the output and is
        // never rescanned, so a marker inside the user's name stays literal.
        if (footerTemplate[i] == QLatin1Char('#')) {
            for (const auto &r : replacements) {
                if (QStringView(footerTemplate).mid(i).startsWith(r.marker)) {
                    result += r.text;
                    i += r.marker.size();
                    replaced = true;
                    break;
                }
            }
        }
        // A '#' that begins no known marker is copied like any other character.
        if (!replaced)
            result += footerTemplate[i++];
    }
    return result;
}
