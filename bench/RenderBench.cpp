// Rendering text regions: one page, twenty pages, and a continuous line at
// the widest layout a region allows (1001 widths of a 2048-wide region).
// Goals: one page under 2 ms; the widest line under 1 s and 100 MB.

#include "NDispData.h"
#include "RichTextFormat.h"
#include "RichTextReport.h"

#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

QByteArray textDocument(const QStringList& paragraphs, int pixelSize = 16)
{
    QTextDocument doc;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    doc.setDefaultFont(font);
    QTextCursor c(&doc);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            c.insertBlock();
        c.insertText(paragraphs[i], red);
    }
    return RichTextFormat::write(doc);
}

double maxRssBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0; // kilobytes on Linux
}

void renderRegion(benchmark::State& state, const QByteArray& doc, const QRect& region, quint32 effect, bool dual)
{
    RichTextReport report;
    NDispData disp(report);
    int pages = 0;
    qsizetype bytes = 0;
    const double rssBefore = maxRssBytes();
    for (auto _ : state) {
        disp.SetRegion(region, 0, effect, dual);
        pages = disp.RenderText(doc);
        bytes = disp.OutputStream().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pages"] = pages;
    state.counters["output_bytes"] = double(bytes);
    state.counters["max_rss_bytes"] = maxRssBytes();
    state.counters["rss_growth_bytes"] = maxRssBytes() - rssBefore;
}

void BM_OnePageTextRegion(benchmark::State& state)
{
    renderRegion(state, textDocument({QStringLiteral("Welcome!")}), QRect(3, 0, 128, 32), 0, true);
}
BENCHMARK(BM_OnePageTextRegion)->Unit(benchmark::kMillisecond);

void BM_TwentyPageTextRegion(benchmark::State& state)
{
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QStringLiteral("Page %1: today's offer on every LED sign").arg(i);
    // Each line wraps once in 128 LEDs: two lines of text per 40-LED page.
    renderRegion(state, textDocument(lines), QRect(0, 0, 160, 40), 0, true);
}
BENCHMARK(BM_TwentyPageTextRegion)->Unit(benchmark::kMillisecond);

// Two paragraphs never fit one line high, so the layout grows to its widest,
// 1001 x 2048 LEDs, and is cut into 1001 pages.
void BM_WidestContinuousLine(benchmark::State& state)
{
    renderRegion(state, textDocument({QStringLiteral("Grand opening this weekend"), QStringLiteral("second line")}),
                 QRect(0, 0, 2048, 32), 202, true);
}
BENCHMARK(BM_WidestContinuousLine)->Unit(benchmark::kMillisecond)->Iterations(3);

QString longestControllerText()
{
    QString text;
    while (text.size() < 1600)
        text += QStringLiteral("Grand opening this weekend, everything must go! ");
    return text.left(1600);
}

// The longest text a controller takes (1600 characters) as one line.
void BM_LongestControllerTextAsALine(benchmark::State& state)
{
    renderRegion(state, textDocument({longestControllerText()}), QRect(0, 0, 2048, 32), 202, true);
}
BENCHMARK(BM_LongestControllerTextAsALine)->Unit(benchmark::kMillisecond);

// The same text followed by a second paragraph: every one of the 1001
// layouts holds the 1600 characters, and several slices carry text.
void BM_WidestContinuousLineOfLongText(benchmark::State& state)
{
    renderRegion(state, textDocument({longestControllerText(), QStringLiteral("second line")}),
                 QRect(0, 0, 2048, 32), 202, true);
}
BENCHMARK(BM_WidestContinuousLineOfLongText)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
