// The whole preview process as the user runs it: the preview form shown on
// the largest screen, 2048 x 64 LEDs in two colours at zoom 3, with one text
// region scrolling across all of it, its threads stepping and the form
// painting (under the offscreen platform, which paints as a screen would).
// Goals: at speed 1 at least 95 % of the set step rate and at most 20 % of a
// core for the process; at speed 30 at most 5 %; idle at most 1 %.

#include "DispBuffer.h"
#include "LargestScreen.h"
#include "NLanguage.h"
#include "TNPreviewForm.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <mutex>

namespace {

using namespace LargestScreen;

constexpr auto Measured = std::chrono::seconds(5);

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
        form.Start(ScrollingProgram(effect, speed, dwell));
        PaintCounter counter;
        form.DispBox->installEventFilter(&counter);
        const std::uint64_t startGeneration = generationOf(*form.Buffer());
        const double cpuStart = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        form.show();
        QEventLoop loop;
        QTimer::singleShot(Measured, &loop, &QEventLoop::quit);
        loop.exec();
        const std::uint64_t endGeneration = generationOf(*form.Buffer());
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu = ProcessCpuSeconds() - cpuStart;
        steps = endGeneration - startGeneration;
        paints = counter.paints;
        form.close();
    }
    ReportRates(state, speed, dwell, steps, seconds, cpu);
    state.counters["paints_per_s"] = double(paints) / seconds;
}

void BM_PreviewFormSpeed1(benchmark::State& state) { runForm(state, 2, 1, 0); }
BENCHMARK(BM_PreviewFormSpeed1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_PreviewFormSpeed30(benchmark::State& state) { runForm(state, 2, 30, 0); }
BENCHMARK(BM_PreviewFormSpeed30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One page shown at once and then a long dwell.
void BM_PreviewFormIdle(benchmark::State& state) { runForm(state, 49, 30, 255); }
BENCHMARK(BM_PreviewFormIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
