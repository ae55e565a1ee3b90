/*
 * Turns a raw read-back answer into a block by copying fields from fixed offsets, once the size
 * and the two opening letters have matched. Field values are passed on as they came.
 */
#include "ParamReadbackBlock.h"

#include "BigEndian.h"

std::optional<ParamReadbackBlock> ParamReadbackBlock::Read(const QByteArray& data)
{
    if (data.size() != Size || !data.startsWith("QS"))
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    ParamReadbackBlock block;
    block.model = bytes[2];
    block.ghosting = bytes[3];
    block.use138 = bytes[4] != 0;
    block.frequency = bytes[5];
    block.optimize = bytes[6];
    block.programSwitching = bytes[7] != 0;
    block.clockDelay = bytes[8];
    block.latchDelay = bytes[9];
    // The high byte comes first: 0x01 0x40 gives 320.
    block.width = BigEndian::getU16(bytes + 18);
    block.height = BigEndian::getU16(bytes + 20);
    block.colour = bytes[22];
    block.dataPolarity = bytes[23];
    block.oePolarity = bytes[24];
    block.scanMode = bytes[25];
    block.dataMirror = bytes[26];
    return block;
}
