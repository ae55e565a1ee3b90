/*
 * Covers two layouts of screen settings: the ten-byte record that ScreenParamRecord builds and
 * reads, and the 200-byte block that ParamReadbackBlock only reads. They encode the same kinds of
 * setting differently. The record sends sizes in units of 8 and its choices as the characters '0'
 * and '1', two of them inverted, while the block holds sizes in pixels as 16-bit values and plain
 * numbers. Both readers return an empty optional for input of the wrong size.
 */
#include "ParamReadbackBlock.h"
#include "ScreenParamRecord.h"

#include <gtest/gtest.h>

namespace {

// Taking int lets character literals and values above 127 stand in one list without narrowing
// errors.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

struct BuildCase {
    const char* name;
    ScreenParamRecord record;
    QByteArray expected;
};

} // namespace

TEST(ScreenParamRecord, buildsTheTenBytesOfCommandG)
{
    const auto record = [](int width, int height, int colour, int dataPola, int oe, int scan, bool mirror,
                           int screen, bool use138) {
        ScreenParamRecord r;
        r.width = width;
        r.height = height;
        r.colourIndex = colour;
        r.dataPolarityIndex = dataPola;
        r.oePolarityIndex = oe;
        r.scanMode = std::uint8_t(scan);
        r.mirror = mirror;
        r.screenChoice = std::uint8_t(screen);
        r.use138 = use138;
        return r;
    };
    // Width and height are divided by 8 and cut to one byte: 128 x 32 gives 16 and 4, 2047 gives
    // 255, and 2048 gives 256, which is sent as 0.
    const BuildCase cases[] = {
        {"single colour, OE index 0 sends '1', 138 used sends '0'", record(128, 32, 0, 0, 0, 6, false, 0, true),
         Bytes({16, 4, '0', '0', '1', 6, '0', 0, 0, '0'})},
        {"dual colour, both polarities at index 1, mirrored, second display, no 138",
         record(1024, 64, 1, 1, 1, 11, true, 1, false), Bytes({128, 8, '1', '1', '0', 11, '1', 1, 0, '1'})},
        {"a width of 2048 is 256 units, sent as its low 8 bits", record(2048, 16, 0, 0, 0, 0, false, 0, true),
         Bytes({0, 2, '0', '0', '1', 0, '0', 0, 0, '0'})},
        {"widths below a multiple of 8 are cut", record(2047, 255, 0, 0, 0, 10, false, 0, true),
         Bytes({255, 31, '0', '0', '1', 10, '0', 0, 0, '0'})},
    };
    for (const BuildCase& c : cases)
        EXPECT_EQ(ScreenParamRecord::Build(c.record).toHex(' '), c.expected.toHex(' ')) << c.name;
}

TEST(ScreenParamRecord, readsTheControllersAnswerToG)
{
    // Byte 0 is 255 and means 255 * 8 = 2040, so it must be read as unsigned. The 0x55 in byte 8,
    // where Build writes 0, does not stop the record from being read.
    const auto read = ScreenParamRecord::Read(Bytes({255, 8, '1', '0', '0', 10, '1', 1, 0x55, '0'}));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->width, 2040);
    EXPECT_EQ(read->height, 64);
    EXPECT_EQ(read->colourIndex, 1);
    EXPECT_EQ(read->dataPolarityIndex, 0);
    EXPECT_EQ(read->oePolarityIndex, 1) << "byte 4 is inverted: '0' is index 1";
    EXPECT_EQ(read->scanMode, 10);
    EXPECT_FALSE(read->mirror) << "byte 6 is not read";
    EXPECT_EQ(read->screenChoice, 1);
    EXPECT_TRUE(read->use138) << "byte 9 is inverted: '0' is used";

    // Flips the four two-way fields checked below, so a reader returning constants would fail one
    // of the two answers.
    const auto other = ScreenParamRecord::Read(Bytes({4, 2, '0', '1', '1', 0, '0', 0, 0, '1'}));
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->colourIndex, 0);
    EXPECT_EQ(other->dataPolarityIndex, 1);
    EXPECT_EQ(other->oePolarityIndex, 0);
    EXPECT_FALSE(other->use138);
}

TEST(ScreenParamRecord, widthsUpTo2040SurviveTheRoundTrip)
{
    // 2040 = 255 * 8 is the largest width one byte can carry. 1024 becomes 128, which would turn
    // negative if the byte were read as signed.
    for (int width : {8, 96, 1024, 2040}) {
        ScreenParamRecord r;
        r.width = width;
        r.height = 32;
        EXPECT_EQ(ScreenParamRecord::Read(ScreenParamRecord::Build(r))->width, width);
    }
}

TEST(ScreenParamRecord, aShortAnswerReadsAsNothing)
{
    EXPECT_FALSE(ScreenParamRecord::Read({}).has_value());
    // Nine bytes, one short: a record lacking only its last field is refused rather than filled
    // with a default.
    EXPECT_FALSE(ScreenParamRecord::Read(Bytes({16, 4, '0', '0', '1', 6, '0', 0, 0})).has_value());
}

TEST(ParamReadbackBlock, readsTheFieldsAtTheirOffsets)
{
    // The filler 0x77 differs from every expected value, so a field read from an unset offset
    // shows up as 119.
    QByteArray data(200, '\x77');
    const QByteArray head = Bytes({'Q', 'S', 10, 200, 1, 3, 8, 1, 5, 7});
    data.replace(0, head.size(), head);
    // High byte first: 0x07F8 = 7 * 256 + 248 = 2040. These are pixels, not the units of 8 used in
    // the ten-byte record.
    const QByteArray size = Bytes({0x07, 0xF8, 0x00, 0x40}); // 2040 x 64
    data.replace(18, size.size(), size);
    // From offset 22 on: colour, data polarity, OE polarity, scan mode and mirror. OE polarity is
    // taken as it stands here, not inverted.
    const QByteArray lists = Bytes({1, 0, 1, 11, 1});
    data.replace(22, lists.size(), lists);

    const auto block = ParamReadbackBlock::Read(data);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->model, 10);
    EXPECT_EQ(block->ghosting, 200);
    EXPECT_TRUE(block->use138);
    EXPECT_EQ(block->frequency, 3);
    EXPECT_EQ(block->optimize, 8);
    EXPECT_TRUE(block->programSwitching);
    EXPECT_EQ(block->clockDelay, 5);
    EXPECT_EQ(block->latchDelay, 7);
    EXPECT_EQ(block->width, 2040);
    EXPECT_EQ(block->height, 64);
    EXPECT_EQ(block->colour, 1);
    EXPECT_EQ(block->dataPolarity, 0);
    EXPECT_EQ(block->oePolarity, 1);
    EXPECT_EQ(block->scanMode, 11);
    EXPECT_EQ(block->dataMirror, 1);

    // Offsets 4 and 7 hold the two flags; here 1 means 138 is used, whereas the ten-byte record
    // says so with '0'.
    data[4] = 0;
    data[7] = 0;
    const auto zeros = ParamReadbackBlock::Read(data);
    ASSERT_TRUE(zeros.has_value());
    EXPECT_FALSE(zeros->use138);
    EXPECT_FALSE(zeros->programSwitching);
}

TEST(ParamReadbackBlock, onlyExactly200BytesBeginningQsAreABlock)
{
    // Apart from the two magic bytes everything is zero, so acceptance depends on size and magic
    // and not on the field values.
    QByteArray block(200, '\0');
    block[0] = 'Q';
    block[1] = 'S';
    EXPECT_TRUE(ParamReadbackBlock::Read(block).has_value());
    EXPECT_FALSE(ParamReadbackBlock::Read(block.left(199)).has_value());
    // Appends a single zero byte, making 201: a longer answer is refused too, not cut to size.
    EXPECT_FALSE(ParamReadbackBlock::Read(block + '\0').has_value());
    QByteArray wrongMagic = block;
    wrongMagic[1] = 'Z';
    EXPECT_FALSE(ParamReadbackBlock::Read(wrongMagic).has_value());
    EXPECT_FALSE(ParamReadbackBlock::Read({}).has_value());
}
