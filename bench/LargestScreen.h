#pragma once

#include "PreviewParams.h"

#include <QByteArray>

#include <cstdint>

namespace benchmark {
class State;
}

// The largest screen the preview benchmarks play on: 2048 x 64 LEDs in two
// colours at zoom 3, with one text region of random pages across all of it.
namespace LargestScreen {

constexpr int Width = 2048;
constexpr int Height = 64;

// Dual-colour pages of the whole screen: a red and a green plane each.
QByteArray RandomPages();
// A program of that one region, with the region's effect, speed and dwell.
PreviewParams ScrollingProgram(std::uint32_t effect, std::uint32_t speed, std::uint32_t dwell);
// The CPU time this process has used, every thread's, in seconds.
double ProcessCpuSeconds();
// The step rate set, the rate reached and its share of the set one, and the
// share of a core the process took, over `seconds` of playing.
void ReportRates(benchmark::State& state, std::uint32_t speed, std::uint32_t dwell, std::uint64_t steps,
                 double seconds, double cpu);

} // namespace LargestScreen
