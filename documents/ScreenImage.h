#pragma once

#include "AnsiCodec.h"

#include <QByteArray>
#include <QList>

#include <optional>

class NqzFile;
class NqzProgram;
class NqzRegion;

// The byte formats that carry a screen to its controller: the region packet
// (an intermediate), the program packet (serial command 'A' and the body of
// the screen image) and the screen image (group send, USB disk, file export).
// All multi-byte numbers are big-endian; every byte not set is 0.
namespace ScreenImage {

constexpr qsizetype RegionHeaderSize = 40;
constexpr qsizetype ProgramHeaderSize = 21;
constexpr qsizetype ImageHeaderSize = 1500;
constexpr qsizetype MaxTextBytes = 1600;

// The region's plain text, cut to at most 1600 bytes without splitting a
// double-byte character of `codec`.
QByteArray packetText(const NqzRegion& region, const AnsiCodec& codec);

QByteArray regionPacket(const NqzRegion& region, const AnsiCodec& codec);

// The program packet of the program's first region; none without regions.
std::optional<QByteArray> programPacket(const NqzProgram& program, const AnsiCodec& codec);

// The 1500-byte header for packets that start at `packetOffsets`.
QByteArray imageHeader(const NqzFile& screen, const QList<quint32>& packetOffsets);

// Header, the packets of the programs that have regions, and "QS".
QByteArray screenImage(const NqzFile& screen, const AnsiCodec& codec);

} // namespace ScreenImage
