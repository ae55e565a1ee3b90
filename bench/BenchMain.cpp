#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include "FontSubstitutes.h"

// One main for every benchmark program: the renderer needs a GUI application
// (offscreen unless told otherwise) and the same font stand-ins as the program.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FontSubstitutes::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
