// The bounds on documents from files (HtmlBounds, DocumentBounds): for each kind of
// document that costs Qt's layout most, the largest one the bounds accept, found by
// halving; its judging (the text surveyed, read into a document of its own and walked), and
// its layout 200 px wide (as narrow as a view gets) and on A4 pages, against the estimate
// (goal: the worst accepted lays out well under a second). The sample pages of the tests
// too: hostile ones (judged and shown as text) and long everyday ones (shown as written).
// Counters: n (the size accepted), estimate_ms (the walk's estimate of the layout).

#include "benchmain.h"
#include "documentbounds.h"
#include "htmlbounds.h"
#include "pagesamples.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

#include <functional>

namespace {

// Answers every picture with a small grey one.
class PictureDocument : public QTextDocument
{
protected:
    // Ignores the resource type and URL and makes a new 50 × 50 grey image per call, so pictures
    // take room without any file.
    QVariant loadResource(int, const QUrl &) override
    {
        QImage picture(50, 50, QImage::Format_ARGB32);
        picture.fill(Qt::gray);
        return picture;
    }
};

// True when the bounds take the page as written; each check parses it into a new document.
bool accepted(const QString &html)
{
    PictureDocument doc;
    return DocumentBounds::setHtml(doc, html);
}

// name labels the benchmarks and keys the cache of found sizes; page(n) builds a page that grows
// with n.
struct Kind {
    const char *name;
    std::function<QString(int)> page;
};

const QList<Kind> &kinds()
{
    // Each page repeats one costly construct n times, such as huge line heights, nested tables or
    // floats.
    static const QList<Kind> list = {
        {"paragraphs", [](int n) { return QStringLiteral("<p>Oak and ash and elm, birch and beech</p>").repeated(n); }},
        {"one_paragraph", [](int n) { return "<p>" + QStringLiteral("word ").repeated(n); }},
        {"pre_lines_100px", [](int n) { return "<pre style=\"font-size:100px\">" + QString(n, u'\n') + "</pre>"; }},
        {"line_breaks_100px", [](int n) { return "<p style=\"font-size:100px\">" + QStringLiteral("x<br>").repeated(n) + "</p>"; }},
        {"paragraphs_in_4_tables", [](int n) { return QStringLiteral("<table><tr><td>").repeated(4) + QStringLiteral("<p>Oak and ash</p>").repeated(n); }},
        {"paragraphs_in_8_tables", [](int n) { return QStringLiteral("<table><tr><td>").repeated(8) + QStringLiteral("<p>Oak and ash</p>").repeated(n); }},
        {"table_rows", [](int n) { return "<table>" + QStringLiteral("<tr><td>a</td><td>b</td><td>c</td><td>d</td></tr>").repeated(n) + "</table>"; }},
        {"wide_row", [](int n) { return "<table><tr>" + QStringLiteral("<td>x y</td>").repeated(n) + "</tr></table>"; }},
        {"list_items", [](int n) { return "<ul>" + QStringLiteral("<li>Oak</li>").repeated(n) + "</ul>"; }},
        {"pictures", [](int n) { return QStringLiteral("<p><img src=\"a.png\" width=\"100\" height=\"100\"></p>").repeated(n); }},
        {"floating_pictures", [](int n) { return QStringLiteral("<img src=\"a.png\" width=\"50\" height=\"50\" align=\"left\">Oak and ash ").repeated(n); }},
        {"floating_tables", [](int n) { return QStringLiteral("<table style=\"float:left\"><tr><td>x</td></tr></table>").repeated(n); }},
        {"cell_padding_1000px", [](int n) { return "<table>" + QStringLiteral("<tr><td style=\"padding:1000px\">x</td></tr>").repeated(n) + "</table>"; }},
        {"line_height_1000pct", [](int n) { return "<p style=\"line-height:1000%\">" + QStringLiteral("x<br>").repeated(n) + "</p>"; }},
        {"page_breaks", [](int n) { return QStringLiteral("<p style=\"page-break-before:always\">x</p>").repeated(n); }},
    };
    return list;
}

// The largest n whose page the bounds accept.
int largestAccepted(const Kind &kind)
{
    // Doubling first: high ends at the last power of two whose double is rejected, or at 2^22. For
    // example, if every n up to 700 is accepted, 2 to 512 pass and 1024 fails, so high is 512.
    int high = 1;
    while (high < (1 << 22) && accepted(kind.page(high * 2)))
        high *= 2;
    int low = high;
    high *= 2;
    // Then halving between low (accepted) and high (rejected) until the gap is at most 1% of low;
    // with low 512 it stops once the gap is 5 or less.
    while (high - low > std::max(1, low / 100)) {
        // An accepted middle raises low; a rejected one lowers high.
        const int middle = (low + high) / 2;
        (accepted(kind.page(middle)) ? low : high) = middle;
    }
    return low;
}

void layOutNarrow(QTextDocument &doc)
{
    // Setting the width and then asking the document's size forces a full layout at that width.
    doc.setTextWidth(DocumentBounds::NarrowestWidth);
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
}

void layOutOnPages(QTextDocument &doc)
{
    // 794 × 1123 px is an A4 page at 96 dpi; asking the page count forces the paginated layout.
    doc.setPageSize(QSizeF(794, 1123));
    benchmark::DoNotOptimize(doc.pageCount());
}

void BM_WorstAccepted(benchmark::State &state, const Kind &kind, int mode)
{
    // Static, so the search runs once per kind although each kind has three benchmarks; it runs
    // before the timed loop.
    static QHash<QString, int> found;
    if (!found.contains(QLatin1String(kind.name)))
        found.insert(QLatin1String(kind.name), largestAccepted(kind));
    const int n = found.value(QLatin1String(kind.name));
    const QString html = kind.page(n);
    double estimate = 0;
    for (auto _ : state) {
        PictureDocument doc;
        // Mode 0 times the judging alone; modes 1 and 2 time only the layout, with setHtml and the
        // estimate paused.
        if (mode == 0) {
            benchmark::DoNotOptimize(DocumentBounds::setHtml(doc, html));
            continue;
        }
        state.PauseTiming();
        DocumentBounds::setHtml(doc, html);
        estimate = DocumentBounds::estimate(doc).layoutTime;
        state.ResumeTiming();
        mode == 1 ? layOutNarrow(doc) : layOutOnPages(doc);
    }
    state.counters["n"] = n;
    // layoutTime is divided by 1e6 to give milliseconds; the figure comes from the last pass.
    state.counters["estimate_ms"] = estimate / 1e6;
}

void BM_Sample(benchmark::State &state, const PageSamples::Sample &sample, int mode)
{
    const QString html = QString::fromUtf8(sample.bytes);
    bool asWritten = false;
    for (auto _ : state) {
        PictureDocument doc;
        if (mode == 0) {
            asWritten = DocumentBounds::setHtml(doc, html);
            continue;
        }
        state.PauseTiming();
        asWritten = DocumentBounds::setHtml(doc, html);
        state.ResumeTiming();
        mode == 1 ? layOutNarrow(doc) : layOutOnPages(doc);
    }
    // 1 when the last pass took the sample as written, 0 when it was shown as text.
    state.counters["as_written"] = asWritten;
}

// Indexed by the mode argument: 0 judge, 1 narrow layout, 2 A4 pages.
const char *const Modes[] = {"judge", "layout_200px", "layout_pages"};

int registerAll()
{
    // The lambdas keep a reference into the static list from kinds(), which lives for the whole
    // program; each benchmark runs exactly three passes.
    for (const Kind &kind : kinds())
        for (int mode = 0; mode < 3; ++mode)
            benchmark::RegisterBenchmark(QStringLiteral("BM_WorstAccepted/%1/%2").arg(QLatin1String(kind.name), QLatin1String(Modes[mode])).toUtf8().constData(),
                                         [&kind, mode](benchmark::State &state) { BM_WorstAccepted(state, kind, mode); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    // Static for the same reason: the lambdas hold references to its samples. Spaces in sample
    // names become underscores.
    static const QList<PageSamples::Sample> samples = PageSamples::hostilePages() + PageSamples::everydayPages();
    for (const PageSamples::Sample &sample : samples)
        for (int mode = 0; mode < 3; ++mode)
            benchmark::RegisterBenchmark(QStringLiteral("BM_Sample/%1/%2").arg(QString(sample.name).replace(u' ', u'_'), QLatin1String(Modes[mode])).toUtf8().constData(),
                                         [&sample, mode](benchmark::State &state) { BM_Sample(state, sample, mode); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Dynamic benchmarks must be registered before the runner lists or runs them.
    registerAll();
    return runGuiBenchmarks(argc, argv);
}
