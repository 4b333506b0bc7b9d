// The viewer's main window on a database of 10,000 materials grown from the sample data
// (its pictures, properties and sizes; pages padded to 4 KB): opening the database with
// "All materials" listed and the first page shown (goal < 1 s), showing a material's page
// as a click in the material list does, painted with its pictures (goal < 50 ms), and
// switching groups (goal < 100 ms); the shown page shown again with its pictures kept.

#include "benchmain.h"
#include "grownsample.h"
#include "htmlviewer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include <memory>

namespace {

constexpr int MaterialCount = GrownSample::MaterialCount;

GrownSample *g_setup = nullptr;

bool prepare()
{
    g_setup = GrownSample::make().release();
    return g_setup != nullptr;
}

void BM_OpenDatabaseAndListAll(benchmark::State &state)
{
    TMainFrm &frm = *g_setup->window;
    for (auto _ : state) {
        frm.browse()->LoadDatabase(g_setup->databasePath);
        benchmark::DoNotOptimize(frm.browse()->MatListbox->count());
    }
}
BENCHMARK(BM_OpenDatabaseAndListAll)->Unit(benchmark::kMillisecond);

void BM_ShowMaterialPage(benchmark::State &state)
{
    TMainFrm &frm = *g_setup->window;
    frm.browse()->SelectGroup(0);
    int row = 0;
    for (auto _ : state) {
        frm.browse()->MatListbox->setCurrentRow(row);
        frm.browse()->MatListboxClick();
        // Painting lays the page out and loads its pictures.
        benchmark::DoNotOptimize(frm.browse()->Viewer->grab());
        row = (row + 4099) % MaterialCount;
    }
}
BENCHMARK(BM_ShowMaterialPage)->Unit(benchmark::kMillisecond);

// The shown page shown again, as a new text size or background does: its pictures are
// kept decoded, not read again.
void BM_ShowSamePageAgain(benchmark::State &state)
{
    TMainFrm &frm = *g_setup->window;
    frm.browse()->SelectGroup(0);
    frm.browse()->MatListbox->setCurrentRow(1);
    for (auto _ : state) {
        frm.browse()->MatListboxClick();
        benchmark::DoNotOptimize(frm.browse()->Viewer->grab());
    }
}
BENCHMARK(BM_ShowSamePageAgain)->Unit(benchmark::kMillisecond);

void BM_SwitchGroup(benchmark::State &state)
{
    TMainFrm &frm = *g_setup->window;
    const int groups = frm.browse()->GroupListbox->count();
    int index = 1;
    for (auto _ : state) {
        frm.browse()->SelectGroup(index);
        index = (index + 1) % groups; // every group in turn, "All materials" included
        benchmark::DoNotOptimize(frm.browse()->MatListbox->count());
    }
}
BENCHMARK(BM_SwitchGroup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, prepare, [] { delete g_setup; });
}
