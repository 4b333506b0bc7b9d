/*
 * Tests HtmlNesting. `depth` counts nesting; `tooDeep` compares it with MaxDepth; `bounded`
 * returns a page unchanged when within bounds and its flattened form otherwise; `flattened`
 * reduces markup to text with `<br>` where blocks were. The depth rows follow the same rules as
 * HtmlBounds, except that an element holding nothing counts 0 here. The deep-page test also
 * requires flattening to finish within one second.
 */
#include "htmlnesting.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Repeats `open` `levels` times and then appends `inner`; for example, nested("<p>", 2) gives
// "<p><p>deep".
QString nested(const QString &open, int levels, const QString &inner = QStringLiteral("deep"))
{
    QString html;
    for (int i = 0; i < levels; ++i)
        html += open;
    return html + inner;
}

} // namespace

class TestHtmlNesting : public QObject
{
    Q_OBJECT

private slots:
    void depth_data();
    void depth();
    void boundedPages();
    void deepPageReadQuickly();
};

void TestHtmlNesting::depth_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("depth");
    QTest::newRow("flat text") << "plain text" << 0;
    QTest::newRow("a page") << "<html><body><p>One <b>two</b></p><p>three</p></body></html>" << 4;
    QTest::newRow("closed divs") << nested("<div>", 3) + "</div></div></div><div>x</div>" << 3;
    QTest::newRow("unclosed bold") << nested("<b>", 40) << 40;
    QTest::newRow("close ends the nearest of its name") << "<b><i>x</b><u><s>y" << 2;
    QTest::newRow("stray close ignored") << "<b>x</i></i></i><b>" << 2;
    QTest::newRow("paragraphs unclosed") << nested("<p>", 50) << 1;
    QTest::newRow("list items unclosed") << "<ul>" + nested("<li>", 50) << 2;
    QTest::newRow("list item under bold nests") << "<ul>" + nested("<li><b>", 10) << 21;
    QTest::newRow("cells and rows unclosed") << "<table>" + nested("<tr><td>x", 30) << 3;
    // Elements that hold nothing add no level here at all, unlike in HtmlBounds.
    QTest::newRow("empty elements") << nested("<img src=a.png><br><hr><meta>", 30) << 0;
    QTest::newRow("closed at once") << nested("<div/>", 30) + nested("<b />", 30) << 0;
    QTest::newRow("comments and declarations") << "<!DOCTYPE html><!-- <b><b><b> -->" + nested("<!x>", 9) << 0;
    // Even with a blank between `<` and the name, each repeat opens one more b.
    QTest::newRow("blank after the bracket") << nested("< b>", 20) << 20;
    QTest::newRow("bracket in a quoted value") << nested("<b title=\">\">", 20) << 20;
    QTest::newRow("close tag in a quoted value") << nested("<b title=\"</b>\">", 20) << 20;
    QTest::newRow("close tag in a single-quoted value") << nested("<b x='</b>'>", 20) << 20;
    QTest::newRow("unknown elements nest") << nested("<x-y>", 20) << 20;
    // With no `>` anywhere, the five repeats give one level.
    QTest::newRow("text less-than opens a tag") << nested("a <b c", 5) << 1;
}

void TestHtmlNesting::depth()
{
    QFETCH(QString, html);
    QFETCH(int, depth);
    QCOMPARE(HtmlNesting::depth(html, 1000), depth);
}

void TestHtmlNesting::boundedPages()
{
    const QString page = "<html><body><p>Oak &amp; ash</p></body></html>";
    // A page within the bound is returned exactly as given.
    QCOMPARE(HtmlNesting::bounded(page), page);
    // The bound is inclusive: MaxDepth divs pass, and one more is too deep.
    QVERIFY(!HtmlNesting::tooDeep(nested("<div>", HtmlNesting::MaxDepth)));
    QVERIFY(HtmlNesting::tooDeep(nested("<div>", HtmlNesting::MaxDepth + 1)));
    // Too deep: the words, character references as written, lines where blocks were;
    // style sheets and comments are not text.
    const QString deep = "<html><head><title>T</title><style>p { color: red }</style></head><body>"
                         + nested("<div><font face=\"Arial\">", 600, "Oak &amp; ash<p>Elm<!-- note -->")
                         + "</body></html>";
    const QString flat = HtmlNesting::bounded(deep);
    // The title text is dropped as well; the reference stays as `&amp;`, and each block leaves one
    // `<br>`.
    QCOMPARE(flat, QStringLiteral("<br>Oak &amp; ash<br>Elm"));
    // The flattened result nests nothing, so it is never too deep itself.
    QCOMPARE(HtmlNesting::depth(flat), 0);
}

void TestHtmlNesting::deepPageReadQuickly()
{
    const QString deep = nested("<div><span>", 100000);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(HtmlNesting::tooDeep(deep));
    // 200000 opened blocks leave a single `<br>`, not one per block.
    QCOMPARE(HtmlNesting::flattened(deep), QStringLiteral("<br>deep"));
    // The elapsed milliseconds become the failure message when the one-second limit is passed.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
}

QTEST_GUILESS_MAIN(TestHtmlNesting)
#include "tst_htmlnesting.moc"
