// Tarvo's start-up on the sample data folder of the build, offscreen: the steps of its
// main() (application, fonts, skin, splash, main window reading its settings, alias list
// and master database) until the main window is shown and painted once. Goal: < 100 ms.
// Each run is a fresh process (forked before any Qt object exists), so that nothing is
// warm but the file cache; the time counts from the application object's creation (the
// loading of the program and its libraries is not included).

#include "browsepanels.h"
#include "childprocess.h"
#include "errorguard.h"
#include "fontstandins.h"
#include "mainfrm.h"
#include "materiallistview.h"
#include "paths.h"
#include "skins.h"
#include "splashform.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

// The programs' folder of the build (with the sample "data" folder), beside bench/.
QString programFolder()
{
    const QString bench = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QDir::cleanPath(bench + QStringLiteral("/../bin")) + QLatin1Char('/');
}

// One start-up in a child process; its time in milliseconds, or a negative value.
double startUpMilliseconds(const QString &folder, const QString &settingsFolder)
{
    return inChildProcess(-1.0, [&](auto reply) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        Paths::setProgramFolder(folder);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder);
        const auto start = std::chrono::steady_clock::now();
        // As main() does.
        int argc = 1;
        char name[] = "Tarvo";
        char *argv[] = {name, nullptr};
        GuardedApplication app(argc, argv);
        FontStandIns::install();
        Skins::apply(QStringLiteral("Default"));
        QApplication::setOverrideCursor(Qt::BusyCursor);
        SplashFrm = new TSplashFrm;
        SplashFrm->showAndPaint();
        QCoreApplication::setApplicationName(QStringLiteral("Quarrix"));
        TMainFrm mainFrm;
        mainFrm.show();
        QCoreApplication::processEvents(); // the first painting
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const bool ok = mainFrm.isVisible() && mainFrm.browse()->MatListbox->count() > 0;
        reply(ok ? ms : -1); // the dictionary may still be being read: nothing waits for it
    });
}

void BM_TarvoStartUp(benchmark::State &state)
{
    const QString folder = programFolder();
    QTemporaryDir settings;
    for (auto _ : state) {
        const double ms = startUpMilliseconds(folder, settings.path());
        if (ms < 0) {
            state.SkipWithError("the viewer did not start on the sample data (build/bin/data)");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_TarvoStartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
