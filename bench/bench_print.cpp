// Printing to PDF: a cutting list of 1,000 rows (goal < 2 s), building the preview of a
// 20-page information page (goal < 1 s) and painting one of its pages (goal < 50 ms),
// and a 50-page evaluation (goal < 3 s).

#include "benchmain.h"
#include "evaluationprinter.h"
#include "gridprinter.h"
#include "htmlviewer.h"
#include "previewprinter.h"
#include "printfooter.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

// A function-local static, so the one temporary folder is made on first use and lives until the
// program ends; pdfPrinter places its PDF files here.
QTemporaryDir &outputDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Builds a high-resolution A4 printer whose output is a PDF file in outputDir(); a benchmark calls
// it once with a fixed name, so every iteration prints to the same path.
std::unique_ptr<QPrinter> pdfPrinter(const QString &name)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(outputDir().filePath(name));
    return printer;
}

void BM_PrintCuttingList(benchmark::State &state)
{
    const int rows = int(state.range(0));
    // One row more than the data rows: after the loop only column 1 of that last row is filled,
    // with "Total". With Arg(1000) the grid is 1,001 rows by 10 columns.
    QTableWidget grid(rows + 1, 10);
    grid.setHorizontalHeaderLabels({"part no", "description", "material", "no. off", "length",
                                    "width", "thickness", "unit cost", "total cost", "notes"});
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 10; ++c)
            grid.setItem(r, c, new QTableWidgetItem(QStringLiteral("Cell %1.%2").arg(r).arg(c)));
    }
    grid.setItem(rows, 1, new QTableWidgetItem(QStringLiteral("Total")));
    GridPrintSettings settings;
    GridPrinter printer(grid, settings);
    printer.setTitle({QStringLiteral("Enter a title for the cutting list")}, QFont(QStringLiteral("Tahoma"), 10));
    // The text is drawn in a font fitted to the canvas by GridPrinter::canvasFont, and its place
    // depends only on the last argument y: for y = 50 it lands at (200, -150).
    printer.setPageEvent([](QPainter &canvas, int, int, int y) {
        canvas.setFont(GridPrinter::canvasFont(QFont(QStringLiteral("Arial"), 8), canvas));
        canvas.drawText(QPointF(200, -(y + 100)), QStringLiteral("Ann Smith"));
    });
    // Made once outside the loop, so the timing covers only printer.print, not the making of the
    // printer.
    const auto device = pdfPrinter(QStringLiteral("grid.pdf"));
    for (auto _ : state)
        printer.print(*device);
}
BENCHMARK(BM_PrintCuttingList)->Arg(1000)->Unit(benchmark::kMillisecond);

// Gives a heading, then one 12-row table for each page asked for, each with a forced break after
// it. The break also follows the last table.
QString informationPage(int pages)
{
    QString html = QStringLiteral("<h1>Oak</h1>");
    for (int p = 0; p < pages; ++p) {
        html += QStringLiteral("<table border=\"1\" style=\"page-break-after: always\">");
        for (int r = 0; r < 12; ++r)
            html += QStringLiteral("<tr><td>Property %1</td><td>High</td><td>Medium and more text</td></tr>").arg(r);
        html += QStringLiteral("</table>");
    }
    return html;
}

// Shared setup for the two information-page benchmarks: a 600 x 400 viewer holding the 20-table
// page and a Letter PDF printer with no output file set.
struct InfoFixture
{
    HtmlViewer viewer;
    QPrinter printer{QPrinter::HighResolution};
    InfoFixture()
    {
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setOutputFormat(QPrinter::PdfFormat);
        viewer.resize(600, 400);
        viewer.loadFromString(informationPage(20));
    }
    // Each call builds a new PreviewPrinter from the viewer's document, margins and scale. The
    // lambda turns a page number into that page's footer, using FooterTemplateText and a fixed
    // name.
    std::unique_ptr<PreviewPrinter> preview()
    {
        return std::make_unique<PreviewPrinter>(*viewer.document(), printer,
                                                viewer.printMargins(), viewer.printScale(),
                                                [](int page) {
                                                    return infoPageFooter(FooterTemplateText,
                                                                          QStringLiteral("Ann Smith"), page);
                                                });
    }
};

void BM_BuildInformationPreview(benchmark::State &state)
{
    InfoFixture fixture;
    int pages = 0;
    // Each iteration times a whole construction; only the last page count is kept, for the
    // counter.
    for (auto _ : state)
        pages = fixture.preview()->pageCount();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_BuildInformationPreview)->Unit(benchmark::kMillisecond);

void BM_PaintInformationPage(benchmark::State &state)
{
    InfoFixture fixture;
    // Built once before the loop, so only the painting of a page is timed.
    const auto preview = fixture.preview();
    // The page panel of a preview window of 800 x 650.
    QImage panel(464, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        panel.fill(Qt::white);
        QPainter painter(&panel);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QSizeF page = preview->pageSize();
        // Each axis is scaled on its own to fit the page into the panel. A page twice the panel's
        // width gets a factor of 0.5 across, whatever the factor down.
        painter.scale(panel.width() / page.width(), panel.height() / page.height());
        // The same page is painted every iteration, onto a panel cleared to white just before.
        painter.drawPicture(0, 0, preview->page(10));
    }
}
BENCHMARK(BM_PaintInformationPage)->Unit(benchmark::kMillisecond);

void BM_PrintEvaluation(benchmark::State &state)
{
    const int pages = int(state.range(0));
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat breakAfter;
    breakAfter.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    // Each page gets 20 sentences. A block with a forced break follows every page but the last, so
    // Arg(50) gives 49 breaks.
    for (int p = 0; p < pages; ++p) {
        for (int i = 0; i < 20; ++i)
            cursor.insertText(QStringLiteral("The evaluation of the materials, paragraph %1 of page %2. ").arg(i).arg(p + 1));
        if (p + 1 < pages) {
            cursor.setBlockFormat(breakAfter);
            cursor.insertBlock(QTextBlockFormat());
        }
    }
    RichTextExtras extras;
    extras.footer = QStringLiteral("Ann Smith");
    const auto device = pdfPrinter(QStringLiteral("evaluation.pdf"));
    int printed = 0;
    for (auto _ : state) {
        // Made inside the loop, so its pagination is timed along with the print of every page from
        // 1 to the count.
        EvaluationPrinter printer(document, extras);
        printed = printer.pageCount();
        printer.print(*device, 1, printed);
    }
    state.counters["pages"] = printed;
}
BENCHMARK(BM_PrintEvaluation)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
