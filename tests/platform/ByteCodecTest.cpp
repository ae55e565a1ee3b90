/*
 * Checks the byte writer against fixed hex, the reader against the writer, and WinColor against
 * QColor.
 */
#include <gtest/gtest.h>

#include "ByteReader.h"
#include "ByteWriter.h"
#include "WinColor.h"

TEST(ByteWriter, writesBigEndianFieldsAndFixedWidthText)
{
    QByteArray out;
    // Short text is padded with the given byte, long text is cut: "ab" becomes 61 62 20 20,
    // "toolong" becomes 74 6f 6f.
    ByteWriter(out).u8(0x01).u16(0x0203).u32(0x04050607).fixed("ab", 4, 0x20).fixed("toolong", 3);
    EXPECT_EQ(out, QByteArray::fromHex("01" "0203" "04050607" "61622020" "746f6f"));
}

TEST(ByteReader, readsWhatTheWriterWrote)
{
    QByteArray data;
    ByteWriter(data).u8(0xFE).u16(0xBEEF).u32(0xDEADBEEF).bytes("xyz");
    ByteReader r(data);
    EXPECT_EQ(r.u8(), 0xFE);
    EXPECT_EQ(r.u16(), 0xBEEF);
    EXPECT_EQ(r.u32(), 0xDEADBEEFu);
    EXPECT_EQ(r.bytes(3), "xyz");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0);
}

TEST(ByteReader, readingPastTheEndYieldsZeroAndClearsOk)
{
    const QByteArray data = QByteArray::fromHex("0102");
    ByteReader r(data);
    // Two bytes cannot fill a u32. The failure sticks, so the u8 after it also gives 0.
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.u8(), 0);
    EXPECT_TRUE(r.bytes(1).isEmpty());
}

TEST(WinColor, keepsWindowsByteOrderApartFromQRgb)
{
    const WinColor orange(WinColor::Info);
    EXPECT_EQ(orange.toQColor(), QColor(0xFF, 0x66, 0x00));
    // Red is the lowest byte: 0x12 + (0x34 << 8) + (0x56 << 16) = 0x563412.
    EXPECT_EQ(WinColor::fromQColor(QColor(0x12, 0x34, 0x56)).value(), 0x563412u);
    EXPECT_EQ(WinColor(WinColor::Error).toQColor(), QColor(Qt::red));
}
