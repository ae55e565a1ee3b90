#pragma once

#include "BorderParams.h"
#include "PreviewParams.h"
#include "RegionBlockInfo.h"

#include <QList>

#include <optional>

// Reads the program block the preview plays. Pure functions: a block that
// ends early gives zeros for the missing header bytes and never reads past
// its end.
namespace PreviewBlockReader {

// Border settings from the 80-byte program header; the pattern data (border
// data that follow the header) only for the pattern border.
BorderParams ReadBorderParams(const PreviewParams& params);

// The eight region block offsets of the program header, 0 for an empty slot.
QList<quint32> RegionOffsets(const QByteArray& block);

// The region block at `offset` with its data; none when its 40-byte header
// does not lie wholly inside the block. Data cut off by the block's end are
// kept as far as they go.
std::optional<RegionBlockInfo> ReadRegion(const QByteArray& block, quint32 offset);

} // namespace PreviewBlockReader
