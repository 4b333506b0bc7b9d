// The viewer's main window on a database of 10,000 materials grown from the sample data
// (its pictures, properties and sizes; pages padded to 4 KB): opening the database with
// "All materials" listed and the first page shown (goal < 1 s), showing a material's page
// as a click in the material list does, painted with its pictures (goal < 50 ms), and
// switching groups (goal < 100 ms).

#include "configuration.h"
#include "databasefile.h"
#include "htmlviewer.h"
#include "mainfrm.h"
#include "material.h"
#include "materiallist.h"
#include "paths.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int MaterialCount = 10000;
constexpr int PageSize = 4096;

struct Setup
{
    QTemporaryDir dir;
    QString databasePath;
    std::unique_ptr<TMainFrm> window;
};

Setup *g_setup = nullptr;

// The sample database of the build, beside the programs.
QString sampleDataFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/data")) + '/';
}

bool prepare()
{
    auto *setup = new Setup;
    const QString sample = sampleDataFolder();
    TLoadedDatabase db = DatabaseFile::load(sample + QStringLiteral("masterDB.mdx"));
    if (db.Materials->IsEmpty())
        return false;

    TMaterialList grown;
    grown.Reserve(MaterialCount);
    for (int i = 0; i < MaterialCount; ++i) {
        const TXMaterial &source = *db.Materials->Objects(i % db.Materials->Count());
        auto material = std::make_unique<TXMaterial>();
        material->Assign(source);
        material->Name = source.Name + QStringLiteral(" %1").arg(i);
        QString page = material->InfoPage;
        const qsizetype end = page.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
        const QString padding = QStringLiteral("<p>%1</p>")
                                    .arg(QString(qMax<qsizetype>(0, PageSize - page.size()), QLatin1Char('w')));
        page.insert(end < 0 ? page.size() : end, padding);
        material->InfoPage = page;
        const QString name = material->Name;
        grown.Add(name, std::move(material));
    }

    const QString data = setup->dir.path() + QStringLiteral("/data/");
    QDir().mkpath(data);
    QFile::link(sample + QStringLiteral("images"), data + QStringLiteral("images"));
    QFile::copy(sample + QStringLiteral("DB.dfg"), data + QStringLiteral("DB.dfg"));
    setup->databasePath = data + QStringLiteral("masterDB.mdx");
    DatabaseFile::save(setup->databasePath, *db.Config, grown);

    Paths::setProgramFolder(setup->dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, setup->dir.path() + QStringLiteral("/config"));
    setup->window = std::make_unique<TMainFrm>();
    setup->window->resize(1280, 800);
    g_setup = setup;
    return setup->window->MatListbox->count() == MaterialCount;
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
