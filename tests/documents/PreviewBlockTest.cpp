/*
 * Pins down the bytes of a program's preview block: an 80-byte header, the border data, then for
 * each region a 40-byte header followed by its data. The header holds the region count at byte 47
 * and eight four-byte region offsets from byte 48. Numbers wider than a byte are stored high byte
 * first. WriteBlock appends to the stream and returns the end offset, counted from the start
 * offset the caller passes and not from the stream's length.
 */
#include <gtest/gtest.h>

#include "ByteReader.h"
#include "DocumentBytes.h"
#include "NqzFile.h"
#include "PreviewBlock.h"

#include <memory>

namespace {

// Here at is a position in the array; the value read is an offset from the caller's start, so the
// two differ when a block is placed elsewhere.
quint32 u32At(const QByteArray& b, qsizetype at)
{
    return ByteReader(b, at).u32();
}

} // namespace

TEST(PreviewBlock, defaultProgramWithoutRegionsIsTheBareHeader)
{
    OneProgram f;
    QByteArray stream;
    EXPECT_EQ(f.program->WriteBlock(stream, 0), 80);
    ASSERT_EQ(stream.size(), 80);
    //                  mode width len  eff  spd  border  spec  timeStart  timeEnd 86399     play fixedTime 600
    const QByteArray head = bytes({1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0x01, 0x51, 0x7F, 0, 0x00, 0x02, 0x58,
                                   //  week ring speed  dir colour ID
                                   255, 50, 0, 4, 0, 0, 0});
    EXPECT_EQ(stream.left(25), head);
    // 22 + 1 + 8 * 4 = 55 bytes, which together with the 25 above make up the fixed 80.
    EXPECT_EQ(stream.mid(25), QByteArray(55, '\0')); // 22 zeros, count 0, eight empty slots
}

// Values too large for their field lose the high bits: timeStart 0x1234567 becomes 23 45 67,
// fixedTime 0x1000001 becomes 00 00 01, and ID 300 becomes 300 - 256 = 44. A playMode of -1 is
// stored as 0xFF.
TEST(PreviewBlock, programHeaderKeepsTheLowBitsOfEveryField)
{
    OneProgram f;
    NqzProgram& p = *f.program;
    p.BorderMode = 2;
    p.BorderWidth = 3;
    p.magic_length = 16;
    p.magic_effect = 5;
    p.magic_speed = 7;
    p.borderData = QByteArray(0x123, 'b');
    p.useSpecifiedTime = 0x101;
    p.timeStart = 0x1234567;
    p.timeEnd = 0xABCDEF;
    p.playMode = -1;
    p.fixedTime = 0x1000001;
    p.playWeek = 0x17F;
    p.classic_effect = 50; // not shown: the border is a pattern border
    p.classic_speed = 200;
    p.classic_direction = 3;
    p.classic_color = 2;
    p.ID = 300;
    // The empty list stands for no region offsets; the header keeps its full 80 bytes all the
    // same.
    const QByteArray header = PreviewBlock::programHeader(p, {});
    ASSERT_EQ(header.size(), 80);
    EXPECT_EQ(header.left(25), bytes({2, 3, 16, 5, 7, 0x01, 0x23, 1, 0x23, 0x45, 0x67, 0xAB, 0xCD, 0xEF, 0xFF,
                                      0, 0, 1, 0x7F, 201, 0, 200, 3, 2, 44}));
}

// Only BorderMode 1 puts classic_effect into byte 19; any other mode, including 0 and -1, writes
// 201 there.
TEST(PreviewBlock, ringEffectShowsOnlyForThePlainBorder)
{
    const struct {
        qint32 mode;
        int effect;
    } cases[] = {{1, 50}, {2, 201}, {0, 201}, {3, 201}, {-1, 201}};
    OneProgram f;
    f.program->classic_effect = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        f.program->BorderMode = c.mode;
        const QByteArray header = PreviewBlock::programHeader(*f.program, {});
        EXPECT_EQ(quint8(header[0]), quint8(c.mode));
        EXPECT_EQ(quint8(header[19]), c.effect);
    }
}

TEST(PreviewBlock, regionHeaderLaysOutGeometryEffectsAndDataPlace)
{
    OneProgram f;
    f.program->BorderWidth = 4;
    NqzRegion* r = f.program->AddRegion(NqzRegion::KindHypertext);
    ASSERT_EQ(r->RegionX, 4u); // the area inside the border of a 128 x 32 screen
    ASSERT_EQ(r->RegionW, 120u);
    r->DispEffect = 0x1F3;
    r->DispSpeed = 0x12345;
    r->ClearEffect = 201;
    r->ClearSpeed = 0x0102;
    r->DwellTime = 300;
    r->regionData = "pages";

    QByteArray expected(40, '\0');
    expected.replace(0, 10, bytes({0, 49, 0, 4, 0, 4, 0, 120, 0, 24}));
    // DispEffect 0x1F3 keeps only 0xF3 and DispSpeed 0x12345 keeps 0x2345. Byte 10 before them
    // stays zero.
    expected.replace(11, 6, bytes({0xF3, 0x23, 0x45, 201, 0x01, 0x02}));
    expected[31] = char(300 & 0xFF);
    expected.replace(32, 8, bytes({0, 0, 0, 5, 0, 0, 0x01, 0x2C})); // 5 bytes at 260 + 40
    EXPECT_EQ(PreviewBlock::regionHeader(*r, 260), expected);

    QByteArray stream = "xy";
    // The two bytes already in the stream are kept and do not count towards the result, which is
    // based on 260 alone.
    EXPECT_EQ(r->WriteBlock(stream, 260), 260 + 40 + 5);
    EXPECT_EQ(stream, "xy" + expected + "pages");
}

// The parts add up to 80 + 300 + (40 + 100) + (40 + 50) = 610. The regions therefore start at 380
// and 520, and the data of each begins 40 bytes later.
TEST(PreviewBlock, borderDataThenRegionBlocksAtTheirOffsets)
{
    OneProgram f;
    NqzProgram& p = *f.program;
    p.BorderMode = 2;
    p.borderData = QByteArray(300, 'B');
    NqzRegion* a = p.AddRegion(NqzRegion::KindText);
    NqzRegion* b = p.AddRegion(NqzRegion::KindTime);
    a->regionData = QByteArray(100, 'a');
    b->regionData = QByteArray(50, 'b');

    QByteArray block;
    EXPECT_EQ(p.WriteBlock(block, 0), 610);
    ASSERT_EQ(block.size(), 610);
    EXPECT_EQ(quint8(block[5]), 300 >> 8);
    EXPECT_EQ(quint8(block[6]), 300 & 0xFF);
    EXPECT_EQ(quint8(block[47]), 2);
    EXPECT_EQ(u32At(block, 48), 380u);
    EXPECT_EQ(u32At(block, 52), 520u);
    EXPECT_EQ(block.mid(56, 24), QByteArray(24, '\0'));
    EXPECT_EQ(block.mid(80, 300), p.borderData);
    EXPECT_EQ(block.mid(380, 140), PreviewBlock::regionBlock(*a, 380));
    EXPECT_EQ(u32At(block, 380 + 32), 100u);
    EXPECT_EQ(u32At(block, 380 + 36), 420u);
    EXPECT_EQ(block.mid(420, 100), a->regionData);
    EXPECT_EQ(u32At(block, 520 + 36), 560u);
    EXPECT_EQ(block.mid(560), b->regionData);

    // Offsets count from the start the caller gives; the block itself is the same length.
    QByteArray placed = "prefix";
    EXPECT_EQ(p.WriteBlock(placed, 1000), 1610);
    EXPECT_EQ(placed.size(), 6 + 610);
    // The position moves by the 6 prefix bytes, while the stored offset moves by the 1000 passed
    // in.
    EXPECT_EQ(u32At(placed, 6 + 48), 1380u);
    EXPECT_EQ(u32At(placed, 6 + 520 + 36), 1560u);
}

TEST(PreviewBlock, longBorderDataIsWrittenWholeWithItsSizeCutToSixteenBits)
{
    OneProgram f;
    f.program->borderData = QByteArray(70000, 'B');
    f.program->AddRegion(NqzRegion::KindClock);
    const QByteArray block = PreviewBlock::programBlock(*f.program, 0);
    ASSERT_EQ(block.size(), 80 + 70000 + 40);
    // 70000 is 0x11170, so the size field holds only 0x1170. The region offset still counts the
    // full length, 80 + 70000, and is what locates the first region here.
    EXPECT_EQ(quint8(block[5]), (70000 >> 8) & 0xFF);
    EXPECT_EQ(quint8(block[6]), 70000 & 0xFF);
    EXPECT_EQ(u32At(block, 48), 70080u);
    EXPECT_EQ(quint8(block[70080 + 1]), NqzRegion::KindClock);
}

TEST(PreviewBlock, onlyTheFirstEightRegionsGetBlocks)
{
    OneProgram f;
    for (int i = 0; i < 9; ++i) {
        // AppendRegion is not held to the model's five regions as AddRegion is, which makes a
        // ninth region possible.
        NqzRegion* r = f.program->AppendRegion(std::make_unique<NqzRegion>(f.program, NqzRegion::KindText));
        r->regionData = QByteArray(i + 1, char('0' + i));
    }
    const QByteArray block = PreviewBlock::programBlock(*f.program, 0);
    EXPECT_EQ(quint8(block[47]), 8);
    quint32 expected = 80;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // The offsets grow by 40 plus the data length, giving 80, 121, 163 and so on.
        EXPECT_EQ(u32At(block, 48 + 4 * i), expected);
        expected += 40 + quint32(i + 1);
    }
    EXPECT_EQ(block.size(), qsizetype(expected));
    // The character '8' fills only the ninth region's data. A header byte with the value 56 would
    // trip this check too, so changing the region sizes or offsets can affect it.
    EXPECT_FALSE(block.contains('8'));
}
