// The viewer's main window on a database of 10,000 materials grown from the sample data
// (its pictures, properties and sizes; pages padded to 4 KB): opening the database with
// "All materials" listed and the first page shown (goal < 1 s), showing a material's page
// as a click in the material list does, painted with its pictures (goal < 50 ms), and
// switching groups (goal < 100 ms); the shown page shown again with its pictures kept.

#include "grownsample.h"
#include "htmlviewer.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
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
        frm.LoadDatabase(g_setup->databasePath);
        benchmark::DoNotOptimize(frm.MatListbox->count());
    }
}
BENCHMARK(BM_OpenDatabaseAndListAll)->Unit(benchmark::kMillisecond);

void BM_ShowMaterialPage(benchmark::State &state)
{
    TMainFrm &frm = *g_setup->window;
    frm.SelectGroup(0);
    int row = 0;
    for (auto _ : state) {
        frm.MatListbox->setCurrentRow(row);
        frm.MatListboxClick();
        // Painting lays the page out and loads its pictures.
        benchmark::DoNotOptimize(frm.Viewer->grab());
        row = (row + 4099) % MaterialCount;
    }
}
BENCHMARK(BM_ShowMaterialPage)->Unit(benchmark::kMillisecond);

// The shown page shown again, as a new text size or background does: its pictures are
// kept decoded, not read again.
void BM_ShowSamePageAgain(benchmark::State &state)
{
    TMainFrm &frm = *g_setup->window;
    frm.SelectGroup(0);
    frm.MatListbox->setCurrentRow(1);
    for (auto _ : state) {
        frm.MatListboxClick();
        benchmark::DoNotOptimize(frm.Viewer->grab());
    }
}
BENCHMARK(BM_ShowSamePageAgain)->Unit(benchmark::kMillisecond);

void BM_SwitchGroup(benchmark::State &state)
{
    TMainFrm &frm = *g_setup->window;
    const int groups = frm.GroupListbox->count();
    int index = 1;
    for (auto _ : state) {
        frm.SelectGroup(index);
        index = (index + 1) % groups; // every group in turn, "All materials" included
        benchmark::DoNotOptimize(frm.MatListbox->count());
    }
}
BENCHMARK(BM_SwitchGroup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        if (!prepare()) {
            std::fprintf(stderr, "The sample data folder (build/bin/data) is needed.\n");
            result = 1;
        } else {
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
        delete g_setup;
    }
    return result;
}
