/*
 * Builds the sample documents that tests feed to the viewer. Every HTML sample is a generated body
 * put into a full document by page() and encoded as UTF-8, then paired with a word that the
 * rendered page must show. hostilePages and everydayPages only assemble lists. addRows turns any
 * such list into QTest data rows, so a data function calls it and the test function then fetches
 * "page" and "text". spacedRtf stands apart and returns raw RTF bytes with no wrapping.
 */
#include "pagesamples.h"

#include <QtTest>

namespace PageSamples {

namespace {

// Nothing is escaped: body and head go in as markup. With head left empty the result is
// "<html><head></head><body>…</body></html>".
QByteArray page(const QString &body, const QString &head = QString())
{
    return ("<html><head>" + head + "</head><body>" + body + "</body></html>").toUtf8();
}

} // namespace

QList<Sample> hostilePages()
{
    QList<Sample> samples;
    // Each level opens a table, a row and a cell, and none of them is ever closed. At 16 levels
    // the body is "<table><tr><td>" sixteen times, then "deep".
    for (int levels : {16, 18, 20, 22})
        samples.append({QStringLiteral("tables nested %1 deep").arg(levels),
                        page(QStringLiteral("<table><tr><td>").repeated(levels) + QStringLiteral("deep")),
                        QStringLiteral("deep")});
    // The expected word comes first, so it stands before the 8,000 stray cell and row tags rather
    // than inside any of them.
    samples.append({QStringLiteral("8000 cells without a table"),
                    page(QStringLiteral("orphan") + QStringLiteral("<td></tr></td>").repeated(8000)),
                    QStringLiteral("orphan")});
    // The expected word sits after the closing table tag, so it is only placed once all 300
    // over-wide rows have been laid out.
    samples.append({QStringLiteral("300 rows of colspan 200000"),
                    page(QStringLiteral("<table>") + QStringLiteral("<tr><td colspan=\"200000\">x</td></tr>").repeated(300)
                         + QStringLiteral("</table>spanned")),
                    QStringLiteral("spanned")});
    // The marker word is on the first line of the pre, and 80,000 empty lines at a 100 px font
    // follow it.
    samples.append({QStringLiteral("pre of 80000 lines at 100 px"),
                    page(QStringLiteral("<pre style=\"font-size:100px\">lines") + QStringLiteral("\n").repeated(80000)
                         + QStringLiteral("</pre>")),
                    QStringLiteral("lines")});
    samples.append({QStringLiteral("80000 line breaks at 100 px"),
                    page(QStringLiteral("<p style=\"font-size:100px\">breaks<br>") + QStringLiteral("x<br>").repeated(80000)
                         + QStringLiteral("</p>")),
                    QStringLiteral("breaks")});
    return samples;
}

QByteArray spacedRtf()
{
    // In RTF, \sb and \sa are the space before and after a paragraph in twips (1/1440 inch). So
    // 126720 is 88 inches on each side of every one of the 1,000 "spaced" paragraphs.
    return "{\\rtf1\\ansi " + QByteArray("\\pard\\sb126720\\sa126720 spaced\\par ").repeated(1000) + "}";
}

QList<Sample> everydayPages()
{
    QList<Sample> samples;

    QString article;
    // There are 200 sections, each with a heading, three paragraphs, a note, a two-cell table and
    // a picture. Headings count from 1, while the board numbers use i and p from 0.
    for (int i = 0; i < 200; ++i) {
        article += QStringLiteral("<h2>Section %1</h2>").arg(i + 1);
        for (int p = 0; p < 3; ++p)
            article += QStringLiteral("<p>Seasoned oak and ash from the Caf&eacute; yard, board %1.%2: planed on two faces, "
                                      "kiln dried, <b>ready</b> to <i>use</i>.</p>")
                           .arg(i)
                           .arg(p);
        // The cell widths, 220 + 550, add up to more than the table's 600. The style block in the
        // head repeats these widths as CSS.
        article += QStringLiteral("<div class=\"note\">Kept in the dry store.</div>"
                                  "<table width=\"600\" cellpadding=\"4\"><tr><td class=\"name\" width=\"220\">Oak %1</td>"
                                  "<td class=\"text\" width=\"550\">Quarter sawn, 25 mm</td></tr></table>"
                                  "<p><img src=\"oak.png\" width=\"640\" height=\"480\" alt=\"Oak\"></p>")
                       .arg(i);
    }
    samples.append({QStringLiteral("article"),
                    page(article, QStringLiteral("<style>body { font-family: Arial } h2 { margin-top: 18px }"
                                                 " .note { margin-left: 280px; z-index: 99999; orphans: 3 }"
                                                 " td.name { width: 220px } td.text { width: 550px }"
                                                 " img.wide { width: 396px }</style>")),
                    QStringLiteral("Café")});

    QString rows;
    // Row i holds item number 4000 + i (4000 to 5199), a size of 100 + i and a price of i % 40
    // pounds (0 to 39). "&pound;" shows as the expected "£".
    for (int i = 0; i < 1200; ++i)
        rows += QStringLiteral("<tr><td>%1</td><td>Oak board</td><td>20 x %2</td><td>&pound;%3.50</td><td>per m</td></tr>\n")
                    .arg(4000 + i)
                    .arg(100 + i)
                    .arg(i % 40);
    samples.append({QStringLiteral("price list"),
                    page(QStringLiteral("<table width=\"600\" cellpadding=\"2\">") + rows + QStringLiteral("</table>"),
                         QStringLiteral("<style>table { width: 600px } td { padding: 2px 6px }</style>")),
                    QStringLiteral("£")});

    QString paragraphs;
    // The rule sentence is repeated five times, so each of the 3,000 paragraphs carries five
    // copies after its number.
    const QString rule = QStringLiteral("a board of this grade shows no more than one knot in any metre and no split at the ends ")
                             .repeated(5);
    for (int i = 0; i < 3000; ++i)
        paragraphs += QStringLiteral("<p>Paragraph %1 of the grading rules for hardwood: %2</p>\n").arg(i).arg(rule);
    samples.append({QStringLiteral("paged"),
                    page(paragraphs + QStringLiteral("<p><img src=\"grade.png\" width=\"640\" height=\"480\"></p>"),
                         QStringLiteral("<style>@page { margin: 1.5in } p { orphans: 2; widows: 2 }</style>")),
                    QStringLiteral("grading")});

    QString text;
    const QString sentence = QStringLiteral("Let oak and ash dry a year or two; then cut, fit and oil it, and let it swell. ");
    // The size counts markup too. Each pass adds "<p>" plus the 79-character sentence plus
    // "</p>\n", which is 87 characters. The loop therefore stops after 16,552 paragraphs, at
    // 1,440,024 characters.
    while (text.size() < 1'440'000)
        text += QStringLiteral("<p>") + sentence + QStringLiteral("</p>\n");
    samples.append({QStringLiteral("long text"),
                    page(text + QStringLiteral("<p><img src=\"plank.png\" width=\"400\" height=\"300\"></p>")),
                    QStringLiteral("swell")});
    return samples;
}

void addRows(const QList<Sample> &samples)
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");
    // Columns must be declared before any row. Each row is named after its sample, and the bytes
    // are decoded from UTF-8 back to a QString.
    for (const Sample &sample : samples)
        QTest::newRow(qPrintable(sample.name)) << QString::fromUtf8(sample.bytes) << sample.text;
}

} // namespace PageSamples
