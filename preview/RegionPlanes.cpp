/*
 * Keeps one region's pixels as packed bit planes, a work image and a page image, each split into
 * red and green. ReadPlane fills a plane from raw data, and the page then reaches the work planes
 * by pixel, by column or as a whole. GetPixel and SetPixel check bounds, so lines and columns
 * drawn through them may run past the region; BitAt and SetBit check nothing.
 */
#include "RegionPlanes.h"

#include "LedPlanes.h"

#include <algorithm>
#include <cstdlib>

// Negative values become 0 before the row layout is derived from them. Members initialise in
// declaration order, so m_x, m_width and m_height must stay declared ahead of the derived ones.
RegionPlanes::RegionPlanes(int x, int width, int height, bool dualColor)
    : m_x(qMax(0, x))
    , m_width(qMax(0, width))
    , m_height(qMax(0, height))
    , m_lead(LedPlanes::leadingColumns(m_x))
    , m_rowBytes(LedPlanes::bytesPerRow(m_x, m_width))
    , m_planeSize(LedPlanes::planeSize(m_x, m_width, m_height))
    , m_dualColor(dualColor)
{
    for (auto& plane : m_planes)
        plane.assign(std::size_t(m_planeSize), 0);
}

int RegionPlanes::GetPixel(Source source, int column, int row) const
{
    if (column < 0 || column >= m_width || row < 0 || row >= m_height)
        return 0;
    const int bit = m_lead + column;
    const bool red = BitAt(Row(source == Work ? WorkRed : PageRed, row), bit);
    const bool green = m_dualColor && BitAt(Row(source == Work ? WorkGreen : PageGreen, row), bit);
    return (red ? 1 : 0) + (green ? 2 : 0);
}

void RegionPlanes::SetPixel(int column, int row, int colour)
{
    if (column < 0 || column >= m_width || row < 0 || row >= m_height)
        return;
    // On a single-colour screen GetPixel reports no green, so copying a page pixel also clears the
    // work green bit.
    if (colour == FromPage)
        colour = GetPixel(Page, column, row);
    const int bit = m_lead + column;
    SetBit(Row(WorkRed, row), bit, colour == 1 || colour == 3);
    SetBit(Row(WorkGreen, row), bit, colour == 2 || colour == 3);
}

// Bresenham's line, stepping the longer axis from the end with the smaller
// coordinate on it.
void RegionPlanes::DrawLine(int row1, int column1, int row2, int column2, int colour)
{
    const int dx = std::abs(column1 - column2);
    const int dy = std::abs(row1 - row2);
    if (dx >= dy) {
        if (column1 > column2) {
            std::swap(column1, column2);
            std::swap(row1, row2);
        }
        const int towards = row2 > row1 ? 1 : -1;
        // From row 0, column 0 to row 2, column 4 the error starts at 0, and columns 0 to 4 get
        // rows 0, 1, 1, 2, 2.
        int error = 2 * dy - dx;
        SetPixel(column1, row1, colour);
        for (int c = column1, r = row1; c < column2;) {
            if (error >= 0) {
                r += towards;
                error -= 2 * dx;
            }
            ++c;
            SetPixel(c, r, colour);
            error += 2 * dy;
        }
        return;
    }
    // Steep lines step by row, as stepping by column would leave gaps.
    if (row1 > row2) {
        std::swap(column1, column2);
        std::swap(row1, row2);
    }
    const int towards = column2 > column1 ? 1 : -1;
    int error = 2 * dx - dy;
    SetPixel(column1, row1, colour);
    for (int r = row1, c = column1; r < row2;) {
        if (error >= 0) {
            c += towards;
            error -= 2 * dy;
        }
        ++r;
        SetPixel(c, r, colour);
        error += 2 * dx;
    }
}

void RegionPlanes::RevealColumn(int column)
{
    for (int r = 0; r < m_height; ++r)
        SetPixel(column, r, FromPage);
}

void RegionPlanes::ClearPlane(Plane plane)
{
    std::fill(m_planes[plane].begin(), m_planes[plane].end(), 0);
}

void RegionPlanes::ClearWork()
{
    ClearPlane(WorkRed);
    ClearPlane(WorkGreen);
}

void RegionPlanes::ClearPage()
{
    ClearPlane(PageRed);
    ClearPlane(PageGreen);
}

void RegionPlanes::CopyPageToWork()
{
    // The planes share one size, so whole vectors are copied, bits outside the region's columns
    // included.
    m_planes[WorkRed] = m_planes[PageRed];
    m_planes[WorkGreen] = m_planes[PageGreen];
}

void RegionPlanes::ReadPlane(Plane plane, const QByteArray& data, qsizetype offset)
{
    std::vector<std::uint8_t>& target = m_planes[plane];
    // Clearing first leaves zeros wherever the data runs short: a 32-byte plane read at offset 16
    // of 40 bytes gets 24 bytes and 8 zeros.
    std::fill(target.begin(), target.end(), 0);
    if (offset < 0 || offset >= data.size())
        return;
    const qsizetype count = qMin<qsizetype>(m_planeSize, data.size() - offset);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(data.constData() + offset), count, target.begin());
}

bool RegionPlanes::BitAt(const std::uint8_t* row, int bit)
{
    // Bit 10 is in byte 1 under mask 0x20.
    return row[bit / 8] & (0x80u >> (bit % 8));
}

void RegionPlanes::SetBit(std::uint8_t* row, int bit, bool on)
{
    const std::uint8_t mask = std::uint8_t(0x80u >> (bit % 8));
    if (on)
        row[bit / 8] |= mask;
    else
        row[bit / 8] &= std::uint8_t(~mask);
}
