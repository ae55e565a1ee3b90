/*
 * Plays hand-made region blocks through NRegionThread, one Pass() call at a time, and checks two
 * things after a pass: the delay in milliseconds it returns and the dots it left on a small
 * DispBuffer. Block data comes from textRegion, or from itemHeader followed by page bytes, and
 * fixedClock takes the chance out of random effects. Passes build on each other: the player keeps
 * its page, step and read position between calls, so the order of the expectations in a test is
 * the order of play.
 */
#include <gtest/gtest.h>

#include "DispBuffer.h"
#include "NRegionThread.h"
#include "NqzRegion.h"
#include "PreviewGrid.h"
#include "RegionData.h"

#include <deque>

namespace {

constexpr quint8 Text = quint8(NqzRegion::KindText);
constexpr quint8 Hypertext = quint8(NqzRegion::KindHypertext);

// A clock whose random picks come from a list.
PreviewClock fixedClock(std::deque<int> picks = {})
{
    // The list sits behind a shared pointer so that copies of the returned clock draw from the
    // same queue; a pick taken through one copy is gone for the others.
    auto queue = std::make_shared<std::deque<int>>(std::move(picks));
    return {[] { return QDateTime(QDate(2026, 12, 16), QTime(15, 40, 7)); },
            [queue](int) {
                // An empty list gives 49 on every draw, so picks {0, 49} yield 0, 49, 49 and so
                // on.
                if (queue->empty())
                    return 49;
                const int v = queue->front();
                queue->pop_front();
                return v;
            }};
}

// What the screen shows in the rectangle.
PlaneGrid screenGrid(DispBuffer& screen, int x, int y, int w, int h)
{
    PlaneGrid rows;
    for (int r = 0; r < h; ++r) {
        std::string row;
        for (int c = 0; c < w; ++c) {
            const bool red = screen.RedAt(x + c, y + r);
            const bool green = screen.DualColor() && screen.GreenAt(x + c, y + r);
            // Red counts 1 and green 2, so a dot with both gives index 3, 'Y'. On a single-colour
            // screen green stays 0 and GreenAt is not called.
            row += ".RGY"[(red ? 1 : 0) + (green ? 2 : 0)];
        }
        rows.push_back(row);
    }
    return rows;
}

// The three pages light different columns, so a grid read back from the screen tells which page is
// showing. Their 4 x 2 dots match the size set in textRegion.
const PlaneGrid PageA = {"RR..", "RR.."};
const PlaneGrid PageB = {"..RR", "..RR"};
const PlaneGrid PageC = {"R..R", "R..R"};

// Builds a single-colour text block with its pages packed one after the other. Column 3 is not a
// multiple of 8, so the region starts inside a screen byte. With an empty page list the data stays
// empty for the caller to fill.
RegionBlockInfo textRegion(std::initializer_list<PlaneGrid> pages, quint8 entry, quint8 exit, int dwell)
{
    RegionBlockInfo block;
    block.kind = Text;
    block.x = 3;
    block.y = 1;
    block.width = 4;
    block.height = 2;
    block.entryEffect = entry;
    block.exitEffect = exit;
    block.dwell = dwell;
    for (const PlaneGrid& page : pages)
        block.data += pageBytes(page, block.x, false);
    return block;
}

// Delay and page count are stored high byte first, while the dwell has a single byte: a delay of 5
// becomes 00 05 and a count of 0xFFFF becomes FF FF. Bytes not set here stay zero.
QByteArray itemHeader(quint8 entry, quint8 exit, int entryDelay, int dwell, int pages, bool animated = false)
{
    QByteArray h(RegionData::HeaderSize, '\0');
    h[0] = char(entry);
    h[1] = char(exit);
    h[2] = char(entryDelay >> 8);
    h[3] = char(entryDelay);
    h[6] = char(dwell);
    h[7] = char(pages >> 8);
    h[8] = char(pages);
    h[9] = animated ? 1 : 0;
    return h;
}

} // namespace

TEST(RegionPlayer, textPagesPlayInTurnWithTheirDwell)
{
    DispBuffer screen(16, 4, false);
    NRegionThread player(screen, textRegion({PageA, PageB}, 49, 201, 3), false, fixedClock());
    // A stored delay of 0 plays at 1 ms a step; the dwell follows the last
    // entry step.
    EXPECT_EQ(player.Pass(), 1 + 3000);
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), PageA);
    EXPECT_EQ(player.Pass(), 3001);
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), PageB);
    EXPECT_EQ(player.Pass(), 3001);
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), PageA);
    // Nothing outside the region's rectangle is touched.
    EXPECT_EQ(screenGrid(screen, 0, 0, 16, 1), PlaneGrid{"................"});
    // Column 7 is the first one right of the region, which covers columns 3 to 6.
    EXPECT_FALSE(screen.RedAt(7, 1));
}

TEST(RegionPlayer, entryStepsThenDwellThenExitSteps)
{
    DispBuffer screen(16, 4, false);
    // Effect 50 needs one step per column, four here, and effect 53 one per row, two here. The
    // dwell of 2 s is added to the last entry step only; the exit steps return their bare 40 ms.
    RegionBlockInfo block = textRegion({PageA}, 50, 53, 2);
    block.entryDelay = 30;
    block.exitDelay = 40;
    NRegionThread player(screen, block, false, fixedClock());
    // Four entry steps from the right, the last with the dwell.
    EXPECT_EQ(player.Pass(), 30);
    // After one step only the page's first column has come in, standing at the region's right
    // edge.
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), (PlaneGrid{"...R", "...R"}));
    EXPECT_EQ(player.Pass(), 30);
    EXPECT_EQ(player.Pass(), 30);
    EXPECT_EQ(player.Pass(), 30 + 2000);
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), PageA);
    // The exit reveals an empty page row by row.
    EXPECT_EQ(player.Pass(), 40);
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), (PlaneGrid{"....", "RR.."}));
    EXPECT_EQ(player.Pass(), 40);
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), (PlaneGrid{"....", "...."}));
    // Then the page enters again.
    EXPECT_EQ(player.Pass(), 30);
}

TEST(RegionPlayer, backwardsTextShowsTheLastPageFirst)
{
    DispBuffer screen(16, 4, false);
    NRegionThread player(screen, textRegion({PageA, PageB, PageC}, 203, 56, 0), false, fixedClock());
    // The block asked for exit effect 56, but entry effect 203 makes the player use 201 instead,
    // so no exit steps come between the pages.
    EXPECT_EQ(player.ExitEffect(), 201);
    // One page takes four passes, a step for each of the region's four columns; a different region
    // width would need a different count.
    const auto pageShown = [&] {
        for (int s = 0; s < 4; ++s)
            player.Pass();
        return screenGrid(screen, 3, 1, 4, 2);
    };
    EXPECT_EQ(pageShown(), PageC);
    EXPECT_EQ(pageShown(), PageB);
    EXPECT_EQ(pageShown(), PageA);
    EXPECT_EQ(pageShown(), PageC);
}

TEST(RegionPlayer, randomEntrySkipsAPageDrawnWithoutSteps)
{
    DispBuffer screen(16, 4, false);
    // The first draw is 0, which has no steps: page A is never shown.
    NRegionThread player(screen, textRegion({PageA, PageB}, 200, 201, 1), false, fixedClock({0, 49}));
    // A delay of 0 lets the next pass follow at once. That pass already draws page B, with the
    // second pick, and returns 1 + 1000.
    EXPECT_EQ(player.Pass(), 0);
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), (PlaneGrid{"....", "...."}));
    EXPECT_EQ(player.Pass(), 1001);
    // The getter reports the effect that was drawn, not the 200 stored in the block.
    EXPECT_EQ(player.EntryEffect(), 49);
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), PageB);
}

TEST(RegionPlayer, dualColourPagesCarryBothPlanes)
{
    DispBuffer screen(8, 2, true);
    // No pages are passed because textRegion packs for a single plane; the two-plane data is set
    // below, after the region has moved to column 0.
    RegionBlockInfo block = textRegion({}, 49, 201, 0);
    block.x = 0;
    block.y = 0;
    block.data = pageBytes({"RGY.", "YGR."}, 0, true);
    NRegionThread player(screen, block, true, fixedClock());
    player.Pass();
    EXPECT_EQ(screenGrid(screen, 0, 0, 4, 2), (PlaneGrid{"RGY.", "YGR."}));
}

TEST(RegionPlayer, hypertextItemsPlayInOrderAndWrap)
{
    DispBuffer screen(16, 4, false);
    RegionBlockInfo block = textRegion({}, 0, 0, 0);
    block.kind = Hypertext;
    // The items lie back to back with no index. The middle one has a page count of 0xFFFF and no
    // page bytes, so the next header must be read directly after its own.
    block.data = itemHeader(49, 201, 5, 1, 1) + pageBytes(PageA, 3, false)       // one page
                 + itemHeader(49, 201, 7, 2, 0xFFFF)                              // missing file
                 + itemHeader(49, 201, 9, 0, 2, true) + pageBytes(PageB, 3, false) // animated
                 + pageBytes(PageC, 3, false);
    NRegionThread player(screen, block, false, fixedClock());
    EXPECT_EQ(player.Pass(), 5 + 1000);
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), PageA);
    EXPECT_EQ(player.Pass(), 0); // the missing file's item shows nothing
    // An animated picture: one frame per entry delay, no dwell.
    EXPECT_EQ(player.Pass(), 9);
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), PageB);
    EXPECT_EQ(player.Pass(), 9);
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), PageC);
    // After the last item the first follows.
    EXPECT_EQ(player.Pass(), 1005);
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), PageA);
}

TEST(RegionPlayer, truncatedHypertextReadsNothingOutsideItsData)
{
    DispBuffer screen(16, 4, false);
    RegionBlockInfo block = textRegion({}, 0, 0, 0);
    block.kind = Hypertext;
    // Says three pages, holds one and a half.
    block.data = itemHeader(49, 201, 5, 0, 3) + pageBytes(PageA, 3, false) + QByteArray(1, '\xff');
    NRegionThread player(screen, block, false, fixedClock());
    // Six passes are more than the three pages claimed, so the player also has to get past the
    // point where the data ends.
    for (int pass = 0; pass < 6; ++pass) {
        player.Pass();
        EXPECT_LE(player.ReadPosition(), block.data.size());
    }
    // The stray 0xff byte is half a page and would light dots if it were drawn; page A on the
    // screen shows that it was not.
    EXPECT_EQ(screenGrid(screen, 3, 1, 4, 2), PageA);
}
