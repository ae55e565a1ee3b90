#include "PreviewBlockReader.h"

#include "ByteReader.h"
#include "NqzProgram.h"
#include "PreviewBlock.h"

namespace PreviewBlockReader {

// Program header fields read here (16-bit values big-endian):
//   0  border mode        1  border width      2  pattern length
//   3  pattern effect     4  pattern speed     5-6  border data length
//  19  ring effect       20-21  ring speed    22  ring direction
//  23  ring colour       48-79  region block offsets (8 x 32 bits)
BorderParams ReadBorderParams(const PreviewParams& params)
{
    const QByteArray& block = params.programBlock;
    ByteReader r(block);
    BorderParams b;
    b.dualColor = params.dualColor;
    b.screenWidth = params.width;
    b.screenHeight = params.height;
    b.borderMode = r.u8();
    b.borderWidth = r.u8();
    b.patternLength = r.u8();
    b.patternEffect = r.u8();
    b.patternSpeed = r.u8();
    b.borderDataLength = r.u16();
    r.seek(19);
    b.ringEffect = r.u8();
    b.ringSpeed = r.u16();
    b.ringDirection = r.u8();
    b.ringColor = params.dualColor ? r.u8() : 0;
    if (b.borderMode == BorderParams::PatternBorder)
        b.patternData = block.mid(PreviewBlock::ProgramHeaderSize, b.borderDataLength);
    return b;
}

QList<quint32> RegionOffsets(const QByteArray& block)
{
    ByteReader r(block, 48);
    QList<quint32> offsets;
    for (int slot = 0; slot < NqzProgram::MaxRegionBlocks; ++slot)
        offsets.append(r.u32());
    return offsets;
}

// Region block fields read here:
//   1  kind        2-3 x     4-5 y     6-7 width     8-9 height
//  11  entry effect          12-13 entry step delay (ms)
//  14  exit effect           15-16 exit step delay (ms)
//  31  dwell (s)             32-35 data length; the data follow at 40
std::optional<RegionBlockInfo> ReadRegion(const QByteArray& block, quint32 offset)
{
    if (qsizetype(offset) + PreviewBlock::RegionHeaderSize > block.size())
        return std::nullopt;
    ByteReader r(block, offset);
    RegionBlockInfo info;
    r.skip(1);
    info.kind = r.u8();
    info.x = r.u16();
    info.y = r.u16();
    info.width = r.u16();
    info.height = r.u16();
    r.skip(1);
    info.entryEffect = r.u8();
    info.entryDelay = r.u16();
    info.exitEffect = r.u8();
    info.exitDelay = r.u16();
    r.seek(qsizetype(offset) + 31);
    info.dwell = r.u8();
    const quint32 length = r.u32();
    info.data = block.mid(qsizetype(offset) + PreviewBlock::RegionHeaderSize, length);
    return info;
}

} // namespace PreviewBlockReader
