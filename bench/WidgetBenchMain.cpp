#include <QApplication>
#include <benchmark/benchmark.h>

#include "FontSubstitutes.h"

// One main for the benchmarks that show forms: as BenchMain, with a widget
// application (offscreen unless told otherwise).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FontSubstitutes::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
