/*
 * Tests printing from the main window. The cutting list prints through the grid print preview and
 * the evaluation prints straight to the printer chooser; a RecordingPrinterChooser records each
 * request and writes the result to a PDF. Every test builds a fresh TMainFrm in the temporary
 * program folder that init prepares, and answers modal windows in advance with onNextModal. It
 * then checks chooser.records and reads the PDF back through PdfTools for page counts, text, word
 * boxes and rendered ink colours. Tests that read a PDF fail at once when PdfTools reports its
 * tools missing.
 */
#include "alias.h"
#include "configuration.h"
#include "cutlistview.h"
#include "fontcolourdialog.h"
#include "cuttinglist.h"
#include "databasefile.h"
#include "evaluationeditor.h"
#include "evaluationview.h"
#include "gridprintpreview.h"
#include "mainfrm.h"
#include "materiallist.h"
#include "nextmodal.h"
#include "pagepixels.h"
#include "paths.h"
#include "pdftools.h"
#include "printcommands.h"
#include "projectcommands.h"
#include "recordingprinterchooser.h"
#include "recordingprompter.h"
#include "richtextpictures.h"
#include "specialfiles.h"
#include "userinfo.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextTable>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Makes the parent folders first, because the temporary folder starts empty and has no data
// folder. A failed open is recorded as a test failure, but only this helper returns, so the caller
// carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Builds row n of a cutting list as "Hinge n" with a unit cost of 3.07. The cutting list test
// looks for that cost as £3.07 on paper, so it appears only when at least one row was added.
std::unique_ptr<TCuttingListItem> item(int n)
{
    auto i = std::make_unique<TCuttingListItem>();
    i->Name = QStringLiteral("Hinge %1").arg(n);
    i->SizeText = QStringLiteral("Brass");
    i->CostType = 4;
    i->UnitCost = 3.07;
    return i;
}

// The forced breaks after the first two paragraphs give exactly three pages. The range test relies
// on that for its maxPage of 3 and for its page counts.
const QByteArray ThreePages = "<html><body>"
                              "<p style=\"page-break-after: always\">First page</p>"
                              "<p style=\"page-break-after: always\">Second page</p>"
                              "<p>Third page</p></body></html>";

} // namespace

// Each test slot opens its own TMainFrm. The fields hold the state shared between init, cleanup
// and printCuttingList: m_dir is the program folder and the home of the written PDFs, m_prompter
// records messages for the current test, and m_files numbers the cutting-list PDFs.
class TestMainFrmPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cancelledNamePrintsNothing_data();
    void cancelledNamePrintsNothing();
    void cuttingList_data();
    void cuttingList();
    void cuttingListOrientationAndFit();
    void cuttingListTitleAndColours_data();
    void cuttingListTitleAndColours();
    void cuttingListCellsWhole_data();
    void cuttingListCellsWhole();
    void cuttingListCancelledDialog();
    void evaluationPaper();
    void evaluationRangeAndCopies_data();
    void evaluationRangeAndCopies();
    void evaluationFooterRewritten();
    void evaluationPagesAgreeWithEditor_data();
    void evaluationPagesAgreeWithEditor();
    void evaluationLaidOutAsShown();
    void evaluationPrintsNoRefusedPicture();

private:
    // Prints the cutting list of frm: Print in the preview, the fake dialog confirms.
    QString printCuttingList(TMainFrm &frm, RecordingPrinterChooser &chooser);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingPrompter> m_prompter;
    int m_files = 0;
};

// Test mode sends QStandardPaths lookups to test locations, so no test reads or writes the user's
// own folders.
void TestMainFrmPrinting::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// The program folder and the QSettings path must point into the new folder before any TMainFrm is
// built. The window then finds the alias file mapping "Master" to an empty database, plus the ini
// that turns on the user-name prompt, which cancelledNamePrintsNothing depends on.
void TestMainFrmPrinting::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    Paths::setProgramFolder(m_dir->path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path() + "/config");
    // A new prompter each test, so the count that cuttingListCancelledDialog checks starts at
    // zero.
    m_prompter = std::make_unique<RecordingPrompter>();
    const QString data = m_dir->path() + QStringLiteral("/data/");
    TAliasManager aliases;
    aliases.Add(QStringLiteral("Master"), QStringLiteral("masterDB.mdx"));
    writeFile(data + "DB.dfg", aliases.SaveToBytes());
    TConfiguration config;
    TMaterialList materials;
    writeFile(data + "masterDB.mdx", DatabaseFile::serialize(config, materials));
    writeFile(m_dir->path() + "/Tarvo.ini", "[prompt for username]\nprompt=1\n");
}

// The prompter goes first, then the program folder is cleared before the directory is deleted, so
// no later code is left pointing at a removed path.
void TestMainFrmPrinting::cleanup()
{
    m_prompter.reset();
    Paths::setProgramFolder(QString());
    m_dir.reset();
}

// Each call writes to a new file: the first is list1.pdf, the second list2.pdf.
QString TestMainFrmPrinting::printCuttingList(TMainFrm &frm, RecordingPrinterChooser &chooser)
{
    const QString pdf = m_dir->path() + QStringLiteral("/list%1.pdf").arg(++m_files);
    chooser.answerPdf(pdf);
    // Registered before the trigger because the preview is modal and runs inside the trigger. Its
    // Print click asks the chooser, which answers with the PDF path above.
    onNextModal([](QWidget *w) {
        auto *preview = qobject_cast<TGridPPFrm *>(w);
        QVERIFY(preview);
        preview->PrintBtn->click();
    });
    frm.Printcuttinglist1->trigger();
    return pdf;
}

// Each row names an action by object name; the test finds it with findChild and triggers it.
void TestMainFrmPrinting::cancelledNamePrintsNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("cutting list") << "Printcuttinglist1";
    QTest::newRow("evaluation") << "Printevaluation1";
    QTest::newRow("evaluation toolbar") << "EvalPrintBtn";
}

// A fresh window has no user name, so each print command first opens the user-info dialog.
// Clicking the dialog's button must stop printing: no printer request is recorded and the
// evaluation footer is left as it was.
void TestMainFrmPrinting::cancelledNamePrintsNothing()
{
    QFETCH(QString, command);
    TMainFrm frm;
    QVERIFY(frm.printing()->UserName.isEmpty());
    RecordingPrinterChooser chooser;
    // Read before the trigger, so the last comparison shows the footer was not rewritten;
    // evaluationFooterRewritten shows what a completed name does to it.
    const QString footer = frm.evaluation()->Editor->extras().footer;
    int asked = 0;
    onNextModal([&asked](QWidget *w) {
        ++asked;
        auto *dialog = qobject_cast<TUserInfoFrm *>(w);
        QVERIFY(dialog);
        dialog->SpTBXSpeedButton1->click();
    });
    frm.findChild<QAction *>(command)->trigger();
    // Proves the dialog came up exactly once and that the modal callback ran.
    QCOMPARE(asked, 1);
    QVERIFY(chooser.records.isEmpty());
    QCOMPARE(frm.evaluation()->Editor->extras().footer, footer);
}

// Sixty rows overflow one page, so at least two pages are expected; with no rows the printed grid
// has no "Total" line.
void TestMainFrmPrinting::cuttingList_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("minPages");
    QTest::addColumn<bool>("total");
    QTest::newRow("two rows") << 2 << 1 << true;
    QTest::newRow("sixty rows") << 60 << 2 << true;
    QTest::newRow("empty") << 0 << 1 << false;
}

// The user name holds markup characters, and every page must contain it as literal text, so it is
// printed as plain text and not read as HTML.
void TestMainFrmPrinting::cuttingList()
{
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    QFETCH(int, items);
    QFETCH(int, minPages);
    QFETCH(bool, total);
    TMainFrm frm;
    frm.printing()->UserName = QStringLiteral("Ann <b>Smith");
    for (int i = 0; i < items; ++i)
        frm.Ctx.CuttingList->Add(item(i + 1));
    frm.cutList()->FillCuttingGrid();
    frm.cutList()->UpdateGridButtons();
    frm.cutList()->SetGridTitle(QStringLiteral("Garden shed"));
    // The toolbar's Print needs rows; the File item is always there.
    QCOMPARE(frm.cutList()->grPrint->isEnabled(), items > 0);
    QVERIFY(frm.Printcuttinglist1->isEnabled());

    RecordingPrinterChooser chooser;
    const QString pdf = printCuttingList(frm, chooser);
    QCOMPARE(chooser.records.size(), 1);
    const int pages = PdfTools::pageCount(pdf);
    QVERIFY2(pages >= minPages, qPrintable(QString::number(pages)));
    // Not fitted, the grid prints at its own size: its last columns go on to further pages.
    QString all;
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfTools::text(pdf, page);
        QVERIFY2(text.contains("Garden shed") && text.contains(frm.printing()->UserName), qPrintable(text));
        all += text;
    }
    // The column headings are checked on the first page only; the other checks use the text of all
    // pages joined.
    QVERIFY(PdfTools::text(pdf, 1).contains("part no"));
    QVERIFY(all.contains("total cost"));
    // The £3.07 unit cost shows only when rows were added.
    QCOMPARE(all.contains(QStringLiteral("\u00A33.07")), items > 0);
    QCOMPARE(all.contains("Total"), total);
}

// The preview opens 50 px inside the main window on every side and starts in portrait, not fitted.
// Choosing landscape there changes only the request sent to the chooser, while the shared printer
// stays in portrait.
void TestMainFrmPrinting::cuttingListOrientationAndFit()
{
    TMainFrm frm;
    frm.printing()->UserName = QStringLiteral("Ann");
    frm.Ctx.CuttingList->Add(item(1));
    frm.cutList()->FillCuttingGrid();
    frm.show();
    RecordingPrinterChooser chooser;
    chooser.answerPdf(m_dir->path() + "/landscape.pdf");
    QRect bounds;
    onNextModal([&bounds](QWidget *w) {
        auto *preview = qobject_cast<TGridPPFrm *>(w);
        QVERIFY(preview);
        bounds = preview->geometry();
        QVERIFY(preview->PortraitBtn->isChecked());
        QVERIFY(!preview->FPChk->isChecked());
        preview->LandscapeBtn->click();
        preview->FPChk->click();
        preview->PrintBtn->click();
    });
    frm.printing()->cgPreviewBtnClick();
    QCOMPARE(bounds, frm.geometry().adjusted(50, 50, -50, -50));
    QCOMPARE(chooser.records.size(), 1);
    QCOMPARE(chooser.records[0].orientation, QPageLayout::Landscape);
    QCOMPARE(frm.printing()->Printer->pageLayout().orientation(), QPageLayout::Portrait);
    // The page-size text is accepted in either of two forms, and only when the PDF tools are
    // present.
    if (PdfTools::available())
        QVERIFY(PdfTools::pageSize(m_dir->path() + "/landscape.pdf").contains("landscape")
                || PdfTools::pageSize(m_dir->path() + "/landscape.pdf").startsWith("8"));

    // The next preview opens as the last one was left.
    bool landscape = false;
    bool fit = false;
    // Close shuts the preview without printing, so the chooser's record count stays at one.
    onNextModal([&](QWidget *w) {
        auto *preview = qobject_cast<TGridPPFrm *>(w);
        QVERIFY(preview);
        landscape = preview->LandscapeBtn->isChecked();
        fit = preview->FPChk->isChecked();
        preview->CloseBtn->click();
    });
    frm.printing()->cgPreviewBtnClick();
    QVERIFY(landscape);
    QVERIFY(fit);
    QCOMPARE(chooser.records.size(), 1); // closed: no print dialog
}

// An invalid colour means the colours are left as they start; the close check below then expects
// black ink.
void TestMainFrmPrinting::cuttingListTitleAndColours_data()
{
    QTest::addColumn<QColor>("titleColour");
    QTest::addColumn<QColor>("gridColour");
    // The start-up colours are the system's text colour: black on paper.
    QTest::newRow("start-up") << QColor() << QColor();
    QTest::newRow("chosen") << QColor(200, 0, 0) << QColor(0, 0, 200);
}

// A fresh start's two-line title (its font sized in pixels) prints line under line; the
// title and the grid print in their fonts' colours.
void TestMainFrmPrinting::cuttingListTitleAndColours()
{
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    QFETCH(QColor, titleColour);
    QFETCH(QColor, gridColour);
    TMainFrm frm;
    frm.printing()->UserName = QStringLiteral("Ann");
    frm.printing()->Printer->setPageSize(QPageSize(QPageSize::A4));
    frm.Ctx.CuttingList->Add(item(1));
    frm.cutList()->FillCuttingGrid();
    CutListView &view = *frm.cutList();
    // The title's font is sized in pixels, not points, on a fresh start.
    QVERIFY(view.grTitle->font().pixelSize() > 0);
    // Cleared, then typed as two lines split by Return, so the title prints as two separate lines.
    view.grTitle->clear();
    QTest::keyClicks(view.grTitle, QStringLiteral("My shelf"));
    QTest::keyClick(view.grTitle, Qt::Key_Return);
    QTest::keyClicks(view.grTitle, QStringLiteral("line two"));
    // For each font action, a chooser is installed that returns the same font with the wanted
    // colour, and only then is the action triggered. The chooser must be replaced before each
    // trigger, or the grid would take the title's colour.
    if (titleColour.isValid()) {
        for (const auto &[action, colour] : {std::pair{view.grTitleFont, titleColour}, std::pair{view.grGridFont, gridColour}}) {
            view.setFontColourChooser([colour](const QFont &font, const QColor &) {
                return std::optional<FontColourChoice>(FontColourChoice{font, colour});
            });
            action->trigger();
        }
    }

    RecordingPrinterChooser chooser;
    const QString pdf = printCuttingList(frm, chooser);
    QCOMPARE(chooser.records.size(), 1);
    const QList<PdfTools::Word> words = PdfTools::words(pdf, 1);
    const PdfTools::Phrase first = PdfTools::findPhrase(words, QStringLiteral("My shelf"));
    const PdfTools::Phrase second = PdfTools::findPhrase(words, QStringLiteral("line two"));
    QVERIFY2(first.count && second.count, qPrintable(PdfTools::text(pdf, 1)));
    // Half a point of overlap is allowed between the first line's bottom and the second line's
    // top.
    QVERIFY2(second.box.top() >= first.box.bottom() - 0.5,
             qPrintable(QStringLiteral("%1 %2").arg(first.box.bottom()).arg(second.box.top())));

    // The page is rendered at 150 dpi and the ink inside each phrase's box is sampled. A phrase
    // that is not found gives white, which fails every colour check.
    const int dpi = 150;
    const QImage page(PdfTools::renderPage(pdf, 1, dpi));
    QVERIFY(!page.isNull());
    auto inkOf = [&](const QString &text) {
        const PdfTools::Phrase found = PdfTools::findPhrase(words, text);
        return found.count ? inkIn(page, found.box, dpi) : QColor(Qt::white);
    };
    // Each channel may differ by less than 70. With an expected colour of (200,0,0), ink of
    // (180,40,30) passes but (120,0,0) fails, since its red is 80 off.
    auto close = [](const QColor &ink, const QColor &colour) {
        const QColor expected = colour.isValid() ? colour : QColor(Qt::black);
        return std::abs(ink.red() - expected.red()) < 70 && std::abs(ink.green() - expected.green()) < 70
               && std::abs(ink.blue() - expected.blue()) < 70;
    };
    for (const QString &text : {QStringLiteral("My shelf"), QStringLiteral("line two")})
        QVERIFY2(close(inkOf(text), titleColour), qPrintable(text + inkOf(text).name()));
    for (const QString &text : {QStringLiteral("description"), QStringLiteral("Hinge 1")})
        QVERIFY2(close(inkOf(text), gridColour), qPrintable(text + inkOf(text).name()));
}

// Every combination of orientation and fit to page.
void TestMainFrmPrinting::cuttingListCellsWhole_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("fit");
    QTest::newRow("portrait") << false << false;
    QTest::newRow("portrait, fitted") << false << true;
    QTest::newRow("landscape") << true << false;
    QTest::newRow("landscape, fitted") << true << true;
}

// Texts that the grid shows whole print whole, each inside its column: the next column's
// text starts after both cells' margins (2 px each at the grid's own size).
void TestMainFrmPrinting::cuttingListCellsWhole()
{
    // The row's texts are longer than usual so that they fill their columns; each cell's text must
    // still print whole, found exactly once.
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    QFETCH(bool, landscape);
    QFETCH(bool, fit);
    TMainFrm frm;
    frm.printing()->UserName = QStringLiteral("Ann");
    frm.printing()->Printer->setPageSize(QPageSize(QPageSize::A4));
    auto board = std::make_unique<TCuttingListItem>();
    board->Name = QStringLiteral("Oak");
    board->SizeText = QStringLiteral("Planed board 145 x 20 mm");
    board->Description = QStringLiteral("table top, planed all round and glued up, then cut square afterwards");
    board->CostType = 1;
    board->Length = 2440;
    board->UnitCost = 4.5;
    frm.Ctx.CuttingList->Add(std::move(board));
    auto hinges = std::make_unique<TCuttingListItem>();
    hinges->Name = QStringLiteral("Brass butt hinges, countersunk screws");
    hinges->SizeText = QStringLiteral("Solid drawn brass 75 x 48 mm pair");
    hinges->CostType = 4;
    hinges->UnitCost = 3.07;
    frm.Ctx.CuttingList->Add(std::move(hinges));
    frm.cutList()->FillCuttingGrid();
    frm.cutList()->SetGridTitle(QStringLiteral("Garden shed"));

    RecordingPrinterChooser chooser;
    const QString pdf = m_dir->path() + "/whole.pdf";
    chooser.answerPdf(pdf);
    onNextModal([landscape, fit](QWidget *w) {
        auto *preview = qobject_cast<TGridPPFrm *>(w);
        QVERIFY(preview);
        if (landscape)
            preview->LandscapeBtn->click();
        if (fit)
            preview->FPChk->click();
        preview->PrintBtn->click();
    });
    frm.printing()->cgPreviewBtnClick();
    QCOMPARE(chooser.records.size(), 1);

    // Paper width in points: A4 portrait is 210 mm, about 595.3 pt, and landscape is 297 mm, about
    // 841.9 pt. The 20 mm page margin is about 56.7 pt.
    const double paperWidth = (landscape ? 297 : 210) / 25.4 * 72;
    const double margin = 20 / 25.4 * 72;
    const QStringList cells = {frm.Ctx.CuttingList->Description(0), frm.Ctx.CuttingList->SizeText(0),
                               frm.Ctx.CuttingList->MaterialName(1), frm.Ctx.CuttingList->SizeText(1),
                               frm.Ctx.CuttingList->UnitCostText(0, frm.Ctx.Currency)};
    QList<int> found(cells.size(), 0);
    for (int page = 1; page <= PdfTools::pageCount(pdf); ++page) {
        const QList<PdfTools::Word> words = PdfTools::words(pdf, page);
        // The scale of the grid: its words (10 pt) against the title's (13 px, 9.75 pt).
        const PdfTools::Phrase title = PdfTools::findPhrase(words, QStringLiteral("Garden shed"));
        QVERIFY(title.count);
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const PdfTools::Phrase cell = PdfTools::findPhrase(words, cells[c]);
            if (!cell.count)
                continue;
            ++found[c];
            // Scale of the printed grid against its own size. With cell words 12 pt high and title
            // words 11.7 pt high, 12 / 11.7 × 9.75 / 10 gives 1.0.
            const double scale = cell.box.height() / title.box.height() * 9.75 / 10;
            // Two cell margins of 1.5 pt (2 px each) at that scale, less 0.2 pt of slack: 2.8 pt
            // at scale 1.
            const double margins = 2 * 1.5 * scale - 0.2;
            // The bounds start at the page margins, widened by one cell margin. Each word on the
            // same row then narrows them: words to the right of the cell's centre set the right
            // bound, and the others set the left bound.
            double left = margin - 1.5 * scale;
            double right = paperWidth - margin + 1.5 * scale;
            for (qsizetype i = 0; i < words.size(); ++i) {
                const QRectF box = words[i].box;
                // The cell's own words are skipped, or they would set its bounds.
                if (i >= cell.first && i < cell.first + cell.count)
                    continue;
                // Only words whose vertical centre lies within the cell's height count as the same
                // row.
                if (box.center().y() < cell.box.top() || box.center().y() > cell.box.bottom())
                    continue;
                if (box.center().x() > cell.box.center().x())
                    right = std::min(right, box.left());
                else
                    left = std::max(left, box.right());
            }
            const QString where = QStringLiteral("%1: %2 .. %3 between %4 and %5")
                                      .arg(cells[c]).arg(cell.box.left()).arg(cell.box.right()).arg(left).arg(right);
            QVERIFY2(cell.box.right() + margins <= right, qPrintable(where));
            QVERIFY2(cell.box.left() - margins >= left, qPrintable(where));
        }
    }
    // Each cell text is found exactly once over all pages, so none is split across pages or
    // printed twice.
    QCOMPARE(found, QList<int>(cells.size(), 1));
}

// With GridPrint.Portrait false the preview opens in landscape, and the chooser is asked for
// landscape but cancels. The printer stays in portrait, the grid keeps its landscape setting, and
// no message is shown.
void TestMainFrmPrinting::cuttingListCancelledDialog()
{
    TMainFrm frm;
    frm.printing()->UserName = QStringLiteral("Ann");
    frm.cutList()->GridPrint.Portrait = false;
    RecordingPrinterChooser chooser;
    chooser.answerCancel();
    onNextModal([](QWidget *w) { qobject_cast<TGridPPFrm *>(w)->PrintBtn->click(); });
    frm.printing()->cgPreviewBtnClick();
    QCOMPARE(chooser.records.size(), 1);
    QCOMPARE(chooser.records[0].orientation, QPageLayout::Landscape);
    QCOMPARE(frm.printing()->Printer->pageLayout().orientation(), QPageLayout::Portrait);
    QVERIFY(!frm.cutList()->GridPrint.Portrait);
    QCOMPARE(m_prompter->count(), 0);
}

// The printer is set to A4, yet the evaluation prints on 612 × 792 point paper, letter size, as
// one page for an empty document. The printer's A4 is left unchanged afterwards.
void TestMainFrmPrinting::evaluationPaper()
{
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    TMainFrm frm;
    frm.printing()->UserName = QStringLiteral("Ann");
    frm.printing()->Printer->setPageSize(QPageSize(QPageSize::A4));
    RecordingPrinterChooser chooser;
    const QString pdf = m_dir->path() + "/new.pdf";
    chooser.answerPdf(pdf);
    frm.Printevaluation1->trigger();
    QCOMPARE(chooser.records.size(), 1);
    QCOMPARE(chooser.records[0].request.maxPage, 1);
    QVERIFY2(PdfTools::pageSize(pdf).startsWith("612 x 792 pts"), qPrintable(PdfTools::pageSize(pdf)));
    QCOMPARE(PdfTools::pageCount(pdf), 1);
    QVERIFY(PdfTools::text(pdf, 1).contains("Ann"));
    // The shared printer keeps its own paper.
    QCOMPARE(frm.printing()->Printer->pageLayout().pageSize().id(), QPageSize::A4);
}

// A range of 0 to 0 means all three pages. Pages 2 to 3 with two copies give 2 × 2 = 4 pages.
void TestMainFrmPrinting::evaluationRangeAndCopies_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("pages");
    QTest::newRow("all") << 0 << 0 << 1 << 3;
    QTest::newRow("2-3, two copies") << 2 << 3 << 2 << 4;
}

// Whatever the chooser answers, the request it was offered is always pages 1 to 3 of the editor's
// page count, one copy, collated. Every printed page carries the user name, which holds an
// ampersand.
void TestMainFrmPrinting::evaluationRangeAndCopies()
{
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(int, pages);
    TMainFrm frm;
    frm.printing()->UserName = QStringLiteral("Ann & Bob");
    frm.evaluation()->Editor->loadBlock(ThreePages);
    RecordingPrinterChooser chooser;
    const QString pdf = m_dir->path() + "/three.pdf";
    chooser.answerPdf(pdf, from, to, copies, true);
    frm.printing()->PrintBtnClick();
    QCOMPARE(chooser.records.size(), 1);
    const PrinterChooser::Request &request = chooser.records[0].request;
    QCOMPARE(request.minPage, 1);
    QCOMPARE(request.maxPage, 3);
    QCOMPARE(request.maxPage, frm.evaluation()->Editor->pageCount());
    QCOMPARE(request.fromPage, 1);
    QCOMPARE(request.toPage, 3);
    QCOMPARE(request.copies, 1);
    QVERIFY(request.collate);
    QCOMPARE(PdfTools::pageCount(pdf), pages);
    for (int page = 1; page <= pages; ++page)
        QVERIFY(PdfTools::text(pdf, page).contains(frm.printing()->UserName));
}

// Two prints, both cancelled. The footer is still set to the user name in 8 pt arial, with a
// single "user" variable, so the second print adds no duplicate. The project's DocState is the
// same as before printing.
void TestMainFrmPrinting::evaluationFooterRewritten()
{
    TMainFrm frm;
    frm.printing()->UserName = QStringLiteral("Ann");
    frm.evaluation()->Editor->loadBlock(ThreePages);
    const auto state = frm.project()->DocState;
    RecordingPrinterChooser chooser;
    chooser.answerCancel();
    chooser.answerCancel();
    frm.printing()->PrintBtnClick();
    frm.printing()->PrintBtnClick();
    QCOMPARE(chooser.records.size(), 2);
    const RichTextExtras &extras = frm.evaluation()->Editor->extras();
    QCOMPARE(extras.footer, QStringLiteral("Ann"));
    QCOMPARE(extras.footerFontFamily, QStringLiteral("arial"));
    QCOMPARE(extras.footerPointSize, 8.0);
    QCOMPARE(extras.variables.size(), 1);
    QCOMPARE(extras.variables[0].name, QStringLiteral("user"));
    QCOMPARE(extras.variables[0].value, QStringLiteral("UserName"));
    QCOMPARE(frm.project()->DocState, state);
}

// The editor's zoom must not change the page count offered to the printer.
void TestMainFrmPrinting::evaluationPagesAgreeWithEditor_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("75 %") << 0.75;
}

// 150 wrapping paragraphs give more than two pages at every zoom, and the chooser's maxPage must
// equal the editor's count.
void TestMainFrmPrinting::evaluationPagesAgreeWithEditor()
{
    QFETCH(double, zoom);
    TMainFrm frm;
    frm.printing()->UserName = QStringLiteral("Ann");
    QByteArray html = "<html><body>";
    for (int i = 0; i < 150; ++i)
        html += "<p>A paragraph of the evaluation that is long enough to wrap onto a second line "
                "of the page, number " + QByteArray::number(i) + ".</p>";
    html += "</body></html>";
    frm.evaluation()->Editor->loadBlock(html);
    frm.evaluation()->Editor->setZoom(zoom);
    QVERIFY(frm.evaluation()->Editor->pageCount() > 2);
    RecordingPrinterChooser chooser;
    frm.printing()->PrintBtnClick();
    QCOMPARE(chooser.records.size(), 1);
    QCOMPARE(chooser.records[0].request.maxPage, frm.evaluation()->Editor->pageCount());
}

// A picture set to "Auto text wrap" with text beside it, then a table: the paper shows the
// table below the picture as the screen does, every column inside the margins.
void TestMainFrmPrinting::evaluationLaidOutAsShown()
{
    // A 200 × 150 px red picture is set floating with text after it, followed by a bordered table
    // of six columns. Both the screen layout and the printed one must put the table below the
    // picture at the left margin.
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    TMainFrm frm;
    frm.printing()->UserName = QStringLiteral("Ann");
    EvaluationEditor *editor = frm.evaluation()->Editor;
    QTextDocument *document = editor->document();
    QImage picture(200, 150, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QTextImageFormat image;
    image.setName(RichTextPictures::addImage(*document, picture));
    image.setWidth(200);
    image.setHeight(150);
    QTextCursor cursor(document);
    cursor.insertImage(image);
    cursor.insertText(QStringLiteral("Beside the picture."));
    cursor.movePosition(QTextCursor::Start);
    QVERIFY(RichTextPictures::setFloating(cursor, true));
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    QTextTableFormat format;
    format.setBorder(1);
    QTextTable *table = cursor.insertTable(2, 6, format);
    for (int column = 0; column < 6; ++column)
        table->cellAt(0, column).firstCursorPosition().insertText(QStringLiteral("Col%1 wide text").arg(column));

    // On screen: the table at the left margin, below the picture.
    const QRectF shown = document->documentLayout()->frameBoundingRect(table);
    const double left = document->rootFrame()->frameFormat().leftMargin();
    QVERIFY2(shown.left() < left + 10, qPrintable(QString::number(shown.left())));
    // The table starts no higher than the picture's 150 px height below the top margin.
    QVERIFY(shown.top() >= document->rootFrame()->frameFormat().topMargin() + 150);

    RecordingPrinterChooser chooser;
    const QString pdf = m_dir->path() + "/wrap.pdf";
    chooser.answerPdf(pdf);
    frm.printing()->PrintBtnClick();
    const QList<PdfTools::Word> words = PdfTools::words(pdf, 1);
    QVERIFY(!words.isEmpty());
    const PageSettings &page = editor->pageSettings();
    // Page settings are in twentieths of a point, so dividing by 20 gives points.
    const double marginLeft = page.marginLeft / 20.0; // points
    const double marginRight = page.paperWidth / 20.0 - page.marginRight / 20.0;
    QRectF beside;
    QList<QRectF> cells;
    for (const PdfTools::Word &word : words) {
        // Every printed word, table cells included, must end within one point of the right margin.
        QVERIFY2(word.box.right() <= marginRight + 1, qPrintable(word.text + " runs past the margin"));
        if (word.text == QLatin1String("Beside"))
            beside = word.box;
        if (word.text.startsWith(QLatin1String("Col")))
            cells.append(word.box);
    }
    QCOMPARE(cells.size(), 6);
    // The text flows beside the picture (150 px = 112.5 pt high, 150 pt wide) ...
    QVERIFY2(beside.left() > marginLeft + 140, qPrintable(QString::number(beside.left())));
    // ... and the table starts at the left margin below it.
    QVERIFY2(cells[0].left() < marginLeft + 10, qPrintable(QString::number(cells[0].left())));
    QVERIFY(cells[0].top() > beside.top() + 112);
}

// HTML pasted into the evaluation that names files of the computer: the screen shows no
// picture, the project keeps none, and printing opens none of the files (a pipe would
// hang, a picture would be printed).
void TestMainFrmPrinting::evaluationPrintsNoRefusedPicture()
{
    // One image path is a FIFO and the other a real magenta picture. If printing opened the FIFO
    // it would block, and the picture would appear on paper if it were loaded.
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    const QString pipe = m_dir->path() + "/pipe.png";
    makeFifo(pipe);
    const QString secret = m_dir->path() + "/secret.png";
    QImage magenta(40, 30, QImage::Format_RGB32);
    magenta.fill(QColor(255, 0, 255));
    QVERIFY(magenta.save(secret));
    const HangGuard guard;
    TMainFrm frm;
    frm.printing()->UserName = QStringLiteral("Ann");
    EvaluationEditor *editor = frm.evaluation()->Editor;
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral("<p>Pasted <img src=\"%1\" width=\"40\" height=\"30\">"
                                 "<img src=\"file://%2\"> text</p>").arg(secret, pipe));
    QGuiApplication::clipboard()->setMimeData(mime);
    editor->paste();
    QVERIFY(editor->toPlainText().contains(QStringLiteral("Pasted")));
    // The editor holds the no-picture image under the real picture's path, so the screen shows no
    // picture.
    const QVariant shown = editor->document()->resource(QTextDocument::ImageResource, QUrl(secret));
    QVERIFY(isNoPicture(shown.value<QImage>()));
    // The saved block contains no "\pict", so the project stores no embedded picture.
    QVERIFY(!editor->saveBlock().contains("\\pict"));

    RecordingPrinterChooser chooser;
    const QString pdf = m_dir->path() + "/pasted.pdf";
    chooser.answerPdf(pdf);
    frm.printing()->PrintBtnClick();
    QVERIFY(PdfTools::text(pdf, 1).contains(QStringLiteral("Pasted")));
    // At most the empty stand-in of a refused picture is drawn.
    const QList<QSize> printed = PdfTools::imageSizes(pdf);
    // Every image found in the PDF must have the no-picture image's size.
    for (const QSize &size : printed)
        QCOMPARE(size, noPictureImage().size());
}

// QTEST_MAIN creates the application and runs the slots in order. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainFrmPrinting)
#include "tst_mainfrm_printing.moc"
