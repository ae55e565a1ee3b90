#pragma once

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

// Byte layouts of the serial line. Pure functions: no port, no state.
namespace NCommFrame {

// Command letters of the serial protocol.
enum Command : std::uint8_t {
    ProgramPacket = 'A',
    FirmwareVersion = 'B',
    ClearData = 'D',
    ScreenParams = 'G',
    SetClock = 'H',
    ClockDisplay = 'I',
    DigitalTubes = 'L',
    BorderSpeed = 'M',
    TimeSwitch = 'O',
    TestScreen = 'P',
    ChangeBaudrate = 'Q',
    FontBlock = 'R',
    ModelCheck = 'S',
    Brightness = 'U',
    ReadParams = 'g',
    LineTest = 'h',
    FirmwareBlock = 's',
};

constexpr int HeaderSize = 9;    // "QZ", length, 0x0B, three zeros, command
constexpr int TrailerSize = 3;   // checksum, 0xAA
constexpr int Overhead = HeaderSize + TrailerSize;
constexpr int MaxData = 3200;
constexpr int MinReplySize = Overhead + 1; // a reply carries at least its status
constexpr std::uint8_t Tail = 0xAA;

constexpr int BlockSize = 3072;
constexpr int BlockHeaderSize = 9;

// The five rates of the line, fastest first; also the order the detection tries.
constexpr int Rates[] = {115200, 57600, 38400, 19200, 9600};
constexpr int DefaultRate = 57600;

// Low 16 bits of the plain byte sum.
std::uint16_t Checksum(const QByteArray& bytes);

// A frame for the controller. Data beyond MaxData bytes is cut off.
// offset  size  content
//   0      2    "QZ"
//   2      2    L = data length + 12
//   4      1    0x0B
//   5      3    0
//   8      1    command
//   9      n    data
//   L-3    2    checksum of bytes 0 .. L-4
//   L-1    1    0xAA
QByteArray Build(std::uint8_t command, const QByteArray& data);

// Clock data of command 'H'.
// offset  size  content
//   0      1    year - 2000 (modulo 256)
//   1      1    month 1-12
//   2      1    day
//   3      1    hour
//   4      1    minute
//   5      1    second
//   6      1    day of the week, 1 = Sunday .. 7 = Saturday
//   7      1    1
//   8      1    0, only when the service marker file exists
QByteArray ClockData(const QDateTime& when, bool marker);

// Data of command 'Q': an ASCII digit for the new rate, then five zeros.
// Takes a rate in bits per second or its index 0-4 in Rates; anything else
// asks for 57600.
QByteArray BaudrateData(int rateOrIndex);

// Blocks of BlockSize bytes needed for `size` bytes.
int BlockCount(qsizetype size);

// Data of one block of a firmware ('s') or font-data ('R') transfer.
// offset  size  content
//   0      1    0
//   1      4    size of the whole data
//   5      2    block count
//   7      2    block number n, from 1
//   9      ..   bytes (n-1)*3072 onwards: 3072, or what is left for the last
QByteArray BlockData(const QByteArray& pending, int blockCount, int n);

// The rate itself when it is one of Rates, else DefaultRate.
int NormalisedRate(int rate);

} // namespace NCommFrame
