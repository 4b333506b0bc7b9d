#include "htmlbounds.h"
#include "specialfiles.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QtTest>

namespace {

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
    void boundedPages();
    void deepPageReadQuickly();
    void hostileLengthsLaidOutQuickly_data();
    void hostileLengthsLaidOutQuickly();
    void saneLengthsKept_data();
    void saneLengthsKept();
    void lengthsCutDown_data();
    void lengthsCutDown();
};

void TestHtmlBounds::depth_data()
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
    QTest::newRow("empty elements") << nested("<img src=a.png><br><hr><meta>", 30) << 0;
    QTest::newRow("closed at once") << nested("<div/>", 30) + nested("<b />", 30) << 0;
    QTest::newRow("comments and declarations") << "<!DOCTYPE html><!-- <b><b><b> -->" + nested("<!x>", 9) << 0;
    QTest::newRow("blank after the bracket") << nested("< b>", 20) << 20;
    QTest::newRow("bracket in a quoted value") << nested("<b title=\">\">", 20) << 20;
    QTest::newRow("close tag in a quoted value") << nested("<b title=\"</b>\">", 20) << 20;
    QTest::newRow("close tag in a single-quoted value") << nested("<b x='</b>'>", 20) << 20;
    QTest::newRow("unknown elements nest") << nested("<x-y>", 20) << 20;
    QTest::newRow("text less-than opens a tag") << nested("a <b c", 5) << 1;
}

void TestHtmlBounds::depth()
{
    QFETCH(QString, html);
    QFETCH(int, depth);
    QCOMPARE(HtmlBounds::depth(html, 1000), depth);
}

void TestHtmlBounds::boundedPages()
{
    const QString page = "<html><body><p>Oak &amp; ash</p></body></html>";
    QCOMPARE(HtmlBounds::bounded(page), page);
    QVERIFY(!HtmlBounds::tooDeep(nested("<div>", HtmlBounds::MaxDepth)));
    QVERIFY(HtmlBounds::tooDeep(nested("<div>", HtmlBounds::MaxDepth + 1)));
    // Too deep: the words, character references as written, lines where blocks were;
    // style sheets and comments are not text.
    const QString deep = "<html><head><title>T</title><style>p { color: red }</style></head><body>"
                         + nested("<div><font face=\"Arial\">", 600, "Oak &amp; ash<p>Elm<!-- note -->")
                         + "</body></html>";
    const QString flat = HtmlBounds::bounded(deep);
    QCOMPARE(flat, QStringLiteral("<br>Oak &amp; ash<br>Elm"));
    QCOMPARE(HtmlBounds::depth(flat), 0);
}

void TestHtmlBounds::deepPageReadQuickly()
{
    const QString deep = nested("<div><span>", 100000);
    const HangGuard guard;
    QVERIFY(HtmlBounds::tooDeep(deep));
    QCOMPARE(HtmlBounds::flattened(deep), QStringLiteral("<br>deep"));
}

void TestHtmlBounds::hostileLengthsLaidOutQuickly_data()
{
    QTest::addColumn<QString>("html");
    const auto cell = [](const QString &style) {
        return "<html><body><table><tr><td style=\"" + style + "\">b</td></tr></table></body></html>";
    };
    const auto table = [](const QString &attributes) {
        return "<table " + attributes + "><tr><td>b</td></tr></table>";
    };
    QTest::newRow("cell padding") << cell("padding:30000000px");
    QTest::newRow("cell padding 1e15") << cell("padding:1e15px");
    QTest::newRow("cell padding inf") << cell("padding:inf");
    QTest::newRow("cell padding infpx") << cell("padding:-INFpx");
    QTest::newRow("cell padding 1e999") << cell("padding:1e999px");
    QTest::newRow("cell padding no unit") << cell("padding:+3e7");
    QTest::newRow("cell padding in ems") << cell("padding:3e7em");
    QTest::newRow("cell padding in a character reference") << cell("padding:&#51;0000000px");
    QTest::newRow("cell padding in a hex reference") << cell("padding:&#x33;e7PX");
    QTest::newRow("table margin") << "<table style=\"margin-top:1e9px\"><tr><td>b</td></tr></table>";
    QTest::newRow("cellpadding") << table("cellpadding=\"30000000\"");
    QTest::newRow("cellpadding inf") << table("cellpadding=inf");
    QTest::newRow("cellspacing") << table("cellspacing='1e9'");
    QTest::newRow("line height") << "<p style=\"line-height:30000000px\">x</p><p>y</p>";
    QTest::newRow("fixed line height") << "<p style=\"-qt-line-height-type:fixed; line-height:3e7px\">x</p><p>y</p>";
    QTest::newRow("line height in percent") << "<p style=\"line-height:100000000%\">x</p><p>y</p>";
    QTest::newRow("style sheet") << "<style>td { padding: 30000000px }</style>" + table(QString());
    QTest::newRow("style sheet in a comment's shadow") << "<style>/* } */ td{padding:/**/3e7px}</style>" + table(QString());
    // Each length sane, but together more than Qt's layout can count.
    QTest::newRow("style sheet on every paragraph")
        << "<style>p { margin-top: 10000px }</style>" + QStringLiteral("<p>x</p>").repeated(4000);
    QTest::newRow("margins on every paragraph")
        << QStringLiteral("<p style=\"margin-top:1000000px\">x</p>").repeated(100);
    QTest::newRow("padding on every row")
        << "<table>" + QStringLiteral("<tr><td style=\"padding:100000px\">b</td></tr>").repeated(400) + "</table>";
    QTest::newRow("cellpadding on every row")
        << "<table cellpadding=100000>" + QStringLiteral("<tr><td>b</td></tr>").repeated(400) + "</table>";
    QTest::newRow("large font on every line")
        << "<p style=\"font-size:10000px\">" + QStringLiteral("x<br>").repeated(4000) + "</p>";
}

// Each loads and lays out at once, on screen and on pages, where Qt alone would run for ever.
void TestHtmlBounds::hostileLengthsLaidOutQuickly()
{
    QFETCH(QString, html);
    const HangGuard guard(30);
    QTextDocument screen;
    screen.setHtml(HtmlBounds::bounded(html));
    screen.setTextWidth(600);
    QVERIFY(screen.size().height() > 0);
    QTextDocument paper;
    paper.setPageSize(QSizeF(794, 1123));
    paper.setHtml(HtmlBounds::bounded(html));
    QVERIFY(paper.pageCount() > 0);
}

void TestHtmlBounds::saneLengthsKept_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("a page")
        << "<html><head><style type=\"text/css\">p, li { margin: 0px 0 6pt; white-space: pre-wrap }"
           " h1 { font-size: 24pt; -qt-user-state: 123456789 } td { padding: 4px 0.5em; border: 1px solid #1e9e99 }"
           " body { background-image: url(a30000000.png); font-family: 'Font 30000000' }</style></head>"
           "<body style=\" font-size:9pt; font-weight:400; color:rgb(10,20,30)\">"
           "<p style=\"margin-top:12px; margin-left:-40px; text-indent:2em; line-height:150%; -qt-block-indent:2\">Oak</p>"
           "<table width=\"100%\" cellpadding=\"4\" cellspacing=\"0\" border=\"1\" style=\"margin:10000px\">"
           "<tr><td width=\"30%\" height=\"9999\">a</td><td style=\"width:50mm; padding:&#49;0px\">b</td></tr></table>"
           "<img src=\"wood.png\" width=\"640\" height=\"480\"><hr width=\"80%\"><p class=\"x30000000\">h1</p></body></html>";
    QTest::newRow("lengths in names and text")
        << "<p title=\"padding:3e7px\" data-width=\"1e9\">width=\"1e9\" style=\"padding:3e7px\"</p>";
    QTest::newRow("largest length") << "<p style=\"margin-top:10000px\">x</p>";
    QTest::newRow("large font") << "<p style=\"font-size:300pt\">x</p>";
    // A long page of everyday lengths: they add up to much less than Qt can count.
    QTest::newRow("long page")
        << "<style>p { margin: 6px 0 } td { padding: 4px }</style>"
               + QStringLiteral("<p style=\"margin-left:40px\">Oak and ash</p><table cellpadding=2><tr><td>b</td></tr></table>").repeated(5000);
}

// Everyday pages reach Qt exactly as written.
void TestHtmlBounds::saneLengthsKept()
{
    QFETCH(QString, html);
    QCOMPARE(HtmlBounds::bounded(html), html);
}

void TestHtmlBounds::lengthsCutDown_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("bounded");
    QTest::newRow("pixels") << "<td style=\"padding:30000000px\">" << "<td style=\"padding:10000px\">";
    QTest::newRow("each of several")
        << "<p style='margin: 1e9px 2px -3e9PX; text-indent:-inf'>"
        << "<p style='margin: 10000px 2px -10000PX; text-indent:-10000'>";
    QTest::newRow("points") << "<p style=\"font-size:3e7pt\">" << "<p style=\"font-size:7500pt\">";
    QTest::newRow("ems of the largest font")
        << "<p style=\"font-size:100px;margin-left:3e7em\">" << "<p style=\"font-size:100px;margin-left:100em\">";
    QTest::newRow("attributes") << "<table cellpadding=3e7 width=\"1e9%\" border='inf'>"
                                << "<table cellpadding=10000 width=\"62500%\" border='10000'>";
    QTest::newRow("character references") << "<td style='padding:&#51;0000000px;color:&quot;red'>"
                                          << "<td style=\"padding:10000px;color:&quot;red\">";
    QTest::newRow("style sheet") << "<style>td{padding:30000000px}h1{color:#3e7777}</style>"
                                 << "<style>td{padding:10000px}h1{color:#3e7777}</style>";
    // Lengths that add up to too much: the largest ones are cut down to what the page can
    // afford, the small ones kept.
    QTest::newRow("many") << "<style>p{margin:10000px 0 5px}</style>" + QStringLiteral("<p>x").repeated(2000)
                          << "<style>p{margin:1980px 0 5px}</style>" + QStringLiteral("<p>x").repeated(2000);
}

void TestHtmlBounds::lengthsCutDown()
{
    QFETCH(QString, html);
    QFETCH(QString, bounded);
    QCOMPARE(HtmlBounds::bounded(html), bounded);
}

QTEST_MAIN(TestHtmlBounds)
#include "tst_htmlbounds.moc"
