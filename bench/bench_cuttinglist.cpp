// The cutting-list view with 1,000 rows, shown on screen: refilling the whole grid
// (goal < 50 ms), and a quantity typed into a row, which updates that row's cost and the
// Total (goal < 5 ms).

#include "alias.h"
#include "cutgrid.h"
#include "cutlistview.h"
#include "cuttinglist.h"
#include "mainfrm.h"
#include "paths.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int RowCount = 1000;

struct Setup
{
    QTemporaryDir dir;
    std::unique_ptr<TMainFrm> window;
};

Setup *g_setup = nullptr;

void prepare()
{
    auto *setup = new Setup;
    // A data folder with an empty list of databases: start-up has nothing to report.
    const QString data = setup->dir.path() + QStringLiteral("/data/");
    QDir().mkpath(data);
    QFile aliases(data + QStringLiteral("DB.dfg"));
    if (aliases.open(QIODevice::WriteOnly))
        aliases.write(TAliasManager().SaveToBytes());
    aliases.close();
    Paths::setProgramFolder(setup->dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, setup->dir.path() + QStringLiteral("/config"));
    setup->window = std::make_unique<TMainFrm>();
    TMainFrm &frm = *setup->window;
    for (int i = 0; i < RowCount; ++i) {
        auto item = std::make_unique<TCuttingListItem>();
        item->Name = QStringLiteral("Material %1").arg(i);
        item->SizeText = QStringLiteral("Size %1").arg(i % 7);
        item->Description = QStringLiteral("Part %1").arg(i);
        item->CostType = 1 + i % 4;
        item->UnitCost = 2.5 + i % 13;
        item->Length = 600 + i;
        item->Width = 300 + i % 50;
        item->Thickness = i % 4 == 2 ? 18 : 0;
        item->Quantity = 1 + i % 5;
        frm.Ctx.CuttingList->Add(std::move(item));
    }
    frm.resize(1280, 800);
    frm.SetView(1);
    frm.show();
    frm.cutList()->FillCuttingGrid();
    QApplication::processEvents();
    g_setup = setup;
}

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
        delete g_setup;
    }
    return 0;
}
