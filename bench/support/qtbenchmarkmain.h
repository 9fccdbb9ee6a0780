#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

// The main of a benchmark that needs widgets: a QApplication around Google Benchmark.
// Run with QT_QPA_PLATFORM=offscreen where there is no display.
inline int runBenchmarksWithWidgets(int argc, char **argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
