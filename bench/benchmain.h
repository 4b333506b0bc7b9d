#pragma once

// The main() of the benchmark programs that need a GUI application: offscreen unless a
// platform is named, then every benchmark of the program.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

inline int runGuiBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The same for the programs that start from the sample data of the build: prepare runs
// once the application is up (false: the sample data folder is missing, which is said,
// and the program fails); cleanup runs, either way, before the application ends.
inline int runGuiBenchmarks(int argc, char **argv, bool (*prepare)(), void (*cleanup)())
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
        cleanup();
    }
    return result;
}
