#include "PreviewBlock.h"

#include "ByteWriter.h"
#include "NqzProgram.h"
#include "NqzRegion.h"

namespace PreviewBlock {

namespace {

// The low 24 bits, most significant first.
void u24(ByteWriter& w, quint32 value)
{
    w.u8(quint8(value >> 16)).u8(quint8(value >> 8)).u8(quint8(value));
}

} // namespace

// Region block header:
//   0  1  0
//   1  1  Type, low 8 bits (region kind code)
//   2  2  RegionX, low 16 bits
//   4  2  RegionY, low 16 bits
//   6  2  RegionW, low 16 bits
//   8  2  RegionH, low 16 bits
//  10  1  0
//  11  1  DispEffect, low 8 bits
//  12  2  DispSpeed, low 16 bits
//  14  1  ClearEffect, low 8 bits
//  15  2  ClearSpeed, low 16 bits
//  17 14  0
//  31  1  DwellTime, low 8 bits
//  32  4  size of the rendered data
//  36  4  offset of the rendered data: block offset + 40
//  40  n  the rendered data (regionBlock)
QByteArray regionHeader(const NqzRegion& region, quint32 blockOffset)
{
    QByteArray out;
    ByteWriter w(out);
    w.u8(0).u8(quint8(region.Type));
    w.u16(quint16(region.RegionX)).u16(quint16(region.RegionY));
    w.u16(quint16(region.RegionW)).u16(quint16(region.RegionH)).u8(0);
    w.u8(quint8(region.DispEffect)).u16(quint16(region.DispSpeed));
    w.u8(quint8(region.ClearEffect)).u16(quint16(region.ClearSpeed));
    w.fill(14).u8(quint8(region.DwellTime));
    w.u32(quint32(region.regionData.size())).u32(blockOffset + quint32(RegionHeaderSize));
    return out;
}

QByteArray regionBlock(const NqzRegion& region, quint32 blockOffset)
{
    return regionHeader(region, blockOffset) + region.regionData;
}

// Program block header:
//   0  1  BorderMode, low 8 bits
//   1  1  BorderWidth
//   2  1  magic_length
//   3  1  magic_effect
//   4  1  magic_speed
//   5  2  size of the border data, low 16 bits
//   7  1  useSpecifiedTime, low 8 bits
//   8  3  timeStart, low 24 bits
//  11  3  timeEnd, low 24 bits
//  14  1  playMode, low 8 bits
//  15  3  fixedTime, low 24 bits
//  18  1  playWeek, low 8 bits
//  19  1  classic_effect when BorderMode is 1, else 201
//  20  2  classic_speed
//  22  1  classic_direction
//  23  1  classic_color
//  24  1  ID, low 8 bits
//  25 22  0
//  47  1  number of region blocks
//  48 32  eight region block offsets; unused slots 0
//  80  b  the border data (programBlock), then the region blocks
QByteArray programHeader(const NqzProgram& program, const QList<quint32>& regionOffsets)
{
    const QList<quint32> listed = regionOffsets.mid(0, NqzProgram::MaxRegionBlocks);
    const quint8 ringEffect = program.BorderMode == 1 ? program.classic_effect : NoBorderEffect;

    QByteArray out;
    ByteWriter w(out);
    w.u8(quint8(program.BorderMode)).u8(program.BorderWidth);
    w.u8(program.magic_length).u8(program.magic_effect).u8(program.magic_speed);
    w.u16(quint16(program.borderData.size())).u8(quint8(program.useSpecifiedTime));
    u24(w, program.timeStart);
    u24(w, program.timeEnd);
    w.u8(quint8(program.playMode));
    u24(w, program.fixedTime);
    w.u8(quint8(program.playWeek)).u8(ringEffect).u16(program.classic_speed);
    w.u8(program.classic_direction).u8(program.classic_color).u8(quint8(program.ID));
    w.fill(22).u8(quint8(listed.size()));
    for (const quint32 offset : listed)
        w.u32(offset);
    w.fill(ProgramHeaderSize - w.size());
    return out;
}

QByteArray programBlock(const NqzProgram& program, quint32 start)
{
    const int count = qMin(program.GetRegionCount(), NqzProgram::MaxRegionBlocks);
    quint32 running = start + quint32(ProgramHeaderSize) + quint32(program.borderData.size());
    QList<quint32> offsets;
    QByteArray regions;
    for (int i = 0; i < count; ++i) {
        offsets.append(running);
        const QByteArray block = regionBlock(*program.GetRegion(i), running);
        regions.append(block);
        running += quint32(block.size());
    }
    return programHeader(program, offsets) + program.borderData + regions;
}

} // namespace PreviewBlock
