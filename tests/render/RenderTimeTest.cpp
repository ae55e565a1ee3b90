/*
 * Tests the clock rendering of NDispData together with the glyph tables it draws from. The fixture
 * replaces the clock with fixedNow, so that the expected texts are constants: Wednesday, 7 March
 * 2012, 08:05:09. The tests climb from single glyph records and one painted glyph through the
 * width and text of a line to whole regions, whose decoded pages are compared with glyph grids or
 * with another render.
 */
#include "NDispData.h"
#include "RichTextReport.h"
#include "TestRegions.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using Part = NDispData::TimePart;

class RenderTime : public ::testing::Test
{
protected:
    void SetUp() override { disp.SetClockSource(fixedNow); }

    // Renders one page and decodes it with the region's own rectangle. If content is given, it
    // receives the image of the lines before they are placed in the region.
    Grid render(TestRegion& t, bool dual = false, QImage* content = nullptr)
    {
        EXPECT_EQ(disp.RenderTime(*t.region, dual, content), 1);
        return ledGrid(disp.OutputStream(), 0, t.rect(), dual);
    }

    RichTextReport report;
    NDispData disp{report};
};

} // namespace

TEST(GlyphTablesTest, threeSizesOfNineteenGlyphs)
{
    const struct
    {
        // Sizes outside 0 to 2 are clamped, so -1 acts as 0 and 7 as 2. A record is three bytes
        // longer than its rows: 12 * 2 + 3 = 27, 16 * 2 + 3 = 35 and 20 * 3 + 3 = 63.
        int size, pixels, recordSize;
    } cases[] = {{-1, 12, 27}, {0, 12, 27}, {1, 16, 35}, {2, 20, 63}, {7, 20, 63}};
    for (const auto& c : cases) {
        EXPECT_EQ(GlyphTables::RecordSize(c.size), c.recordSize);
        for (int i = 0; i < GlyphTables::GlyphCount; ++i) {
            const GlyphTables::Record g = GlyphTables::Get(c.size, i);
            EXPECT_EQ(g.width, c.pixels);
            EXPECT_EQ(g.height, c.pixels);
            EXPECT_EQ(g.bytesPerRow, (c.pixels + 7) / 8);
            EXPECT_GT(countOf(glyphGrid(i, c.size), 'R'), 5) << "glyph " << i << " size " << c.size;
        }
    }
    // Unlike the size, the index is not clamped: 19 is one past the last glyph, and it yields null
    // rows just as -1 does.
    EXPECT_EQ(GlyphTables::Get(0, 19).rows, nullptr);
    EXPECT_EQ(GlyphTables::Get(0, -1).rows, nullptr);
    // 日 stands twice: day of the month and Sunday.
    EXPECT_EQ(glyphGrid(GlyphTables::Day, 1), glyphGrid(9, 1));
    EXPECT_NE(glyphGrid(GlyphTables::Hour, 0), glyphGrid(GlyphTables::HourTraditional, 0));
}

TEST(DrawGlyphTest, paintsTheWholeCellInTheColourOnBlack)
{
    QImage image(14, 14, QImage::Format_RGB32);
    // White shows exactly which pixels are painted: the cell's background must turn black while
    // the border around it stays white.
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        NDispData::DrawGlyph(painter, GlyphTables::Year, NDispData::ColorOf(1), 0, 1, 2);
    }
    const Grid expected = {
        "............",
        ".#..........",
        ".##########.",
        ".#....#.....",
        "#.....#.....",
        "..########..",
        "..#...#.....",
        "..#...#.....",
        "###########.",
        "......#.....",
        "......#.....",
        "......#.....",
    };
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            const QRgb p = image.pixel(x, y);
            // A size 0 glyph at (1, 2) covers columns 1 to 12 and rows 2 to 13.
            const bool inCell = x >= 1 && x < 13 && y >= 2 && y < 14;
            if (!inCell)
                EXPECT_EQ(p, qRgb(255, 255, 255)) << x << "," << y;
            else if (expected[size_t(y - 2)][size_t(x - 1)] == '#')
                EXPECT_EQ(p, qRgb(0, 255, 0)) << x << "," << y;
            else
                EXPECT_EQ(p, qRgb(0, 0, 0)) << x << "," << y;
        }
    }
}

TEST_F(RenderTime, lineWidthsFollowStyleAndSize)
{
    // A character is 6, 8 or 10 pixels wide for sizes 0 to 2 and a glyph twice that. Date style 5
    // at size 1 has 8 digits and 3 glyphs: 8 * 8 + 3 * 16 = 112. An unknown style has width 0.
    const struct
    {
        Part part;
        int style, size, width;
    } cases[] = {
        {Part::Date, 0, 0, 60},  {Part::Date, 2, 1, 80},  {Part::Date, 3, 0, 66},   {Part::Date, 4, 2, 110},
        {Part::Date, 5, 1, 112}, {Part::Date, 6, 2, 80},  {Part::Date, 7, 0, 0},    {Part::Week, 0, 0, 36},
        {Part::Week, 1, 1, 24},  {Part::Week, 2, 0, 54},  {Part::Week, 3, 0, 48},   {Part::Week, 4, 1, 39},
        {Part::Week, 4, 2, 48},  {Part::Week, 5, 0, 0},   {Part::Time, 0, 1, 64},   {Part::Time, 1, 0, 30},
        {Part::Time, 2, 0, 72},  {Part::Time, 4, 2, 120}, {Part::Time, 5, 1, 64},   {Part::Time, -1, 0, 0},
    };
    for (const auto& c : cases) {
        // The style number goes to all three parts; the part asked for decides which one counts.
        TestRegion t(NqzRegion::KindTime, QRect(0, 0, 64, 32),
                     {{"size", c.size}, {"dateStyle", c.style}, {"weekStyle", c.style}, {"timeStyle", c.style}});
        EXPECT_EQ(disp.TimeLineWidth(*t.region, c.part), c.width)
            << int(c.part) << " style " << c.style << " size " << c.size;
    }
}

TEST_F(RenderTime, lineTextsOfTheLocalTime)
{
    // Pairs of spaces keep room for a glyph, which is as wide as two characters. An empty text
    // does not imply an empty line: week style 0 has none, yet it is 36 pixels wide at size 0
    // because it consists of glyphs.
    const struct
    {
        Part part;
        int style;
        const char* text;
    } cases[] = {
        {Part::Date, 0, "2012/03/07"}, {Part::Date, 1, "03/07/2012"},     {Part::Date, 2, "07/03/2012"},
        {Part::Date, 3, "Mar 07,2012"}, {Part::Date, 4, "07 Mar,2012"},   {Part::Date, 5, "2012  03  07  "},
        {Part::Date, 6, ""},           {Part::Week, 0, ""},               {Part::Week, 1, "Wed"},
        {Part::Week, 2, "Wednesday"},  {Part::Week, 3, "Carsamba"},       {Part::Week, 4, "چهارشنبه"},
        {Part::Time, 0, "08:05:09"},   {Part::Time, 1, "08:05"},          {Part::Time, 2, "08  05  09  "},
        {Part::Time, 3, "08  05  "},   {Part::Time, 4, "08  05  09  "},   {Part::Time, 6, ""},
    };
    for (const auto& c : cases) {
        TestRegion t(NqzRegion::KindTime, QRect(0, 0, 64, 32),
                     {{"dateStyle", c.style}, {"weekStyle", c.style}, {"timeStyle", c.style}});
        EXPECT_EQ(disp.TimeLineText(*t.region, c.part).toStdString(), c.text);
    }
}

TEST_F(RenderTime, aSmallContentIsCentredWithoutScaling)
{
    TestRegion t(NqzRegion::KindTime, QRect(0, 0, 96, 32), {{"size", 1}, {"showTime", 1}, {"timeStyle", 0}});
    QImage content;
    const Grid page = render(t, false, &content);
    EXPECT_EQ(content.size(), QSize(64, 16));
    // Centring puts the content at ((96 - 64) / 2, (32 - 16) / 2) = (16, 8). The digits need not
    // touch the edges of their cells, so the lit area only has to lie inside.
    const QRect lit = litBounds(page);
    ASSERT_FALSE(lit.isEmpty());
    EXPECT_TRUE(QRect(16, 8, 64, 16).contains(lit)) << lit.x() << "," << lit.y() << " " << lit.width() << "x"
                                                    << lit.height();
}

TEST_F(RenderTime, severalLinesStackWithTheSpaceBetween)
{
    TestRegion t(NqzRegion::KindTime, QRect(0, 0, 64, 48),
                 {{"display", 1}, {"space", 2}, {"showDate", 1}, {"showWeek", 1}, {"showTime", 1}});
    QImage content;
    render(t, false, &content);
    // The widest line is the date with 10 * 6 = 60. Three lines of 12 and two gaps of 2 make the
    // height of 40.
    EXPECT_EQ(content.size(), QSize(60, 40));
}

TEST_F(RenderTime, weekStyleZeroIsDrawnWithGlyphs)
{
    // 星期三 on a Wednesday, 36 x 12 content in a 40 x 16 region at (2, 2).
    TestRegion t(NqzRegion::KindTime, QRect(0, 0, 40, 16), {{"showWeek", 1}, {"weekStyle", 0}, {"weekColor", 1}});
    const Grid page = render(t, true);
    EXPECT_EQ(subGrid(page, QRect(2, 2, 12, 12)), glyphGrid(GlyphTables::WeekFirst, 0, 'G'));
    EXPECT_EQ(subGrid(page, QRect(14, 2, 12, 12)), glyphGrid(GlyphTables::WeekSecond, 0, 'G'));
    // Weekday glyphs start with Sunday at 9, so Wednesday, the fourth day, is at 8 + 4.
    EXPECT_EQ(subGrid(page, QRect(26, 2, 12, 12)), glyphGrid(8 + 4, 0, 'G'));
    // Equal counts mean that no LED is lit in another colour than the week's.
    EXPECT_EQ(countOf(page, 'G'), litCount(page));
}

TEST_F(RenderTime, traditionalHourGlyphForStylesFourAndFive)
{
    const struct
    {
        int style, glyph;
    } cases[] = {{2, GlyphTables::Hour}, {3, GlyphTables::Hour}, {4, GlyphTables::HourTraditional},
                 {5, GlyphTables::HourTraditional}};
    for (const auto& c : cases) {
        // Content 6n + 3w = 72 (or 4n + 2w = 48) wide; a region as wide keeps it at column 0.
        const int width = c.style % 2 == 0 ? 72 : 48;
        TestRegion t(NqzRegion::KindTime, QRect(0, 0, width, 12), {{"showTime", 1}, {"timeStyle", c.style}});
        const Grid page = render(t);
        // Two digits of 6 pixels precede the hour glyph, which puts it at column 12. The glyph and
        // two more digits bring the minute glyph to 12 + 12 + 12 = 36.
        EXPECT_EQ(subGrid(page, QRect(12, 0, 12, 12)), glyphGrid(c.glyph, 0)) << "style " << c.style;
        EXPECT_EQ(subGrid(page, QRect(36, 0, 12, 12)), glyphGrid(GlyphTables::Minute, 0)) << "style " << c.style;
    }
}

TEST_F(RenderTime, replaceLocationPutsTheWeekFirst)
{
    for (int replace : {0, 1}) {
        // Date style 6 (03月07日, 4n + 2w = 48) and week style 0 (36), several lines.
        TestRegion t(NqzRegion::KindTime, QRect(0, 0, 48, 24),
                     {{"display", 1}, {"showDate", 1}, {"dateStyle", 6}, {"showWeek", 1}, {"weekStyle", 0},
                      {"replaceLocation", replace}});
        const Grid page = render(t);
        // The week line is 36 wide in a content of 48, so its first glyph starts at column 6. Each
        // line is 12 high, which makes row 0 or row 12 the place to look.
        const Grid top = subGrid(page, QRect(6, 0, 12, 12));
        const Grid bottom = subGrid(page, QRect(6, 12, 12, 12));
        EXPECT_EQ(replace ? top : bottom, glyphGrid(GlyphTables::WeekFirst, 0)) << replace;
    }
}

TEST_F(RenderTime, aContentWiderThanTheRegionShowsItsMiddle)
{
    TestRegion wide(NqzRegion::KindTime, QRect(0, 0, 16, 12), {{"showWeek", 1}, {"weekStyle", 0}});
    const Grid page = render(wide);
    // 36 pixels of content, 16 shown: columns 10 to 25, the end of 星 and most of 期.
    TestRegion whole(NqzRegion::KindTime, QRect(0, 0, 36, 12), {{"showWeek", 1}, {"weekStyle", 0}});
    // The reference region is exactly as wide as the content, so equality also shows that the
    // overflowing content is cropped and not scaled.
    EXPECT_EQ(page, subGrid(render(whole), QRect(10, 0, 16, 12)));
}
