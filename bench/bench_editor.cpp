// The editor's start-up cost that grows with the database: opening a database of 50,000
// materials fills the material list (each row with a tick box) and the group list. Goal:
// well under a second, growing linearly with the count (compare the 12,500 and 50,000
// runs: about four times, not sixteen).

#include "benchmain.h"
#include "configuration.h"
#include "databasefile.h"
#include "alias.h"
#include "editfrm.h"
#include "material.h"
#include "materiallist.h"
#include "paths.h"

#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    std::map<int, QString> paths; // database file by material count
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

QString databaseOf(int count)
{
    Fixture &f = fixture();
    auto found = f.paths.find(count);
    if (found != f.paths.end())
        return found->second;
    TConfiguration config;
    for (int g = 1; g <= 20; ++g)
        config.AddGroup(g, QStringLiteral("Group %1").arg(g), {});
    TMaterialList materials;
    materials.Reserve(count);
    for (int i = 0; i < count; ++i) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = QStringLiteral("Material %1").arg(i);
        m->GroupID = 1 + i % 20;
        materials.Add(std::move(m));
    }
    const QString path = f.dir.filePath(QStringLiteral("db%1.mdx").arg(count));
    DatabaseFile::save(path, config, materials);
    f.paths[count] = path;
    return path;
}

void BM_EditorOpenDatabase(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString path = databaseOf(count);
    // A program folder without settings and a data folder with an empty alias list: the
    // editor starts without a database.
    Paths::setProgramFolder(fixture().dir.path());
    QDir().mkpath(fixture().dir.filePath(QStringLiteral("data")));
    TAliasManager().SaveToFile(fixture().dir.filePath(QStringLiteral("data/DB.dfg")));
    TEditFrm frm;
    for (auto _ : state) {
        frm.LoadDatabase(path);
        benchmark::DoNotOptimize(frm.MatListbox->count());
    }
    state.counters["rows"] = frm.MatListbox->count();
}
BENCHMARK(BM_EditorOpenDatabase)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
