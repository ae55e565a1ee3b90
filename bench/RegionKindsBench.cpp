// Rendering the other region kinds: a photo squeezed into a picture region,
// an animated GIF, and an analogue clock with its hands, each for the editor
// view. No goal is set for them; the numbers show where the time goes.

#include "NDispData.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "RichTextReport.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Writes a generated picture into `dir` and returns its path. The file goes when the caller's
// `dir` is destroyed, so `dir` must outlive every use of the path.
QString photo(const QTemporaryDir& dir, int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red grows with x and green with y, while blue mixes both, so neighbouring pixels differ. At
    // width 320 the last column's red is 319 * 255 / 320 = 254.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xFF));
    const QString path = dir.filePath(QStringLiteral("photo.%1").arg(QString::fromLatin1(format).toLower()));
    image.save(path, format, 90);
    return path;
}

// The file is written before the loop, so making it is not timed; setting the region is, as each
// pass repeats it. One NDispData serves all passes.
void renderPicture(benchmark::State& state, int width, int height, const char* format, const QRect& region)
{
    QTemporaryDir dir;
    const QString path = photo(dir, width, height, format);
    RichTextReport report;
    NDispData disp(report);
    int pages = 0;
    for (auto _ : state) {
        disp.SetRegion(region, 0, 0, true);
        pages = disp.RenderPicture(path);
        benchmark::DoNotOptimize(disp.OutputStream().data());
    }
    // The count from the last pass.
    state.counters["pages"] = pages;
}

void BM_PhotoIntoSmallRegion(benchmark::State& state)
{
    renderPicture(state, 320, 240, "JPEG", QRect(3, 0, 64, 32));
}
BENCHMARK(BM_PhotoIntoSmallRegion)->Unit(benchmark::kMillisecond);

void BM_LargePhotoIntoLargeRegion(benchmark::State& state)
{
    renderPicture(state, 2048, 1536, "JPEG", QRect(0, 0, 512, 128));
}
BENCHMARK(BM_LargePhotoIntoLargeRegion)->Unit(benchmark::kMillisecond);

void BM_ClockWithHands(benchmark::State& state)
{
    NqzFile screen;
    NqzRegion* region = screen.AddProgram()->AddRegion(NqzRegion::KindClock);
    // The benchmark argument is the side of a square region, 64 or 256 LEDs.
    region->RegionW = quint32(state.range(0));
    region->RegionH = quint32(state.range(0));
    // The one entry spelled std::pair fixes the element type for the bare braces after it.
    for (const auto& [name, value] : {std::pair{"HourRadius", 3}, {"SecondRadius", 1}, {"HourHand", 3},
                                      {"MinuteHand", 2}, {"SecondHand", 1}, {"hourHandColor", 1}})
        region->SetAttribute(QLatin1String(name), value);
    RichTextReport report;
    NDispData disp(report);
    // The region is set up once, so the passes time only RenderClock.
    for (auto _ : state) {
        disp.RenderClock(*region, true, nullptr, true);
        benchmark::DoNotOptimize(disp.OutputStream().data());
    }
}
BENCHMARK(BM_ClockWithHands)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace
