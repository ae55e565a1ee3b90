/*
 * Computes the byte layout of LED pages and reads pages back into colours. Every size builds on
 * paddedWidth, so pageSize, pageCount and decodePage agree as long as they get the same rectangle
 * and colour mode. Nothing is stored between calls.
 */
#include "LedPlanes.h"

// Left 5 and width 10 end at column 15: 5 leading and 1 trailing column make 16. The double modulo
// keeps the remainder positive for negative columns.
int LedPlanes::paddedWidth(int left, int width)
{
    if (width <= 0)
        return 0;
    const int right = left + width;
    const int trailing = ((right % 8) + 8) % 8;
    return width + leadingColumns(left) + (trailing != 0 ? 8 - trailing : 0);
}

int LedPlanes::planeSize(int left, int width, int height)
{
    return height > 0 ? bytesPerRow(left, width) * height : 0;
}

int LedPlanes::pageSize(int left, int width, int height, bool dualColor)
{
    return planeSize(left, width, height) * (dualColor ? 2 : 1);
}

int LedPlanes::pageCount(qsizetype bytes, int left, int width, int height, bool dualColor)
{
    const int size = pageSize(left, width, height, dualColor);
    return size > 0 ? int(bytes / size) : 0;
}

std::vector<LedColor> LedPlanes::decodePage(const QByteArray& pages, int page, int left, int width, int height,
                                            bool dualColor)
{
    const int size = pageSize(left, width, height, dualColor);
    // Also rejects empty regions, whose page size is 0, before any pointer is formed.
    if (size <= 0 || page < 0 || qsizetype(page + 1) * size > pages.size())
        return {};
    const auto* red = reinterpret_cast<const std::uint8_t*>(pages.constData()) + qsizetype(page) * size;
    const std::uint8_t* green = dualColor ? red + planeSize(left, width, height) : nullptr;
    const int rowBytes = bytesPerRow(left, width);
    const int lead = leadingColumns(left);

    std::vector<LedColor> colors(size_t(width) * size_t(height), LedColor::Off);
    for (int y = 0; y < height; ++y) {
        for (int c = 0; c < width; ++c) {
            // Skips the padding: with left 5, the region's first LED is mask 0x04 of byte 0.
            const int x = c + lead;
            const qsizetype index = byteIndex(x, y, rowBytes);
            const bool r = red[index] & bitMask(x);
            const bool g = green && (green[index] & bitMask(x));
            colors[size_t(y) * size_t(width) + size_t(c)] =
                r ? (g ? LedColor::Yellow : LedColor::Red) : (g ? LedColor::Green : LedColor::Off);
        }
    }
    return colors;
}
