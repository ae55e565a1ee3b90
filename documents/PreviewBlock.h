#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

class NqzProgram;
class NqzRegion;

// The byte block the preview plays: an 80-byte program header (schedule and
// border settings), the program's border data, then one region block per
// region (a 40-byte header and the region's rendered data). Offsets inside
// the block count from the start offset the caller passes, 0 for a block of
// its own. Only the preview reads it; nothing of it goes to a controller.
// All multi-byte numbers are big-endian; every byte not set is 0.
namespace PreviewBlock {

constexpr qsizetype ProgramHeaderSize = 80;
constexpr qsizetype RegionHeaderSize = 40;
// The ring-effect code that tells the preview there is no plain border.
constexpr quint8 NoBorderEffect = 201;

// The 40-byte region header for a block that starts at `blockOffset`.
QByteArray regionHeader(const NqzRegion& region, quint32 blockOffset);

// The region header followed by the whole rendered-data stream.
QByteArray regionBlock(const NqzRegion& region, quint32 blockOffset);

// The 80-byte program header, with the region blocks at `regionOffsets`
// (at most NqzProgram::MaxRegionBlocks are listed).
QByteArray programHeader(const NqzProgram& program, const QList<quint32>& regionOffsets);

// Header, border data and the region blocks of the first eight regions, for
// a block that starts at `start`.
QByteArray programBlock(const NqzProgram& program, quint32 start);

} // namespace PreviewBlock
