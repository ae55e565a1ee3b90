// The bit-row operations of the region planes, a byte at a time: only the
// first and last byte of a range are masked, the bytes between are written
// whole. A scroll step or a copy to the screen thus costs a few thousand
// byte operations on the largest screen rather than one call per LED.
#include "RegionPlanes.h"

#include "DispBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// The bits of byte `index` that lie in the range from `from` to `to`.
std::uint8_t RangeMask(int index, int from, int to)
{
    const int first = index == from / 8 ? from % 8 : 0;
    const int last = index == to / 8 ? to % 8 : 7;
    return std::uint8_t((0xFFu >> first) & (0xFFu << (7 - last)));
}

std::uint8_t Blend(std::uint8_t old, std::uint8_t value, std::uint8_t mask)
{
    return std::uint8_t((old & ~mask) | (value & mask));
}

// Writes `value(i)` into the range's bits of every byte i it touches.
template<typename Value>
void WriteRange(std::uint8_t* row, int from, int to, Value value)
{
    if (from > to)
        return;
    const int first = from / 8;
    const int last = to / 8;
    row[first] = Blend(row[first], value(first), RangeMask(first, from, to));
    for (int i = first + 1; i < last; ++i)
        row[i] = value(i);
    if (last > first)
        row[last] = Blend(row[last], value(last), RangeMask(last, from, to));
}

} // namespace

void RegionPlanes::RevealRow(int row)
{
    if (row < 0 || row >= m_height)
        return;
    CopyBits(Row(WorkRed, row), Row(PageRed, row), FirstBit(), LastBit());
    // A single-colour page has no green: the revealed pixels lose theirs.
    if (m_dualColor)
        CopyBits(Row(WorkGreen, row), Row(PageGreen, row), FirstBit(), LastBit());
    else
        FillBits(Row(WorkGreen, row), FirstBit(), LastBit(), 0);
}

void RegionPlanes::SetPixels(int row, int fromColumn, int toColumn, int colour)
{
    if (row < 0 || row >= m_height)
        return;
    const int from = m_lead + qMax(0, fromColumn);
    const int to = m_lead + qMin(m_width - 1, toColumn);
    FillBits(Row(WorkRed, row), from, to, colour == 1 || colour == 3 ? 0xFF : 0);
    FillBits(Row(WorkGreen, row), from, to, colour == 2 || colour == 3 ? 0xFF : 0);
}

void RegionPlanes::ShowInversePage()
{
    for (int r = 0; r < m_height; ++r) {
        const std::uint8_t* red = Row(PageRed, r);
        const std::uint8_t* green = Row(PageGreen, r);
        WriteRange(Row(WorkRed, r), FirstBit(), LastBit(), [red](int i) { return std::uint8_t(~red[i]); });
        if (m_dualColor)
            WriteRange(Row(WorkGreen, r), FirstBit(), LastBit(), [green](int i) { return std::uint8_t(~green[i]); });
        else
            FillBits(Row(WorkGreen, r), FirstBit(), LastBit(), 0xFF);
    }
}

// The region's bits and the screen's lie at the same places within their
// bytes (the region row starts at the screen byte that holds column x), so
// the copy is byte for byte.
void RegionPlanes::CopyToScreen(DispBuffer& screen, int y) const
{
    const int columns = qMin(m_width, screen.Width() - m_x);
    const int rows = qMin(m_height, screen.Height() - y);
    if (columns <= 0 || rows <= 0 || y < 0)
        return;
    const int from = m_lead;
    const int to = m_lead + columns - 1;
    const std::size_t startByte = std::size_t(m_x / 8);
    std::lock_guard guard(screen.Lock());
    for (int r = 0; r < rows; ++r) {
        const std::size_t screenRow = std::size_t(y + r) * screen.RowBytes() + startByte;
        CopyBits(screen.Red() + screenRow, Row(WorkRed, r), from, to);
        if (m_dualColor)
            CopyBits(screen.Green() + screenRow, Row(WorkGreen, r), from, to);
    }
    screen.Changed();
}

// Towards the range's start is towards the most significant bit: each byte
// moves up by one and takes the top bit of the byte after it as its lowest.
void RegionPlanes::ShiftBitsLeft(std::uint8_t* row, int from, int to, bool fill)
{
    if (from > to)
        return;
    const int first = from / 8;
    const int last = to / 8;
    for (int i = first; i < last; ++i)
        row[i] = Blend(row[i], std::uint8_t((row[i] << 1) | (row[i + 1] >> 7)), RangeMask(i, from, to));
    row[last] = Blend(row[last], std::uint8_t(row[last] << 1), RangeMask(last, from, to));
    SetBit(row, to, fill);
}

// The mirror image: from the last byte down, each byte moves down by one and
// takes the lowest bit of the byte before it as its top bit.
void RegionPlanes::ShiftBitsRight(std::uint8_t* row, int from, int to, bool fill)
{
    if (from > to)
        return;
    const int first = from / 8;
    const int last = to / 8;
    for (int i = last; i > first; --i)
        row[i] = Blend(row[i], std::uint8_t((row[i] >> 1) | (row[i - 1] << 7)), RangeMask(i, from, to));
    row[first] = Blend(row[first], std::uint8_t(row[first] >> 1), RangeMask(first, from, to));
    SetBit(row, from, fill);
}

void RegionPlanes::CopyBits(std::uint8_t* target, const std::uint8_t* source, int from, int to)
{
    if (from > to)
        return;
    const int first = from / 8;
    const int last = to / 8;
    target[first] = Blend(target[first], source[first], RangeMask(first, from, to));
    if (last > first + 1)
        std::memcpy(target + first + 1, source + first + 1, std::size_t(last - first - 1));
    if (last > first)
        target[last] = Blend(target[last], source[last], RangeMask(last, from, to));
}

void RegionPlanes::FillBits(std::uint8_t* row, int from, int to, std::uint8_t pattern)
{
    WriteRange(row, from, to, [pattern](int) { return pattern; });
}

void RegionPlanes::MergeBits(std::uint8_t* target, const std::uint8_t* source, int from, int to, std::uint8_t mask)
{
    WriteRange(target, from, to, [target, source, mask](int i) {
        return Blend(target[i], source ? source[i] : 0, mask);
    });
}
