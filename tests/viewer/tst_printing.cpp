/*
 * Tests the printing path: the page footer built by infoPageFooter, the user-name dialog and the
 * rule that a printout asks for a name until one is given, and the preview's panel geometry. It
 * also tests the paging, colours and painting of THTMLPrntPrevFrm and the printing of a chosen
 * page range to PDF. For each test, init makes a temporary program folder with its own settings
 * path, a recording prompter, a high-resolution Letter PDF printer and an HtmlViewer whose images
 * folder holds OAK.PNG. cleanup destroys them in the reverse order. ThreePages is the shared
 * document used by the paging and printing tests.
 */
#include "htmlprintpreview.h"
#include "htmlviewer.h"
#include "mainfrm.h"
#include "nextmodal.h"
#include "pagesamples.h"
#include "pagepixels.h"
#include "paths.h"
#include "pdftools.h"
#include "printcommands.h"
#include "printfooter.h"
#include "recordingprinterchooser.h"
#include "recordingprompter.h"
#include "specialfiles.h"
#include "userinfo.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A page of three printed pages: two paragraphs end their page.
const QString ThreePages = QStringLiteral(
    "<p style=\"page-break-after: always\">First page</p>"
    "<p style=\"page-break-after: always\">Second page</p>"
    "<p>Third page <img src=\"OAK.PNG\" width=\"40\" height=\"30\"></p>");

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void footerReplacesMarkersOnce_data();
    void footerReplacesMarkersOnce();
    void nameDialog();
    void nameAskedUntilGiven();
    void previewPanel_data();
    void previewPanel();
    void previewPaging();
    void previewPageIsPaper();
    void hostilePagesPreviewAtOnce_data();
    void hostilePagesPreviewAtOnce();
    void printsChosenRangeWithFooters();
    void unwritableOutputShowsErrorAndKeepsPreview();

private:
    // The folder holds the settings, the images and any PDF written; destroying it removes them
    // all after each test.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Messages go here instead of to the screen; tests read count() and last() to see what the
    // user would have been told.
    std::unique_ptr<RecordingPrompter> m_prompter;
    // One printer is shared by every preview built in a test, so all previews use Letter paper and
    // PDF output.
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<HtmlViewer> m_viewer;
};

void TestPrinting::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestPrinting::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    Paths::setProgramFolder(m_dir->path());
    // Settings written during a test land inside the temporary folder and disappear with it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path() + "/config");
    m_prompter = std::make_unique<RecordingPrompter>();
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setPageSize(QPageSize(QPageSize::Letter));
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    const QString images = m_dir->path() + "/images/";
    QDir().mkpath(images);
    // The picture is 80 by 60 pixels, while ThreePages shows it at 40 by 30, so printing it means
    // scaling.
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.save(images + "OAK.PNG");
    m_viewer = std::make_unique<HtmlViewer>();
    m_viewer->setImagesDir(images);
    m_viewer->resize(600, 400);
}

void TestPrinting::cleanup()
{
    // The objects go in the reverse order of init. The viewer and printer are gone before the
    // folder they use is removed.
    m_viewer.reset();
    m_printer.reset();
    m_prompter.reset();
    m_dir.reset();
    // The program folder is cleared so that nothing after the test still points at the deleted
    // directory.
    Paths::setProgramFolder(QString());
}

void TestPrinting::footerReplacesMarkersOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("left");
    QTest::newRow("plain") << "Ann Smith" << "<td>Ann Smith</td>";
    // Angle brackets and the ampersand come out as entities, while "#center" stays as typed and is
    // not replaced like a template marker.
    QTest::newRow("markup and markers") << "Ann <b>#center & co" << "<td>Ann &lt;b&gt;#center &amp; co</td>";
    QTest::newRow("blanks") << "   " << "<td>   </td>";
}

void TestPrinting::footerReplacesMarkersOnce()
{
    QFETCH(QString, name);
    QFETCH(QString, left);
    // Pins the template's length, so a changed template shows up here before the marker checks
    // run.
    QCOMPARE(FooterTemplateText.size(), 237);
    const QString footer = infoPageFooter(FooterTemplateText, name, 2);
    QVERIFY2(footer.contains(left), qPrintable(footer));
    QVERIFY(footer.contains(QStringLiteral("<td>\u00A9 Orvane</td>")));
    QVERIFY(footer.contains(QStringLiteral("<td align=\"right\">Page 2</td>")));
    QCOMPARE(footer.count(QStringLiteral("\u00A9 Orvane")), 1);
}

void TestPrinting::nameDialog()
{
    TUserInfoFrm dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Name"));
    QCOMPARE(dialog.Label1->text(),
             QStringLiteral("Please enter your name.\nThis will be added to any printouts."));
    // OK stays disabled until the name box holds some text.
    QVERIFY(!dialog.OKBtn->isEnabled());
    QTest::keyClicks(dialog.NameEdit, QStringLiteral("   "));
    QVERIFY(dialog.OKBtn->isEnabled()); // blanks are a name
    dialog.NameEdit->clear();
    QVERIFY(!dialog.OKBtn->isEnabled());
    dialog.reject();
    // After reject() the dialog's result must be 2.
    QCOMPARE(dialog.result(), 2);
}

void TestPrinting::nameAskedUntilGiven()
{
    {
        QFile ini(m_dir->path() + "/Tarvo.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Turns on the name prompt, so a printout with no known user name asks for one first.
        ini.write("[prompt for username]\nprompt=1\n");
    }
    TMainFrm frm;
    QVERIFY(frm.printing()->UserName.isEmpty());
    // The chooser records every print request; no records means nothing got as far as choosing a
    // printer.
    RecordingPrinterChooser chooser;
    int asked = 0;

    // Cancelled: nothing previews or prints, and the next printout asks again.
    onNextModal([&](QWidget *w) {
        ++asked;
        auto *dialog = qobject_cast<TUserInfoFrm *>(w);
        QVERIFY(dialog);
        // This button closes the name dialog without a name.
        dialog->SpTBXSpeedButton1->click();
    });
    frm.printing()->Printinformation1Click();
    QCOMPARE(asked, 1);
    QVERIFY(frm.printing()->UserName.isEmpty());
    QVERIFY(chooser.records.isEmpty());

    onNextModal([&](QWidget *w) {
        ++asked;
        auto *dialog = qobject_cast<TUserInfoFrm *>(w);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->NameEdit, QStringLiteral("Ann"));
        dialog->OKBtn->click();
        // The preview is the next modal dialog after the name dialog closes, so its handler is
        // registered from inside the name dialog's handler.
        onNextModal([](QWidget *preview) { preview->close(); });
    });
    frm.printing()->Printinformation1Click();
    QCOMPARE(asked, 2);
    QCOMPARE(frm.printing()->UserName, QStringLiteral("Ann"));

    // Known now: the preview opens straight away.
    onNextModal([&](QWidget *w) {
        QVERIFY(qobject_cast<THTMLPrntPrevFrm *>(w));
        w->close();
    });
    frm.printing()->Printinformation1Click();
    // The count is still 2: a known name is not asked for again.
    QCOMPARE(asked, 2);
}

void TestPrinting::previewPanel_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<QRect>("panel");
    // Unzoomed, the page fills the client's height less a 25-pixel margin on each side: 650 - 50 =
    // 600, and 600 × 5100 / 6600 ≈ 464 wide. Zoomed, it fills the width instead: 800 - 50 = 750,
    // and 750 × 6600 / 5100 ≈ 971 high.
    QTest::newRow("letter") << QSize(800, 650) << false << QRect(25, 25, 464, 600);
    QTest::newRow("letter zoomed") << QSize(800, 650) << true << QRect(25, 25, 750, 971);
}

void TestPrinting::previewPanel()
{
    QFETCH(QSize, client);
    QFETCH(bool, zoomed);
    // A Letter page of 8.5 by 11 inches is 5100 by 6600 device pixels at 600 per inch.
    QFETCH(QRect, panel);
    // Letter at 600 pixels per inch.
    QCOMPARE(htmlPreviewPanelRect(client, zoomed, QSizeF(5100, 6600), 600, 600), panel);
}

void TestPrinting::previewPaging()
{
    m_viewer->loadFromString(ThreePages);
    // The empty function means these pages have no footer.
    THTMLPrntPrevFrm preview(nullptr, m_viewer.get(), m_printer.get(), {});
    QCOMPARE(preview.pageCount(), 3);
    QCOMPARE(preview.CurPageLabel->text(), QStringLiteral("Page 1 of 3"));
    QVERIFY(!preview.PrevBtn->isEnabled());
    QVERIFY(preview.NextBtn->isEnabled());
    preview.NextBtn->click();
    preview.NextBtn->click();
    QCOMPARE(preview.CurPageLabel->text(), QStringLiteral("Page 3 of 3"));
    QVERIFY(!preview.NextBtn->isEnabled());
    QVERIFY(preview.PrevBtn->isEnabled());
    preview.NextBtn->click();
    // A click on Next at the last page leaves the zero-based CurrentPage at 2, the third page.
    QCOMPARE(preview.CurrentPage, 2);
    // Every page paints.
    preview.resize(700, 600);
    preview.show();
    QVERIFY(!preview.PB->grab().isNull());
}

void TestPrinting::hostilePagesPreviewAtOnce_data()
{
    PageSamples::addRows(PageSamples::hostilePages());
    // 5000 page breaks make a document of thousands of pages, added to the hostile samples from
    // PageSamples.
    QTest::newRow("5000 page breaks") << QStringLiteral("<p style=\"page-break-after: always\">Page</p>").repeated(5000)
                                      << QStringLiteral("Page");
}

// A page that Qt could not lay out on paper in good time previews, page by page, as its
// text.
void TestPrinting::hostilePagesPreviewAtOnce()
{
    QFETCH(QString, page);
    // A longer guard is given to these slow pages, so a preview that never finishes ends the run
    // instead of blocking it.
    const HangGuard guard(60);
    m_viewer->loadFromString(page);
    THTMLPrntPrevFrm preview(nullptr, m_viewer.get(), m_printer.get(), {});
    // However the page was laid out, the preview must have at least one page and must paint.
    QVERIFY(preview.pageCount() >= 1);
    preview.resize(700, 600);
    preview.show();
    QVERIFY(!preview.PB->grab().isNull());
}

void TestPrinting::previewPageIsPaper()
{
    // As the printer gets it: a white page, the page's text in its own black.
    m_viewer->loadFromString(QStringLiteral("<html><body><p>Plain black words</p></body></html>"));
    THTMLPrntPrevFrm preview(nullptr, m_viewer.get(), m_printer.get(), {});
    preview.resize(700, 600);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const PagePixels page = pagePixels(preview.PB->grab().toImage());
    // The mask drops the alpha byte, leaving the 24-bit colour that the corner value is compared
    // with.
    QCOMPARE(page.corner, qRgb(255, 255, 255) & 0xFFFFFF);
    // A darkest pixel below 64 shows that the text was drawn dark on the white page.
    QVERIFY2(page.darkest < 64, qPrintable(QString::number(page.darkest)));
    for (const QWidget *sheet : {static_cast<QWidget *>(preview.PagePanel), preview.PB}) {
        QCOMPARE(sheet->palette().color(sheet->backgroundRole()), QColor(Qt::white));
        QCOMPARE(sheet->palette().color(sheet->foregroundRole()), QColor(Qt::black));
    }
}

void TestPrinting::printsChosenRangeWithFooters()
{
    // Without the PDF tools the test fails with the Missing text as its message.
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    m_viewer->loadFromString(ThreePages);
    const QString name = QStringLiteral("Ann <b>#center");
    // The footer function is called with each printed page's number, so every page carries its own
    // "Page n".
    THTMLPrntPrevFrm preview(nullptr, m_viewer.get(), m_printer.get(), [name](int page) {
        return infoPageFooter(FooterTemplateText, name, page);
    });
    RecordingPrinterChooser chooser;
    const QString pdf = m_dir->path() + "/info.pdf";
    // The chooser answers with the PDF path and pages 2 to 3, while the request it receives offers
    // the whole range from 1 to 3.
    chooser.answerPdf(pdf, 2, 3);
    preview.show();
    preview.PrintBtn->click();
    QCOMPARE(chooser.records.size(), 1);
    QCOMPARE(chooser.records[0].request.maxPage, 3);
    QCOMPARE(chooser.records[0].request.fromPage, 1);
    QCOMPARE(chooser.records[0].request.toPage, 3);
    QVERIFY(!preview.isVisible()); // printed: the preview closes
    // Printing pages 2 to 3 gives a two-page PDF whose first page is document page 2 with its own
    // footer, as the next lines check.
    QCOMPARE(PdfTools::pageCount(pdf), 2);
    const QString first = PdfTools::text(pdf, 1);
    const QString second = PdfTools::text(pdf, 2);
    QVERIFY2(first.contains("Second page") && first.contains("Page 2"), qPrintable(first));
    QVERIFY2(second.contains("Third page") && second.contains("Page 3"), qPrintable(second));
    for (const QString &text : {first, second}) {
        QVERIFY(text.contains(QStringLiteral("\u00A9 Orvane")));
        // The name is printed literally, its tags and "#center" included.
        QVERIFY2(text.contains(name), qPrintable(text)); // printed literally
    }
    const QString images = PdfTools::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QVERIFY2(images.split('\n').size() > 3, qPrintable(images)); // header lines, then the picture
}

void TestPrinting::unwritableOutputShowsErrorAndKeepsPreview()
{
    m_viewer->loadFromString(ThreePages);
    THTMLPrntPrevFrm preview(nullptr, m_viewer.get(), m_printer.get(), {});
    RecordingPrinterChooser chooser;
    // The folder does not exist, so writing the PDF fails. That gives exactly one error message
    // and leaves the preview open.
    chooser.answerPdf(m_dir->path() + "/missing/folder/info.pdf");
    preview.show();
    preview.PrintBtn->click();
    QCOMPARE(m_prompter->count(), 1);
    QCOMPARE(m_prompter->last().kind, Prompter::Kind::Error);
    QVERIFY(preview.isVisible());

    // A cancelled print dialog keeps the preview too, without a message.
    chooser.answerCancel();
    // With the dialog cancelled, the preview stays open and no second message is shown.
    preview.PrintBtn->click();
    QVERIFY(preview.isVisible());
    QCOMPARE(m_prompter->count(), 1);
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
