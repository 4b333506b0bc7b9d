// Loading and saving materials databases of three shapes: large pages (50,000 materials
// with 4 KB information pages, most of the file is page bytes; and the same with 10,000
// materials), and small pages (20,000 materials with 150 property values each and pages of
// about 12 bytes, most of the file is records). Reports bytes per second; for a load:
// - "load_ms": the mean of the benchmark's loads in this process, beside "cat_ms", the
//   time of reading the same file as `cat` does, and "x_cat" their ratio;
// - "fresh_ms" and "least_ms": a load, and the least that any loader that keeps the
//   file's bytes must spend (reading the whole file into memory of its own), each in a
//   fresh process (this program run again with --measure-load or --measure-read FILE), in
//   turn, load then least, FreshPairs times; medians, and "x_least" the median of the
//   ratios pair by pair ("x_least_min" the smallest);
// - the memory a load adds as a multiple of the file size, at its peak ("peak_x_file")
//   and what the loaded database still holds afterwards ("held_x_file"), measured in the
//   first of those fresh processes, so that nothing the benchmark has allocated or freed
//   before counts.
// Goals: x_least at most 1.25 for large pages and 1.6 for small pages; both memory ratios
// at most 1.5 for every shape. BM_CatFile is the `cat` read on its own.
//
// --measure-load FILE on its own prints "peak_kb held_kb ms" for one load of FILE in this
// process and ends; --measure-read FILE does the same for the read into memory of its own.

#include "databasefile.h"
#include "savefile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

enum Shape { LargePages = 0, SmallPages = 1, LargePages10k = 2 };

// Pairs of fresh processes (a load, then the least) that a load benchmark runs.
constexpr int FreshPairs = 9;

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

// A page of exactly bytes characters.
QString makePage(int index, int bytes)
{
    if (bytes < 100)
        return QStringLiteral("<p>%1</p>").arg(index, bytes - 7, 10, QLatin1Char('0'));
    QString page = QStringLiteral("<html><head><title>Material %1</title></head><body><h2>Material %1</h2>"
                                  "<p><img src=\"m%1.png\"></p>").arg(index);
    static const QString sentence = QStringLiteral(
        "<p>A close-grained timber – easy to work, takes a fine finish and costs about £12 a metre.</p>");
    while (page.size() + sentence.size() + 14 <= bytes)
        page += sentence;
    page += QString(bytes - 14 - page.size(), QLatin1Char(' '));
    return page + QStringLiteral("</body></html>");
}

struct ShapeOf
{
    int materials;
    int pageBytes;
    int propertyValues;
};

ShapeOf shapeOf(Shape shape)
{
    switch (shape) {
    case LargePages:
        return ShapeOf{50000, 4096, 8};
    case SmallPages:
        return ShapeOf{20000, 12, 150};
    case LargePages10k:
        break;
    }
    return ShapeOf{10000, 4096, 8};
}

std::unique_ptr<TMaterialList> makeMaterials(Shape shape)
{
    const ShapeOf s = shapeOf(shape);
    auto list = std::make_unique<TMaterialList>();
    list->Reserve(s.materials);
    for (int i = 0; i < s.materials; ++i) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = QStringLiteral("Material %1").arg(i);
        m->Field1Name = QStringLiteral("Latin name");
        m->Field1Value = QStringLiteral("Quercus %1").arg(i);
        m->InfoPage = makePage(i, s.pageBytes);
        m->GroupID = 1 + i % 5;
        m->OriginGroupID = m->GroupID;
        m->Available = i % 7 != 0;
        for (int p = 0; p < s.propertyValues; ++p)
            m->Props.append(TPropValue{p, 1 + (i + p) % 3, p});
        for (int z = 0; z < 4; ++z)
            m->Sizes.append(TSizeCost{z, 100 + i + z, z});
        list->Add(std::move(m));
    }
    return list;
}

struct Fixture
{
    explicit Fixture(Shape shape) : materials(makeMaterials(shape))
    {
        bytes = DatabaseFile::serialize(*config, *materials);
        FileIO::writeAtomically(path, bytes);
    }
    std::unique_ptr<TConfiguration> config = makeConfig();
    std::unique_ptr<TMaterialList> materials;
    QByteArray bytes;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.mdx"));
};

Fixture &fixture(Shape shape)
{
    static Fixture large(LargePages); // the timings of BM_Parse, BM_Serialize and BM_Save
    if (shape == LargePages)
        return large;
    if (shape == SmallPages) {
        static Fixture small(SmallPages);
        return small;
    }
    static Fixture large10k(LargePages10k);
    return large10k;
}

// A line of /proc/self/status in KB ("VmRSS", "VmHWM").
long statusKb(const char *field)
{
    long kb = -1;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
                kb = std::atol(line + n + 1);
                break;
            }
        }
        std::fclose(f);
    }
    return kb;
}

// What one run of work adds to this process's memory in KB, at its peak and held
// afterwards, and the milliseconds it takes. Meant for a fresh process (see inFreshProcess).
struct Measured
{
    long peakKb = -1;
    long heldKb = -1;
    double ms = -1;
};

template <typename Work>
Measured measure(Work work)
{
    const long before = statusKb("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    // Kept until the process ends, which it does right after: nothing is torn down.
    auto *kept = new auto(work());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(kept);
    return Measured{statusKb("VmHWM") - before, statusKb("VmRSS") - before, ms};
}

// One load of path.
Measured measureLoad(const char *path)
{
    return measure([path] { return DatabaseFile::load(QFile::decodeName(path)); });
}

// The least that a loader that keeps the bytes of path spends: the whole file read into
// memory of its own.
Measured measureRead(const char *path)
{
    return measure([path] {
        std::unique_ptr<char[]> bytes;
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        struct stat st = {};
        if (fd < 0 || fstat(fd, &st) != 0)
            throw std::runtime_error("cannot open");
        bytes.reset(new char[size_t(st.st_size)]);
        off_t held = 0;
        while (held < st.st_size) {
            const ssize_t got = read(fd, bytes.get() + held, size_t(st.st_size - held));
            if (got <= 0)
                throw std::runtime_error("cannot read");
            held += got;
        }
        close(fd);
        return bytes;
    });
}

// This program started anew with mode ("--measure-load" or "--measure-read") and path (a
// fork of this process would reuse the heap that the benchmark has freed, and would start
// with its peak). All -1 when that failed.
Measured inFreshProcess(const char *mode, const QString &path)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const QByteArray file = QFile::encodeName(path);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        execl("/proc/self/exe", "bench_database", mode, file.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, size_t(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Measured m;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0
        || std::sscanf(out.c_str(), "%ld %ld %lf", &m.peakKb, &m.heldKb, &m.ms) != 3)
        return {};
    return m;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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

void BM_CatFile(benchmark::State &state, Shape shape)
{
    Fixture &f = fixture(shape);
    for (auto _ : state)
        benchmark::DoNotOptimize(catFile(f.path));
    state.SetBytesProcessed(qint64(state.iterations()) * f.bytes.size());
}

void BM_ParseDatabase(benchmark::State &state)
{
    Fixture &f = fixture(LargePages);
    for (auto _ : state) {
        TLoadedDatabase db = DatabaseFile::parse(f.bytes);
        benchmark::DoNotOptimize(db);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * f.bytes.size());
}

void BM_LoadDatabaseFile(benchmark::State &state, Shape shape)
{
    Fixture &f = fixture(shape);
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
    // A load and the least, each in a fresh process, in turn.
    std::vector<double> fresh, least, ratios;
    Measured memory;
    for (int i = 0; i < FreshPairs; ++i) {
        const Measured load = inFreshProcess("--measure-load", f.path);
        const Measured read = inFreshProcess("--measure-read", f.path);
        if (i == 0)
            memory = load;
        if (load.ms < 0 || read.ms <= 0)
            continue;
        fresh.push_back(load.ms);
        least.push_back(read.ms);
        ratios.push_back(load.ms / read.ms);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * f.bytes.size());
    state.counters["file_MB"] = double(f.bytes.size()) / 1e6;
    state.counters["load_ms"] = loadMs;
    state.counters["cat_ms"] = catMs;
    state.counters["x_cat"] = loadMs / catMs;
    state.counters["fresh_ms"] = median(fresh);
    state.counters["least_ms"] = median(least);
    state.counters["x_least"] = median(ratios);
    state.counters["x_least_min"] = ratios.empty() ? -1 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["peak_x_file"] = double(memory.peakKb) * 1024.0 / double(f.bytes.size());
    state.counters["held_x_file"] = double(memory.heldKb) * 1024.0 / double(f.bytes.size());
}

void BM_SerializeDatabase(benchmark::State &state)
{
    Fixture &f = fixture(LargePages);
    for (auto _ : state) {
        QByteArray bytes = DatabaseFile::serialize(*f.config, *f.materials);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * f.bytes.size());
}

void BM_SaveDatabaseFile(benchmark::State &state)
{
    Fixture &f = fixture(LargePages);
    const QString path = f.dir.filePath(QStringLiteral("saved.mdx"));
    for (auto _ : state)
        DatabaseFile::save(path, *f.config, *f.materials);
    state.SetBytesProcessed(qint64(state.iterations()) * f.bytes.size());
}

} // namespace

BENCHMARK_CAPTURE(BM_CatFile, large_pages, LargePages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CatFile, small_pages, SmallPages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadDatabaseFile, large_pages, LargePages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadDatabaseFile, small_pages, SmallPages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadDatabaseFile, large_pages_10k, LargePages10k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SerializeDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveDatabaseFile)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (argc == 3 && (std::strcmp(argv[1], "--measure-load") == 0 || std::strcmp(argv[1], "--measure-read") == 0)) {
        try {
            const Measured m = std::strcmp(argv[1], "--measure-load") == 0 ? measureLoad(argv[2]) : measureRead(argv[2]);
            std::printf("%ld %ld %.3f\n", m.peakKb, m.heldKb, m.ms);
            std::fflush(stdout);
            _exit(0); // what was measured is left as it is

        } catch (...) {
            std::fprintf(stderr, "The database could not be read.\n");
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
