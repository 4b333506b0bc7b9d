// The browse view's hot paths on a generated database of 10,000 materials with 4 KB
// pages: opening the file and listing "All materials" (goal < 1 s), showing a material's
// page with its table and pictures (goal < 50 ms), and switching groups (goal < 100 ms).

#include "benchmain.h"
#include "browselists.h"
#include "configuration.h"
#include "databasefile.h"
#include "generatedmaterials.h"
#include "htmlviewer.h"
#include "infopage.h"
#include "material.h"
#include "materiallist.h"
#include "materiallistview.h"
#include "stocksizes.h"
#include "viewercontext.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QPixmap>

#include <memory>

namespace {

// Used both for generating the database and as the modulus of the page walk in
// BM_ShowMaterialPage.
constexpr int MaterialCount = 10000;
constexpr int GroupCount = 20;

// Files shared by every benchmark here: a temporary directory holding the generated database and
// four pictures for the info pages.
struct Fixture
{
    QTemporaryDir dir;
    QString databasePath;
    QString imagesDir;
};

Fixture &fixture()
{
    // Built on the first call only and never deleted, so the directory and its files outlast every
    // benchmark that asks for them.
    static Fixture *f = [] {
        auto *fx = new Fixture;
        QDir(fx->dir.path()).mkpath(QStringLiteral("images"));
        // Ends in a slash, so file names are appended directly, as with pic0.png to pic3.png
        // below.
        fx->imagesDir = fx->dir.filePath(QStringLiteral("images")) + QLatin1Char('/');
        for (int p = 0; p < 4; ++p) {
            QImage picture(320, 240, QImage::Format_RGB32);
            picture.fill(QColor(40 * p, 120, 200 - 30 * p));
            picture.save(fx->imagesDir + QStringLiteral("pic%1.png").arg(p));
        }

        // Twelve properties (the odd ones with a middle value "Medium"), eight sizes whose cost
        // types run 1, 2, 3, 4, 1, … and groups 1 to GroupCount.
        TConfiguration config;
        for (int i = 0; i < 12; ++i)
            config.AddProperty(i, QStringLiteral("Property %1").arg(i), QStringLiteral("High"),
                               QStringLiteral("Low"), i % 2 ? QStringLiteral("Medium") : QString());
        for (int i = 0; i < 8; ++i) {
            auto size = std::make_unique<TMatSize>();
            size->ID = i;
            size->Name = QStringLiteral("Size %1").arg(i);
            size->CostType = 1 + i % 4;
            config.AddSize(std::move(size));
        }
        for (int g = 1; g <= GroupCount; ++g)
            config.AddGroup(g, QStringLiteral("Group %1").arg(g));

        const TMaterialList materials = generatedMaterials(MaterialCount, GroupCount);
        fx->databasePath = fx->dir.filePath(QStringLiteral("big.mdx"));
        DatabaseFile::save(fx->databasePath, config, materials);
        return fx;
    }();
    return *f;
}

void BM_OpenAndListAll(benchmark::State &state)
{
    Fixture &f = fixture();
    QListWidget groups;
    MaterialListView list(nullptr, MaterialListView::Ticks::None);
    list.setItemDelegate(new MaterialItemDelegate(&list));
    for (auto _ : state) {
        // A fresh context each pass, so the timing covers the whole file load, the group list and
        // the list of group 0, "All materials".
        ViewerContext ctx;
        ctx.LoadDatabase(f.databasePath);
        fillGroupListbox(&groups, *ctx.Config);
        list.setMaterials(materialsOfGroup(ctx.MaterialList, 0));
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_OpenAndListAll)->Unit(benchmark::kMillisecond);

// One database, loaded once and shared by the page and group benchmarks, so neither of them times
// the load.
struct Loaded
{
    // ctx is built before the body runs, so the load fills a ready context before config() can be
    // called.
    explicit Loaded(const QString &path) { ctx.LoadDatabase(path); }
    ViewerContext ctx;
    // Read after the load: the configuration exists only from then on.
    const TConfiguration &config() const { return *ctx.Config; }
    const TMaterialList &materials() const { return ctx.MaterialList; }
};

Loaded &loaded()
{
    static Loaded *l = new Loaded(fixture().databasePath);
    return *l;
}

void BM_ShowMaterialPage(benchmark::State &state)
{
    Loaded &db = loaded();
    HtmlViewer viewer;
    viewer.setImagesDir(fixture().imagesDir);
    viewer.resize(800, 600);
    QListWidget sizes;
    int index = 0;
    for (auto _ : state) {
        const TXMaterial &material = *db.materials().Objects(index);
        // 4099 shares no factor with 10000, so the walk visits every material before repeating, in
        // scattered order: 0, 4099, 8198, 2297, …
        index = (index + 4099) % MaterialCount;
        viewer.loadFromString(buildInfoPage(material, db.config()));
        // Paint the page, which lays it out and loads its pictures.
        benchmark::DoNotOptimize(viewer.grab());
        // The stock-size table of the same page, priced with default CurrencyUnits.
        fillSizeListbox(&sizes, stockSizeRows(material, db.config(), CurrencyUnits()));
        benchmark::DoNotOptimize(infoLabelText(material, db.materials().Count()));
    }
}
BENCHMARK(BM_ShowMaterialPage)->Unit(benchmark::kMillisecond);

void BM_SwitchGroup(benchmark::State &state)
{
    Loaded &db = loaded();
    MaterialListView list(nullptr, MaterialListView::Ticks::None);
    list.setItemDelegate(new MaterialItemDelegate(&list));
    // Group 0 first, then 3, 0, 3, …; each pass rebuilds the whole list for the new group.
    qint32 group = 0;
    for (auto _ : state) {
        list.setMaterials(materialsOfGroup(db.materials(), group));
        group = group == 0 ? 3 : 0;   // alternate a small group and "All materials"
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_SwitchGroup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
