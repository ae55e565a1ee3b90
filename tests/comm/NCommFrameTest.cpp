/*
 * Pins down the bytes of outgoing commands: the envelope that Build puts around a command letter
 * and its data, then the data layouts for the clock, the baud rate and long transfers cut into
 * blocks. Expected values are mostly written out as hex, so a change in field order, width or byte
 * order fails a test. Length, checksum and the block header fields are big-endian.
 */
#include "NCommFrame.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Spaces in the text only group the digits, because fromHex skips characters that are not hex.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

TEST(NCommFrame, testPatternFrameMatchesTheByteTable)
{
    // "QZ", L = 13, 0x0B, three zeros, 'P', '3', checksum of the first ten bytes, 0xAA.
    EXPECT_EQ(NCommFrame::Build('P', "3").toHex(' '), hex("515A000D0B000000503301 46AA").toHex(' '));
}

TEST(NCommFrame, dataBeyond3200BytesIsCutAndTheChecksumKeepsItsLow16Bits)
{
    const QByteArray frame = NCommFrame::Build('A', QByteArray(5000, char(0xFF)));
    ASSERT_EQ(frame.size(), 3212);
    EXPECT_EQ(frame.mid(2, 2), hex("0C8C"));
    unsigned sum = 0;
    // The cast matters where char is signed, since 0xFF would then add -1 instead of 255. The 3200
    // data bytes alone add up to 816000, far more than two checksum bytes hold.
    for (qsizetype i = 0; i < 3209; ++i)
        sum += std::uint8_t(frame[i]);
    EXPECT_GT(sum, 65535u);
    EXPECT_EQ(std::uint8_t(frame[3209]), (sum >> 8) & 0xFF);
    EXPECT_EQ(std::uint8_t(frame[3210]), sum & 0xFF);
    EXPECT_EQ(std::uint8_t(frame[3211]), 0xAA);
}

TEST(NCommFrame, frameWithoutDataIsTwelveBytes)
{
    // The checksum is 0x51 + 0x5A + 0x0C + 0x0B + 0x44 = 0x0106, high byte first.
    EXPECT_EQ(NCommFrame::Build('D', {}), hex("515A000C0B00000044") + hex("0106") + hex("AA"));
}

TEST(NCommFrame, clockDataCountsTheWeekFromSunday)
{
    struct Case {
        QDateTime when;
        bool marker;
        QByteArray data;
    };
    // The year is sent as its distance from 2000 in one byte: 2012 gives 0x0C, while 2300 gives
    // 300, which wraps to 44 or 0x2C. A true marker lengthens the data by one 00.
    const Case cases[] = {
        {QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7)), false, hex("0C0304050607 01 01")},   // Sunday
        {QDateTime(QDate(2026, 12, 19), QTime(23, 59, 58)), false, hex("1A0C13173B3A 07 01")}, // Saturday
        {QDateTime(QDate(2012, 3, 5), QTime(0, 0, 0)), true, hex("0C0305000000 02 01 00")},  // Monday, marker
        {QDateTime(QDate(2300, 1, 1), QTime(0, 0, 0)), false, hex("2C0101000000 02 01")},      // year modulo 256
    };
    for (const Case& c : cases)
        EXPECT_EQ(NCommFrame::ClockData(c.when, c.marker).toHex(), c.data.toHex()) << c.when.toString().toStdString();
}

TEST(NCommFrame, baudrateDataTakesARateOrItsIndex)
{
    struct Case {
        int value;
        char digit;
    };
    // Indexes 0 to 4 run from the fastest rate to the slowest; a value that is neither a known
    // rate nor such an index falls back to '6', the digit of 57600.
    const Case cases[] = {{115200, '7'}, {0, '7'},     {57600, '6'}, {1, '6'}, {38400, '5'}, {2, '5'},
                          {19200, '4'},  {3, '4'},     {9600, '3'},  {4, '3'}, {5, '6'},     {4800, '6'},
                          {-1, '6'},     {230400, '6'}};
    for (const Case& c : cases) {
        QByteArray expected(6, '\0');
        expected[0] = c.digit;
        EXPECT_EQ(NCommFrame::BaudrateData(c.value), expected) << c.value;
    }
}

TEST(NCommFrame, blocksSplitTheDataIn3072ByteSlices)
{
    // One byte more than two full slices (2 * 3072 = 6144), which forces a third block.
    QByteArray data(6145, '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    ASSERT_EQ(NCommFrame::BlockCount(data.size()), 3);
    EXPECT_EQ(NCommFrame::BlockCount(6144), 2);
    EXPECT_EQ(NCommFrame::BlockCount(0), 0);

    const QByteArray second = NCommFrame::BlockData(data, 3, 2);
    // Header of nine bytes: a zero, the total size 0x1801 = 6145, the block count 3 and the block
    // number, which starts at 1.
    EXPECT_EQ(second.left(9), hex("00 00001801 0003 0002"));
    EXPECT_EQ(second.mid(9), data.mid(3072, 3072));

    const QByteArray last = NCommFrame::BlockData(data, 3, 3);
    EXPECT_EQ(last.size(), 10);
    EXPECT_EQ(last.mid(7, 2), hex("0003"));
    EXPECT_EQ(last.at(9), data.at(6144));
}

TEST(NCommFrame, onlyTheFiveLineRatesAreKept)
{
    for (int rate : NCommFrame::Rates)
        EXPECT_EQ(NCommFrame::NormalisedRate(rate), rate);
    EXPECT_EQ(NCommFrame::NormalisedRate(4800), 57600);
    EXPECT_EQ(NCommFrame::NormalisedRate(0), 57600);
}
