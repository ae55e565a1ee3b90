#include <gtest/gtest.h>

#include "DispBuffer.h"
#include "LocalEpoch.h"
#include "NRegionThread.h"
#include "NqzRegion.h"
#include "PreviewFont.h"
#include "PreviewGrid.h"

namespace {

// Wednesday 16 December 2026, 15:40:07.
const QDateTime Now(QDate(2026, 12, 16), QTime(15, 40, 7));

PreviewClock at(const QDateTime& when)
{
    return {[when] { return when; }, [](int) { return 0; }};
}

QByteArray header(std::initializer_list<int> bytes)
{
    QByteArray h(20, '\0');
    int i = 0;
    for (const int b : bytes)
        h[i++] = char(b);
    return h;
}

RegionBlockInfo live(quint32 kind, int w, int h, const QByteArray& data)
{
    RegionBlockInfo block;
    block.kind = quint8(kind);
    block.width = w;
    block.height = h;
    block.data = data;
    return block;
}

// What `draw` puts on an empty region of the same size: the expectation
// built glyph by glyph at hand-computed places.
PlaneGrid glyphsAt(int w, int h, bool dual, const std::function<void(NRegionThread&)>& draw)
{
    DispBuffer screen(64, 32, dual);
    NRegionThread blank(screen, live(NqzRegion::KindText, w, h, {}), dual, at(Now));
    draw(blank);
    return gridOf(blank.Planes());
}

PlaneGrid shown(const RegionBlockInfo& block, bool dual = false, const QDateTime& when = Now)
{
    DispBuffer screen(64, 32, dual);
    NRegionThread player(screen, block, dual, at(when));
    player.Pass();
    return gridOf(player.Planes());
}

} // namespace

TEST(PreviewFont, cellsAndGlyphWidths)
{
    const struct
    {
        int size, code, width;
    } cases[] = {{0, 7, 6},   {1, 7, 9},    {2, 12, 11},  {0, 15, 12},  {1, 22, 17},  {2, 33, 21}, {0, 80, 18},
                 {1, 98, 27}, {0, 100, 24}, {2, 163, 99}, {0, 166, 48}, {0, 34, 0},   {0, 167, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PreviewFont::GlyphWidth(c.size, c.code), c.width) << c.size << "/" << c.code;
    for (int size = 0; size < 3; ++size)
        for (const int code : {0, 14, 15, 33, 92, 102, 160})
            EXPECT_EQ(quint8(PreviewFont::GlyphLookup(size, code)[1]), PreviewFont::CellsOf(size).height);
}

TEST(TimeRegion, oneLineLayoutCentresAndMayStartLeftOfTheRegion)
{
    // size 0, one line, space 2, date 0, week 1, time 0
    const auto t = NRegionThread::ComputeTimeLayout(header({0, 0, 2, 0, 1, 0, 1, 1, 2, 0}), 128, 16, true, 3);
    EXPECT_EQ(t.width, 60 + 18 + 48 + 4);
    EXPECT_EQ(t.height, 12);
    EXPECT_EQ(t.x0, -1);
    EXPECT_EQ(t.y0, 2);
    EXPECT_EQ(t.week.x, 62);
    EXPECT_EQ(t.time.x, 82);
    EXPECT_EQ(t.time.colour, 2);
    // The week before the date.
    const auto swapped = NRegionThread::ComputeTimeLayout(header({0, 0, 2, 0, 1, 0, 0, 0, 0, 1}), 128, 16, true, 3);
    EXPECT_EQ(swapped.week.x, 0);
    EXPECT_EQ(swapped.date.x, 62);
    // Single colour: every part red.
    EXPECT_EQ(NRegionThread::ComputeTimeLayout(header({0, 0, 2, 0, 1, 0, 1, 1, 2}), 128, 16, false, 3).time.colour, 0);
}

TEST(TimeRegion, partsPerLineAndTheFullWeekdayName)
{
    // size 1, one part a line, space 1: date 6, week 2 on a Wednesday, no time
    const auto t = NRegionThread::ComputeTimeLayout(header({1, 1, 1, 6, 2, 255}), 100, 40, false, 3);
    EXPECT_EQ(t.week.width, 9 * 9);
    EXPECT_EQ(t.date.width, 4 * 9 + 2 * 17);
    EXPECT_EQ(t.width, 81);
    EXPECT_EQ(t.height, 16 + 16 + 1);
    EXPECT_EQ(t.date.x, (81 - 70) / 2);
    EXPECT_EQ(t.week.y, 17);
    EXPECT_EQ(t.time.height, 0);
    EXPECT_EQ(t.x0, 9);
    EXPECT_EQ(t.y0, 3);
}

TEST(TimeRegion, drawsTheClockTimeGlyphByGlyph)
{
    // hh:mm in size 0 on a region 30 x 12: 15:40 from column 0.
    const PlaneGrid expected = glyphsAt(30, 12, false, [](NRegionThread& p) {
        int x = 0;
        for (const int code : {1, 5, int(PreviewFont::Colon), 4, 0})
            x = p.DrawGlyph(x, 0, 0, code, 0);
    });
    EXPECT_EQ(shown(live(NqzRegion::KindTime, 30, 12, header({0, 0, 0, 255, 255, 1, 0, 0, 1}))), expected);
    EXPECT_GT(std::count(expected[5].begin(), expected[5].end(), 'R'), 0);
}

TEST(TimeRegion, glyphsAreCutAtTheRegionEdges)
{
    DispBuffer screen(64, 32, false);
    NRegionThread p(screen, live(NqzRegion::KindText, 10, 12, {}), false, at(Now));
    EXPECT_EQ(p.DrawGlyph(-2, 0, 0, 8, 0), 4);
    EXPECT_EQ(p.DrawGlyph(6, 0, 0, 8, 0), 10); // cut at the right edge
    const PlaneGrid drawn = gridOf(p.Planes());
    // The '8' cell drawn at 6 shows its first four columns at 6 to 9; the one
    // at -2 its columns 2 to 5 at 0 to 3.
    const PlaneGrid whole = glyphsAt(12, 12, false, [](NRegionThread& q) { q.DrawGlyph(0, 0, 0, 8, 0); });
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(drawn[size_t(r)].substr(6, 4), whole[size_t(r)].substr(0, 4)) << r;
        EXPECT_EQ(drawn[size_t(r)].substr(0, 4), whole[size_t(r)].substr(2, 4)) << r;
    }
}

TEST(ClockRegion, handLengthsAndTheHourHandAtThreeOClock)
{
    // radius 10; hour hand width 0 in green, minute and second width 0
    DispBuffer screen(64, 32, true);
    QByteArray data = header({0, 10, 0, 1, 0, 0, 0, 0});
    data += QByteArray(2 * 32 * 3, '\0'); // an empty dial page, 21 x 21 at x 0
    RegionBlockInfo block = live(NqzRegion::KindClock, 21, 21, data);
    NRegionThread player(screen, block, true, at(QDateTime(Now.date(), QTime(15, 0, 0))));
    EXPECT_EQ(player.ClockHand(0).length, 6);
    EXPECT_EQ(player.ClockHand(1).length, 8);
    EXPECT_EQ(player.ClockHand(2).length, 9);
    EXPECT_EQ(player.ClockHand(0).colour, 2);
    player.Pass();
    const PlaneGrid grid = gridOf(player.Planes());
    // Centre (10, 10): the hour hand runs to column 16 along row 10; minute
    // and second hands point up, in red.
    EXPECT_EQ(grid[10].substr(11, 6), "GGGGGG");
    EXPECT_EQ(grid[10][17], '.');
    EXPECT_EQ(grid[1][10], 'R');
    EXPECT_EQ(grid[0][10], '.');
}

TEST(ClockRegion, wideHandsAreFilledTrianglesWithADisc)
{
    DispBuffer screen(64, 32, false);
    QByteArray data = header({0, 10, 2, 0, 2, 0, 2, 0});
    RegionBlockInfo block = live(NqzRegion::KindClock, 21, 21, data);
    NRegionThread player(screen, block, false, at(QDateTime(Now.date(), QTime(0, 0, 0))));
    player.Pass();
    const PlaneGrid grid = gridOf(player.Planes());
    // All hands point up: a triangle from the base (8..12, 10) to the tip
    // (10, 1) and a disc of radius 2 round the centre, which alone reaches
    // below the centre.
    EXPECT_EQ(grid[1].substr(9, 3), ".R.");
    EXPECT_EQ(grid[5].substr(8, 5), ".RRR.");
    EXPECT_EQ(grid[10].substr(7, 7), ".RRRRR.");
    EXPECT_EQ(grid[11].substr(7, 7), ".RRRRR.");
    EXPECT_EQ(grid[12].substr(7, 7), "..RRR..");
    EXPECT_EQ(grid[13], std::string(21, '.'));
}

TEST(CountdownRegion, daysRoundUpWhenTheyAreTheOnlyUnit)
{
    const qint64 target = LocalEpoch::seconds(Now) + 90000;
    const auto countdown = [&](int units, int mode, qint64 targetTime) {
        return live(NqzRegion::KindCountdown, 64, 16,
                    header({units, 0, 0, 1, int(targetTime >> 24) & 0xFF, int(targetTime >> 16) & 0xFF,
                            int(targetTime >> 8) & 0xFF, int(targetTime) & 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, mode}));
    };
    // Days only: 002 天, 33 wide, centred at 15, row 2.
    EXPECT_EQ(shown(countdown(8, 0, target), true), glyphsAt(64, 16, true, [](NRegionThread& p) {
                  p.DrawGlyph(15, 2, 0, 0, 0), p.DrawGlyph(21, 2, 0, 0, 0), p.DrawGlyph(27, 2, 0, 2, 0);
                  p.DrawGlyph(36, 2, 1, PreviewFont::Days, 0);
              }));
    // Days and hours: 001 天 01 时, 63 wide, from column 0.
    EXPECT_EQ(shown(countdown(12, 0, target), true), glyphsAt(64, 16, true, [](NRegionThread& p) {
                  p.DrawGlyph(0, 2, 0, 0, 0), p.DrawGlyph(6, 2, 0, 0, 0), p.DrawGlyph(12, 2, 0, 1, 0);
                  p.DrawGlyph(21, 2, 1, PreviewFont::Days, 0);
                  p.DrawGlyph(36, 2, 0, 0, 0), p.DrawGlyph(42, 2, 0, 1, 0);
                  p.DrawGlyph(51, 2, 1, PreviewFont::Hour, 0);
              }));
    // Seconds only (27 wide, from column 18): counting down past the target
    // shows zeros; counting up, the time since.
    const PlaneGrid zeros = shown(countdown(1, 0, target - 100000), true);
    const PlaneGrid since = shown(countdown(1, 1, target - 90000 - 42), true);
    EXPECT_EQ(zeros, glyphsAt(64, 16, true, [](NRegionThread& p) {
                  p.DrawGlyph(18, 2, 0, 0, 0), p.DrawGlyph(24, 2, 0, 0, 0);
                  p.DrawGlyph(33, 2, 1, PreviewFont::Second, 0);
              }));
    EXPECT_EQ(since, glyphsAt(64, 16, true, [](NRegionThread& p) {
                  p.DrawGlyph(18, 2, 0, 4, 0), p.DrawGlyph(24, 2, 0, 2, 0);
                  p.DrawGlyph(33, 2, 1, PreviewFont::Second, 0);
              }));
}

TEST(TemperatureRegion, alwaysSixteenCelsiusOrSixtyOneFahrenheit)
{
    const auto temperature = [](int unit) {
        return live(NqzRegion::KindTemperature, 64, 16, header({unit, 0, 1, 2, 0xFF, 0xFF, 0, 3}));
    };
    // 24 wide, centred at 20; y stored as 3. Single colour: all red.
    EXPECT_EQ(shown(temperature(0)), glyphsAt(64, 16, false, [](NRegionThread& p) {
                  p.DrawGlyph(20, 3, 0, 1, 0), p.DrawGlyph(26, 3, 0, 6, 0);
                  p.DrawGlyph(32, 3, 0, PreviewFont::Celsius, 0);
              }));
    EXPECT_EQ(shown(temperature(1)), glyphsAt(64, 16, false, [](NRegionThread& p) {
                  p.DrawGlyph(20, 3, 0, 6, 0), p.DrawGlyph(26, 3, 0, 1, 0);
                  p.DrawGlyph(32, 3, 0, PreviewFont::Fahrenheit, 0);
              }));
}
