// Loading and saving a materials database of 10,000 materials with 4 KB information
// pages. Reports bytes per second; for a load also the time of reading the same file as
// `cat` does (counters "load_ms" and "cat_ms" side by side, "x_cat" their ratio; goal:
// below 5) and the peak memory of a load as a multiple of the file size (counter
// "peak_x_file", measured in a child process; goal: at most 2). BM_CatFile is that read
// on its own.

#include "childprocess.h"
#include "databasefile.h"
#include "savefile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <fcntl.h>
#include <vector>

namespace {

constexpr int kMaterials = 10000;
constexpr int kPageBytes = 4096;

std::unique_ptr<TConfiguration> makeConfig()
{
    auto config = std::make_unique<TConfiguration>();
    for (int i = 0; i < 12; ++i)
        config->AddProperty(i, QStringLiteral("Property %1").arg(i), QStringLiteral("High"), QStringLiteral("Low"),
                            (i % 2) ? QStringLiteral("Medium") : QString());
    for (int i = 0; i < 14; ++i) {
        auto size = std::make_unique<TMatSize>();
        size->ID = i;
        size->CostType = 1 + i % 4;
        size->MaxWidth = (i % 4 == 1) ? 1220 : 0;
        size->MaxLength = 2440;
        size->Name = QStringLiteral("Size %1 – £").arg(i);
        config->AddSize(std::move(size));
    }
    for (int g = 1; g <= 5; ++g) {
        config->AddGroup(g, QStringLiteral("Group %1").arg(g), {0, 1, 2, 3, 4, 5, 6, 7});
        config->SetGroupSizeIDs(g - 1, {0, 1, 2, 3});
    }
    return config;
}

QString makePage(int index)
{
    QString page = QStringLiteral("<html><head><title>Material %1</title></head><body><h2>Material %1</h2>"
                                  "<p><img src=\"m%1.png\"></p>").arg(index);
    static const QString sentence = QStringLiteral(
        "<p>A close-grained timber – easy to work, takes a fine finish and costs about £12 a metre.</p>");
    while (page.size() + sentence.size() + 14 <= kPageBytes)
        page += sentence;
    page += QString(kPageBytes - 14 - page.size(), QLatin1Char(' '));
    return page + QStringLiteral("</body></html>");
}

std::unique_ptr<TMaterialList> makeMaterials()
{
    auto list = std::make_unique<TMaterialList>();
    list->Reserve(kMaterials);
    for (int i = 0; i < kMaterials; ++i) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = QStringLiteral("Material %1").arg(i);
        m->Field1Name = QStringLiteral("Latin name");
        m->Field1Value = QStringLiteral("Quercus %1").arg(i);
        m->InfoPage = makePage(i);
        m->GroupID = 1 + i % 5;
        m->OriginGroupID = m->GroupID;
        m->Available = i % 7 != 0;
        for (int p = 0; p < 8; ++p)
            m->Props.append(TPropValue{p, 1 + (i + p) % 3, p});
        for (int s = 0; s < 4; ++s)
            m->Sizes.append(TSizeCost{s, 100 + i + s, s});
        list->Add(std::move(m));
    }
    return list;
}

struct Fixture
{
    std::unique_ptr<TConfiguration> config = makeConfig();
    std::unique_ptr<TMaterialList> materials = makeMaterials();
    QByteArray bytes = DatabaseFile::serialize(*config, *materials);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.mdx"));
    Fixture() { FileIO::writeAtomically(path, bytes); }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

long currentRssKb()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Peak memory that one load of the file adds, in KB, measured in a child process so that
// the benchmark's own allocations do not count.
long loadPeakKb(const QString &path)
{
    return inChildProcess(-1L, [&](auto reply) {
        const long before = currentRssKb();
        long peak = -1;
        {
            TLoadedDatabase db = DatabaseFile::load(path);
            benchmark::DoNotOptimize(db);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            peak = usage.ru_maxrss - before;
        }
        reply(peak);
    });
}

// What `cat file > /dev/null` does: the whole file read in 128 KB pieces into one buffer.
qint64 catFile(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return -1;
    static std::vector<char> buffer(128 * 1024);
    qint64 total = 0;
    ssize_t got = 0;
    while ((got = read(fd, buffer.data(), buffer.size())) > 0)
        total += got;
    close(fd);
    return total;
}

double millisecondsOf(const std::function<void()> &work, int runs)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
}

void BM_CatFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(catFile(f.path));
    state.SetBytesProcessed(qint64(state.iterations()) * f.bytes.size());
}

void BM_ParseDatabase(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        TLoadedDatabase db = DatabaseFile::parse(f.bytes);
        benchmark::DoNotOptimize(db);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * f.bytes.size());
}

void BM_LoadDatabaseFile(benchmark::State &state)
{
    Fixture &f = fixture();
    double loadMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TLoadedDatabase db = DatabaseFile::load(f.path);
        loadMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(db);
    }
    loadMs /= double(state.iterations());
    // The same file read as `cat` reads it, in the same run, on the same warm cache.
    const double catMs = millisecondsOf([&f] { benchmark::DoNotOptimize(catFile(f.path)); }, 20);
    state.SetBytesProcessed(qint64(state.iterations()) * f.bytes.size());
    state.counters["file_MB"] = double(f.bytes.size()) / 1e6;
    state.counters["load_ms"] = loadMs;
    state.counters["cat_ms"] = catMs;
    state.counters["x_cat"] = loadMs / catMs;
    state.counters["peak_x_file"] = double(loadPeakKb(f.path)) * 1024.0 / double(f.bytes.size());
}

void BM_SerializeDatabase(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QByteArray bytes = DatabaseFile::serialize(*f.config, *f.materials);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * f.bytes.size());
}

void BM_SaveDatabaseFile(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("saved.mdx"));
    for (auto _ : state)
        DatabaseFile::save(path, *f.config, *f.materials);
    state.SetBytesProcessed(qint64(state.iterations()) * f.bytes.size());
}

} // namespace

BENCHMARK(BM_CatFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadDatabaseFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SerializeDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveDatabaseFile)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
