#include <gtest/gtest.h>

#include "BorderData.h"
#include "DispBuffer.h"
#include "FakePatterns.h"
#include "NBdrThread.h"
#include "NMagicBdrThread.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "PreviewBlockReader.h"

#include <QPoint>

#include <string>

namespace {

PreviewClock drawing(int pick)
{
    return {[] { return QDateTime(QDate(2026, 12, 16), QTime(12, 0)); }, [pick](int) { return pick; }};
}

BorderParams ring(quint8 effect, int colour, bool dual, int direction = 0, int speed = 0)
{
    BorderParams b;
    b.dualColor = dual;
    b.borderMode = BorderParams::RingBorder;
    b.ringEffect = effect;
    b.ringColor = dual ? colour : 0;
    b.ringDirection = direction;
    b.ringSpeed = speed;
    return b;
}

// The screen's outermost frame clockwise from the top-left corner, as
// '.' unlit, 'R', 'G' or 'Y'.
std::string frame(DispBuffer& screen)
{
    std::string out;
    const int w = screen.Width(), h = screen.Height();
    for (int p = 0; p < 2 * w + 2 * h - 4; ++p) {
        const QPoint at = NBdrThread::RingPixel(p, w, h);
        out += ".RGY"[(screen.RedAt(at.x(), at.y()) ? 1 : 0) + (screen.GreenAt(at.x(), at.y()) ? 2 : 0)];
    }
    return out;
}

int litInside(DispBuffer& screen)
{
    int n = 0;
    for (int y = 1; y < screen.Height() - 1; ++y)
        for (int x = 1; x < screen.Width() - 1; ++x)
            n += screen.RedAt(x, y) || screen.GreenAt(x, y);
    return n;
}

// The pattern border's screen rows as text, '#' lit red.
std::vector<std::string> rows(DispBuffer& screen)
{
    std::vector<std::string> out;
    for (int y = 0; y < screen.Height(); ++y) {
        std::string row;
        for (int x = 0; x < screen.Width(); ++x)
            row += screen.RedAt(x, y) ? '#' : '.';
        out.push_back(row);
    }
    return out;
}

} // namespace

TEST(RingBorder, positionsRunClockwiseFromTheTopLeftCorner)
{
    const struct
    {
        int position;
        QPoint pixel;
    } cases[] = {{0, {0, 0}}, {7, {7, 0}}, {8, {7, 1}}, {10, {7, 3}}, {11, {6, 3}},
                 {17, {0, 3}}, {18, {0, 2}}, {19, {0, 1}}};
    for (const auto& c : cases)
        EXPECT_EQ(NBdrThread::RingPixel(c.position, 8, 4), c.pixel) << c.position;
}

TEST(RingBorder, patternBytesAndTickPeriods)
{
    const struct
    {
        int code;
        quint8 pattern;
        int period; // at speed 4
    } cases[] = {{3, 0xFF, 450},   {4, 0xAA, 450},   {5, 0xCC, 450},  {9, 0xAA, 450}, {12, 0xCC, 450},
                 {'2', 0xFF, 450}, {'6', 0xAA, 450}, {'7', 0xCC, 450}, {'8', 0xFF, 5}, {'d', 0xFF, 5},
                 {0, 0xFF, 100},   {13, 0xFF, 100},  {'1', 0xFF, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(NBdrThread::PatternByte(quint8(c.code)), c.pattern) << c.code;
        EXPECT_EQ(NBdrThread::TickPeriod(quint8(c.code), 4), c.period) << c.code;
    }
}

TEST(RingBorder, steadyFrameOnASingleColourScreen)
{
    DispBuffer screen(128, 32, false);
    NBdrThread player(screen, ring('2', 2, false), drawing(0));
    EXPECT_EQ(player.RingLength(), 316);
    EXPECT_EQ(player.Pass(), 250);
    EXPECT_EQ(frame(screen), std::string(316, 'R'));
    EXPECT_EQ(litInside(screen), 0);
    player.Pass();
    EXPECT_EQ(frame(screen), std::string(316, 'R'));
}

TEST(RingBorder, halfRingTurnsClockwise)
{
    DispBuffer screen(128, 32, false);
    NBdrThread player(screen, ring('8', 0, false, 0, 4), drawing(0));
    EXPECT_EQ(player.Pass(), 5);
    const std::string half = std::string(158, 'R') + std::string(158, '.');
    EXPECT_EQ(frame(screen), half);
    player.Pass();
    EXPECT_EQ(frame(screen), "." + half.substr(0, 315));

    DispBuffer back(128, 32, false);
    NBdrThread counter(back, ring('8', 0, false, 1, 4), drawing(0));
    counter.Pass();
    counter.Pass();
    EXPECT_EQ(frame(back), half.substr(1) + "R");
}

TEST(RingBorder, colourCycleShowsRedGreenBoth)
{
    DispBuffer screen(16, 8, true);
    NBdrThread player(screen, ring('6', 2, true), drawing(0));
    player.Pass(); // the first filling: every other LED in both colours
    EXPECT_EQ(frame(screen).substr(0, 4), "Y.Y.");
    player.Pass();
    EXPECT_EQ(frame(screen).substr(0, 4), "R.R.");
    player.Pass();
    EXPECT_EQ(frame(screen).substr(0, 4), "G.G.");
    player.Pass();
    EXPECT_EQ(frame(screen).substr(0, 4), "Y.Y.");
}

TEST(RingBorder, randomCodeMayLeaveTheRingDark)
{
    DispBuffer screen(16, 8, false);
    NBdrThread dark(screen, ring('0', 0, false), drawing(7));
    EXPECT_EQ(dark.Effect(), 7);
    dark.Pass();
    EXPECT_EQ(frame(screen), std::string(44, '.'));

    NBdrThread blinking(screen, ring('0', 0, false), drawing(3));
    EXPECT_EQ(blinking.Effect(), 3);
    // The first filling, then set on even ticks and clear on odd ones.
    for (const char shown : {'R', 'R', '.', 'R', '.'}) {
        blinking.Pass();
        EXPECT_EQ(frame(screen), std::string(44, shown));
    }
}

namespace {

// A 16 x 8 single-colour screen with a pattern border of width 1 and length
// 8 whose only lit position is 0.
BorderParams pattern(int effect, int width = 1)
{
    BorderParams b;
    b.borderMode = BorderParams::PatternBorder;
    b.borderWidth = width;
    b.patternLength = 8;
    b.patternEffect = effect;
    b.patternSpeed = 2;
    b.patternData = QByteArray(2 * width, '\x80');
    return b;
}

} // namespace

TEST(PatternBorder, paintsEveryEdgeFromItsStartingCorner)
{
    DispBuffer screen(16, 8, false);
    NMagicBdrThread player(screen, pattern(3));
    EXPECT_TRUE(player.Drawable());
    EXPECT_EQ(player.Pass(), 20);
    // Top: columns 0 and 8, and the right edge's first pixel (row 0); bottom:
    // counted from the right, columns 15 and 7, and the left edge's first
    // pixel (row 7).
    EXPECT_EQ(rows(screen)[0], "#.......#......#");
    EXPECT_EQ(rows(screen)[7], "#......#.......#");
    EXPECT_EQ(rows(screen)[1], "................");
}

TEST(PatternBorder, clockwiseRunsTakeTheSameNewBitOnEveryEdge)
{
    DispBuffer screen(16, 8, false);
    NMagicBdrThread player(screen, pattern(0));
    player.Pass(); // paint, then the first tick at position (len - 1) mod 8: dark
    EXPECT_EQ(rows(screen)[0], ".#.......#......");
    EXPECT_EQ(rows(screen)[7], "......#.......#.");
    EXPECT_EQ(rows(screen)[1][15], '#');
    EXPECT_EQ(rows(screen)[6][0], '#');
}

TEST(PatternBorder, blinkShowsFourTicksAndHidesFour)
{
    DispBuffer screen(16, 8, false);
    NMagicBdrThread player(screen, pattern(2, 2));
    std::string seen;
    for (int tick = 0; tick < 16; ++tick) {
        player.Pass();
        seen += screen.RedAt(0, 0) ? '#' : '.';
    }
    // The counter starts at len - 1 = 7: painted at first, cleared at 8,
    // painted again at 12.
    EXPECT_EQ(seen, "#....####....###");
}

TEST(PatternBorder, tooLittleDataDrawsNothing)
{
    DispBuffer screen(16, 8, false);
    BorderParams b = pattern(0, 2);
    b.patternData.chop(1);
    NMagicBdrThread player(screen, b);
    EXPECT_FALSE(player.Drawable());
    player.Pass();
    EXPECT_EQ(rows(screen)[0], "................");
}

// A screen shrunk below what a long pattern needs falls back to pattern 0;
// the program header must then carry pattern 0's length, or the player reads
// the border data with the long pattern's row stride and draws nothing.
TEST(PatternBorder, aShrunkScreenPlaysPatternZeroWithItsOwnLength)
{
    FakePatterns source;
    source.patterns[{0, 0}] = {1, 8, QByteArray::fromHex("f0")};
    source.patterns[{0, 2}] = {3, 32, QByteArray(3 * 4, '\xff')};
    source.patterns[{1, 0}] = {1, 8, QByteArray::fromHex("f00f")};
    source.patterns[{1, 3}] = {4, 32, QByteArray(2 * 4 * 4, '\xff')};
    const struct
    {
        quint8 mode;
        const char* frame;
    } cases[] = {
        {0, "YYYY....YYYY...Y" "YYY....YY" "YYY....YYYY...Y" "YYY....Y"},
        {1, "RRRRGGGGRRRRGGGR" "RRRGGGGRR" "RRRGGGGRRRRGGGR" "RRRGGGGR"},
    };
    for (const auto& c : cases) {
        NqzFile screen;
        screen.color = true;
        screen.width = 16;
        screen.height = 32;
        NqzProgram& program = *screen.AddProgram();
        program.BorderMode = BorderParams::PatternBorder;
        program.magic_mode = c.mode;
        program.magic_purity_id = 2;
        program.magic_purity_color = 3;
        program.magic_motley_id = 3;
        program.magic_effect = 3; // painted once, no movement
        program.BorderWidth = c.mode == 0 ? 3 : 4;
        program.magic_length = 32;

        screen.height = 10; // the longest border now allowed is 1 wide
        ASSERT_TRUE(BorderData::FitToWidth(program, source, program.GetMaxBorderWidth()));
        program.borderData = BorderData::Build(program, source);
        PreviewParams params;
        params.dualColor = true;
        params.width = screen.width;
        params.height = screen.height;
        program.WriteBlock(params.programBlock, 0);

        const BorderParams border = PreviewBlockReader::ReadBorderParams(params);
        EXPECT_EQ(border.borderWidth, 1) << int(c.mode);
        EXPECT_EQ(border.patternLength, 8) << int(c.mode);
        DispBuffer shown(params.width, params.height, true);
        NMagicBdrThread player(shown, border);
        EXPECT_TRUE(player.Drawable()) << int(c.mode);
        player.Pass();
        EXPECT_EQ(frame(shown), c.frame) << int(c.mode);
    }
}
