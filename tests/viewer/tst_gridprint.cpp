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

// A grid shaped like the cutting list: captions, item rows and a Total row.
void fillGrid(QTableWidget &grid, int items)
{
    const QStringList captions = {"part no", "description", "material", "no. off", "length",
                                  "width", "thickness", "unit cost", "total cost", "notes"};
    grid.setColumnCount(int(captions.size()));
    grid.setHorizontalHeaderLabels(captions);
    grid.setRowCount(items + 1);
    for (int r = 0; r < items; ++r) {
        grid.setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        grid.setItem(r, 1, new QTableWidgetItem(QStringLiteral("Shelf %1").arg(r + 1)));
        grid.setItem(r, 7, new QTableWidgetItem(QStringLiteral("\u00A33.07")));
    }
    if (items > 0)
        grid.setItem(items, 1, new QTableWidgetItem(QStringLiteral("Total")));
    for (int c = 0; c < grid.columnCount(); ++c)
        grid.setColumnWidth(c, 70);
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
    void fitToPage();
    void printsPages_data();
    void printsPages();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTableWidget> m_grid;
    GridPrintSettings m_settings;
};

void TestGridPrint::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_grid = std::make_unique<QTableWidget>();
    m_settings = GridPrintSettings();
}

void TestGridPrint::cleanup()
{
    m_grid.reset();
    m_dir.reset();
}

void TestGridPrint::panel_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QRect>("panel");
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
    QCOMPARE(gridPreviewPanelRect(client, landscape), panel);
}

void TestGridPrint::previewFollowsSettings()
{
    fillGrid(*m_grid, 2);
    GridPrinter printer(*m_grid, m_settings);
    m_settings.Portrait = false;
    m_settings.FitToPage = true;
    {
        TGridPPFrm preview(nullptr, &printer, QSizeF(210, 297));
        QCOMPARE(preview.windowTitle(), QStringLiteral("Cutting list print preview"));
        QVERIFY(preview.LandscapeBtn->isChecked());
        QVERIFY(!preview.PortraitBtn->isChecked());
        QCOMPARE(preview.Landscape, 1);
        QVERIFY(preview.FPChk->isChecked());
        QVERIFY(!preview.Updating);

        preview.resize(900, 700);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        const QRect wide = preview.PagePnl->geometry();
        QVERIFY(wide.width() > wide.height());
        preview.PortraitBtn->click();
        QCOMPARE(preview.Landscape, 0);
        QVERIFY(m_settings.Portrait);
        QCOMPARE(preview.PagePnl->geometry(),
                 gridPreviewPanelRect(preview.SB->viewport()->size(), false));
        preview.FPChk->click();
        QVERIFY(!m_settings.FitToPage);
        // The page paints: something dark (the text) on the white page.
        const PagePixels page = pagePixels(preview.Pic->grab().toImage());
        QVERIFY(page.darkest < 128);
        QCOMPARE(page.corner, qRgb(255, 255, 255) & 0xFFFFFF);
        for (const QWidget *sheet : {static_cast<QWidget *>(preview.PagePnl), preview.Pic}) {
            QCOMPARE(sheet->palette().color(sheet->backgroundRole()), QColor(Qt::white));
            QCOMPARE(sheet->palette().color(sheet->foregroundRole()), QColor(Qt::black));
        }
    }
    TGridPPFrm next(nullptr, &printer, QSizeF(210, 297));
    QVERIFY(next.PortraitBtn->isChecked());
    QVERIFY(!next.FPChk->isChecked());
}

void TestGridPrint::previewHandlersWhileUpdating()
{
    fillGrid(*m_grid, 1);
    GridPrinter printer(*m_grid, m_settings);
    TGridPPFrm preview(nullptr, &printer, QSizeF(210, 297));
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

void TestGridPrint::fitToPage()
{
    // Row heights scale with the columns, so the page count tells the scale.
    fillGrid(*m_grid, 60);
    GridPrinter printer(*m_grid, m_settings);
    const QSizeF a4 = printer.paperFor(QSizeF(210, 297));
    auto pagesAt = [&](int columnWidth, bool fit) {
        for (int c = 0; c < m_grid->columnCount(); ++c)
            m_grid->setColumnWidth(c, columnWidth);
        m_settings.FitToPage = fit;
        return printer.pageCount(a4);
    };
    // Ten narrow columns print at their size unless fitted, which enlarges them.
    QVERIFY(pagesAt(20, true) > pagesAt(20, false));
    // Ten wide columns (185 mm, 170 mm between the margins) shrink to the page either way.
    QCOMPARE(pagesAt(70, false), pagesAt(70, true));
    QVERIFY(pagesAt(70, false) <= pagesAt(20, false));
}

void TestGridPrint::printsPages_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("minPages");
    QTest::addColumn<bool>("total");
    QTest::newRow("two rows") << 2 << 1 << true;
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
    printer.setPageEvent([&sizes](QPainter &canvas, int, int x, int y) {
        sizes.append(QSize(x, y));
        canvas.setFont(GridPrinter::canvasFont(QFont(QStringLiteral("Arial"), 8), canvas));
        canvas.drawText(QRectF(200, -(y + 100), 1000, 100), Qt::AlignLeft | Qt::AlignTop,
                        QStringLiteral("Ann Smith"));
    });
    QPrinter device(QPrinter::HighResolution);
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_dir->path() + "/grid.pdf";
    device.setOutputFileName(pdf);
    printer.print(device);

    const int pages = PdfTools::pageCount(pdf);
    QVERIFY2(pages >= minPages, qPrintable(QString::number(pages)));
    QCOMPARE(sizes.size(), pages);
    QCOMPARE(sizes.first(), QSize(2100, -2970));
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfTools::text(pdf, page);
        QVERIFY2(text.contains("part no") && text.contains("Ann Smith")
                     && text.contains("Garden shed") && text.contains("Second line"),
                 qPrintable(text));
    }
    const QString last = PdfTools::text(pdf, pages);
    QCOMPARE(last.contains("Total"), total);
    if (items > 0)
        QVERIFY(PdfTools::text(pdf, 1).contains(QStringLiteral("\u00A33.07")));
    // The name is drawn 10 mm above the bottom edge, under the last row: it is the last line.
    QVERIFY(last.trimmed().endsWith(QStringLiteral("Ann Smith")));
}

QTEST_MAIN(TestGridPrint)
#include "tst_gridprint.moc"
