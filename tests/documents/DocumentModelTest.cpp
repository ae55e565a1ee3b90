/*
 * Exercises the in-memory document tree: a screen owns programs, a program owns regions, and a
 * region holds items and named attributes. The tests build the tree top down through the Add
 * methods, then change public fields directly and check what the methods derive from them. The
 * screen's type selects the limits for size and region count, so it is set before the calls that
 * depend on it. Add calls return pointers the tree still owns, while Remove calls hand ownership
 * to the caller.
 */
#include <gtest/gtest.h>

#include "NCARDTYPE.h"
#include "NqzFile.h"

TEST(NqzFile, newScreenHasTheDocumentDefaults)
{
    const NqzFile screen;
    EXPECT_EQ(screen.type, 10u);
    EXPECT_EQ(screen.GetCardName(), "QZ-T6");
    EXPECT_EQ(screen.GetCardMaxRegions(), 1);
    EXPECT_EQ(screen.width, 128u);
    EXPECT_EQ(screen.height, 32u);
    EXPECT_FALSE(screen.color);
    EXPECT_EQ(screen.preview, 3);
    EXPECT_TRUE(screen.use138);
    EXPECT_TRUE(screen.OEPola);
    EXPECT_EQ(screen.scanMode, 50);
    EXPECT_EQ(screen.lumiDef, 49);
    EXPECT_EQ(screen.lumiValue, (std::array<qint32, 3>{49, 49, 49}));
    EXPECT_EQ(screen.ghosting, 50u);
    EXPECT_EQ(screen.startTime, 0x06001700u);
    EXPECT_EQ(screen.stopTime, 0x06001700u);
    EXPECT_EQ(screen.DigitalGroupCount, 1);
    EXPECT_EQ(screen.ethernet.mode, 0);
    EXPECT_EQ(screen.ethernet.netMark, "255.255.255.0");
    EXPECT_FALSE(screen.ethernet.hostAddr.isEmpty());
    EXPECT_FALSE(screen.ethernet.routerAddr.isEmpty());
    EXPECT_TRUE(screen.GetFolder().isEmpty());
    EXPECT_TRUE(screen.GetFileName().isEmpty());
    EXPECT_EQ(screen.GetProgramCount(), 0);

    // Quoted entries are character codes and the others plain numbers, so '1' is stored as 49
    // while 10 is stored as 10.
    const std::array<quint8, 20> time = {'1', '1', '1', 0, '1', 10, 5, 0, '1', '1', '1', '1', 0x60, '2', 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(screen.TimeSetting, time);
    const std::array<quint8, 20> speed = {10, 10, 10, 10, 10, 10, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(screen.SpeedSetting, speed);
    std::array<quint8, 256> digital{};
    digital[0] = '1';
    for (int i = 3; i <= 22; ++i)
        digital[size_t(i)] = 255;
    digital[24] = 0x07;
    digital[25] = 0xDC;
    digital[26] = 1;
    digital[27] = 1;
    digital[31] = '0';
    EXPECT_EQ(screen.DigitalSetting, digital);
}

// The identifiers have a gap: 9 is unused although 10 exists, so a lookup by position would return
// the wrong model. Identifiers without a model, here 9 and 11, give an empty name and zero for
// every limit.
TEST(NqzFile, modelLimitsAreLookedUpByIdentifier)
{
    const struct {
        quint32 type;
        const char* name;
        qint32 maxPixels, maxWidth, maxHeight, maxRegions;
        quint8 ways, fonts;
    } rows[] = {
        {0, "QZ-T3", 40960, 1280, 64, 3, 1, 2},     {1, "QZ-T8", 131072, 2048, 128, 5, 3, 3},
        {2, "QZ-T4", 65536, 2048, 128, 5, 3, 3},    {3, "QZ-T1", 65536, 1536, 128, 5, 4, 3},
        {4, "QZ-T10", 131072, 2048, 256, 5, 3, 3},  {5, "QZ-T5", 65536, 1536, 64, 5, 3, 3},
        {6, "QZ-T7", 16384, 512, 32, 2, 1, 2},      {7, "QZ-T2", 131072, 2048, 128, 5, 1, 3},
        {8, "QZ-T9", 131072, 2048, 256, 5, 1, 3},   {10, "QZ-T6", 131072, 2048, 64, 1, 3, 2},
        {9, "", 0, 0, 0, 0, 0, 0},                  {11, "", 0, 0, 0, 0, 0, 0},
    };
    NqzFile screen;
    for (const auto& row : rows) {
        screen.type = row.type;
        SCOPED_TRACE(row.type);
        EXPECT_EQ(screen.GetCardName(), QString::fromLatin1(row.name));
        EXPECT_EQ(screen.GetCardMaxPixels(), row.maxPixels);
        EXPECT_EQ(screen.GetCardMaxWidth(), row.maxWidth);
        EXPECT_EQ(screen.GetCardMaxHeight(), row.maxHeight);
        EXPECT_EQ(screen.GetCardMaxRegions(), row.maxRegions);
        EXPECT_EQ(screen.GetCardCommMask(), row.ways);
        EXPECT_EQ(screen.GetCardFontSizeCount(), row.fonts);
    }
    // The picture cannot be built from the model name: identifier 8 is called QZ-T9 but uses this
    // file. Find returns null for an unknown identifier, so a caller has to check before
    // dereferencing.
    EXPECT_STREQ(NCARDTYPE::Find(8)->picture, "QZ_T10.jpg");
    EXPECT_STREQ(NCARDTYPE::Find(10)->singleRange, "64*2048");
    EXPECT_STREQ(NCARDTYPE::Find(10)->dualRange, "64*1024");
    EXPECT_EQ(NCARDTYPE::Find(9), nullptr);
}

// The widest screen is the pixel budget divided by the height, or by twice the height in dual
// colour, cut down to a multiple of 8 and then capped by the model's own maximum. Only that limit
// is rounded: a request of 100 stays 100. Requests below 16 are raised to 16.
TEST(NqzFile, sizeSettersFollowTheModelAndColourMode)
{
    const struct {
        quint32 type;
        bool dual;
        quint32 height, requestedWidth, width;
    } cases[] = {
        {10, false, 64, 2048, 2048}, // 131072 / 64
        {10, true, 64, 2048, 1024},  // 131072 / 128
        {0, false, 64, 100, 100},    // limit 640
        {0, false, 64, 5, 16},
        {0, false, 64, 5000, 640},
        {6, true, 32, 300, 256},     // 16384 / 64
        {5, false, 40, 2000, 1536},  // 65536 / 40 = 1638 -> 1632, then the model's 1536
        {1, false, 100, 1400, 1304}, // 131072 / 100 = 1310 -> 1304 on the 8 grid
        {9, false, 64, 128, 0},      // no such model
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " width " << c.requestedWidth);
        NqzFile screen;
        // Type, colour and height must be in place before SetWidth, which reads all three. The
        // height is assigned directly so that the row's value is used as it stands.
        screen.type = c.type;
        screen.color = c.dual;
        screen.height = c.height;
        screen.SetWidth(c.requestedWidth);
        EXPECT_EQ(screen.width, c.width);
    }

    NqzFile screen;
    screen.type = 1;
    screen.SetHeight(300);
    EXPECT_EQ(screen.height, 128u);
    screen.SetHeight(3);
    EXPECT_EQ(screen.height, 16u);
    // An unknown model has a maximum of 0, which wins over the minimum of 16. The height is then 0
    // when SetWidth runs, so the width has to come out as 0 without a division by the height.
    screen.type = 9;
    screen.SetHeight(64);
    EXPECT_EQ(screen.height, 0u);
    screen.SetWidth(64);
    EXPECT_EQ(screen.width, 0u);
}

// A full screen answers with null and -1 instead of growing. With ids 0 to 99 all taken there is
// also no free id to offer.
TEST(NqzFile, holdsAtMostOneHundredPrograms)
{
    NqzFile screen;
    for (int i = 0; i < 100; ++i)
        ASSERT_NE(screen.AddProgram(), nullptr);
    EXPECT_EQ(screen.AddProgram(), nullptr);
    EXPECT_EQ(screen.GetProgramCount(), 100);
    EXPECT_EQ(screen.GetProgram(100), nullptr);
    EXPECT_EQ(screen.GetProgram(-1), nullptr);
    EXPECT_EQ(screen.LowestFreeProgramId(), -1);
}

TEST(NqzFile, newProgramTakesTheLowestUnusedId)
{
    NqzFile screen;
    NqzProgram* p0 = screen.AddProgram();
    NqzProgram* p1 = screen.AddProgram();
    NqzProgram* p2 = screen.AddProgram();
    EXPECT_EQ(p0->ID, 0u);
    EXPECT_EQ(p1->ID, 1u);
    EXPECT_EQ(p2->ID, 2u);

    // From here on p0 dangles and must not be used again; its id 0 becomes free for the next
    // program.
    screen.RemoveProgram(p0); // dropping the result destroys it
    EXPECT_EQ(screen.GetProgramCount(), 2);
    EXPECT_EQ(screen.AddProgram()->ID, 0u);
    p1->ID = 3; // the user edited it
    // The ids in use are now 3, 2 and 0, so the next program gets 1. After that 0 to 3 are all
    // taken and the following one gets 4.
    EXPECT_EQ(screen.AddProgram()->ID, 1u);
    EXPECT_EQ(screen.AddProgram()->ID, 4u);
}

TEST(NqzFile, removeAndSwapProgramsKeepOwnership)
{
    NqzFile screen;
    NqzProgram* a = screen.AddProgram();
    NqzProgram* b = screen.AddProgram();
    // Swapping changes only the order, so pointers taken earlier still refer to the same programs.
    screen.SwapProgram(0, 1);
    EXPECT_EQ(screen.GetProgram(0), b);
    EXPECT_EQ(screen.GetProgram(1), a);

    // Holding the result keeps the program alive, so a can still be compared below. Removing a
    // program the screen no longer holds gives null rather than an error.
    std::unique_ptr<NqzProgram> taken = screen.RemoveProgram(a);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(screen.GetProgramCount(), 1);
    EXPECT_EQ(screen.IndexOfProgram(a), -1);
    EXPECT_EQ(screen.RemoveProgram(a), nullptr);
}

TEST(NqzProgram, newProgramHasTheDocumentDefaults)
{
    NqzFile screen;
    const NqzProgram* p = screen.AddProgram();
    EXPECT_EQ(p->GetScreen(), &screen);
    EXPECT_EQ(p->playMode, 0);
    EXPECT_EQ(p->fixedTime, 600u);
    EXPECT_EQ(p->playWeek, 255u);
    EXPECT_EQ(p->useSpecifiedTime, 0u);
    EXPECT_EQ(p->timeStart, 0u);
    // 86399 is 24 * 3600 - 1, the last second of a day, so the default window runs over the whole
    // day.
    EXPECT_EQ(p->timeEnd, 86399u);
    EXPECT_EQ(p->BorderMode, 1);
    EXPECT_EQ(p->BorderWidth, 0);
    EXPECT_EQ(p->classic_effect, 50);
    EXPECT_EQ(p->classic_color, 0);
    EXPECT_EQ(p->classic_speed, 4);
    EXPECT_EQ(p->classic_direction, 0);
    EXPECT_EQ(p->magic_purity_color, 1);
    EXPECT_EQ(p->magic_speed, 9);
    EXPECT_EQ(p->magic_length, 0);
    EXPECT_TRUE(p->customBorder.isEmpty());
    EXPECT_TRUE(p->borderData.isEmpty());
    EXPECT_EQ(p->GetRegionCount(), 0);
}

// The limit comes from the screen's current type rather than from the program. A refused region is
// reported as null, and an unknown model has a limit of 0, so even the first region is refused.
TEST(NqzProgram, regionsAreLimitedByTheModel)
{
    NqzFile screen;
    screen.type = 6; // QZ-T7: two regions
    NqzProgram* p = screen.AddProgram();
    EXPECT_EQ(p->GetMaxRegions(), 2);
    EXPECT_NE(p->AddRegion(NqzRegion::KindText), nullptr);
    EXPECT_NE(p->AddRegion(NqzRegion::KindClock), nullptr);
    EXPECT_EQ(p->AddRegion(NqzRegion::KindText), nullptr);
    EXPECT_EQ(p->GetRegionCount(), 2);

    screen.type = 9;
    EXPECT_EQ(screen.AddProgram()->AddRegion(NqzRegion::KindText), nullptr);
}

// The border may take half of what the shorter side has beyond 8, up to 16: for 64x32 that is (32
// - 8) / 2 = 12, and for 200x100 the result 46 is cut to 16. A side under 8 must give 0, not a
// negative or wrapped value.
TEST(NqzProgram, maximumBorderWidthFollowsTheShortSide)
{
    NqzFile screen;
    NqzProgram* p = screen.AddProgram();
    const struct { quint32 w, h; int border; } cases[] = {{64, 32, 12}, {200, 100, 16}, {128, 16, 4}, {8, 8, 0}, {4, 4, 0}};
    for (const auto& c : cases) {
        // Direct assignment lets sizes below the setters' minimum of 16, such as 4x4, reach the
        // calculation.
        screen.width = c.w;
        screen.height = c.h;
        EXPECT_EQ(p->GetMaxBorderWidth(), c.border) << c.w << "x" << c.h;
    }
}

// The default 128x32 screen loses 4 on each side, which leaves 120x24 at (4, 4). The maximum
// coordinates are exclusive ends: 4 + 120 = 124 and 4 + 24 = 28.
TEST(NqzRegion, newRegionFillsTheAreaInsideTheBorder)
{
    NqzFile screen;
    screen.type = 1;
    NqzProgram* p = screen.AddProgram();
    p->BorderWidth = 4;
    const NqzRegion* r = p->AddRegion(NqzRegion::KindTime);
    EXPECT_EQ(r->GetProgram(), p);
    EXPECT_EQ(r->Type, NqzRegion::KindTime);
    EXPECT_EQ(r->RegionX, 4u);
    EXPECT_EQ(r->RegionY, 4u);
    EXPECT_EQ(r->RegionW, 120u);
    EXPECT_EQ(r->RegionH, 24u);
    EXPECT_EQ(r->GetMinX(), 4);
    EXPECT_EQ(r->GetMinY(), 4);
    EXPECT_EQ(r->GetMaxX(), 124);
    EXPECT_EQ(r->GetMaxY(), 28);
    EXPECT_EQ(r->DispEffect, 48u);
    EXPECT_EQ(r->DispSpeed, 30u);
    EXPECT_EQ(r->ClearEffect, 48u);
    EXPECT_EQ(r->ClearSpeed, 20u);
    EXPECT_EQ(r->DwellTime, 3u);
    EXPECT_EQ(r->VAlign, 0u);
    EXPECT_EQ(r->FontSize, 0u);
    EXPECT_EQ(r->FontColor, 0u);
    EXPECT_EQ(r->GetCurrentItemIndex(), -1);
}

// Values are passed as integers but kept as text. Setting an existing name replaces its value in
// place, and a missing name reads as 0, so a stored 0 and an absent attribute look the same to
// GetAttribute.
TEST(NqzRegion, namedAttributesReadZeroWhenMissingAndAppendWhenNew)
{
    NqzFile screen;
    NqzRegion* r = screen.AddProgram()->AddRegion(NqzRegion::KindTime);
    EXPECT_EQ(r->GetAttribute("x"), 0);
    r->SetAttribute("x", 5);
    r->SetAttribute("x", 5);
    r->SetAttribute("y", -7);
    ASSERT_EQ(r->GetAttributes().size(), 2u);
    EXPECT_EQ(r->GetAttributes()[0], (NQZATTRIBUTE{"x", "5"}));
    EXPECT_EQ(r->GetAttribute("x"), 5);
    EXPECT_EQ(r->GetAttribute("y"), -7);
    EXPECT_EQ(r->GetAttribute("X"), 0); // names are case-sensitive
    r->SetAttribute("x", 12);
    EXPECT_EQ(r->GetAttribute("x"), 12);
    EXPECT_EQ(r->GetAttributes().size(), 2u);
}

TEST(NqzRegion, itemsCopyTheRegionEffectsAndTrackTheCurrentIndex)
{
    NqzFile screen;
    screen.type = 1;
    NqzRegion* r = screen.AddProgram()->AddRegion(NqzRegion::KindHypertext);
    r->DispEffect = 7;
    r->DispSpeed = 40;
    r->ClearEffect = 9;
    r->ClearSpeed = 15;
    r->DwellTime = 6;
    r->VAlign = 2;
    // AddItem returns the new item count, not the index: the first item gives 1 but sits at index
    // 0. Each item takes the region's effect values as they are at this moment.
    EXPECT_EQ(r->AddItem("a.hf", NQZITEM::TypeDocument), 1);
    EXPECT_EQ(r->AddItem("b.png", NQZITEM::TypePicture), 2);
    EXPECT_EQ(r->AddItem("c.hf", NQZITEM::TypeDocument), 3);
    EXPECT_EQ(*r->GetItem(1), (NQZITEM{"b.png", 7, 40, 9, 15, 6, 2, NQZITEM::TypePicture}));
    EXPECT_EQ(r->GetItem(3), nullptr);
    EXPECT_EQ(r->GetItem(-1), nullptr);

    r->SwapItem(0, 2);
    EXPECT_EQ(r->GetItem(0)->text, "c.hf");
    EXPECT_EQ(r->GetItem(2)->text, "a.hf");
    r->SwapItem(0, 3); // outside: nothing
    EXPECT_EQ(r->GetItem(0)->text, "c.hf");

    // currentItem keeps whatever is written to it and is interpreted when read: past the end falls
    // back to the first item, and a negative value means no item.
    r->currentItem = 7;
    EXPECT_EQ(r->GetCurrentItemIndex(), 0);
    r->currentItem = 2;
    EXPECT_EQ(r->GetCurrentItemIndex(), 2);
    // A click below the last line selects nothing: no current item to render.
    r->currentItem = -1;
    EXPECT_EQ(r->GetCurrentItemIndex(), -1);
    r->currentItem = -5;
    EXPECT_EQ(r->GetCurrentItemIndex(), -1);
    r->currentItem = 2;
    r->DeleteItem(5); // outside: nothing
    EXPECT_EQ(r->GetItemCount(), 3);
    r->DeleteItem(0);
    r->DeleteItem(0);
    // One item is left after the two deletions, so the index has to come down from 2 to 0. With
    // the list empty it becomes -1.
    EXPECT_EQ(r->GetCurrentItemIndex(), 0);
    r->DeleteItem(0);
    EXPECT_EQ(r->GetCurrentItemIndex(), -1);
}

// Removal passes ownership to the caller and the later regions move up, so b takes index 0. A
// second removal of the same region finds nothing and returns null.
TEST(NqzRegion, removedRegionIsHandedOver)
{
    NqzFile screen;
    screen.type = 1;
    NqzProgram* p = screen.AddProgram();
    NqzRegion* a = p->AddRegion(NqzRegion::KindText);
    NqzRegion* b = p->AddRegion(NqzRegion::KindText);
    std::unique_ptr<NqzRegion> taken = p->RemoveRegion(a);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(p->GetRegion(0), b);
    EXPECT_EQ(p->IndexOfRegion(a), -1);
    EXPECT_EQ(p->RemoveRegion(a), nullptr);
}
