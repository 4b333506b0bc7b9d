/*
 * Tests GridPrinter, which prints a QTableWidget onto pages under GridPrintSettings, and
 * TGridPPFrm, the preview dialog that edits those settings. fillGrid builds a ten-column table
 * with item rows and a Total row. init gives each test a fresh directory, table and default
 * settings. printPdf prints to an A4 PDF, and PdfTools reads back its text, word boxes and
 * rendered pixels to check paging, scaling, title placement and colours. The printer is built on
 * m_settings, and the preview tests show that the dialog changes that same object.
 */
#include "gridprinter.h"
#include "gridprintpreview.h"
#include "pagepixels.h"
#include "pdftools.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Gives every column the same pixel width, so the grid's total width is columnCount times width.
void setColumnWidths(QTableWidget &grid, int width)
{
    for (int c = 0; c < grid.columnCount(); ++c)
        grid.setColumnWidth(c, width);
}

// A grid shaped like the cutting list: captions, item rows and a Total row.
void fillGrid(QTableWidget &grid, int items)
{
    // Some captions contain spaces; fitToPage splits them into words to match the PDF's word list.
    const QStringList captions = {"part no", "description", "material", "no. off", "length",
                                  "width", "thickness", "unit cost", "total cost", "notes"};
    grid.setColumnCount(int(captions.size()));
    grid.setHorizontalHeaderLabels(captions);
    // One row more than the items holds the Total; with no items that one row stays empty.
    grid.setRowCount(items + 1);
    for (int r = 0; r < items; ++r) {
        grid.setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        grid.setItem(r, 1, new QTableWidgetItem(QStringLiteral("Shelf %1").arg(r + 1)));
        // The pound sign is written as an escape; printsPages checks that "£3.07" survives into
        // the PDF text.
        grid.setItem(r, 7, new QTableWidgetItem(QStringLiteral("\u00A33.07")));
    }
    // With no items no Total is set, which the "empty" row of printsPages expects.
    if (items > 0)
        grid.setItem(items, 1, new QTableWidgetItem(QStringLiteral("Total")));
    // 159 mm: the grid fits between the margins of A4 at its own size.
    setColumnWidths(grid, 60);
}

} // namespace

class TestGridPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void panel_data();
    void panel();
    void previewFollowsSettings();
    void previewHandlersWhileUpdating();
    void previewResults();
    void fitToPage_data();
    void fitToPage();
    void titleLinesApart_data();
    void titleLinesApart();
    void printsInFontColours();
    void printsPages_data();
    void printsPages();

private:
    // Prints printer to an A4 PDF file named name; its path.
    QString printPdf(GridPrinter &printer, const QString &name);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTableWidget> m_grid;
    // Shared with every GridPrinter a test builds; the preview writes its choices back here.
    GridPrintSettings m_settings;
};

void TestGridPrint::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_grid = std::make_unique<QTableWidget>();
    // Reset for each test because the preview tests leave Portrait and FitToPage changed.
    m_settings = GridPrintSettings();
}

void TestGridPrint::cleanup()
{
    m_grid.reset();
    m_dir.reset();
}

QString TestGridPrint::printPdf(GridPrinter &printer, const QString &name)
{
    QPrinter device(QPrinter::HighResolution);
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_dir->path() + QLatin1Char('/') + name;
    device.setOutputFileName(pdf);
    printer.print(device);
    return pdf;
}

void TestGridPrint::panel_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QRect>("panel");
    // Each row fixes the exact panel rectangle for one client size and orientation; all keep a 20
    // px inset at the top and left.
    QTest::newRow("portrait") << QSize(800, 600) << false << QRect(20, 20, 384, 560);
    QTest::newRow("landscape") << QSize(800, 600) << true << QRect(20, 20, 760, 560);
    QTest::newRow("landscape, too high") << QSize(1000, 600) << true << QRect(20, 20, 809, 560);
    // 99 x 0.7070707 = 69.99999..: rounds to 70.
    QTest::newRow("portrait small") << QSize(300, 99) << false << QRect(20, 20, 30, 59);
}

void TestGridPrint::panel()
{
    QFETCH(QSize, client);
    QFETCH(bool, landscape);
    QFETCH(QRect, panel);
    // gridPreviewPanelRect is a free function, so the panel's shape is checked here without
    // building a dialog.
    QCOMPARE(gridPreviewPanelRect(client, landscape), panel);
}

void TestGridPrint::previewFollowsSettings()
{
    fillGrid(*m_grid, 2);
    GridPrinter printer(*m_grid, m_settings);
    // Changed after the printer is built but before the preview, whose controls still show the
    // changes, so the preview reads the settings object itself rather than a copy made with the
    // printer.
    m_settings.Portrait = false;
    m_settings.FitToPage = true;
    {
        TGridPPFrm preview(nullptr, &printer, QSizeF(210, 297));
        QCOMPARE(preview.windowTitle(), QStringLiteral("Cutting list print preview"));
        QVERIFY(preview.LandscapeBtn->isChecked());
        QVERIFY(!preview.PortraitBtn->isChecked());
        // Landscape mirrors the radio buttons as an int: 1 for landscape and 0 for portrait, as
        // the click below shows.
        QCOMPARE(preview.Landscape, 1);
        QVERIFY(preview.FPChk->isChecked());
        // Cleared once construction is done; previewHandlersWhileUpdating shows that while it is
        // set, clicks have no effect.
        QVERIFY(!preview.Updating);

        preview.resize(900, 700);
        preview.show();
        // The panel's geometry is only measured after the window has been laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        const QRect wide = preview.PagePnl->geometry();
        QVERIFY(wide.width() > wide.height());
        preview.PortraitBtn->click();
        QCOMPARE(preview.Landscape, 0);
        QVERIFY(m_settings.Portrait);
        // After the switch, the panel is resized to the portrait rectangle for the scroll area's
        // viewport size.
        QCOMPARE(preview.PagePnl->geometry(),
                 gridPreviewPanelRect(preview.SB->viewport()->size(), false));
        // A grid wider than the paper: fitted, it is scaled down to the page; not fitted, it
        // prints at its own size.
        setColumnWidths(*m_grid, 162);
        // Grabbed before the fit box is unchecked, so the comparison below proves the picture was
        // redrawn.
        const QImage fitted = preview.Pic->grab().toImage();
        preview.FPChk->click();
        QVERIFY(!m_settings.FitToPage);
        QVERIFY(preview.Pic->grab().toImage() != fitted);
        // The page paints: something dark (the text) on the white page.
        const PagePixels page = pagePixels(preview.Pic->grab().toImage());
        QVERIFY(page.darkest < 128);
        // The mask drops the alpha byte, so the corner is compared as plain RGB white.
        QCOMPARE(page.corner, qRgb(255, 255, 255) & 0xFFFFFF);
        // Both the panel and the picture must paint black on white, whatever the platform palette
        // is.
        for (const QWidget *sheet : {static_cast<QWidget *>(preview.PagePnl), preview.Pic}) {
            QCOMPARE(sheet->palette().color(sheet->backgroundRole()), QColor(Qt::white));
            QCOMPARE(sheet->palette().color(sheet->foregroundRole()), QColor(Qt::black));
        }
    }
    // A new preview opens portrait and unfitted, which is how the first one left m_settings.
    TGridPPFrm next(nullptr, &printer, QSizeF(210, 297));
    QVERIFY(next.PortraitBtn->isChecked());
    QVERIFY(!next.FPChk->isChecked());
}

void TestGridPrint::previewHandlersWhileUpdating()
{
    fillGrid(*m_grid, 1);
    GridPrinter printer(*m_grid, m_settings);
    TGridPPFrm preview(nullptr, &printer, QSizeF(210, 297));
    // With Updating set, neither click reaches the settings or Landscape, so the handlers do
    // nothing while the dialog sets its own controls.
    preview.Updating = true;
    preview.LandscapeBtn->click();
    preview.FPChk->click();
    QVERIFY(m_settings.Portrait);
    QVERIFY(!m_settings.FitToPage);
    QCOMPARE(preview.Landscape, 0);
}

void TestGridPrint::previewResults()
{
    fillGrid(*m_grid, 1);
    GridPrinter printer(*m_grid, m_settings);
    {
        TGridPPFrm preview(nullptr, &printer, QSizeF(210, 297));
        preview.show();
        preview.PrintBtn->click();
        // Print ends the dialog with result 1; Close and Escape both give 2.
        QCOMPARE(preview.result(), 1);
    }
    {
        TGridPPFrm preview(nullptr, &printer, QSizeF(210, 297));
        preview.show();
        preview.CloseBtn->click();
        QCOMPARE(preview.result(), 2);
    }
    {
        TGridPPFrm preview(nullptr, &printer, QSizeF(210, 297));
        preview.show();
        QTest::keyClick(&preview, Qt::Key_Escape);
        QCOMPARE(preview.result(), 2);
    }
}

void TestGridPrint::fitToPage_data()
{
    QTest::addColumn<bool>("fit");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("pages");
    // Ten columns of 162 px: the 1,620 px grid is 429 mm wide, 170 mm between the margins.
    QTest::newRow("never, wide") << false << 10 << 4;
    QTest::newRow("always, wide") << true << 10 << 1;
    QTest::newRow("never, narrow") << false << 3 << 1;
    QTest::newRow("always, narrow") << true << 3 << 1;
}

// Without "Fit to page" the grid prints at its own size, the columns that the paper has
// no room for on further pages; with it, the grid is scaled to the width of the page.
void TestGridPrint::fitToPage()
{
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    QFETCH(bool, fit);
    QFETCH(int, columns);
    QFETCH(int, pages);
    fillGrid(*m_grid, 3);
    // Cutting the column count after fillGrid keeps only the first captions; three columns leave
    // part no, description and material.
    m_grid->setColumnCount(columns);
    // Cells, header and title share one font, so the no-fit case can compare the height of a cell
    // word with that of the title.
    const QFont font(QStringLiteral("Tahoma"), 10);
    m_grid->setFont(font);
    m_grid->horizontalHeader()->setFont(font);
    setColumnWidths(*m_grid, 162);
    m_settings.FitToPage = fit;
    GridPrinter printer(*m_grid, m_settings);
    printer.setTitle({QStringLiteral("Garden shed")}, font);
    // The page count predicted for A4 paper must match the pages that are actually printed.
    QCOMPARE(printer.pageCount(printer.paperFor(QSizeF(210, 297))), pages);
    const QString pdf = printPdf(printer, QStringLiteral("fit.pdf"));
    QCOMPARE(PdfTools::pageCount(pdf), pages);

    // Every caption once, in the order of the columns, each page under the title.
    QStringList expected;
    for (int c = 0; c < columns; ++c)
        expected += m_grid->horizontalHeaderItem(c)->text().split(QLatin1Char(' '));
    QStringList captions;
    double titleHeight = 0;
    double shelfHeight = 0;
    double right = 0;
    QRectF last;
    for (int page = 1; page <= pages; ++page) {
        const QList<PdfTools::Word> words = PdfTools::words(pdf, page);
        const PdfTools::Phrase title = PdfTools::findPhrase(words, QStringLiteral("Garden shed"));
        QVERIFY2(title.count, qPrintable(QString::number(page)));
        titleHeight = title.box.height();
        // Starts far below any page. The caption row is taken to be the highest line of words
        // below the title on each page.
        double captionTop = 1e9;
        for (const PdfTools::Word &word : words) {
            if (word.box.top() > title.box.bottom())
                captionTop = std::min(captionTop, word.box.top());
        }
        for (const PdfTools::Word &word : words) {
            // Words within one point of that line count as captions; last keeps the final
            // caption's box for the right-margin check.
            if (std::abs(word.box.top() - captionTop) < 1) {
                captions.append(word.text);
                last = word.box;
            }
            if (word.text == QLatin1String("Shelf"))
                shelfHeight = word.box.height();
            right = std::max(right, word.box.right());
        }
    }
    QCOMPARE(captions, expected);
    // The right margin in points: (210 − 20) mm / 25.4 × 72 ≈ 538.6.
    const double pageRight = (210 - 20) / 25.4 * 72;
    QVERIFY2(right <= pageRight, qPrintable(QString::number(right)));
    const QString heights = QStringLiteral("cells %1, title %2").arg(shelfHeight).arg(titleHeight);
    if (!fit) {
        // The cells' words are as high as the title's in the same font and size.
        QVERIFY2(std::abs(shelfHeight - titleHeight) < 0.1, qPrintable(heights));
    } else {
        // Scaled by the width between the margins over the grid's own width: the last
        // column ends at the right margin, its caption centred half a column inside.
        const double scale = 170.0 / (columns * 162 / 96.0 * 25.4);
        QVERIFY2(std::abs(shelfHeight / titleHeight - scale) < 0.02 * scale, qPrintable(heights));
        // Half a 162 px column is 81 px, × 0.75 to get points, × scale; for ten columns the last
        // caption's centre sits about 24 pt left of the margin.
        QVERIFY2(std::abs(last.center().x() - (pageRight - 81 * 0.75 * scale)) < 2,
                 qPrintable(QString::number(last.center().x())));
    }
}

void TestGridPrint::titleLinesApart_data()
{
    QTest::addColumn<QFont>("font");
    QFont pixels(QStringLiteral("Tahoma"));
    // With a pixel size set, pointSizeF returns −1, so the check below converts 13 px to 9.75 pt.
    pixels.setPixelSize(13);
    QTest::newRow("pixels") << pixels;
    QTest::newRow("points") << QFont(QStringLiteral("Tahoma"), 10);
    QTest::newRow("large points") << QFont(QStringLiteral("Tahoma"), 24);
}

// Each line of the title on its own line, whatever unit the font's size is in.
void TestGridPrint::titleLinesApart()
{
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    QFETCH(QFont, font);
    fillGrid(*m_grid, 1);
    GridPrinter printer(*m_grid, m_settings);
    printer.setTitle({QStringLiteral("My shelf"), QStringLiteral("line two")}, font);
    const QString pdf = printPdf(printer, QStringLiteral("title.pdf"));
    const QList<PdfTools::Word> words = PdfTools::words(pdf, 1);
    const PdfTools::Phrase first = PdfTools::findPhrase(words, QStringLiteral("My shelf"));
    const PdfTools::Phrase second = PdfTools::findPhrase(words, QStringLiteral("line two"));
    QVERIFY(first.count && second.count);
    // Half a point of tolerance lets the two lines' boxes touch without counting as overlapping.
    QVERIFY2(second.box.top() >= first.box.bottom() - 0.5,
             qPrintable(QStringLiteral("%1 %2").arg(first.box.bottom()).arg(second.box.top())));
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    // A title shorter than 90% of its point size would mean it was printed in a smaller font.
    QVERIFY2(first.box.height() > points * 0.9, qPrintable(QString::number(first.box.height())));
    // The grid starts below the title.
    const PdfTools::Phrase caption = PdfTools::findPhrase(words, QStringLiteral("part no"));
    QVERIFY(caption.count);
    QVERIFY(caption.box.top() > second.box.bottom());
}

// The title and the grid in their fonts' colours; a cell's own colour comes first.
void TestGridPrint::printsInFontColours()
{
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    fillGrid(*m_grid, 2);
    // Row 1 is the one whose part number is "2"; only that cell gets a colour of its own.
    m_grid->item(1, 0)->setForeground(QColor(0, 140, 0));
    GridPrinter printer(*m_grid, m_settings);
    printer.setTitle({QStringLiteral("Garden shed")}, QFont(QStringLiteral("Tahoma"), 20), QColor(210, 0, 0));
    printer.setGridColour(QColor(0, 0, 210));
    const QString pdf = printPdf(printer, QStringLiteral("colours.pdf"));
    // Used for both the render and inkIn, so word boxes in points map onto the right pixels.
    const int dpi = 150;
    const QImage page(PdfTools::renderPage(pdf, 1, dpi));
    QVERIFY(!page.isNull());
    const QList<PdfTools::Word> words = PdfTools::words(pdf, 1);
    auto inkOf = [&](const QString &text) {
        const PdfTools::Phrase found = PdfTools::findPhrase(words, text);
        // A word that is not found reads as white, which fails every colour check below.
        return found.count ? inkIn(page, found.box, dpi) : QColor(Qt::white);
    };
    const QColor title = inkOf(QStringLiteral("Garden"));
    QVERIFY2(title.red() > 150 && title.green() < 90 && title.blue() < 90, qPrintable(title.name()));
    // "1" is row 0's part number, which has no colour of its own, so it must take the grid colour.
    for (const QString &text : {QStringLiteral("description"), QStringLiteral("Shelf"), QStringLiteral("1")}) {
        const QColor grid = inkOf(text);
        QVERIFY2(grid.blue() > 150 && grid.red() < 90 && grid.green() < 90, qPrintable(text + grid.name()));
    }
    const QColor own = inkOf(QStringLiteral("2"));
    QVERIFY2(own.green() > 100 && own.red() < 90 && own.blue() < 90, qPrintable(own.name()));
}

void TestGridPrint::printsPages_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("minPages");
    QTest::addColumn<bool>("total");
    QTest::newRow("two rows") << 2 << 1 << true;
    // Sixty rows overflow one A4 page, so the header, title and page event must repeat on each
    // later page.
    QTest::newRow("sixty rows") << 60 << 2 << true;
    QTest::newRow("empty") << 0 << 1 << false;
}

void TestGridPrint::printsPages()
{
    QVERIFY2(PdfTools::available(), PdfTools::Missing);
    QFETCH(int, items);
    QFETCH(int, minPages);
    QFETCH(bool, total);
    fillGrid(*m_grid, items);
    GridPrinter printer(*m_grid, m_settings);
    printer.setTitle({QStringLiteral("Garden shed"), QStringLiteral("Second line")},
                     QFont(QStringLiteral("Tahoma"), 10));
    QList<QSize> sizes;
    // Called once for each printed page. The first call's size is 2100 × −2970, A4's 210 × 297 mm
    // times ten with y negative. The text rectangle's top is −(−2970 + 100) = 2870, so it ends at
    // 2970, 100 units (10 mm) up from the bottom edge.
    printer.setPageEvent([&sizes](QPainter &canvas, int, int x, int y) {
        sizes.append(QSize(x, y));
        // canvasFont converts the font for this painter, so the name prints at 8 points on the
        // high-resolution device.
        canvas.setFont(GridPrinter::canvasFont(QFont(QStringLiteral("Arial"), 8), canvas));
        canvas.drawText(QRectF(200, -(y + 100), 1000, 100), Qt::AlignLeft | Qt::AlignTop,
                        QStringLiteral("Ann Smith"));
    });
    const QString pdf = printPdf(printer, QStringLiteral("grid.pdf"));

    const int pages = PdfTools::pageCount(pdf);
    QVERIFY2(pages >= minPages, qPrintable(QString::number(pages)));
    // One page event per page in the PDF, with none for blank or extra pages.
    QCOMPARE(sizes.size(), pages);
    QCOMPARE(sizes.first(), QSize(2100, -2970));
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfTools::text(pdf, page);
        QVERIFY2(text.contains("part no") && text.contains("Ann Smith")
                     && text.contains("Garden shed") && text.contains("Second line"),
                 qPrintable(text));
    }
    const QString last = PdfTools::text(pdf, pages);
    // The Total row comes after every item, so it can only be on the last page, and the empty grid
    // has none.
    QCOMPARE(last.contains("Total"), total);
    if (items > 0)
        QVERIFY(PdfTools::text(pdf, 1).contains(QStringLiteral("\u00A33.07")));
    // The name is drawn 10 mm above the bottom edge, under the last row: it is the last line.
    QVERIFY(last.trimmed().endsWith(QStringLiteral("Ann Smith")));
}

QTEST_MAIN(TestGridPrint)
#include "tst_gridprint.moc"
