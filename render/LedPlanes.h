#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// What one LED shows.
enum class LedColor : std::uint8_t { Off, Red, Green, Yellow };

// Geometry of LED pages. A region `width` x `height` at screen column `left`
// is widened to the screen's 8-LED grid: rows run from `left` rounded down to
// a multiple of 8 to `left + width` rounded up, one bit per LED, most
// significant bit first; the region's own LEDs start at bit `left mod 8`.
// A plane is `height` such rows, top row first; a page is the red plane,
// followed by the green plane on dual-colour screens.
class LedPlanes
{
public:
    // Columns of the padded row in front of the region.
    static int leadingColumns(int left) { return ((left % 8) + 8) % 8; }
    // The padded row width in LEDs, a multiple of 8.
    static int paddedWidth(int left, int width);
    static int bytesPerRow(int left, int width) { return paddedWidth(left, width) / 8; }
    static int planeSize(int left, int width, int height);
    static int pageSize(int left, int width, int height, bool dualColor);
    // Whole pages in `bytes` bytes; 0 when the page size is 0.
    static int pageCount(qsizetype bytes, int left, int width, int height, bool dualColor);

    // Bit addressing in a plane with `rowBytes` bytes per row; x counts
    // from the start of the padded row.
    static qsizetype byteIndex(int x, int y, int rowBytes) { return qsizetype(y) * rowBytes + x / 8; }
    static std::uint8_t bitMask(int x) { return std::uint8_t(0x80u >> (x % 8)); }

    // The colours of the region's own LEDs on page `page` (row by row,
    // `width` per row); empty when the page is not wholly in `pages`.
    static std::vector<LedColor> decodePage(const QByteArray& pages, int page, int left, int width, int height,
                                            bool dualColor);
};
