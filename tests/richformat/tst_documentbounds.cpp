#include "documentbounds.h"
#include "htmlbounds.h"
#include "pagesamples.h"
#include "richtextblock.h"
#include "specialfiles.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>
#include <QTextFrame>
#include <QtTest>

namespace {

// Lays doc out on pages and on a screen 600 px wide (anew: the width lays the whole
// document out again); the hang guard ends a layout that runs away.
void layOut(QTextDocument &doc)
{
    doc.setPageSize(QSizeF(794, 1123));
    QVERIFY(doc.pageCount() > 0);
    doc.setTextWidth(600);
    QVERIFY(doc.documentLayout()->documentSize().height() > 0);
}

// Answers every picture with one of a given size.
class PictureDocument : public QTextDocument
{
public:
    explicit PictureDocument(QSize size)
        : m_size(size)
    {
    }

protected:
    QVariant loadResource(int, const QUrl &) override
    {
        QImage picture(m_size, QImage::Format_ARGB32);
        picture.fill(Qt::gray);
        return picture;
    }

private:
    QSize m_size;
};

} // namespace

class TestDocumentBounds : public QObject
{
    Q_OBJECT

private slots:
    void hostilePagesShowAsText_data();
    void hostilePagesShowAsText();
    void hostileLengthsShowAsText_data();
    void hostileLengthsShowAsText();
    void everydayPagesAsWritten_data();
    void everydayPagesAsWritten();
    void reasons_data();
    void reasons();
    void picturesCountAtTheirOwnSize();
    void longTextCut();
    void spacedRtfBlock();
};

void TestDocumentBounds::hostilePagesShowAsText_data()
{
    PageSamples::addRows(PageSamples::hostilePages());
}

// Each of these files froze the programs for seconds to minutes: now each is read as its
// text at once, and that text lays out at once.
void TestDocumentBounds::hostilePagesShowAsText()
{
    QFETCH(QString, page);
    QFETCH(QString, text);
    const HangGuard guard(60);
    QTextDocument doc;
    QVERIFY(!DocumentBounds::setHtml(doc, page));
    QVERIFY(doc.rootFrame()->childFrames().isEmpty());
    QVERIFY(doc.toPlainText().contains(text));
    QVERIFY(DocumentBounds::beyond(doc).isEmpty());
    layOut(doc);
}

void TestDocumentBounds::hostileLengthsShowAsText_data()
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
    QTest::newRow("cell padding in a hex reference") << cell("padding:&#x33;e7PX");
    QTest::newRow("table margin") << "<table style=\"margin-top:1e9px\"><tr><td>b</td></tr></table>";
    QTest::newRow("cellpadding") << table("cellpadding=\"30000000\"");
    QTest::newRow("cellspacing") << table("cellspacing='1e9'");
    QTest::newRow("table width") << table("width=1000000000");
    QTest::newRow("table height") << table("height=1000000000");
    QTest::newRow("table border") << table("border=10000000");
    QTest::newRow("line height") << "<p style=\"line-height:30000000px\">x</p><p>y</p>";
    QTest::newRow("fixed line height") << "<p style=\"-qt-line-height-type:fixed; line-height:3e7px\">x</p><p>y</p>";
    QTest::newRow("line height in percent") << "<p style=\"line-height:100000000%\">x</p><p>y</p>";
    QTest::newRow("text indent") << "<p style=\"text-indent:1e9px\">x</p>";
    QTest::newRow("letter spacing") << "<p style=\"letter-spacing:1e7px\">" + QString(100, u'x') + "</p>";
    QTest::newRow("word spacing") << "<p style=\"word-spacing:1e9px\">" + QStringLiteral("x ").repeated(100) + "</p>";
    QTest::newRow("font") << "<p style=\"font-size:1e9pt\">x</p>";
    QTest::newRow("picture") << "<img src=\"a.png\" width=\"10\" height=\"1000000000\">";
    QTest::newRow("style sheet") << "<style>td { padding: 30000000px }</style>" + table(QString());
    // Each length sane, but together more than Qt's layout can count.
    QTest::newRow("style sheet on every paragraph")
        << "<style>p { margin-top: 10000px }</style>" + QStringLiteral("<p>x</p>").repeated(4000);
    QTest::newRow("padding on every row")
        << "<table>" + QStringLiteral("<tr><td style=\"padding:10000px\">b</td></tr>").repeated(400) + "</table>";
    QTest::newRow("large font on every line")
        << "<p style=\"font-size:2000px\">" + QStringLiteral("x<br>").repeated(4000) + "</p>";
}

// Lengths that Qt's layout cannot count (it runs for ever past some 8 million pixels):
// the page shows as its text, at once.
void TestDocumentBounds::hostileLengthsShowAsText()
{
    QFETCH(QString, html);
    const HangGuard guard(60);
    QTextDocument doc;
    QVERIFY(!DocumentBounds::setHtml(doc, html));
    layOut(doc);
}

void TestDocumentBounds::everydayPagesAsWritten_data()
{
    PageSamples::addRows(PageSamples::everydayPages());
    QTest::newRow("a short page") << "<p>Oak &amp; ash <b>Caf&eacute;</b></p><p style=\"z-index:99999\">x</p>"
                                  << "Café";
}

// Long everyday pages reach Qt exactly as written: the document is the one Qt builds from
// the page itself.
void TestDocumentBounds::everydayPagesAsWritten()
{
    QFETCH(QString, page);
    QFETCH(QString, text);
    const HangGuard guard(60);
    QTextDocument doc;
    QVERIFY(DocumentBounds::setHtml(doc, page));
    QVERIFY(doc.toPlainText().contains(text));
    QTextDocument written;
    written.setHtml(page);
    QCOMPARE(doc.toHtml(), written.toHtml());
    layOut(doc);
}

void TestDocumentBounds::reasons_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("reason");
    QTest::newRow("tables nested 11 deep") << QStringLiteral("<table><tr><td>").repeated(11) + "x"
                                           << "has tables nested more than 10 deep";
    QTest::newRow("tables nested 10 deep") << QStringLiteral("<table><tr><td>").repeated(10) + "x" << QString();
    QTest::newRow("cell padding") << "<table><tr><td style=\"padding:20001px\">x</td></tr></table>"
                                  << "has a cell padding of more than 20000 pixels";
    QTest::newRow("cell padding at the bound") << "<table><tr><td style=\"padding:20000px\">x</td></tr></table>"
                                               << QString();
    QTest::newRow("margin") << "<p style=\"margin-left:-20001px\">x</p>" << "has a margin of more than 20000 pixels";
    QTest::newRow("font") << "<p style=\"font-size:2201px\">x</p>" << "has a font of more than 2200 pixels";
    QTest::newRow("line height") << "<p style=\"line-height:1001%\">x</p>"
                                 << "has a line height of more than 1000 percent";
    QTest::newRow("width in percent") << "<table width=\"1001%\"><tr><td>x</td></tr></table>"
                                      << "has a table width of more than 1000 percent";
    QTest::newRow("margins adding up") << QStringLiteral("<p style=\"margin-top:5000px\">x</p>").repeated(1000)
                                       << "would be more than 4000000 pixels long";
    QTest::newRow("many paragraphs in nested tables")
        << QStringLiteral("<table><tr><td>").repeated(8) + QStringLiteral("<p>Oak and ash</p>").repeated(1000)
        << "would take too long to lay out";
    // Each line a run without a blank is broken over costs the rest of the run.
    QTest::newRow("a word of 100000 characters") << "<p>" + QString(100000, u'x') << "would take too long to lay out";
    QTest::newRow("a word of 20000 characters") << "<p>" + QString(20000, u'x') << QString();
    QTest::newRow("100000 characters in words") << "<p>" + QStringLiteral("xxxx ").repeated(20000) << QString();
    QTest::newRow("an RTF word of 57660 characters at 12 points")
        << "{\\rtf1\\fs24 " + QStringLiteral("x<br>").repeated(11532) + "}" << "would take too long to lay out";
    // Each line break is a line of its own, and tables around it lay it out many times.
    QTest::newRow("5000 line breaks in tables nested 6 deep")
        << QStringLiteral("<table><tr><td>").repeated(6) + QStringLiteral("x<br>").repeated(5000)
        << "would take too long to lay out";
    QTest::newRow("1000 line breaks in tables nested 6 deep")
        << QStringLiteral("<table><tr><td>").repeated(6) + QStringLiteral("x<br>").repeated(1000) << QString();
    // Tables laid out on pages go over their cells again for every page a cell runs over.
    QTest::newRow("15000 line breaks at 100 px in tables nested 3 deep")
        << QStringLiteral("<table><tr><td>").repeated(3) + "<p style=\"font-size:100px\">" + QStringLiteral("x<br>").repeated(15000)
        << "would take too long to lay out";
    QTest::newRow("cells") << "<table>" + QStringLiteral("<tr><td colspan=\"201\">x</td></tr>").repeated(100) + "</table>"
                           << "is HTML whose tables have more than 20000 cells";
    QTest::newRow("nesting") << QStringLiteral("<div>").repeated(501) << "is HTML nested more than 500 levels deep";
}

// What the bounds refuse, as the project's refusal says it: each bound just passed, and
// just kept.
void TestDocumentBounds::reasons()
{
    QFETCH(QString, html);
    QFETCH(QString, reason);
    QCOMPARE(RichTextBlock::beyond(html.toUtf8()), reason);
}

// A picture without a size of its own counts at the size of the picture it shows: tall
// ones, many of them, are beyond what Qt lays out.
void TestDocumentBounds::picturesCountAtTheirOwnSize()
{
    const QString html = QStringLiteral("<p><img src=\"tall.png\"></p>").repeated(250);
    PictureDocument doc(QSize(4, 19000));
    doc.setHtml(html);
    QVERIFY(DocumentBounds::beyond(doc, false).isEmpty());
    QCOMPARE(DocumentBounds::beyond(doc, true), QStringLiteral("would be more than 4000000 pixels long"));
    PictureDocument shown(QSize(4, 19000));
    QVERIFY(!DocumentBounds::setHtml(shown, html));
    PictureDocument small(QSize(40, 30));
    QVERIFY(DocumentBounds::setHtml(small, html));
}

// Text too long to lay out in good time shows as much of it as can be, and says that the
// rest is left out.
void TestDocumentBounds::longTextCut()
{
    const HangGuard guard(60);
    const QString text = QStringLiteral("Oak and ash, elm and beech. ").repeated(400000);
    QTextDocument doc;
    DocumentBounds::setText(doc, text);
    const QString shown = doc.toPlainText();
    QVERIFY(shown.size() < text.size());
    QVERIFY(shown.endsWith(QStringLiteral("…")));
    QVERIFY(text.startsWith(shown.chopped(1)));
    QVERIFY(DocumentBounds::beyond(doc).isEmpty());
    layOut(doc);

    QTextDocument lines;
    DocumentBounds::setText(lines, QStringLiteral("x\n").repeated(1000000));
    QVERIFY(lines.toPlainText().endsWith(QStringLiteral("\n…")));
    QVERIFY(DocumentBounds::beyond(lines).isEmpty());
}

// A project block of 1,000 paragraphs, each spaced 88 inches above and below: refused,
// and read as its text.
void TestDocumentBounds::spacedRtfBlock()
{
    const HangGuard guard(60);
    const QByteArray rtf = PageSamples::spacedRtf();
    QCOMPARE(RichTextBlock::beyond(rtf), QStringLiteral("would be more than 4000000 pixels long"));
    QTextDocument doc;
    QVERIFY(!RichTextBlock::load(rtf, doc));
    QVERIFY(doc.toPlainText().startsWith(QStringLiteral("spaced")));
    layOut(doc);
}

QTEST_MAIN(TestDocumentBounds)
#include "tst_documentbounds.moc"
