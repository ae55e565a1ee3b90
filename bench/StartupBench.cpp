// Start-up to the first paint of the main window, each start a new process,
// beside a bare Qt main window started the same way from the same program in
// turn with it, so that both see the same load on the machine.
// Goal: the program's window is painted within 2.5 times the bare window's
// time, on a fresh folder and on one with five remembered screens.
//
// The program lives beside the program proper (build/bin) and finds the
// language files, pictures and pattern library there as it does.
//
//   startup_bench                       the benchmarks
//   startup_bench --start bare|program  one start, telling "painted" on stdout

#include "NSetting.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "StartupForms.h"
#include "TMainForm.h"
#include "VelmoraApplication.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

const QString StartOption = QStringLiteral("--start");
constexpr int StartLimitMs = 30000;
constexpr int Starts = 20;

// Tells the parent as soon as the window starts to paint, and ends the
// process there: what comes after the first paint is not measured, and the
// settings of the folder stay as they were for the next start.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget* window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};

int startBare(int& argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(869, 655);
    FirstPaint paint(&window);
    window.show();
    return QApplication::exec();
}

int startProgram(int& argc, char** argv)
{
    VelmoraApplication app(argc, argv);
    const std::unique_ptr<TMainForm> window = StartupForms::Create({});
    FirstPaint paint(window.get());
    window->show();
    return QApplication::exec();
}

// Milliseconds from starting the process to its first paint; none when it
// did not tell within the limit.
std::optional<double> timeStart(const QString& kind, const QString& home)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELMORA_HOME"), home);
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {StartOption, kind});
    QByteArray told;
    while (!told.contains("painted") && clock.elapsed() < StartLimitMs
           && child.waitForReadyRead(int(StartLimitMs - clock.elapsed())))
        told += child.readAllStandardOutput();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!child.waitForFinished(StartLimitMs)) {
        child.kill();
        child.waitForFinished(StartLimitMs);
    }
    if (!told.contains("painted"))
        return std::nullopt;
    return ms;
}

// Five screens of one program with one text region each, remembered from
// the last session.
void rememberFiveScreens(const QString& home)
{
    NSetting settings(home);
    for (int i = 1; i <= 5; ++i) {
        NqzFile screen;
        NqzProgram* program = screen.AddProgram();
        NqzRegion* region = program->AddRegion(NqzRegion::KindText);
        region->RegionW = 64;
        region->RegionH = 16;
        const QString path = settings.ProjectFolder + QStringLiteral("screen-%1.qzl").arg(i);
        if (!screen.SaveToFile(path))
            qFatal("could not write %s", qPrintable(path));
        settings.AddFile(path);
    }
    if (!settings.Save())
        qFatal("could not write the settings in %s", qPrintable(home));
}

double median(std::vector<double> values)
{
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Each start of the program is paired with a start of the bare window, so
// that a change of load on the machine falls on both alike; the pair's order
// alternates, so that neither always runs just after the other. Medians,
// as on a busy machine a start now and then waits for a core.
void runStarts(benchmark::State& state, bool fiveScreens)
{
    std::vector<double> programMs;
    std::vector<double> bareMs;
    for (auto _ : state) {
        QTemporaryDir home;
        if (fiveScreens)
            rememberFiveScreens(home.path());
        const bool bareFirst = programMs.size() % 2 == 0;
        std::optional<double> bare;
        if (bareFirst)
            bare = timeStart(QStringLiteral("bare"), home.path());
        const std::optional<double> program = timeStart(QStringLiteral("program"), home.path());
        if (!bareFirst)
            bare = timeStart(QStringLiteral("bare"), home.path());
        if (!bare || !program) {
            state.SkipWithError("a start did not paint within its limit");
            return;
        }
        state.SetIterationTime(*program / 1000);
        programMs.push_back(*program);
        bareMs.push_back(*bare);
    }
    state.counters["program_ms"] = median(programMs);
    state.counters["bare_ms"] = median(bareMs);
    state.counters["of_bare"] = median(programMs) / median(bareMs);
}

void BM_StartFreshFolder(benchmark::State& state) { runStarts(state, false); }
BENCHMARK(BM_StartFreshFolder)->Iterations(Starts)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartFiveRememberedScreens(benchmark::State& state) { runStarts(state, true); }
BENCHMARK(BM_StartFiveRememberedScreens)->Iterations(Starts)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == StartOption) {
        if (qstrcmp(argv[2], "bare") == 0)
            return startBare(argc, argv);
        return startProgram(argc, argv);
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
