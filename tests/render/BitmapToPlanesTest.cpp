/*
 * Checks how NDispData turns an RGB image into packed one-bit planes, red first and green after it
 * on a dual-colour screen. A dot lights in a plane when its channel reaches the threshold and its
 * colour is not the key colour. The tests draw images as grids of letters, convert them through
 * the fixture and read the bytes back as grids of '#' and '.'. The remaining tests cover refused
 * image sizes, colour indexes and the source of the scan settings.
 */
#include "NDispData.h"
#include "RichTextReport.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Grid = std::vector<std::string>;

// '.' black, 'R' red, 'G' green, 'Y' yellow, 'B' blue, 'W' white,
// 't' red at 30 (the text threshold), 'u' red at 29, 'g' green at 30,
// 'k' the colour (200, 100, 50), 'K' one step of blue away from it.
QRgb colourOf(char c)
{
    switch (c) {
    case 'R': return qRgb(255, 0, 0);
    case 'G': return qRgb(0, 255, 0);
    case 'Y': return qRgb(255, 255, 0);
    case 'B': return qRgb(0, 0, 255);
    case 'W': return qRgb(255, 255, 255);
    case 't': return qRgb(30, 0, 0);
    case 'u': return qRgb(29, 0, 0);
    case 'g': return qRgb(0, 30, 0);
    case 'k': return qRgb(200, 100, 50);
    case 'K': return qRgb(200, 100, 51);
    default: return qRgb(0, 0, 0);
    }
}

// The first row sets the width. Every other row must be at least as long, because the characters
// are read without a bounds check.
QImage imageOf(const Grid& rows)
{
    QImage image(int(rows.at(0).size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colourOf(rows[size_t(y)][size_t(x)]));
    return image;
}

// Planes follow each other whole, and the leftmost dot is a byte's highest bit. In a 16 x 8 page,
// column 5 of row 1 in plane 1 is byte 1*2*8 + 1*2 + 0 = 18, mask 0x04. The width must be a
// multiple of 8, or the row size is rounded down.
Grid planeOf(const QByteArray& page, int plane, int width, int height)
{
    const int rowBytes = width / 8;
    Grid rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const auto byte = std::uint8_t(page.at(plane * rowBytes * height + y * rowBytes + x / 8));
            row += (byte & (0x80 >> (x % 8))) ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// Eight by eight dots make one byte per row and plane, so each row of the palette tests one case
// by itself.
const Grid kPalette = {
    "RRRRRRRR",
    "GGGGGGGG",
    "YYYYYYYY",
    "BBBBBBBB",
    "WWWWWWWW",
    "tttuuugg",
    "R.G.Y.B.",
    "kkKK....",
};

class BitmapToPlanes : public ::testing::Test
{
protected:
    // Whether the page gets one or two planes is passed through SetRegion, so that call has to
    // come before the conversion. A refused bitmap fails the test but does not stop it; the page
    // then comes back as the conversion left it.
    QByteArray convert(const Grid& grid, bool dual, int threshold, std::uint32_t key)
    {
        disp.SetRegion(QRect(0, 0, int(grid[0].size()), int(grid.size())), 0, 0, dual);
        QByteArray page;
        EXPECT_TRUE(disp.BitmapToPlanes(imageOf(grid), page, threshold, WinColor(key)));
        return page;
    }

    // Must stay declared before disp, which is constructed with it: members are initialised in the
    // order of their declaration.
    RichTextReport report;
    NDispData disp{report};
};

} // namespace

TEST_F(BitmapToPlanes, textSettingsOnADualColourScreen)
{
    // Red is in the low byte and blue in the third, so the key is 0x3264C8. 'K' differs by one
    // step of blue and still lights, which shows that the key is matched exactly.
    const std::uint32_t key = 200 + 100 * 256 + 50 * 65536; // 'k'
    const QByteArray page = convert(kPalette, true, 30, key);
    // Two planes of eight rows with one byte each.
    ASSERT_EQ(page.size(), 16);
    EXPECT_EQ(planeOf(page, 0, 8, 8), (Grid{
        "########",
        "........",
        "########",
        "........",
        "########",
        "###.....",   // at the threshold lights, one below does not
        "#...#...",
        "..##....",   // the key colour is off even above the threshold
    }));
    EXPECT_EQ(planeOf(page, 1, 8, 8), (Grid{
        "........",
        "########",
        "########",
        "........",
        "########",
        "......##",
        "..#.#...",
        "..##....",
    }));
}

TEST_F(BitmapToPlanes, pictureSettingsKeepWhiteOff)
{
    // With the threshold at 127 the dim reds and greens of row six go dark, and (200, 100, 50)
    // keeps its red but loses its green.
    const QByteArray page = convert(kPalette, true, 127, 0xFFFFFF);
    EXPECT_EQ(planeOf(page, 0, 8, 8), (Grid{
        "########",
        "........",
        "########",
        "........",
        "........",   // pure white is the key colour
        "........",
        "#...#...",
        "####....",   // (200, 100, 50) is no key here: red only above 127
    }));
    EXPECT_EQ(planeOf(page, 1, 8, 8), (Grid{
        "........",
        "########",
        "########",
        "........",
        "........",
        "........",
        "..#.#...",
        "........",
    }));
}

TEST_F(BitmapToPlanes, aSingleColourPageIsTheRedPlaneAlone)
{
    // Key 0 is black, which stays below the threshold anyway, so no dot is lost to the key here
    // and 'k' lights like 'K'.
    const QByteArray page = convert(kPalette, false, 30, 0);
    ASSERT_EQ(page.size(), 8);
    // Yellow lights red only; green and blue light nothing.
    EXPECT_EQ(planeOf(page, 0, 8, 8), (Grid{
        "########",
        "........",
        "########",
        "........",
        "########",
        "###.....",
        "#...#...",
        "####....",
    }));
}

TEST_F(BitmapToPlanes, aRegionOffTheGridSitsInsideItsPaddedRow)
{
    // A region at column 5, 10 wide, drawn into its 16-wide page bitmap.
    const Grid drawn = {
        ".....R........R.",
        ".....GGGGGGGGGG.",
        "......Y.........",
        "................",
        "................",
        "................",
        "................",
        ".............Y..",
    };
    const QByteArray page = convert(drawn, true, 30, 0);
    // Two planes, two bytes a row, eight rows: 32 bytes.
    ASSERT_EQ(page.size(), 2 * 2 * 8);
    EXPECT_EQ(planeOf(page, 0, 16, 8), (Grid{
        ".....#........#.",
        "................",
        "......#.........",
        "................",
        "................",
        "................",
        "................",
        ".............#..",
    }));
    EXPECT_EQ(planeOf(page, 1, 16, 8), (Grid{
        "................",
        ".....##########.",
        "......#.........",
        "................",
        "................",
        "................",
        "................",
        ".............#..",
    }));
    EXPECT_EQ(std::uint8_t(page.at(0)), 0x04); // the region's first column is bit 2
}

TEST_F(BitmapToPlanes, bitmapsOffTheGridOrTooSmallAreRefused)
{
    // The width must be a multiple of 8 and neither side may be under 8: 8 x 7 is too low, 12 x 8
    // ends inside a byte, and 4 x 16 is high enough but too narrow.
    const QSize sizes[] = {{8, 7}, {12, 8}, {7, 8}, {0, 0}, {4, 16}};
    for (const QSize& size : sizes) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The page starts with known contents to show that a refusal leaves the caller's data as
        // it was.
        QByteArray page("untouched");
        EXPECT_FALSE(disp.BitmapToPlanes(image, page, 30, WinColor(0))) << size.width() << "x" << size.height();
        EXPECT_EQ(page, QByteArray("untouched"));
    }
}

TEST(NDispDataColour, colourIndexesAreRedGreenAndYellow)
{
    // Colour values carry red in the low byte, so 0x0000FF is red and 0x00FFFF yellow. The other
    // indexes tried, negative ones included, fall back to yellow.
    EXPECT_EQ(NDispData::ColorOf(0).value(), 0x0000FFu);
    EXPECT_EQ(NDispData::ColorOf(1).value(), 0x00FF00u);
    for (int other : {2, 3, -1, 255})
        EXPECT_EQ(NDispData::ColorOf(other).value(), 0x00FFFFu) << other;
}

TEST(NDispDataSettings, settingsAreReadFromTheSourceAtEveryUse)
{
    RichTextReport report;
    NDispData disp(report);
    EXPECT_EQ(disp.GetTextScanRange(), 30);
    EXPECT_EQ(disp.GetTextFilterColor().value(), 0u);
    EXPECT_EQ(disp.GetPicScanRange(), 127);
    EXPECT_EQ(disp.GetPicFilterColor().value(), 0xFFFFFFu);
    RenderSettings settings;
    // The source captures the settings by reference, so values changed after this call must show
    // in the getters. A copy kept at this point would still return the old ones. Before a source
    // is set, the getters return the defaults checked above.
    disp.SetSettingsSource([&settings] { return settings; });
    settings.TextScanRange = 99;
    settings.PicFilterColor = 0x123456;
    EXPECT_EQ(disp.GetTextScanRange(), 99);
    EXPECT_EQ(disp.GetPicFilterColor().value(), 0x123456u);
}
