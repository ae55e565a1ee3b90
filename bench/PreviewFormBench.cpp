// The whole preview process as the user runs it: the preview form shown on
// the largest screen, 2048 x 64 LEDs in two colours at zoom 3, with one text
// region scrolling across all of it, its threads stepping and the form
// painting (under the offscreen platform, which paints as a screen would).
// Goals: at speed 1 at least 95 % of the set step rate and at most 20 % of a
// core for the process; at speed 30 at most 5 %; idle at most 1 %.

#include "DispBuffer.h"
#include "NLanguage.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "TNPreviewForm.h"

#include <QEvent>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <mutex>

namespace {

constexpr int ScreenWidth = 2048;
constexpr int ScreenHeight = 64;
constexpr int Pages = 4;
constexpr auto Measured = std::chrono::seconds(5);

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A program with one text region over the whole screen, its pages random.
PreviewParams scrollingProgram(quint32 effect, quint32 speed, quint32 dwell)
{
    QByteArray pages(Pages * 2 * ScreenWidth / 8 * ScreenHeight, '\0');
    QRandomGenerator random(2012);
    for (char& byte : pages)
        byte = char(random.bounded(256));
    NqzFile file;
    NqzProgram* program = file.AddProgram();
    program->BorderMode = 0;
    NqzRegion* region = program->AddRegion(NqzRegion::KindText);
    region->RegionW = ScreenWidth;
    region->RegionH = ScreenHeight;
    region->DispEffect = effect;
    region->DispSpeed = speed;
    region->ClearEffect = 201;
    region->DwellTime = dwell;
    region->regionData = pages;
    PreviewParams params;
    params.dualColor = true;
    params.zoom = 3;
    params.width = ScreenWidth;
    params.height = ScreenHeight;
    program->WriteBlock(params.programBlock, 0);
    return params;
}

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

std::uint64_t generationOf(DispBuffer& screen)
{
    std::lock_guard guard(screen.Lock());
    return screen.Generation();
}

// Five seconds of the form shown and playing, its event loop running here.
void runForm(benchmark::State& state, quint32 effect, quint32 speed, quint32 dwell)
{
    const NLanguage language(NLanguage::English);
    double cpu = 0;
    double seconds = 0;
    std::uint64_t steps = 0;
    int paints = 0;
    for (auto _ : state) {
        TNPreviewForm form(nullptr, language);
        form.Start(scrollingProgram(effect, speed, dwell));
        PaintCounter counter;
        form.DispBox->installEventFilter(&counter);
        const std::uint64_t startGeneration = generationOf(*form.Buffer());
        const double cpuStart = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        form.show();
        QEventLoop loop;
        QTimer::singleShot(Measured, &loop, &QEventLoop::quit);
        loop.exec();
        const std::uint64_t endGeneration = generationOf(*form.Buffer());
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu = processCpuSeconds() - cpuStart;
        steps = endGeneration - startGeneration;
        paints = counter.paints;
        form.close();
    }
    // Each pass waits its delay and the loop's own millisecond.
    const double setRate = 1000.0 / double(speed + 1);
    state.counters["set_steps_per_s"] = dwell ? 0 : setRate;
    state.counters["steps_per_s"] = double(steps) / seconds;
    state.counters["of_set_rate"] = dwell ? 0 : double(steps) / seconds / setRate;
    state.counters["paints_per_s"] = double(paints) / seconds;
    state.counters["cpu_of_core"] = cpu / seconds;
}

void BM_PreviewFormSpeed1(benchmark::State& state) { runForm(state, 2, 1, 0); }
BENCHMARK(BM_PreviewFormSpeed1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_PreviewFormSpeed30(benchmark::State& state) { runForm(state, 2, 30, 0); }
BENCHMARK(BM_PreviewFormSpeed30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One page shown at once and then a long dwell.
void BM_PreviewFormIdle(benchmark::State& state) { runForm(state, 49, 30, 255); }
BENCHMARK(BM_PreviewFormIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
