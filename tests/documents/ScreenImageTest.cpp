/*
 * Pins down, byte by byte, how programs and whole screens are laid out for sending. The packet
 * tests fill a region, build its bytes with ScreenImage and check them against hand-written ones.
 * The image tests then check a header of 1500 bytes, followed by the packets in program order and
 * a closing "QS". Header and body depend on each other through the count at byte 499 and the
 * offsets from byte 500 on, so a change in packet length moves each later offset.
 */
#include <gtest/gtest.h>

#include "AnsiCodec.h"
#include "DocumentBytes.h"
#include "NqzFile.h"
#include "ScreenImage.h"

namespace {

// A single-byte code page, so text may be cut between any two bytes; the cut tests set it against
// the double-byte 936.
const AnsiCodec western(1252);

} // namespace

TEST(ProgramPacket, carriesTheFirstRegionsCodesAndText)
{
    OneProgram f;
    f.program->ID = 7;
    f.program->classic_effect = 50;
    f.program->classic_direction = 2;
    NqzRegion* r = f.program->AddRegion(NqzRegion::KindText);
    r->DispEffect = 0x1F3;  // low 8 bits: 0xF3
    r->DispSpeed = 0x1234;  // packet keeps the low byte
    r->ClearEffect = 201;
    r->FontSize = 1;
    r->FontColor = 0;
    r->DwellTime = 5;
    r->plainText = "abc";
    f.program->AddRegion(NqzRegion::KindText)->plainText = "not sent";

    // Bytes 4 and 5 hold the total length, high byte first: 21 header bytes and 3 of text give 0,
    // 24. FontSize 1 goes out as the digit '1', while FontColor counts from 0 and is sent one
    // higher, so 0 is '1' too.
    const std::optional<QByteArray> packet = ScreenImage::programPacket(*f.program, western);
    ASSERT_TRUE(packet);
    //                            0  1  2  3  4   5   6     7    8    9    10    11 12  13  14 15  16  17..20     21..
    EXPECT_EQ(*packet, bytes({1, 1, 7, 1, 0, 24, 0xF3, 201, '1', '1', 0x34, 5, 1, 50, 0, 0, '3', 0, 0, 0, 0})
                           + "abc");

    QByteArray stream = "xy";
    // Returns the given start position plus the packet length, 1500 + 24, which is where a
    // following packet begins. That position is independent of the two bytes already in the
    // stream.
    EXPECT_EQ(f.program->WritePacket(stream, 1500), 1524);
    EXPECT_EQ(stream, "xy" + *packet);
}

TEST(ProgramPacket, regionPacketLaysOutItsFortyByteHeader)
{
    OneProgram f;
    NqzRegion* r = f.program->AddRegion(NqzRegion::KindCountdown);
    r->DispEffect = 3;
    r->DispSpeed = 0x0102;
    r->ClearEffect = 4;
    r->ClearSpeed = 0x10506;
    r->FontSize = 2;
    r->FontColor = 1;
    r->DwellTime = 300;
    r->plainText = "Z";
    // Two-byte fields go out high byte first, so DispSpeed 0x0102 gives 0x01, 0x02. ClearSpeed
    // keeps its low 16 bits and loses the leading 1 of 0x10506; DwellTime keeps its low 8, so 300
    // is sent as 44.
    QByteArray expected(40, '\0');
    expected[1] = 52;
    expected[11] = 3;
    expected[12] = 0x01;
    expected[13] = 0x02;
    expected[14] = 4;
    expected[15] = 0x05;
    expected[16] = 0x06;
    expected[17] = '2';
    expected[18] = '2';
    expected[31] = char(300 & 0xFF);
    EXPECT_EQ(ScreenImage::regionPacket(*r, western), expected + "Z");
    QByteArray stream;
    EXPECT_EQ(r->WritePacket(stream), 41);
}

TEST(ProgramPacket, textIsCutAtSixteenHundredBytes)
{
    OneProgram f;
    NqzRegion* r = f.program->AddRegion(NqzRegion::KindText);
    r->plainText = QByteArray(2000, 'x');
    const QByteArray packet = *ScreenImage::programPacket(*f.program, western);
    // The length counts the text after the cut: 21 + 1600 = 1621, sent as 6 and 85.
    EXPECT_EQ(packet.size(), 1621);
    EXPECT_EQ(quint8(packet[4]), 1621 >> 8);
    EXPECT_EQ(quint8(packet[5]), 1621 & 0xFF);
    EXPECT_EQ(packet.mid(21), QByteArray(1600, 'x'));
}

TEST(ProgramPacket, cutNeverSplitsADoubleByteCharacter)
{
    const AnsiCodec gbk(936);
    OneProgram f;
    NqzRegion* r = f.program->AddRegion(NqzRegion::KindText);
    // 1599 single bytes, then "屏" (C6 C1) straddling the limit.
    const QByteArray text = QByteArray(1599, 'a') + gbk.encode(QString::fromUtf8("屏屏"));
    // 1603 bytes in all. A plain cut at 1600 would keep C6 without its C1, so the lead byte is
    // dropped as well and 1599 remain.
    r->plainText = text;
    EXPECT_EQ(ScreenImage::programPacket(*f.program, gbk)->mid(21), QByteArray(1599, 'a'));

    // 1598 single bytes: the first double-byte character fits whole.
    r->plainText = QByteArray(1598, 'a') + gbk.encode(QString::fromUtf8("屏屏"));
    EXPECT_EQ(ScreenImage::programPacket(*f.program, gbk)->mid(21), QByteArray(1598, 'a') + "\xC6\xC1");

    // All double-byte: 800 whole characters.
    QString wide;
    for (int i = 0; i < 900; ++i)
        wide += QString::fromUtf8("屏");
    r->plainText = gbk.encode(wide);
    const QByteArray cut = ScreenImage::programPacket(*f.program, gbk)->mid(21);
    EXPECT_EQ(cut.size(), 1600);
    EXPECT_EQ(gbk.decode(cut), wide.left(800));

    // The same bytes in a single-byte code page are cut at 1600 exactly.
    r->plainText = text;
    // Here C6 counts as a whole character, so the text fills the limit: 21 + 1600.
    EXPECT_EQ(ScreenImage::programPacket(*f.program, western)->size(), 1621);
}

TEST(ProgramPacket, regionWithoutTextGivesTheBareHeader)
{
    OneProgram f;
    // An empty text still gives a packet; it takes a program with no regions at all to give none.
    f.program->AddRegion(NqzRegion::KindClock);
    const QByteArray packet = *ScreenImage::programPacket(*f.program, western);
    EXPECT_EQ(packet.size(), 21);
    EXPECT_EQ(quint8(packet[5]), 21);
}

TEST(ProgramPacket, programWithoutRegionsWritesNothing)
{
    OneProgram f;
    EXPECT_FALSE(ScreenImage::programPacket(*f.program, western));
    QByteArray stream;
    // -1 tells "nothing written" apart from a valid end position.
    EXPECT_EQ(f.program->WritePacket(stream, 0), -1);
    EXPECT_TRUE(stream.isEmpty());
}

TEST(ScreenImage, defaultScreenHeader)
{
    const NqzFile screen;
    const QByteArray image = ScreenImage::screenImage(screen, western);
    ASSERT_EQ(image.size(), 1502);
    EXPECT_EQ(image.left(11), bytes({'Q', 'S', 10, 16, 4, '0', '0', '1', 50, '0', '0'}));
    EXPECT_EQ(image.mid(11, 9), QByteArray(9, '\0'));
    EXPECT_EQ(image.mid(20, 10), bytes({10, 10, 10, 10, 10, 10, 50, 0, 0, 0}));
    EXPECT_EQ(image.mid(30, 20), QByteArray(reinterpret_cast<const char*>(screen.TimeSetting.data()), 20));
    EXPECT_EQ(image.mid(50, 11), bytes({'0', 6, 0, 23, 0, 6, 0, 23, 0, 0, 250}));
    EXPECT_EQ(image.mid(61, 139), QByteArray(139, '\0'));
    EXPECT_EQ(image.mid(200, 256), QByteArray(reinterpret_cast<const char*>(screen.DigitalSetting.data()), 256));
    EXPECT_EQ(image.mid(456, 1044), QByteArray(1044, '\0')); // count 0, no offsets
    EXPECT_EQ(image.right(2), "QS");
}

TEST(ScreenImage, headerFlagsAndWideScreen)
{
    NqzFile screen;
    screen.type = 4;
    screen.width = 2048;
    screen.height = 256;
    screen.color = true;
    screen.dataPola = true;
    screen.OEPola = false;
    screen.dataMirror = true;
    screen.use138 = false;
    screen.useTiming = true;
    screen.scanMode = 0x105;
    screen.lumiDef = 255; // (255 + 1) * 5 = 1280 -> 0
    screen.startTime = 0x08091011;
    const QByteArray image = ScreenImage::screenImage(screen, western);
    // Width and height are sent in units of 8, one byte each: 2048 / 8 = 256 wraps to 0 and 256 /
    // 8 = 32. Of scanMode 0x105 only the low byte 5 is left.
    EXPECT_EQ(image.mid(2, 9), bytes({4, 0, 32, '1', '1', '0', 5, '1', '1'}));
    EXPECT_EQ(image.mid(50, 5), bytes({'1', 8, 9, 0x10, 0x11}));
    EXPECT_EQ(quint8(image[60]), 0);
}

TEST(ScreenImage, onlyProgramsWithRegionsArePackedAndIndexed)
{
    NqzFile screen;
    screen.type = 1;
    NqzProgram* first = screen.AddProgram();
    first->AddRegion(NqzRegion::KindText)->plainText = "hello";
    screen.AddProgram(); // no regions: left out
    NqzProgram* third = screen.AddProgram();
    third->AddRegion(NqzRegion::KindTime);

    // first is used after two more AddProgram calls, so a program must stay at its address while
    // the list grows.
    const QByteArray p1 = *ScreenImage::programPacket(*first, western);
    const QByteArray p3 = *ScreenImage::programPacket(*third, western);
    ASSERT_EQ(p1.size(), 26);
    ASSERT_EQ(p3.size(), 21);

    const QByteArray image = ScreenImage::screenImage(screen, western);
    ASSERT_EQ(image.size(), 1500 + 26 + 21 + 2);
    EXPECT_EQ(quint8(image[499]), 2);
    EXPECT_EQ(image.mid(500, 8), bytes({0, 0, 0x05, 0xDC, 0, 0, 0x05, 0xF6})); // 1500, 1526
    EXPECT_EQ(image.mid(508, 992), QByteArray(992, '\0'));
    EXPECT_EQ(image.mid(1500, 26), p1);
    EXPECT_EQ(image.mid(1526, 21), p3);
    EXPECT_EQ(image.right(2), "QS");

    QByteArray stream = "head";
    screen.WriteImage(stream);
    // The offsets count from the start of the image, not of the stream: they stay the same behind
    // "head".
    EXPECT_EQ(stream, "head" + image);
}

TEST(ScreenImage, hundredProgramOffsetTableEndsBeforeTheBody)
{
    NqzFile screen;
    screen.type = 1;
    for (int i = 0; i < 100; ++i)
        screen.AddProgram()->AddRegion(NqzRegion::KindClock);
    const QByteArray image = ScreenImage::screenImage(screen, western);
    ASSERT_EQ(image.size(), 1500 + 100 * 21 + 2);
    EXPECT_EQ(quint8(image[499]), 100);
    // Reads entry k, high byte first. The casts to quint8 keep a byte above 0x7F from being
    // sign-extended.
    const auto offsetAt = [&image](int k) {
        return (quint8(image[500 + 4 * k]) << 24) | (quint8(image[501 + 4 * k]) << 16)
             | (quint8(image[502 + 4 * k]) << 8) | quint8(image[503 + 4 * k]);
    };
    EXPECT_EQ(offsetAt(0), 1500);
    EXPECT_EQ(offsetAt(99), 1500 + 99 * 21);
    EXPECT_EQ(quint8(image[1500 + 99 * 21 + 2]), 99); // the last packet's ID
    // 100 entries of 4 bytes end at 500 + 400 = 900; the rest of the header stays zero.
    EXPECT_EQ(image.mid(900, 600), QByteArray(600, '\0'));
}
