/*
 * Builds a material's information page. BuildPropertiesTable renders the name, the named optional
 * fields and the property values as an HTML table, splicePropertiesTable inserts it before the
 * page's closing tags, and buildInfoPage chains the two.
 */
#include "infopage.h"

#include "configuration.h"
#include "material.h"

namespace {

const QString PageEnd = QStringLiteral("</body></html>");

void appendRow(QString &table, const QString &name, const QString &value)
{
    table += QLatin1String("<tr><td width=\"40%\">");
    table += name.toHtmlEscaped();
    table += QLatin1String("</td><td width=\"60%\">");
    table += value.toHtmlEscaped();
    table += QLatin1String("</td></tr>");
}

} // namespace

QString BuildPropertiesTable(const TXMaterial &material, const TConfiguration &config)
{
    // With no property values there is no table at all, so the page is left untouched even when
    // the name or optional fields are set.
    if (material.Props.isEmpty())
        return {};
    QString table;
    table.reserve(256 + 96 * material.Props.size());
    table += QLatin1String("<p><font color=\"#800000\"><b>Properties</b></font></p>"
                           "<table border=\"0\" width=\"100%\"><tr><td width=\"50%\">Name</td>"
                           "<td width=\"50%\">");
    table += material.Name.toHtmlEscaped();
    table += QLatin1String("</td></tr>");
    if (!material.Field1Name.isEmpty())
        appendRow(table, material.Field1Name, material.Field1Value);
    if (!material.Field2Name.isEmpty())
        appendRow(table, material.Field2Name, material.Field2Value);
    for (const TPropValue &value : material.Props) {
        if (value.PropID == -1)
            continue;
        QString name;
        QString text;
        // A row is appended whatever this fills in, so a value the configuration cannot name still
        // shows, with empty cells.
        config.GetPropLevelText(value, name, text);
        appendRow(table, name, text);
    }
    table += QLatin1String("</table>");
    return table;
}

QString splicePropertiesTable(const QString &page, const QString &table)
{
    if (table.isEmpty())
        return page;
    // The exact suffix is tried first; only otherwise does the case-insensitive search run.
    if (page.endsWith(PageEnd))
        return page.left(page.size() - PageEnd.size()) + table + PageEnd;
    // Searching from the end means an earlier "</body>" in the content does not receive the table.
    const qsizetype bodyEnd = page.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (bodyEnd < 0)
        return page + table;
    QString result = page;
    result.insert(bodyEnd, table);
    return result;
}

QString buildInfoPage(const TXMaterial &material, const TConfiguration &config)
{
    return splicePropertiesTable(material.InfoPage, BuildPropertiesTable(material, config));
}
