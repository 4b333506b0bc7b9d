/*
 * Tests EvaluationPrinter, which pages a QTextDocument by the page settings in RichTextExtras and
 * prints a range of those pages to a QPrinter. init gives each test a fresh temporary directory
 * and an A4 high-resolution printer, and cleanup releases them. print sends one printout to a new
 * PDF in that directory. The printing tests then read the pages back through PdfTools and fail
 * with its Missing message when it is not available.
 */
#include "evaluationprinter.h"
#include "pdftools.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

// Each paragraph but the last forces a page break after it, so the layout has exactly three pages,
// each holding one of the words First, Second and Third.
const QString ThreePages = QStringLiteral(
    "<p style=\"page-break-after: always\">First page</p>"
    "<p style=\"page-break-after: always\">Second page</p>"
    "<p>Third page</p>");

} // namespace

class TestEvalPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesOfTheLayout();
    void printsRangeOncePerCopy_data();
    void printsRangeOncePerCopy();
    void paperOfThePageSettings();

private:
    QString print(const EvaluationPrinter &printer, int first, int last, int copies = 1);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QPrinter> m_printer;
    // Numbers the PDFs that print writes; init does not reset it, so file names keep rising across
    // the whole run.
    int m_files = 0;
};

void TestEvalPrint::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
}

void TestEvalPrint::cleanup()
{
    m_printer.reset();
    m_dir.reset();
}

QString TestEvalPrint::print(const EvaluationPrinter &printer, int first, int last, int copies)
{
    // The pre-increment makes the first file eval1.pdf and the next eval2.pdf, so two prints in
    // one test never overwrite each other.
    const QString pdf = m_dir->path() + QStringLiteral("/eval%1.pdf").arg(++m_files);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(pdf);
    m_printer->setCopyCount(copies);
    printer.print(*m_printer, first, last);
    return pdf;
}

void TestEvalPrint::pagesOfTheLayout()
{
    QTextDocument document;
    EvaluationPrinter empty(document, RichTextExtras());
    QCOMPARE(empty.pageCount(), 1); // an empty evaluation is one page
    document.setHtml(ThreePages);
    EvaluationPrinter three(document, RichTextExtras());
    QCOMPARE(three.pageCount(), 3);
    // Long text flows onto the next sheet at the bottom margin.
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("<p>Line %1</p>").arg(i);
    document.setHtml(text);
    EvaluationPrinter flowing(document, RichTextExtras());
    QVERIFY(flowing.pageCount() > 1);
    RichTextExtras narrow;
    // Margins of 4000 each leave less text height per sheet, so the same 200 lines must need more
    // pages than with the default margins.
    narrow.page.marginTop = narrow.page.marginBottom = 4000;
    QVERIFY(EvaluationPrinter(document, narrow).pageCount() > flowing.pageCount());
}

void TestEvalPrint::printsRangeOncePerCopy_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("all") << 1 << 3 << 1 << QStringList{"First", "Second", "Third"};
    // The whole range is printed once per copy, giving Second, Third, Second, Third, not each page
    // twice in a row.
    QTest::newRow("2-3 twice") << 2 << 3 << 2 << QStringList{"Second", "Third", "Second", "Third"};
    // On a three-page layout the range 3 to 9 yields only the third page: a last page past the end
    // adds no blank pages.
    QTest::newRow("beyond the end") << 3 << 9 << 1 << QStringList{"Third"};
}

void TestEvalPrint::printsRangeOncePerCopy()
{
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, copies);
    QFETCH(QStringList, texts);
    QTextDocument document;
    document.setHtml(ThreePages);
    RichTextExtras extras;
    // The footer holds markup-like text; the loop below checks that every page ends with it
    // character for character.
    extras.footer = QStringLiteral("Ann <b>#center");
    const QString pdf = print(EvaluationPrinter(document, extras), first, last, copies);
    QCOMPARE(PdfTools::pageCount(pdf), texts.size());
    for (int page = 1; page <= texts.size(); ++page) {
        const QString text = PdfTools::text(pdf, page);
        QVERIFY2(text.contains(texts[page - 1] + " page"), qPrintable(text));
        // The footer is the last line, printed as typed.
        QVERIFY2(text.trimmed().endsWith(extras.footer), qPrintable(text));
    }
}

void TestEvalPrint::paperOfThePageSettings()
{
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    QTextDocument document;
    document.setPlainText(QStringLiteral("Text"));
    // Kept so the test can check that printing with the evaluation's own page settings leaves the
    // printer's layout as it was.
    const QPageLayout before = m_printer->pageLayout();
    const QString letter = print(EvaluationPrinter(document, RichTextExtras()), 1, 1);
    // The printer was set to A4 in init, yet a 612 x 792 point (US Letter) page comes out, so the
    // paper follows the default RichTextExtras, not the printer.
    QVERIFY2(PdfTools::pageSize(letter).startsWith("612 x 792 pts"), qPrintable(PdfTools::pageSize(letter)));
    QVERIFY(m_printer->pageLayout().isEquivalentTo(before)); // the printer's own page is back
    RichTextExtras wide;
    wide.page.landscape = true;
    const QString landscape = print(EvaluationPrinter(document, wide), 1, 1);
    // Landscape swaps the two sides of the same paper: 792 x 612 points.
    QVERIFY2(PdfTools::pageSize(landscape).startsWith("792 x 612 pts"), qPrintable(PdfTools::pageSize(landscape)));
}

QTEST_MAIN(TestEvalPrint)
#include "tst_evalprint.moc"
