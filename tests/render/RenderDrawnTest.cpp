/*
 * Checks what is drawn inside a region: basic shapes, clock hands, countdown digits with their
 * labels, and the temperature value. Shapes are painted on a plain image, while whole regions go
 * through the renderer and are read back from its output stream as a grid of letters. Positions
 * are worked out by hand from the region size and the cell widths, so a change of rounding or
 * layout shows up as a shifted pixel. Tests that depend on the time set the fixture's clock before
 * they render.
 */
#include "CountdownLayout.h"
#include "NDispData.h"
#include "RichTextReport.h"
#include "TestRegions.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Any colour but pure black counts as drawn, so this shows the shape and not its colour.
Grid imageGrid(const QImage& image)
{
    Grid rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x)
            row += image.pixel(x, y) == qRgb(0, 0, 0) ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

template <typename Draw>
Grid drawn(int width, int height, Draw draw)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled before drawing.
    image.fill(Qt::black);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        draw(painter);
    }
    return imageGrid(image);
}

class RenderDrawn : public ::testing::Test
{
protected:
    // The lambda reads the member on every call, so a test can change the time after setup and the
    // next render follows it.
    void SetUp() override { disp.SetClockSource([this] { return now; }); }

    RichTextReport report;
    NDispData disp{report};
    QDateTime now = fixedNow();
};

} // namespace

TEST(DrawingTest, filledDiscsByTheMidpointCircle)
{
    // A radius of 2 spans 2 * 2 + 1 = 5 pixels, and radius 0 still draws the centre pixel.
    const WinColor red = NDispData::ColorOf(0);
    EXPECT_EQ(drawn(7, 7, [&](QPainter& p) { NDispData::FillCircle(p, QPoint(3, 3), 2, red); }),
              (Grid{".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."}));
    EXPECT_EQ(drawn(3, 3, [&](QPainter& p) { NDispData::FillCircle(p, QPoint(1, 1), 0, red); }),
              (Grid{"...", ".#.", "..."}));
}

// The slanted edge runs from (6, 0) to (0, 6) and belongs to the shape, so row y holds 7 - y
// pixels: seven in row 0, one in row 6, none in row 7.
TEST(DrawingTest, filledTriangleCoversItsInsideAndEdges)
{
    const Grid g = drawn(8, 8, [](QPainter& p) {
        NDispData::FillTriangle(p, QPoint(0, 6), QPoint(0, 0), QPoint(6, 0), NDispData::ColorOf(2));
    });
    const Grid expected = {"#######.", "######..", "#####...", "####....",
                           "###.....", "##......", "#.......", "........"};
    EXPECT_EQ(g, expected);
    // A long flat edge (more than 128 columns per row) does not divide by zero.
    const Grid flat = drawn(300, 4, [](QPainter& p) {
        NDispData::FillTriangle(p, QPoint(0, 0), QPoint(299, 1), QPoint(0, 2), NDispData::ColorOf(0));
    });
    EXPECT_EQ(flat[1][0], '#');
    EXPECT_EQ(flat[3][0], '.');
}

// The radii fit (shorter side - 1) / 2, rounded down, less the hour mark's radius: 64x48 with 2
// gives 23 - 2 = 21. Zero has no digits of its own, so its count is just the minimum; longer
// numbers exceed the minimum and are not cut.
TEST(DrawingTest, clockRadiusAndDigitCounts)
{
    const struct
    {
        int w, h, hourRadius, radius;
    } radii[] = {{64, 48, 2, 21}, {64, 48, 3, 20}, {64, 64, 2, 29}, {33, 40, 0, 16}};
    for (const auto& c : radii)
        EXPECT_EQ(NDispData::ClockRadius(c.w, c.h, c.hourRadius), c.radius) << c.w << "x" << c.h;

    const struct
    {
        qint64 value;
        int minimum, digits;
    } digits[] = {{0, 0, 0}, {0, 2, 2}, {7, 2, 2}, {123, 2, 3}, {25, 3, 3}, {1000, 3, 4}};
    for (const auto& c : digits)
        EXPECT_EQ(NDispData::DigitCount(c.value, c.minimum), c.digits) << c.value;
}

// Units run from days (bit 8) through hours (4) and minutes (2) to seconds (1). The smallest unit
// shown is rounded up, so time left over never vanishes: 90061 s is 1 day, 1 hour, 1 minute and 1
// second, shown as 2 in days alone, or as 25 hours and 2 minutes. An exact 86400 s stays 1 day.
TEST(CountdownLayoutTest, unitsTakeWhatTheLargerUnitsLeave)
{
    const struct
    {
        qint64 seconds;
        int unitBits;
        std::vector<qint64> values;
    } cases[] = {
        {90061, 15, {1, 1, 1, 1}},
        {90061, 8, {2}},
        {90061, 6, {25, 2}},
        {86400, 8, {1}},
        {0, 15, {0, 0, 0, 0}},
        {61, 3, {1, 1}},
        {3599, 4, {1}},
    };
    for (const auto& c : cases) {
        const CountdownLayout layout = CountdownLayout::Compute(c.seconds, c.unitBits, 0, 0);
        std::vector<qint64> values;
        for (const auto& unit : layout.units)
            values.push_back(unit.value);
        EXPECT_EQ(values, c.values) << c.seconds << " bits " << c.unitBits;
    }
    // English labels, hours and minutes at size 0: 4n + 4n + 3n + 3 gaps of n/2.
    EXPECT_EQ(CountdownLayout::Compute(3600, 6, 2, 0).width, 75);
    // Glyph labels at size 1: 3 + 2 digits of 8, two glyphs of 16, three gaps of 4.
    EXPECT_EQ(CountdownLayout::Compute(90000, 12, 0, 1).width, 40 + 32 + 12);
    // Without units there is nothing to lay out, not even a gap.
    EXPECT_EQ(CountdownLayout::Compute(100, 0, 0, 0).width, 0);

    // Mode 0 takes the second time from the first and mode 1 the first from the second; a negative
    // result becomes 0.
    EXPECT_EQ(CountdownLayout::CountSeconds(1000, 400, 0), 600);
    EXPECT_EQ(CountdownLayout::CountSeconds(400, 1000, 0), 0);
    EXPECT_EQ(CountdownLayout::CountSeconds(400, 1000, 1), 600);
    EXPECT_EQ(CountdownLayout::CountSeconds(1000, 400, 1), 0);
}

// The hour hand points at the full hour and does not creep with the minutes: at 15:40 its tip is
// the same as at 3:00. The minute tip for 40 is at 240 degrees: 31 - 0.866 * 21.75 rounds to 12,
// and 31 + 0.5 * 21.75 to 42.
TEST_F(RenderDrawn, clockHandsPointByTheTime)
{
    const struct
    {
        QTime time;
        QPoint hourTip;   // 0.6 R = 17 from the centre (31, 31)
        QPoint minuteTip; // 0.75 R = 22 from the centre
    } cases[] = {
        {QTime(3, 0, 0), QPoint(48, 31), QPoint(31, 9)},
        {QTime(15, 40, 0), QPoint(48, 31), QPoint(12, 42)},
        {QTime(9, 30, 0), QPoint(14, 31), QPoint(31, 53)},
    };
    for (const auto& c : cases) {
        now = QDateTime(QDate(2012, 3, 7), c.time);
        // Marks red, hour hand green, minute hand yellow; the second hand at 0 s under the minute hand's colour.
        TestRegion t(NqzRegion::KindClock, QRect(0, 0, 64, 64),
                     {{"HourRadius", 2}, {"hourColor", 0}, {"SecondRadius", 0}, {"secondColor", 0},
                      {"hourHandColor", 1}, {"minuteHandColor", 2}, {"secondHandColor", c.time.minute() ? 1 : 2}});
        ASSERT_EQ(disp.RenderClock(*t.region, true, nullptr, true), 1);
        const Grid page = ledGrid(disp.OutputStream(), 0, t.rect(), true);
        const auto at = [&](QPoint p) { return page[size_t(p.y())][size_t(p.x())]; };
        EXPECT_EQ(at(c.hourTip), 'G') << c.time.toString().toStdString();
        EXPECT_EQ(at(c.minuteTip), 'Y') << c.time.toString().toStdString();
        // Hour marks: at 12 o'clock (31, 2) and 3 o'clock (60, 31), discs of radius 2.
        EXPECT_EQ(subGrid(page, QRect(29, 0, 5, 5)), (Grid{".RRR.", "RRRRR", "RRRRR", "RRRRR", ".RRR."}));
        EXPECT_EQ(at(QPoint(60, 31)), 'R');
    }
}

TEST_F(RenderDrawn, aHandWithoutWidthIsOnePixelLine)
{
    now = QDateTime(QDate(2012, 3, 7), QTime(3, 0, 0));
    TestRegion t(NqzRegion::KindClock, QRect(0, 0, 64, 64), {{"HourRadius", 2}, {"hourHandColor", 1}, {"minuteHandColor", 1}, {"secondHandColor", 1}});
    ASSERT_EQ(disp.RenderClock(*t.region, true, nullptr, true), 1);
    const Grid page = ledGrid(disp.OutputStream(), 0, t.rect(), true);
    // The hour hand: 0.6 * 29 rounds to 17, from the centre (31, 31) to (48, 31).
    EXPECT_EQ(page[31].substr(32, 17), std::string(17, 'G'));
    // The neighbouring rows must be dark. The other two hands point straight up at 3:00 and stay
    // out of these columns.
    EXPECT_EQ(page[30].substr(33, 14), std::string(14, '.'));
    EXPECT_EQ(page[32].substr(33, 14), std::string(14, '.'));

    TestRegion wide(NqzRegion::KindClock, QRect(0, 0, 64, 64), {{"HourRadius", 2}, {"HourHand", 2}, {"hourHandColor", 1}});
    ASSERT_EQ(disp.RenderClock(*wide.region, true, nullptr, true), 1);
    const Grid widePage = ledGrid(disp.OutputStream(), 0, wide.rect(), true);
    // With a half-width the hand is a disc at the centre and a triangle to the tip.
    int thickness = 0;
    // Column 36 is five pixels from the centre. Green belongs to the hour hand alone here, so
    // counting it measures that hand's thickness.
    for (int y = 25; y <= 37; ++y)
        thickness += widePage[size_t(y)][36] == 'G' ? 1 : 0;
    EXPECT_GE(thickness, 3);
    EXPECT_EQ(widePage[31][48], 'G');

    // Without hands only the marks are drawn.
    ASSERT_EQ(disp.RenderClock(*wide.region, true, nullptr, false), 1);
    EXPECT_EQ(countOf(ledGrid(disp.OutputStream(), 0, wide.rect(), true), 'G'), 0);
}

TEST_F(RenderDrawn, countdownLabelsAreGlyphsAfterTheDigits)
{
    // The clock's local date and time are reread as if they were UTC, so the target is 61 s ahead
    // whatever the time zone of the machine.
    const qint64 nowSeconds = QDateTime(fixedNow().date(), fixedNow().time(), Qt::UTC).toSecsSinceEpoch();
    const struct
    {
        int unitBits, language, glyph;
        int labelX; // PosH 0: digits, then half a narrow cell
    } cases[] = {
        {8, 0, GlyphTables::Days, 3 * 6 + 3},
        {4, 0, GlyphTables::Hour, 2 * 6 + 3},
        {4, 1, GlyphTables::HourTraditional, 2 * 6 + 3},
        {2, 1, GlyphTables::Minute, 2 * 6 + 3},
        {1, 0, GlyphTables::Second, 2 * 6 + 3},
    };
    // With 61 s left, days and hours round up to 1 and minutes to 2. Days take at least three
    // digits, the others two, which puts the label at 18 + 3 = 21 or 12 + 3 = 15.
    for (const auto& c : cases) {
        TestRegion t(NqzRegion::KindCountdown, QRect(0, 0, 48, 16),
                     {{"Unit", c.unitBits}, {"dispLang", c.language}, {"UnitColor", 1}, {"CountColor", 0},
                      {"PosV", 2}, {"TargetTime", int(nowSeconds + 61)}});
        ASSERT_EQ(disp.RenderCountdown(*t.region, true, nullptr, true), 1);
        const Grid page = ledGrid(disp.OutputStream(), 0, t.rect(), true);
        EXPECT_EQ(subGrid(page, QRect(c.labelX, 2, 12, 12)), glyphGrid(c.glyph, 0, 'G')) << c.unitBits;
        EXPECT_GT(countOf(subGrid(page, QRect(0, 2, c.labelX, 12)), 'R'), 5) << "digits of " << c.unitBits;

        ASSERT_EQ(disp.RenderCountdown(*t.region, true, nullptr, false), 1);
        // Without the live value the labels disappear along with the digits.
        EXPECT_EQ(litCount(ledGrid(disp.OutputStream(), 0, t.rect(), true)), 0);
    }
}

TEST_F(RenderDrawn, temperatureValueBoxIsPlacedAndClipped)
{
    // Box 2n + w = 24 wide at size 0; the glyph at 2n.
    const struct
    {
        int posH, unit;
        bool middle;
        // Centring ignores PosH and puts the box at (64 - 24) / 2 = 20, so its glyph is at 32. At
        // -12 the digits fall off the left edge and the glyph starts at 0; at 64 the box is wholly
        // outside.
        int glyphX; // where the unit glyph shows; -1 none
    } cases[] = {
        {0, 0, false, 12},
        {4, 1, false, 16},
        {0, 1, true, 20 + 12},
        {-12, 0, false, 0},
        {64, 0, false, -1},
    };
    for (const auto& c : cases) {
        TestRegion t(NqzRegion::KindTemperature, QRect(0, 0, 64, 16),
                     {{"TempUnit", c.unit}, {"TempAdjust", -3}, {"UnitColor", 1}, {"PosH", c.posH},
                      {"PosHMiddle", c.middle ? 1 : 0}, {"PosV", 2}});
        ASSERT_EQ(disp.RenderTemperature(*t.region, true, nullptr, true), 1);
        const Grid page = ledGrid(disp.OutputStream(), 0, t.rect(), true);
        const int glyph = c.unit == 0 ? GlyphTables::Celsius : GlyphTables::Fahrenheit;
        if (c.glyphX < 0) {
            EXPECT_EQ(litCount(page), 0) << c.posH;
            continue;
        }
        EXPECT_EQ(subGrid(page, QRect(c.glyphX, 2, 12, 12)), glyphGrid(glyph, 0, 'G')) << c.posH;
        // Red is the digits' colour, so it must be missing exactly when they are clipped away.
        EXPECT_EQ(countOf(page, 'R') > 0, c.posH >= 0) << c.posH;
    }
}

TEST_F(RenderDrawn, aGivenBitmapKeepsTheDrawing)
{
    TestRegion t(NqzRegion::KindTemperature, QRect(0, 0, 40, 16), {{"PosV", 2}});
    // Passed in as a null image; the render has to give it the region's size.
    QImage bitmap;
    ASSERT_EQ(disp.RenderTemperature(*t.region, false, &bitmap, true), 1);
    EXPECT_EQ(bitmap.size(), QSize(40, 16));
    // The glyph starts at (12, 2). Combining three pixels on its diagonal with OR differs from
    // black as soon as one of them is lit, so the check does not rest on one exact pixel.
    EXPECT_NE(bitmap.pixel(12 + 3, 2 + 3) | bitmap.pixel(12 + 2, 2 + 2) | bitmap.pixel(12 + 1, 2 + 1), qRgb(0, 0, 0));
}
