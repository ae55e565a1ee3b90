#include <gtest/gtest.h>

#include "EffectEngine.h"
#include "PreviewGrid.h"
#include "RegionPlanes.h"

#include <set>

namespace {

// A 4 x 3 dual-colour page with every colour.
const PlaneGrid Page4x3 = {"RG.Y", "R..R", ".YY."};

// Work planes after steps 0 to `upTo` of `code` on an empty region showing
// `page`.
PlaneGrid afterSteps(quint8 code, const PlaneGrid& page, int upTo, int x = 0, bool dual = true)
{
    RegionPlanes planes(x, int(page[0].size()), int(page.size()), dual);
    setPage(planes, page);
    for (int s = 0; s <= upTo; ++s)
        EffectEngine::EffectStep(planes, code, s, code);
    return gridOf(planes);
}

PlaneGrid fullPage(int w, int h, char c = 'R')
{
    return PlaneGrid(size_t(h), std::string(size_t(w), c));
}

// A page with all four colours spread unevenly.
PlaneGrid mixedPage(int w, int h)
{
    PlaneGrid grid;
    for (int r = 0; r < h; ++r) {
        std::string row;
        for (int c = 0; c < w; ++c)
            row += ".RGY"[(r * 7 + c * 3 + r * c) % 4];
        grid.push_back(row);
    }
    return grid;
}

std::set<int> litRows(const PlaneGrid& grid)
{
    std::set<int> rows;
    for (int r = 0; r < int(grid.size()); ++r)
        if (grid[size_t(r)].find_first_not_of('.') != std::string::npos)
            rows.insert(r);
    return rows;
}

} // namespace

TEST(EffectEngine, stepCountsFollowTheRegionSize)
{
    struct Case
    {
        int code, w, h, steps;
    };
    const Case cases[] = {
        {2, 16, 8, 16},   {203, 16, 8, 16},  {50, 9, 8, 9},    {102, 9, 8, 9},  {51, 16, 12, 12}, {52, 16, 12, 12},
        {11, 9, 8, 5},    {12, 8, 8, 4},     {13, 40, 8, 8},   {14, 40, 8, 8},  {15, 16, 8, 23},  {16, 16, 8, 23},
        {112, 16, 8, 15}, {112, 9, 8, 12},   {18, 16, 8, 15},  {19, 16, 8, 22}, {19, 9, 8, 16},   {20, 16, 8, 22},
        {21, 16, 8, 16},  {22, 16, 12, 8},   {23, 16, 16, 9},  {24, 24, 8, 10}, {25, 8, 8, 8},    {26, 8, 8, 16},
        {27, 8, 8, 16},   {28, 8, 8, 32},    {31, 8, 12, 48},  {32, 9, 8, 36},  {33, 8, 8, 32},   {34, 8, 8, 7},
        {35, 8, 8, 7},    {36, 8, 12, 12},   {37, 8, 12, 12},  {38, 8, 15, 8},  {39, 8, 16, 24},  {39, 8, 9, 15},
        {49, 8, 8, 1},    {53, 8, 12, 12},   {56, 10, 8, 10},  {100, 8, 9, 5},  {101, 8, 8, 4},
        // codes without steps in the preview
        {0, 8, 8, 0},     {1, 8, 8, 0},      {3, 8, 8, 0},     {10, 8, 8, 0},   {17, 8, 8, 0},    {40, 8, 8, 0},
        {48, 8, 8, 0},    {200, 8, 8, 0},    {201, 8, 8, 0},   {202, 8, 8, 0},  {204, 8, 8, 0},   {205, 8, 8, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectEngine::StepCount(quint8(c.code), c.w, c.h), c.steps) << "code " << c.code;
}

TEST(EffectEngine, framesOfMovesAndReveals)
{
    struct Case
    {
        int code;
        int step;
        PlaneGrid frame;
    };
    const Case cases[] = {
        // the page moves in from the right
        {50, 0, {"...R", "...R", "...."}},
        {50, 1, {"..RG", "..R.", "...Y"}},
        // from the left: the page's last column first
        {2, 0, {"Y...", "R...", "...."}},
        {2, 1, {".Y..", ".R..", "Y..."}},
        // from the bottom and from the top
        {51, 0, {"....", "....", "RG.Y"}},
        {51, 1, {"....", "RG.Y", "R..R"}},
        {52, 0, {".YY.", "....", "...."}},
        {52, 1, {"R..R", ".YY.", "...."}},
        // reveals: both sides inwards, rows top down, columns right to left
        {12, 0, {"R..Y", "R..R", "...."}},
        {53, 0, {"RG.Y", "....", "...."}},
        {54, 0, {"....", "....", ".YY."}},
        {56, 0, {"...Y", "...R", "...."}},
        {101, 0, {"RG.Y", "....", ".YY."}},
        // odd rows from the left, even rows from the right
        {21, 0, {"...R", "R...", "...."}},
        // flash: shown, dark, shown
        {34, 0, Page4x3},
        {34, 1, {"....", "....", "...."}},
        // inverse flash: 3 minus the page's colour
        {35, 1, {"GRY.", "GYYG", "Y..Y"}},
        {49, 0, Page4x3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(afterSteps(quint8(c.code), Page4x3, c.step), c.frame) << "code " << c.code << " step " << c.step;
}

TEST(EffectEngine, oddWidthOpensFromOneMiddleColumn)
{
    const PlaneGrid page = {"RRGYR"};
    EXPECT_EQ(afterSteps(11, page, 0), PlaneGrid{"..G.."});
    EXPECT_EQ(afterSteps(11, page, 1), PlaneGrid{".RGY."});
    EXPECT_EQ(afterSteps(12, page, 0), PlaneGrid{"R...R"});
    EXPECT_EQ(afterSteps(12, page, 2), page);
}

TEST(EffectEngine, verticalBlindsFollowTheScreenGrid)
{
    // A region at x = 3: screen columns 8 and 16 are region columns 5 and 13.
    EXPECT_EQ(afterSteps(13, fullPage(16, 1), 0, 3), PlaneGrid{".....R.......R.."});
}

TEST(EffectEngine, rowBandsOpenOneStepAfterTheBandAbove)
{
    const PlaneGrid page = fullPage(2, 12);
    RegionPlanes planes(0, 2, 12, false);
    setPage(planes, page);
    EffectEngine::EffectStep(planes, 22, 0, 22);
    EXPECT_EQ(litRows(gridOf(planes)), (std::set<int>{0}));
    EffectEngine::EffectStep(planes, 22, 1, 22);
    EXPECT_EQ(litRows(gridOf(planes)), (std::set<int>{0, 1, 8}));
    RegionPlanes last(0, 2, 12, false);
    setPage(last, page);
    EffectEngine::EffectStep(last, 22, 7, 22);
    EXPECT_EQ(litRows(gridOf(last)), (std::set<int>{7}));
}

TEST(EffectEngine, lineSweepsChangeOnlyTheirLine)
{
    // The line pivots at the bottom-left corner; at step h - 1 it reaches the
    // top-right corner.
    EXPECT_EQ(afterSteps(15, fullPage(4, 3), 0), (PlaneGrid{"....", "....", "RRRR"}));
    RegionPlanes planes(0, 4, 3, false);
    setPage(planes, fullPage(4, 3));
    EffectEngine::EffectStep(planes, 15, 2, 15);
    EXPECT_EQ(gridOf(planes), (PlaneGrid{"...R", ".RR.", "R..."}));
    // The fan's first step is the upright middle column.
    RegionPlanes fan(0, 5, 4, false);
    setPage(fan, fullPage(5, 4));
    EffectEngine::EffectStep(fan, 112, 0, 112);
    EXPECT_EQ(gridOf(fan), (PlaneGrid{"..R..", "..R..", "..R..", "..R.."}));
    // The turning bar: upright at its first step, then tilting clockwise;
    // counter-clockwise it starts upright from the other end.
    EXPECT_EQ(afterSteps(19, fullPage(5, 4), 0), (PlaneGrid{"..R..", "..R..", "..R..", "..R.."}));
    RegionPlanes bar(0, 5, 4, false);
    setPage(bar, fullPage(5, 4));
    EffectEngine::EffectStep(bar, 19, 1, 19);
    EXPECT_EQ(gridOf(bar), (PlaneGrid{"...R.", "..R..", ".RR..", ".R..."}));
    RegionPlanes back(0, 5, 4, false);
    setPage(back, fullPage(5, 4));
    EffectEngine::EffectStep(back, 20, 0, 20);
    EXPECT_EQ(gridOf(back), (PlaneGrid{"..R..", "..R..", "..R..", "..R.."}));
}

TEST(EffectEngine, completedEffectsShowThePage)
{
    const int codes[] = {2,  203, 11, 12, 13, 14, 21, 22, 23, 24, 25, 26, 27, 28, 29,  30,  31,  32,
                         33, 34,  35, 36, 37, 38, 39, 49, 50, 51, 52, 53, 54, 55, 56, 100, 101, 102, 103};
    const struct
    {
        int x, w, h;
    } sizes[] = {{0, 16, 8}, {3, 9, 10}, {5, 12, 7}};
    for (const auto& size : sizes) {
        const PlaneGrid page = mixedPage(size.w, size.h);
        for (const int code : codes) {
            RegionPlanes planes(size.x, size.w, size.h, true);
            setPage(planes, page);
            const int steps = EffectEngine::StepCount(quint8(code), size.w, size.h);
            for (int s = 0; s < steps; ++s)
                EffectEngine::EffectStep(planes, quint8(code), s, quint8(code));
            EXPECT_EQ(gridOf(planes), page) << "code " << code << " at " << size.w << "x" << size.h;
        }
    }
}

TEST(EffectEngine, exitEffectsEndOnAnEmptyRegion)
{
    for (const int code : {2, 28, 33, 39, 50, 51}) {
        RegionPlanes planes(0, 8, 8, true);
        setPage(planes, mixedPage(8, 8));
        planes.CopyPageToWork();
        planes.ClearPage();
        for (int s = 0; s < EffectEngine::StepCount(quint8(code), 8, 8); ++s)
            EffectEngine::EffectStep(planes, quint8(code), s, 49);
        EXPECT_EQ(gridOf(planes), fullPage(8, 8, '.')) << "code " << code;
    }
}

TEST(EffectEngine, dropClearsTheVacatedRowOnlyForItsOwnEntry)
{
    // As an exit effect after another entry, row 0 keeps its dots while the
    // rows below fall.
    RegionPlanes keep(0, 8, 4, false);
    keep.ClearPage();
    setPage(keep, fullPage(8, 4));
    keep.CopyPageToWork();
    keep.ClearPage();
    EffectEngine::EffectStep(keep, 29, 0, 49);
    EXPECT_EQ(gridOf(keep)[0], "RRRR.RR."); // only the first dot phase is emptied

    RegionPlanes clear(0, 8, 4, false);
    setPage(clear, fullPage(8, 4));
    clear.CopyPageToWork();
    clear.ClearPage();
    EffectEngine::EffectStep(clear, 28, 0, 28);
    EXPECT_EQ(gridOf(clear)[0], "........");
}

TEST(EffectEngine, stretchesStartFromTheFarRow)
{
    // Step 0 of the stretch from the bottom shows the page's top row at the
    // bottom; from the top, the page's bottom row at the top.
    const PlaneGrid page = {"R...", ".R..", "..R.", "...R"};
    EXPECT_EQ(afterSteps(37, page, 0), (PlaneGrid{"....", "....", "....", "R..."}));
    EXPECT_EQ(afterSteps(36, page, 0), (PlaneGrid{"...R", "....", "....", "...."}));
}

TEST(EffectEngine, turningOverFoldsThroughAThinBand)
{
    PlaneGrid page = fullPage(2, 16, '.');
    page[0] = "RR"; // marks the top row
    RegionPlanes planes(0, 2, 16, false);
    setPage(planes, page);
    for (int s = 0; s <= 8; ++s)
        EffectEngine::EffectStep(planes, 39, s, 39);
    EXPECT_EQ(litRows(gridOf(planes)), (std::set<int>{15})); // upside down at full height

    RegionPlanes band(0, 2, 16, false);
    setPage(band, fullPage(2, 16));
    for (int s = 0; s <= 15; ++s)
        EffectEngine::EffectStep(band, 39, s, 39);
    EXPECT_EQ(litRows(gridOf(band)), (std::set<int>{7, 8}));
}
