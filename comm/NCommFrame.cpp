/*
 * Turns commands, clock values, baud rates and transfer blocks into bytes for the serial line.
 * ClockData, BaudrateData and BlockData lay out the data part of particular commands; Build wraps
 * a data part in header, checksum and tail. Nothing is kept between calls, so BlockData needs the
 * whole data and the block count for each block.
 */
#include "NCommFrame.h"

#include "ByteWriter.h"

#include <algorithm>
#include <iterator>

namespace NCommFrame {

std::uint16_t Checksum(const QByteArray& bytes)
{
    std::uint32_t sum = 0;
    for (char c : bytes)
        sum += std::uint8_t(c);
    return std::uint16_t(sum);
}

QByteArray Build(std::uint8_t command, const QByteArray& data)
{
    const QByteArray body = data.left(MaxData);
    QByteArray frame;
    frame.reserve(body.size() + Overhead);
    ByteWriter out(frame);
    // The length counts the whole frame: one data byte gives 1 + 12 = 13.
    out.u8('Q').u8('Z').u16(std::uint16_t(body.size() + Overhead));
    out.u8(0x0B).fill(3).u8(command).bytes(body);
    // The sum is taken before the trailer is appended, so it covers header and data only.
    out.u16(Checksum(frame)).u8(Tail);
    return frame;
}

QByteArray ClockData(const QDateTime& when, bool marker)
{
    const QDate date = when.date();
    const QTime time = when.time();
    QByteArray data;
    ByteWriter out(data);
    out.u8(std::uint8_t(date.year() - 2000));
    out.u8(std::uint8_t(date.month())).u8(std::uint8_t(date.day()));
    out.u8(std::uint8_t(time.hour())).u8(std::uint8_t(time.minute())).u8(std::uint8_t(time.second()));
    out.u8(std::uint8_t(date.dayOfWeek() % 7 + 1)); // Qt counts Monday as 1, the controller Sunday
    out.u8(1);
    if (marker)
        out.u8(0);
    return data;
}

QByteArray BaudrateData(int rateOrIndex)
{
    // '7' for 115200 down to '3' for 9600.
    char digit = '6';
    // A rate and its index give the same digit: 38400 and 2 both yield '5'.
    for (int i = 0; i < int(std::size(Rates)); ++i) {
        if (rateOrIndex == i || rateOrIndex == Rates[i])
            digit = char('7' - i);
    }
    QByteArray data(6, '\0');
    data[0] = digit;
    return data;
}

int BlockCount(qsizetype size)
{
    // Rounds up: 3072 bytes need 1 block, 3073 need 2, and an empty or negative size 0.
    return int((std::max<qsizetype>(size, 0) + BlockSize - 1) / BlockSize);
}

QByteArray BlockData(const QByteArray& pending, int blockCount, int n)
{
    QByteArray data;
    ByteWriter out(data);
    out.u8(0).u32(std::uint32_t(pending.size())).u16(std::uint16_t(blockCount)).u16(std::uint16_t(n));
    // mid() stops at the end of the data, which leaves the last block shorter.
    out.bytes(pending.mid(qsizetype(n - 1) * BlockSize, BlockSize));
    return data;
}

int NormalisedRate(int rate)
{
    return std::find(std::begin(Rates), std::end(Rates), rate) != std::end(Rates) ? rate : DefaultRate;
}

} // namespace NCommFrame
