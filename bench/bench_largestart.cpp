// Both programs' start on a large database: a data folder whose "masterDB.mdx" holds 50,000
// materials grown from the sample data (pages of 4 KB), and beside it hard links to (or
// copies of) the built Tarvo and Matwright, so that each finds that folder as its own.
// Each run starts a program as a fresh process (offscreen unless QT_QPA_PLATFORM names a
// platform, with a home folder of the benchmark's own) that ends at the first paint of its
// main window, the material list filled (QUARRIX_EXIT_AT_FIRST_PAINT=1); the time is from
// the start of the process to its end, the loading of the program included. The two are
// run in turn, Tarvo then Matwright, after one warm-up pair, and reported as medians:
// `tarvo_ms`, `matwright_ms` and `ratio`, the median of Tarvo / Matwright pair by pair.
// Goal: ratio <= 1.5.

#include "benchmain.h"
#include "firstpaintexit.h"
#include "grownsample.h"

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
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int MaterialCount = 50000;
constexpr int Pairs = 11;
constexpr unsigned SecondsAllowed = 120;

std::unique_ptr<QTemporaryDir> folder;

bool placeProgram(const QString &name)
{
    const QString built = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/")) + '/' + name;
    const QString placed = folder->path() + '/' + name;
    if (::link(QFile::encodeName(built).constData(), QFile::encodeName(placed).constData()) == 0)
        return true;
    return QFile::copy(built, placed) && QFile::setPermissions(placed, QFile::permissions(built));
}

bool prepare()
{
    // In the build folder, so that the programs can be hard links on the same file system.
    folder = std::make_unique<QTemporaryDir>(QCoreApplication::applicationDirPath() + QStringLiteral("/largestart-XXXXXX"));
    if (!folder->isValid() || !placeProgram(QStringLiteral("Tarvo")) || !placeProgram(QStringLiteral("Matwright")))
        return false;
    QDir().mkpath(folder->path() + QStringLiteral("/home/.config"));
    return GrownSample::writeDataFolder(folder->path() + QStringLiteral("/data/"), MaterialCount);
}

void cleanup()
{
    folder.reset();
}

// Runs the placed program to its first paint; its time in milliseconds, or a negative value
// when it did not end by itself with status 0.
double startMilliseconds(const QString &name)
{
    const QByteArray program = QFile::encodeName(folder->path() + '/' + name);
    const QByteArray home = QFile::encodeName(folder->path() + QStringLiteral("/home"));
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
        return -1;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            break;
        if (ended < 0)
            return -1;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(SecondsAllowed)) {
            kill(pid, SIGKILL); // a program that never paints
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(200);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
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

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, prepare, cleanup);
}
