#include "LedPlanes.h"

#include <gtest/gtest.h>

TEST(LedPlanes, regionsAreWidenedToTheEightLedGrid)
{
    const struct
    {
        int left, width, padded, leading;
    } cases[] = {
        {5, 10, 16, 5},  // 5 blank columns in front, 1 behind
        {8, 16, 16, 0},  // on the grid
        {3, 10, 16, 3},
        {0, 1, 8, 0},
        {7, 2, 16, 7},
        {0, 2048, 2048, 0},
        {4, 0, 0, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LedPlanes::paddedWidth(c.left, c.width), c.padded) << c.left << "+" << c.width;
        EXPECT_EQ(LedPlanes::leadingColumns(c.left), c.leading);
    }
}

TEST(LedPlanes, pageSizeIsOnePlaneOrTwo)
{
    EXPECT_EQ(LedPlanes::pageSize(3, 10, 16, false), 32);
    EXPECT_EQ(LedPlanes::pageSize(3, 10, 16, true), 64);
    EXPECT_EQ(LedPlanes::pageCount(5 * 64 + 10, 3, 10, 16, true), 5);
    // A damaged region of no size has no pages rather than a division by zero.
    EXPECT_EQ(LedPlanes::pageCount(100, 0, 0, 16, false), 0);
    EXPECT_EQ(LedPlanes::pageCount(100, 0, 8, 0, false), 0);
}

TEST(LedPlanes, bitsAreAddressedMostSignificantFirst)
{
    EXPECT_EQ(LedPlanes::byteIndex(2, 0, 2), 0);
    EXPECT_EQ(LedPlanes::bitMask(2), 0x20);
    EXPECT_EQ(LedPlanes::byteIndex(9, 3, 2), 7);
    EXPECT_EQ(LedPlanes::bitMask(9), 0x40);
}

TEST(LedPlanes, decodingSkipsThePaddingAndMixesPlanes)
{
    // Region at column 5, 10 wide, 2 high, dual colour: rows of 2 bytes.
    // Row 0: red at region columns 0 and 9, green at column 0 (yellow).
    // Row 1: green at column 3.
    const QByteArray page("\x04\x02" "\x00\x00"   // red plane
                          "\x04\x00" "\x00\x80",  // green plane
                          8);
    const std::vector<LedColor> colors = LedPlanes::decodePage(page, 0, 5, 10, 2, true);
    ASSERT_EQ(colors.size(), 20u);
    std::string grid;
    for (size_t i = 0; i < colors.size(); ++i)
        grid += ".RGY"[int(colors[i])];
    EXPECT_EQ(grid.substr(0, 10), "Y........R");
    EXPECT_EQ(grid.substr(10, 10), "...G......");

    EXPECT_TRUE(LedPlanes::decodePage(page, 1, 5, 10, 2, true).empty());
    EXPECT_TRUE(LedPlanes::decodePage(page, -1, 5, 10, 2, true).empty());
}
