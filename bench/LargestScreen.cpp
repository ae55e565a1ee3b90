/*
 * Builds the workload the preview benchmarks share and turns their measurements into counters.
 * ScrollingProgram fills one text region with RandomPages and writes the program into the
 * parameters a preview starts from. Callers sample ProcessCpuSeconds before and after playing and
 * pass the difference to ReportRates.
 */
#include "LargestScreen.h"

#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <ctime>

namespace LargestScreen {

namespace {

constexpr int Pages = 4;

} // namespace

QByteArray RandomPages()
{
    // One bit per LED and two planes per page: 4 * 2 * 2048 / 8 * 64 = 131072 bytes.
    QByteArray data(Pages * 2 * Width / 8 * Height, '\0');
    // The fixed seed gives every run the same pages, so results stay comparable.
    QRandomGenerator random(2012);
    for (char& byte : data)
        byte = char(random.bounded(256));
    return data;
}

PreviewParams ScrollingProgram(std::uint32_t effect, std::uint32_t speed, std::uint32_t dwell)
{
    NqzFile file;
    NqzProgram* program = file.AddProgram();
    program->BorderMode = 0;
    NqzRegion* region = program->AddRegion(NqzRegion::KindText);
    region->RegionW = Width;
    region->RegionH = Height;
    region->DispEffect = effect;
    region->DispSpeed = speed;
    region->ClearEffect = 201;
    region->DwellTime = dwell;
    region->regionData = RandomPages();
    PreviewParams params;
    params.dualColor = true;
    params.zoom = 3;
    params.width = Width;
    params.height = Height;
    program->WriteBlock(params.programBlock, 0);
    return params;
}

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void ReportRates(benchmark::State& state, std::uint32_t speed, std::uint32_t dwell, std::uint64_t steps,
                 double seconds, double cpu)
{
    // Each pass waits its delay and the loop's own millisecond.
    const double setRate = 1000.0 / double(speed + 1);
    // The set rate counts no dwell, so both counters built on it are 0 when there is one.
    state.counters["set_steps_per_s"] = dwell ? 0 : setRate;
    state.counters["steps_per_s"] = double(steps) / seconds;
    state.counters["of_set_rate"] = dwell ? 0 : double(steps) / seconds / setRate;
    // Exceeds 1 when several threads together use more than one core.
    state.counters["cpu_of_core"] = cpu / seconds;
}

} // namespace LargestScreen
