// Search on the viewer's main window with the database of 10,000 materials that
// bench_viewer builds: a search by name (goal < 10 ms), a search by three property values
// (goal < 10 ms), "Browse results" with 10,000 results (goal < 150 ms), writing a summary
// of 10,000 names into the shown summary editor (goal < 300 ms) and "Add" of that
// summary to the evaluation (goal < 500 ms).

#include "benchmain.h"
#include "evaluationeditor.h"
#include "evaluationview.h"
#include "grownsample.h"
#include "materialsearch.h"
#include "searchcommands.h"
#include "searchform.h"
#include "summaryeditor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace {

GrownSample *g_setup = nullptr;

TSearchFrm &form()
{
    return *g_setup->window->search()->SearchFrm;
}

// Every material found, as a search that matches all names leaves them.
void findAll()
{
    form().SearchByName(QString());
}

void BM_NameSearch(benchmark::State &state)
{
    const QString text = MaterialSearch::upperCaseAscii(QStringLiteral("pine"));
    for (auto _ : state) {
        form().SearchByName(text);
        benchmark::DoNotOptimize(g_setup->window->Ctx.SearchResults.size());
    }
    state.counters["found"] = double(g_setup->window->Ctx.SearchResults.size());
}
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMillisecond);

void BM_PropertySearchThreeLevels(benchmark::State &state)
{
    TSearchFrm &f = form();
    f.ReloadLists();
    // The values of the first material's first three properties.
    const TXMaterial &first = *g_setup->window->Ctx.MaterialList.Objects(0);
    int marked = 0;
    for (const TPropValue &value : first.Props) {
        for (int row = 0; row < f.Props().size() && marked < 3; ++row) {
            if (f.Props()[row].PropID != value.PropID)
                continue;
            for (int click = 0; click < 4 && f.Props()[row].Level != value.Level; ++click)
                f.CycleLevel(row);
            ++marked;
            break;
        }
    }
    if (marked < 3) {
        state.SkipWithError("the sample's first material has fewer than three property values");
        return;
    }
    for (auto _ : state) {
        f.SearchByProperty();
        benchmark::DoNotOptimize(g_setup->window->Ctx.SearchResults.size());
    }
    state.counters["found"] = double(g_setup->window->Ctx.SearchResults.size());
}
BENCHMARK(BM_PropertySearchThreeLevels)->Unit(benchmark::kMillisecond);

void BM_BrowseTenThousandResults(benchmark::State &state)
{
    TMainFrm &frm = *g_setup->window;
    findAll();
    for (auto _ : state) {
        frm.browse()->ShowSearchResults(frm.Ctx.SearchResults);
        benchmark::DoNotOptimize(frm.browse()->MatListbox->count());
    }
    frm.search()->RestoreBtnClick();
}
BENCHMARK(BM_BrowseTenThousandResults)->Unit(benchmark::kMillisecond);

// The evaluation view with the summary panel, on screen.
void showSummaryPanel()
{
    TMainFrm &frm = *g_setup->window;
    frm.show();
    frm.EvalBtn->setChecked(true);
    frm.SetView(ViewEvaluation);
    frm.evaluation()->EVLeftPanel->setVisible(true);
    QCoreApplication::processEvents();
}

void BM_WriteSummaryOfTenThousand(benchmark::State &state)
{
    TMainFrm &frm = *g_setup->window;
    showSummaryPanel();
    findAll();
    for (auto _ : state) {
        frm.evaluation()->WriteSearchSummary(frm.search()->SearchFrm->LastSearch, frm.Ctx.SearchResults);
        // Laid out and painted.
        benchmark::DoNotOptimize(frm.evaluation()->SrchEditor->viewport()->grab());
    }
    state.counters["blocks"] = double(frm.evaluation()->SrchEditor->document()->blockCount());
}
BENCHMARK(BM_WriteSummaryOfTenThousand)->Unit(benchmark::kMillisecond);

void BM_AddSummaryOfTenThousand(benchmark::State &state)
{
    TMainFrm &frm = *g_setup->window;
    showSummaryPanel();
    findAll();
    frm.evaluation()->WriteSearchSummary(frm.search()->SearchFrm->LastSearch, frm.Ctx.SearchResults);
    for (auto _ : state) {
        state.PauseTiming();
        frm.evaluation()->Editor->setPlainText(QStringLiteral("An evaluation."));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        frm.evaluation()->AddSrchBtnClick();
        benchmark::DoNotOptimize(frm.evaluation()->Editor->viewport()->grab());
    }
    state.counters["blocks"] = double(frm.evaluation()->Editor->document()->blockCount());
}
BENCHMARK(BM_AddSummaryOfTenThousand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(
        argc, argv,
        [] {
            g_setup = GrownSample::make().release();
            return g_setup != nullptr;
        },
        [] { delete g_setup; });
}
