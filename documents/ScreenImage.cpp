#include "ScreenImage.h"

#include "ByteWriter.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"

namespace ScreenImage {

namespace {

char digit(bool on)
{
    return on ? '1' : '0';
}

} // namespace

QByteArray packetText(const NqzRegion& region, const AnsiCodec& codec)
{
    return region.plainText.left(codec.prefixLength(region.plainText, MaxTextBytes));
}

// Region packet:
//   0  1  0
//   1  1  Type, low 8 bits
//   2  9  0
//  11  1  DispEffect
//  12  2  DispSpeed, low 16 bits
//  14  1  ClearEffect
//  15  2  ClearSpeed, low 16 bits
//  17  1  '0' + FontSize
//  18  1  '1' + FontColor
//  19 12  0
//  31  1  DwellTime
//  32  8  0
//  40  n  plain text, n <= 1600
QByteArray regionPacket(const NqzRegion& region, const AnsiCodec& codec)
{
    QByteArray out;
    ByteWriter w(out);
    w.u8(0).u8(quint8(region.Type)).fill(9);
    w.u8(quint8(region.DispEffect)).u16(quint16(region.DispSpeed));
    w.u8(quint8(region.ClearEffect)).u16(quint16(region.ClearSpeed));
    w.u8(quint8('0' + region.FontSize)).u8(quint8('1' + region.FontColor));
    w.fill(12).u8(quint8(region.DwellTime)).fill(8);
    w.bytes(packetText(region, codec));
    return out;
}

// Program packet:
//   0  1  1
//   1  1  1
//   2  1  ID, low 8 bits
//   3  1  1
//   4  2  packet length 21 + n
//   6  1  first region's DispEffect   (region packet byte 11)
//   7  1  its ClearEffect             (byte 14)
//   8  1  '0' + its FontSize          (byte 17)
//   9  1  '1' + its FontColor         (byte 18)
//  10  1  low byte of its DispSpeed   (byte 13)
//  11  1  its DwellTime               (byte 31)
//  12  1  1
//  13  1  classic_effect
//  14  2  0
//  16  1  '1' + classic_direction
//  17  4  0
//  21  n  the region packet's text
std::optional<QByteArray> programPacket(const NqzProgram& program, const AnsiCodec& codec)
{
    const NqzRegion* first = program.GetRegion(0);
    if (!first)
        return std::nullopt;
    const QByteArray region = regionPacket(*first, codec);
    const QByteArray text = region.mid(RegionHeaderSize);
    const auto at = [&region](int offset) { return quint8(region.at(offset)); };

    QByteArray out;
    ByteWriter w(out);
    w.u8(1).u8(1).u8(quint8(program.ID)).u8(1).u16(quint16(ProgramHeaderSize + text.size()));
    w.u8(at(11)).u8(at(14)).u8(at(17)).u8(at(18)).u8(at(13)).u8(at(31));
    w.u8(1).u8(program.classic_effect).fill(2).u8(quint8('1' + program.classic_direction)).fill(4);
    w.bytes(text);
    return out;
}

// Screen image header:
//    0   2  "QS"
//    2   1  type
//    3   1  width / 8, low 8 bits (2048 gives 0)
//    4   1  height / 8
//    5   1  '1' dual colour, else '0'
//    6   1  '1' dataPola
//    7   1  '1' OEPola
//    8   1  scanMode
//    9   1  '1' dataMirror
//   10   1  '0' when use138, else '1'
//   11   9  0
//   20  10  SpeedSetting 0..9
//   30  20  TimeSetting 0..19
//   50   1  '1' useTiming
//   51   4  startTime (on h, on m, off h, off m)
//   55   4  stopTime
//   59   1  0
//   60   1  (lumiDef + 1) * 5, low 8 bits
//   61 139  0
//  200 256  DigitalSetting
//  456  43  0
//  499   1  packet count
//  500 4*c  packet offsets from the start of the image
//  ... up to 1500: 0
QByteArray imageHeader(const NqzFile& screen, const QList<quint32>& packetOffsets)
{
    QByteArray out;
    ByteWriter w(out);
    w.bytes("QS").u8(quint8(screen.type)).u8(quint8(screen.width / 8)).u8(quint8(screen.height / 8));
    w.u8(digit(screen.color)).u8(digit(screen.dataPola)).u8(digit(screen.OEPola));
    w.u8(quint8(screen.scanMode)).u8(digit(screen.dataMirror)).u8(digit(!screen.use138));
    w.fill(9);
    w.bytes(QByteArray(reinterpret_cast<const char*>(screen.SpeedSetting.data()), 10));
    w.bytes(QByteArray(reinterpret_cast<const char*>(screen.TimeSetting.data()), 20));
    w.u8(digit(screen.useTiming)).u32(screen.startTime).u32(screen.stopTime).u8(0);
    w.u8(quint8((screen.lumiDef + 1) * 5));
    w.fill(139);
    w.bytes(QByteArray(reinterpret_cast<const char*>(screen.DigitalSetting.data()), 256));
    w.fill(43).u8(quint8(packetOffsets.size()));
    for (const quint32 offset : packetOffsets)
        w.u32(offset);
    w.fill(ImageHeaderSize - w.size());
    return out;
}

QByteArray screenImage(const NqzFile& screen, const AnsiCodec& codec)
{
    QByteArray body;
    QList<quint32> offsets;
    for (int i = 0; i < screen.GetProgramCount(); ++i) {
        const std::optional<QByteArray> packet = programPacket(*screen.GetProgram(i), codec);
        if (!packet)
            continue;
        offsets.append(quint32(ImageHeaderSize + body.size()));
        body.append(*packet);
    }
    return imageHeader(screen, offsets) + body + QByteArrayLiteral("QS");
}

} // namespace ScreenImage
