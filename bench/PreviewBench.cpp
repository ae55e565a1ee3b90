// The preview on the largest screen, 2048 x 64 LEDs in two colours, with one
// text region scrolling across all of it.
// Goals: one scroll step (effect step and copy to the screen) under 0.3 ms;
// a full conversion of the planes to the picture at zoom 3 under 0.7 ms; a
// busy preview at speed 1 reaches 95 % of its set step rate, at speed 30 it
// takes under 8 % of a core in all, idle under 2 %.

#include "DispBuffer.h"
#include "LargestScreen.h"
#include "NDispThread.h"
#include "NRegionThread.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>

namespace {

using namespace LargestScreen;

void fillRandom(DispBuffer& screen)
{
    QRandomGenerator random(17);
    std::lock_guard guard(screen.Lock());
    for (int i = 0; i < screen.RowBytes() * screen.Height(); ++i) {
        screen.Red()[i] = std::uint8_t(random.bounded(256));
        screen.Green()[i] = std::uint8_t(random.bounded(256));
    }
    screen.Changed();
}

// Every LED of rows `from` to `to` - 1 changes.
void invertRows(DispBuffer& screen, int from, int to)
{
    std::lock_guard guard(screen.Lock());
    for (int i = from * screen.RowBytes(); i < to * screen.RowBytes(); ++i) {
        screen.Red()[i] = std::uint8_t(~screen.Red()[i]);
        screen.Green()[i] = std::uint8_t(~screen.Green()[i]);
    }
    screen.Changed();
}

// The player's pass: one step of the effect and the copy into the screen.
void BM_ScrollStep(benchmark::State& state)
{
    DispBuffer screen(Width, Height, true);
    RegionBlockInfo block;
    block.kind = '0';
    block.width = Width;
    block.height = Height;
    block.entryEffect = quint8(state.range(0));
    block.entryDelay = 1;
    block.exitEffect = 201;
    block.data = RandomPages();
    NRegionThread player(screen, block, true, PreviewClock::System());
    for (auto _ : state)
        benchmark::DoNotOptimize(player.Pass());
}
BENCHMARK(BM_ScrollStep)->Arg(2)->Arg(21)->Unit(benchmark::kMicrosecond);

// Every LED of the screen changed since the last repaint.
void BM_ConvertFullScreenZoom3(benchmark::State& state)
{
    DispBuffer screen(Width, Height, true);
    fillRandom(screen);
    for (auto _ : state) {
        state.PauseTiming();
        invertRows(screen, 0, Height);
        state.ResumeTiming();
        benchmark::DoNotOptimize(screen.Refresh(3));
    }
}
BENCHMARK(BM_ConvertFullScreenZoom3)->Unit(benchmark::kMicrosecond);

// Eight of the 64 rows changed: an eighth of the work.
void BM_ConvertEightRowsZoom3(benchmark::State& state)
{
    DispBuffer screen(Width, Height, true);
    fillRandom(screen);
    screen.Refresh(3);
    for (auto _ : state) {
        state.PauseTiming();
        invertRows(screen, 20, 28);
        state.ResumeTiming();
        benchmark::DoNotOptimize(screen.Refresh(3));
    }
}
BENCHMARK(BM_ConvertEightRowsZoom3)->Unit(benchmark::kMicrosecond);

// Five seconds of the preview as the form runs it: the display thread and
// its region player, and this thread standing in for the user-interface
// thread, converting the planes whenever the display thread reports a change.
void runPreview(benchmark::State& state, quint32 effect, quint32 speed, quint32 dwell)
{
    DispBuffer screen(Width, Height, true);
    std::mutex lock;
    std::condition_variable frame;
    bool pending = false;
    std::uint64_t steps = 0;
    double cpu = 0;
    double seconds = 0;
    for (auto _ : state) {
        NDispThread display(screen, ScrollingProgram(effect, speed, dwell), PreviewClock::System(), [&] {
            {
                std::lock_guard guard(lock);
                pending = true;
            }
            frame.notify_one();
        });
        const auto startGeneration = [&] {
            std::lock_guard guard(screen.Lock());
            return screen.Generation();
        }();
        const double cpuStart = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::seconds(5);
        display.Start();
        while (std::chrono::steady_clock::now() < end) {
            std::unique_lock guard(lock);
            if (!frame.wait_until(guard, end, [&] { return pending; }))
                break;
            pending = false;
            guard.unlock();
            benchmark::DoNotOptimize(screen.Refresh(3));
        }
        display.StopAndJoin();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu = ProcessCpuSeconds() - cpuStart;
        std::lock_guard guard(screen.Lock());
        steps = screen.Generation() - startGeneration;
    }
    ReportRates(state, speed, dwell, steps, seconds, cpu);
    state.counters["cpu_ms_per_step"] = steps ? cpu * 1000.0 / double(steps) : 0;
}

void BM_BusyPreviewSpeed1(benchmark::State& state) { runPreview(state, 21, 1, 0); }
BENCHMARK(BM_BusyPreviewSpeed1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_BusyPreviewSpeed30(benchmark::State& state) { runPreview(state, 21, 30, 0); }
BENCHMARK(BM_BusyPreviewSpeed30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One page shown at once and then a long dwell: the display thread alone.
void BM_IdlePreview(benchmark::State& state) { runPreview(state, 49, 30, 255); }
BENCHMARK(BM_IdlePreview)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
