// Both programs' start on a large database: a data folder whose "masterDB.mdx" holds 50,000
// materials grown from the sample data (pages of 4 KB), and beside it hard links to (or
// copies of) the built Tarvo and Matwright, so that each finds that folder as its own.
// Each run starts a program as a fresh process (offscreen unless QT_QPA_PLATFORM names a
// platform, with a home folder of the benchmark's own) that ends at the first paint of its
// main window, the material list filled (QUARRIX_EXIT_AT_FIRST_PAINT=1); the time is from
// the start of the process to its end, the loading of the program included. The two are
// run in turn, Tarvo then Matwright, after one warm-up pair, and reported as medians:
// `tarvo_ms`, `matwright_ms` and `ratio`, the median of Tarvo / Matwright pair by pair.
// Goal: ratio <= 1.3.
//
// BM_HostileFileStart does the same on a hostile "masterDB.mdx" of 5 million empty
// materials ("M0" to "M4999999", in one group; 244 MB), in 5 pairs after a warm-up pair,
// and also reports the peak memory of each process (its maximum resident set, as
// /usr/bin/time -v gives it): `tarvo_mb`, `matwright_mb` and `mem_ratio`, medians pair by
// pair. Goals: ratio <= 1.5, mem_ratio <= 1.3.

#include "alias.h"
#include "benchmain.h"
#include "bytestream.h"
#include "configuration.h"
#include "databasefile.h"
#include "firstpaintexit.h"
#include "grownsample.h"
#include "material.h"
#include "materiallist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int MaterialCount = 50000;
constexpr int Pairs = 11;
constexpr int HostileMaterialCount = 5000000;
constexpr int HostilePairs = 5;
constexpr unsigned SecondsAllowed = 120;

std::unique_ptr<QTemporaryDir> folder;
std::unique_ptr<QTemporaryDir> hostileFolder; // made by the first run that needs it

bool placeProgram(const QTemporaryDir &in, const QString &name)
{
    const QString built = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/")) + '/' + name;
    const QString placed = in.path() + '/' + name;
    if (::link(QFile::encodeName(built).constData(), QFile::encodeName(placed).constData()) == 0)
        return true;
    return QFile::copy(built, placed) && QFile::setPermissions(placed, QFile::permissions(built));
}

// A folder in the build folder (so that the programs can be hard links on the same file
// system) with both programs and a home folder; null when it cannot be made.
std::unique_ptr<QTemporaryDir> programFolder()
{
    auto made = std::make_unique<QTemporaryDir>(QCoreApplication::applicationDirPath() + QStringLiteral("/largestart-XXXXXX"));
    if (!made->isValid() || !placeProgram(*made, QStringLiteral("Tarvo")) || !placeProgram(*made, QStringLiteral("Matwright")))
        return nullptr;
    QDir().mkpath(made->path() + QStringLiteral("/home/.config"));
    return made;
}

bool prepare()
{
    folder = programFolder();
    return folder && GrownSample::writeDataFolder(folder->path() + QStringLiteral("/data/"), MaterialCount);
}

void cleanup()
{
    folder.reset();
    hostileFolder.reset();
}

// The hostile database: one group, then count materials that have nothing but a name
// ("M0", "M1", ...) and that group; written piece by piece, as DatabaseFile::save would
// write it, without holding the materials.
bool writeHostileDatabase(const QString &path, int count)
{
    TConfiguration config;
    config.AddGroup(1, QStringLiteral("Group"));
    QByteArray bytes = DatabaseFile::serialize(config, TMaterialList());
    bytes.chop(4); // the material count, written below
    ByteWriter writer(bytes);
    writer.writeInt32(count);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    TXMaterial material;
    material.GroupID = 1;
    for (int i = 0; i < count; ++i) {
        material.Name = QLatin1Char('M') + QString::number(i);
        material.SaveToStream(writer);
        if (bytes.size() >= (1 << 20) || i == count - 1) {
            if (file.write(bytes) != bytes.size())
                return false;
            bytes.clear();
        }
    }
    return file.flush();
}

bool prepareHostileFolder()
{
    if (hostileFolder)
        return true;
    hostileFolder = programFolder();
    if (!hostileFolder)
        return false;
    const QString data = hostileFolder->path() + QStringLiteral("/data/");
    QDir().mkpath(data);
    QFile aliases(data + QStringLiteral("DB.dfg"));
    if (!aliases.open(QIODevice::WriteOnly) || aliases.write(TAliasManager().SaveToBytes()) < 0)
        return false;
    aliases.close();
    return writeHostileDatabase(data + QStringLiteral("masterDB.mdx"), HostileMaterialCount);
}

// One start of a placed program to its first paint: its time in milliseconds (negative
// when it did not end by itself with status 0) and its peak resident memory in MB.
struct StartFigures
{
    double ms = -1;
    double peakMb = 0;
};

StartFigures startProgram(const QTemporaryDir &in, const QString &name)
{
    const QByteArray program = QFile::encodeName(in.path() + '/' + name);
    const QByteArray home = QFile::encodeName(in.path() + QStringLiteral("/home"));
    std::vector<QByteArray> env;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("HOME=") && !entry.startsWith("XDG_CONFIG_HOME=") && !entry.startsWith("XDG_DATA_HOME=")
            && !entry.startsWith("XDG_CACHE_HOME=") && !entry.startsWith(FirstPaintExit::Variable))
            env.push_back(entry);
    }
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    env.push_back("XDG_DATA_HOME=" + home + "/.local/share");
    env.push_back("XDG_CACHE_HOME=" + home + "/.cache");
    env.push_back(QByteArray(FirstPaintExit::Variable) + "=1");
    std::vector<char *> envp;
    for (QByteArray &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(program.constData()), nullptr};

    // Spawned (not forked), so that the size of this process adds nothing to a start.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {};
    int status = 0;
    struct rusage usage = {};
    for (;;) {
        const pid_t ended = wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid)
            break;
        if (ended < 0)
            return {};
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(SecondsAllowed)) {
            kill(pid, SIGKILL); // a program that never paints
            waitpid(pid, &status, 0);
            return {};
        }
        usleep(200);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {ms, double(usage.ru_maxrss) / 1024.0}; // ru_maxrss is in kB
}

double startMilliseconds(const QString &name)
{
    return startProgram(*folder, name).ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_LargeDatabaseStart(benchmark::State &state)
{
    const QString tarvo = QStringLiteral("Tarvo");
    const QString matwright = QStringLiteral("Matwright");
    if (startMilliseconds(tarvo) < 0 || startMilliseconds(matwright) < 0) { // the warm-up pair
        state.SkipWithError("a program did not start and paint on the large database");
        return;
    }
    std::vector<double> tarvoMs, matwrightMs, ratios;
    for (auto _ : state) {
        const double a = startMilliseconds(tarvo);
        const double b = startMilliseconds(matwright);
        if (a < 0 || b < 0) {
            state.SkipWithError("a program did not start and paint on the large database");
            return;
        }
        state.SetIterationTime(a / 1000.0);
        tarvoMs.push_back(a);
        matwrightMs.push_back(b);
        ratios.push_back(a / b);
    }
    state.counters["tarvo_ms"] = median(tarvoMs);
    state.counters["matwright_ms"] = median(matwrightMs);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_LargeDatabaseStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Pairs);

void BM_HostileFileStart(benchmark::State &state)
{
    if (!prepareHostileFolder()) {
        state.SkipWithError("the hostile database could not be written");
        return;
    }
    const QString tarvo = QStringLiteral("Tarvo");
    const QString matwright = QStringLiteral("Matwright");
    if (startProgram(*hostileFolder, tarvo).ms < 0 || startProgram(*hostileFolder, matwright).ms < 0) {
        state.SkipWithError("a program did not start and paint on the hostile database");
        return;
    }
    std::vector<double> tarvoMs, matwrightMs, ratios, tarvoMb, matwrightMb, memRatios;
    for (auto _ : state) {
        const StartFigures a = startProgram(*hostileFolder, tarvo);
        const StartFigures b = startProgram(*hostileFolder, matwright);
        if (a.ms < 0 || b.ms < 0) {
            state.SkipWithError("a program did not start and paint on the hostile database");
            return;
        }
        state.SetIterationTime(a.ms / 1000.0);
        tarvoMs.push_back(a.ms);
        matwrightMs.push_back(b.ms);
        ratios.push_back(a.ms / b.ms);
        tarvoMb.push_back(a.peakMb);
        matwrightMb.push_back(b.peakMb);
        memRatios.push_back(a.peakMb / b.peakMb);
    }
    state.counters["tarvo_ms"] = median(tarvoMs);
    state.counters["matwright_ms"] = median(matwrightMs);
    state.counters["ratio"] = median(ratios);
    state.counters["tarvo_mb"] = median(tarvoMb);
    state.counters["matwright_mb"] = median(matwrightMb);
    state.counters["mem_ratio"] = median(memRatios);
}
BENCHMARK(BM_HostileFileStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(HostilePairs);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, prepare, cleanup);
}
