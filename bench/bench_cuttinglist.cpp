// The cutting-list view with 1,000 rows, shown on screen: refilling the whole grid
// (goal < 50 ms), and a quantity typed into a row, which updates that row's cost and the
// Total (goal < 5 ms).
//
// The same commands beside a loaded database of 1,000 and of 200,000 materials (each with
// stock sizes, all listed), with a grid wider than the room beside the side panels, so
// that every refill asks the window to make room for it: a refill and "Move down" cost
// the same whatever the size of the database.

#include "alias.h"
#include "configuration.h"
#include "cutgrid.h"
#include "cutlistview.h"
#include "cuttinglist.h"
#include "databasefile.h"
#include "generatedmaterials.h"
#include "mainfrm.h"
#include "paths.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

constexpr int RowCount = 1000;

struct Setup
{
    QTemporaryDir dir;
    std::unique_ptr<TMainFrm> window;
};

Setup *g_setup = nullptr;
std::map<int, std::unique_ptr<Setup>> g_withDatabase; // by material count

// A main window on a data folder whose master database holds materialCount materials (none:
// an empty list of databases, start-up has nothing to report), with RowCount rows in its
// cutting list, their descriptions longDescriptions or short.
std::unique_ptr<Setup> makeSetup(int materialCount, bool longDescriptions)
{
    auto setup = std::make_unique<Setup>();
    const QString data = setup->dir.path() + QStringLiteral("/data/");
    QDir().mkpath(data);
    TAliasManager aliases;
    if (materialCount > 0) {
        TConfiguration config;
        for (int i = 0; i < 8; ++i)
            config.AddProperty(i, QStringLiteral("Property %1").arg(i), QStringLiteral("High"),
                               QStringLiteral("Low"), QString());
        for (int i = 0; i < 8; ++i) {
            auto size = std::make_unique<TMatSize>();
            size->ID = i;
            size->Name = QStringLiteral("Board %1 x 150 mm").arg(1800 + 300 * i);
            size->CostType = 1 + i % 4;
            config.AddSize(std::move(size));
        }
        for (int g = 1; g <= 20; ++g)
            config.AddGroup(g, QStringLiteral("Group %1").arg(g));
        DatabaseFile::save(data + QStringLiteral("masterDB.mdx"), config, generatedMaterials(materialCount, 20, 100));
    }
    QFile aliasFile(data + QStringLiteral("DB.dfg"));
    if (aliasFile.open(QIODevice::WriteOnly))
        aliasFile.write(aliases.SaveToBytes());
    aliasFile.close();
    Paths::setProgramFolder(setup->dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, setup->dir.path() + QStringLiteral("/config"));
    setup->window = std::make_unique<TMainFrm>();
    TMainFrm &frm = *setup->window;
    for (int i = 0; i < RowCount; ++i) {
        auto item = std::make_unique<TCuttingListItem>();
        item->Name = QStringLiteral("Material %1").arg(i);
        item->SizeText = QStringLiteral("Size %1").arg(i % 7);
        item->Description = longDescriptions
            ? QStringLiteral("Part %1: side of the tall cupboard, planed all round and glued up").arg(i)
            : QStringLiteral("Part %1").arg(i);
        item->CostType = 1 + i % 4;
        item->UnitCost = 2.5 + i % 13;
        item->Length = 600 + i;
        item->Width = 300 + i % 50;
        item->Thickness = i % 4 == 2 ? 18 : 0;
        item->Quantity = 1 + i % 5;
        frm.Ctx.CuttingList->Add(std::move(item));
    }
    frm.resize(1280, 800);
    frm.show();
    QApplication::processEvents();
    frm.SetView(1);
    frm.cutList()->FillCuttingGrid();
    QApplication::processEvents();
    return setup;
}

void prepare()
{
    g_setup = makeSetup(0, false).release();
}

// The window on a database of state.range(0) materials, made at its first use; null (the
// run skipped) when its grid fits beside the panels, where no room is made.
TMainFrm *windowWithDatabase(benchmark::State &state)
{
    const int materials = int(state.range(0));
    std::unique_ptr<Setup> &setup = g_withDatabase[materials];
    if (!setup)
        setup = makeSetup(materials, true);
    TMainFrm &frm = *setup->window;
    if (frm.cutList()->gridWidthNeeded() <= frm.centralWidget()->width()) {
        state.SkipWithError("the grid fits beside the panels");
        return nullptr;
    }
    return &frm;
}

void BM_FillCuttingGridBesideDatabase(benchmark::State &state)
{
    TMainFrm *frm = windowWithDatabase(state);
    if (!frm)
        return;
    for (auto _ : state) {
        frm->cutList()->FillCuttingGrid();
        QApplication::processEvents();
        benchmark::DoNotOptimize(frm->cutList()->Grid->rowCount());
    }
}
BENCHMARK(BM_FillCuttingGridBesideDatabase)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_MoveDownBesideDatabase(benchmark::State &state)
{
    TMainFrm *frm = windowWithDatabase(state);
    if (!frm)
        return;
    CutListView *view = frm->cutList();
    view->Grid->setCurrentCell(0, 0);
    for (auto _ : state) {
        // The row moves down with each press; at the last item it starts again at the top.
        if (view->Grid->currentRow() >= RowCount - 1) {
            state.PauseTiming();
            view->Grid->setCurrentCell(0, 0);
            state.ResumeTiming();
        }
        view->grMoveUpClick(true);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MoveDownBesideDatabase)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_FillCuttingGrid(benchmark::State &state)
{
    TMainFrm &frm = *g_setup->window;
    for (auto _ : state) {
        frm.cutList()->FillCuttingGrid();
        // The grid lays out and paints what it shows.
        QApplication::processEvents();
        benchmark::DoNotOptimize(frm.cutList()->Grid->rowCount());
    }
}
BENCHMARK(BM_FillCuttingGrid)->Unit(benchmark::kMillisecond);

void BM_FillCuttingGridFromEmpty(benchmark::State &state)
{
    TMainFrm &frm = *g_setup->window;
    for (auto _ : state) {
        state.PauseTiming();
        frm.cutList()->Grid->setRowCount(0);
        QApplication::processEvents();
        state.ResumeTiming();
        frm.cutList()->FillCuttingGrid();
        QApplication::processEvents();
        benchmark::DoNotOptimize(frm.cutList()->Grid->rowCount());
    }
}
BENCHMARK(BM_FillCuttingGridFromEmpty)->Unit(benchmark::kMillisecond);

void BM_TypedQuantity(benchmark::State &state)
{
    TMainFrm &frm = *g_setup->window;
    int quantity = 1;
    for (auto _ : state) {
        frm.cutList()->GridCellEditDone(3, RowCount / 2, QString::number(quantity));
        QApplication::processEvents();
        quantity = quantity % 9 + 1;
    }
}
BENCHMARK(BM_TypedQuantity)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    {
        QApplication app(argc, argv);
        prepare();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_withDatabase.clear();
        delete g_setup;
    }
    return 0;
}
