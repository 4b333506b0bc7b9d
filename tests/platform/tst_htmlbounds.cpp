/*
 * Tests HtmlBounds against fixed inputs, as data-driven slots whose `_data` tables feed each test
 * through QFETCH columns. `depth` measures how deeply elements nest as Qt's reader would build
 * them. `beyond` gives the reason a text is refused, or an empty string when it is accepted.
 * `flattened` gives the text a page shows without building the tree. The `nested` helper builds
 * the large inputs, and rows that may run long are checked under a HangGuard.
 */
#include "htmlbounds.h"
#include "pagesamples.h"
#include "specialfiles.h"

#include <QtTest>

namespace {

// Repeats `open` `levels` times and then appends `inner`: nested("<b>", 3) gives "<b><b><b>deep",
// and zero levels gives `inner` alone.
QString nested(const QString &open, int levels, const QString &inner = QStringLiteral("deep"))
{
    QString html;
    for (int i = 0; i < levels; ++i)
        html += open;
    return html + inner;
}

} // namespace

class TestHtmlBounds : public QObject
{
    Q_OBJECT

private slots:
    void depth_data();
    void depth();
    void beyond_data();
    void beyond();
    void everydayPagesRead();
    void deepPageReadQuickly();
    void flattened_data();
    void flattened();
};

void TestHtmlBounds::depth_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("depth");
    QTest::newRow("flat text") << "plain text" << 0;
    // Counts html > body > p > b, so the depth is 4; the second p is a sibling and adds nothing.
    QTest::newRow("a page") << "<html><body><p>One <b>two</b></p><p>three</p></body></html>" << 4;
    // The three divs are closed before the last div opens, so that div sits at level 1 and the
    // maximum stays 3.
    QTest::newRow("closed divs") << nested("<div>", 3) + "</div></div></div><div>x</div>" << 3;
    QTest::newRow("unclosed bold") << nested("<b>", 40) << 40;
    // The close of b also ends the i still open inside it, so u > s reaches only 2.
    QTest::newRow("close ends the nearest of its name") << "<b><i>x</b><u><s>y" << 2;
    // A close with no open element of its name changes nothing, so the second b nests inside the
    // first.
    QTest::newRow("stray close ignored") << "<b>x</i></i></i><b>" << 2;
    QTest::newRow("paragraphs unclosed") << nested("<p>", 50) << 1;
    // Each new p ends the previous p together with the b inside it, so p > b is the deepest pair.
    QTest::newRow("paragraph ends the bold of the one before") << nested("<p><b>", 50) << 2;
    QTest::newRow("list items unclosed") << "<ul>" + nested("<li>", 50) << 2;
    // An li inside a b is not a sibling of the earlier li and nests under it: 1 for the ul plus 2
    // for each of the 10 repeats gives 21.
    QTest::newRow("list item under bold nests") << "<ul>" + nested("<li><b>", 10) << 21;
    QTest::newRow("cells and rows unclosed") << "<table>" + nested("<tr><td>x", 30) << 3;
    // An element that holds nothing counts as its own level but never holds what follows, so the
    // depth is 1 rather than 30.
    QTest::newRow("empty elements") << nested("<img src=a.png><br><hr><meta>", 30) << 1;
    QTest::newRow("closed at once") << nested("<div/>", 30) + nested("<b />", 30) << 1;
    // Doctype, comments and `<!...>` declarations open no element, even when a comment contains
    // tags.
    QTest::newRow("comments and declarations") << "<!DOCTYPE html><!-- <b><b><b> -->" + nested("<!x>", 9) << 0;
    QTest::newRow("blank after the bracket") << nested("< b>", 20) << 20;
    // A `>` or `</b>` inside a quoted attribute value, single or double quoted, neither ends the
    // tag nor closes the element.
    QTest::newRow("bracket in a quoted value") << nested("<b title=\">\">", 20) << 20;
    QTest::newRow("close tag in a quoted value") << nested("<b title=\"</b>\">", 20) << 20;
    QTest::newRow("close tag in a single-quoted value") << nested("<b x='</b>'>", 20) << 20;
    QTest::newRow("unknown elements nest") << nested("<x-y>", 20) << 20;
    // No `>` ever follows, so the five repeats give one level, not five.
    QTest::newRow("text less-than opens a tag") << nested("a <b c", 5) << 1;
    // The reader supplies the table and the row of a cell that has none, inside whatever
    // holds it: a table within the last table for every such cell.
    QTest::newRow("cells without a table") << nested("<td></tr></td>", 20) << 22;
    QTest::newRow("a row without a table") << "<tr><td>x" << 3;
    // A cell written directly in a table lands one level deeper than cells inside written rows,
    // which give 3.
    QTest::newRow("a cell in a table without a row") << "<table><td>x</td></table>" << 4;
    // The character reference is read inside the tag name (`&#100;` is "d"), so this counts like
    // the cells-without-a-table row.
    QTest::newRow("a reference in a tag name") << nested("<t&#100;></tr></td>", 20) << 22;
    QTest::newRow("cells with their rows") << "<table>" + nested("<tr><td>x</td></tr>", 20) + "</table>" << 3;
}

void TestHtmlBounds::depth()
{
    QFETCH(QString, html);
    QFETCH(int, depth);
    QCOMPARE(HtmlBounds::depth(html, 1000), depth);
}

void TestHtmlBounds::beyond_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a page") << "<html><body><p>Oak &amp; ash</p></body></html>" << QString();
    // One character past MaxChars is enough to be refused.
    QTest::newRow("too long") << QString(HtmlBounds::MaxChars + 1, u'x')
                              << QStringLiteral("is HTML of more than 2000000 characters");
    QTest::newRow("nested") << nested("<div>", 501) << QStringLiteral("is HTML nested more than 500 levels deep");
    // The depth bound is inclusive: exactly 500 levels is accepted, while 501 is refused.
    QTest::newRow("nested at the bound") << nested("<div>", 500) << QString();
    // Each supplied table lands inside the last one, so 8000 cells nest far past 500.
    QTest::newRow("8000 cells without a table") << nested("<td></tr></td>", 8000)
                                                << QStringLiteral("is HTML nested more than 500 levels deep");
    const QString cells = QStringLiteral("is HTML whose tables have more than 20000 cells");
    // 300 rows of 200000 columns is far beyond the 20000-cell bound.
    QTest::newRow("300 rows of colspan 200000")
        << "<table>" + nested("<tr><td colspan=\"200000\">x</td></tr>", 300) + "</table>" << cells;
    // The colspan is read through its reference as 200000, so a single cell already exceeds the
    // bound.
    QTest::newRow("a colspan in a reference") << "<table><tr><td colspan=\"&#50;00000\">x</td></tr></table>" << cells;
    // 200 rows × 100 columns is exactly 20000 cells and is accepted; the 201st row brings it to
    // 20100.
    QTest::newRow("200 rows of 100 columns") << "<table>" + nested("<tr><td colspan=100>x</td></tr>", 200) + "</table>"
                                             << QString();
    QTest::newRow("201 rows of 100 columns") << "<table>" + nested("<tr><td colspan=100>x</td></tr>", 201) + "</table>"
                                             << cells;
    // Each row's cell comes after those that the rows above stretch down into.
    QTest::newRow("rows stretched down") << "<table>" + nested("<tr><td rowspan=\"100000000\">x</td></tr>", 300) + "</table>"
                                         << cells;
    // A tag without a name takes the place of the next one: the reader then lists that
    // row once for every such tag before it.
    QTest::newRow("a row listed many times") << "<table>" + nested("<>", 250, QString()) + "<tr><td colspan=\"100\">x</td></tr></table>"
                                             << cells;
    const QString slow = QStringLiteral("is HTML too intricate to be read in reasonable time");
    // These rows stay within the size, depth and cell bounds, so only the time bound can refuse
    // them.
    QTest::newRow("a list of 3000 items") << "<ul>" + nested("<li>Oak</li>", 3000) + "</ul>" << slow;
    QTest::newRow("3000 pictures in one paragraph") << nested("<img src=a.png width=10 height=10>", 3000) << slow;
    // The same 3000 pictures pass when each has a paragraph of its own.
    QTest::newRow("3000 pictures in paragraphs of their own") << nested("<p><img src=a.png width=10 height=10></p>", 3000)
                                                              << QString();
    QTest::newRow("a pre of 80000 lines") << "<pre>" + QString(80000, u'\n') + "</pre>" << slow;
    QTest::newRow("80000 lines kept by a style") << "<div style=\"white-space:pre\">" + QString(80000, u'\n') + "</div>"
                                                 << slow;
    // Line breaks in ordinary text are not kept, so 80000 of them pass, unlike in a pre or under a
    // white-space:pre style.
    QTest::newRow("80000 lines of plain text") << "<p>" + QStringLiteral("x\n").repeated(80000) << QString();
    // 100 id rules face 320 elements that carry that id.
    QTest::newRow("rules matching every element deep down")
        << "<style>" + nested("#x { color: red }", 100) + "</style>" + nested("<div id=x>", 20) + nested("<b id=x>x</b>", 300)
        << slow;
    QTest::newRow("rules looking up at every ancestor")
        << "<style>" + nested("q b { color: red }", 100) + "</style>" + nested("<div>", 200) + nested("<b>x</b>", 300) << slow;
    // 499 divs stay just inside the depth bound, so the 20000 bold siblings are caught by time
    // alone.
    QTest::newRow("20000 elements deep down") << nested("<div>", 499) + nested("<b>x</b>", 20000) << slow;
    // Each of the 100000 unmatched closes sits under 400 open divs.
    QTest::newRow("tags looking far for their place") << nested("<div>", 400) + nested("</nomatch>", 100000) << slow;
}

// Why a text is not handed to Qt's reader: its size, the nesting of the tree the reader
// builds, the cells of its tables, or the reader's time.
void TestHtmlBounds::beyond()
{
    QFETCH(QString, html);
    QFETCH(QString, reason);
    const HangGuard guard(60);
    QCOMPARE(HtmlBounds::beyond(html), reason);
}

// Long everyday pages are read as they are.
void TestHtmlBounds::everydayPagesRead()
{
    for (const PageSamples::Sample &sample : PageSamples::everydayPages())
        QVERIFY2(HtmlBounds::beyond(QString::fromUtf8(sample.bytes)).isEmpty(), qPrintable(sample.name));
}

void TestHtmlBounds::deepPageReadQuickly()
{
    const HangGuard guard(30);
    // 200000 levels are refused by the depth bound, yet flattening still reaches the innermost
    // text.
    const QString deep = nested("<div><span>", 100000);
    QCOMPARE(HtmlBounds::beyond(deep), QStringLiteral("is HTML nested more than 500 levels deep"));
    QCOMPARE(HtmlBounds::flattened(deep), QStringLiteral("deep"));
}

void TestHtmlBounds::flattened_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    // 1200 nested levels; the title, style and comment give no text, `&amp;` and `&#33;` are
    // decoded, blanks collapse, and the p starts a new line.
    QTest::newRow("paragraphs")
        << "<html><head><title>T</title><style>p { color: red }</style></head><body>"
           + nested("<div><font face=\"Arial\">", 600, "Oak &amp; ash<p>Elm<!-- note --> and\n  beech&#33;</p>") + "</body></html>"
        << "Oak & ash\nElm and beech!";
    QTest::newRow("cells and rows") << "<table><tr><td>Oak</td><td>Ash</td></tr><tr><td>Elm</td></tr></table>"
                                    << "Oak\nAsh\nElm";
    // Known named and numeric references are decoded; an unknown name, and `&amp` without its
    // semicolon, stay as written.
    QTest::newRow("references") << "Caf&eacute; &pound;5 &#x263A; &nbsp;&unknown; &amp" << "Café £5 ☺ \u00a0&unknown; &amp";
    // Script content is dropped, and a self-closed style hides nothing after it, so "d" stays.
    QTest::newRow("script dropped") << "a<script>b</script>c<style/>d" << "acd";
}

// The text a page shows when it is beyond Qt's reader, read without it.
void TestHtmlBounds::flattened()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(HtmlBounds::flattened(html), text);
}

QTEST_MAIN(TestHtmlBounds)
#include "tst_htmlbounds.moc"
