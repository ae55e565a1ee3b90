// The bit-row operations of the region planes as they were first written,
// one LED at a time: the reference the whole-byte operations are compared
// against, frame by frame. Built with the effect engine and the rest of the
// region planes under other class names (see CMakeLists.txt), so that both
// forms live side by side in one test program.
#include "RegionPlanes.h"

#include "DispBuffer.h"

void RegionPlanes::RevealRow(int row)
{
    for (int c = 0; c < m_width; ++c)
        SetPixel(c, row, FromPage);
}

void RegionPlanes::SetPixels(int row, int fromColumn, int toColumn, int colour)
{
    for (int c = fromColumn; c <= toColumn; ++c)
        SetPixel(c, row, colour);
}

void RegionPlanes::ShowInversePage()
{
    for (int r = 0; r < m_height; ++r)
        for (int c = 0; c < m_width; ++c)
            SetPixel(c, r, 3 - GetPixel(Page, c, r));
}

void RegionPlanes::CopyToScreen(DispBuffer& screen, int y) const
{
    const int columns = qMin(m_width, screen.Width() - m_x);
    const int rows = qMin(m_height, screen.Height() - y);
    if (columns <= 0 || rows <= 0 || y < 0)
        return;
    std::lock_guard guard(screen.Lock());
    for (int r = 0; r < rows; ++r) {
        const std::size_t screenRow = std::size_t(y + r) * screen.RowBytes();
        for (int c = 0; c < columns; ++c) {
            const int bit = m_x + c;
            SetBit(screen.Red() + screenRow, bit, BitAt(Row(WorkRed, r), m_lead + c));
            if (m_dualColor)
                SetBit(screen.Green() + screenRow, bit, BitAt(Row(WorkGreen, r), m_lead + c));
        }
    }
    screen.Changed();
}

void RegionPlanes::ShiftBitsLeft(std::uint8_t* row, int from, int to, bool fill)
{
    for (int bit = from; bit < to; ++bit)
        SetBit(row, bit, BitAt(row, bit + 1));
    if (from <= to)
        SetBit(row, to, fill);
}

void RegionPlanes::ShiftBitsRight(std::uint8_t* row, int from, int to, bool fill)
{
    for (int bit = to; bit > from; --bit)
        SetBit(row, bit, BitAt(row, bit - 1));
    if (from <= to)
        SetBit(row, from, fill);
}

void RegionPlanes::CopyBits(std::uint8_t* target, const std::uint8_t* source, int from, int to)
{
    for (int bit = from; bit <= to; ++bit)
        SetBit(target, bit, BitAt(source, bit));
}

void RegionPlanes::FillBits(std::uint8_t* row, int from, int to, std::uint8_t pattern)
{
    for (int bit = from; bit <= to; ++bit)
        SetBit(row, bit, pattern & (0x80u >> (bit % 8)));
}

void RegionPlanes::MergeBits(std::uint8_t* target, const std::uint8_t* source, int from, int to, std::uint8_t mask)
{
    for (int bit = from; bit <= to; ++bit)
        if (mask & (0x80u >> (bit % 8)))
            SetBit(target, bit, source ? BitAt(source, bit) : false);
}
