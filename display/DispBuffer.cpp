/*
 * Keeps a screen's LEDs as one bit each in a red and a green plane of equal layout, and turns them
 * into an image. The accessors and Snapshot read under m_lock; Convert takes no lock and works
 * only on its arguments, so its caller must keep the planes steady.
 */
#include "DispBuffer.h"

#include "LedPlanes.h"

namespace {

QRgb LedRgb(bool red, bool green)
{
    if (green)
        return red ? qRgb(255, 255, 0) : qRgb(0, 255, 0);
    return red ? qRgb(255, 0, 0) : DispBuffer::Unlit;
}

} // namespace

DispBuffer::DispBuffer(int width, int height, bool dualColor)
    : m_width(qMax(0, width))
    , m_height(qMax(0, height))
    , m_rowBytes(LedPlanes::bytesPerRow(0, m_width))
    , m_dualColor(dualColor)
    , m_red(std::size_t(m_rowBytes) * std::size_t(m_height), 0)
    , m_green(m_red.size(), 0)
{
}

bool DispBuffer::RedAt(int x, int y)
{
    std::lock_guard guard(m_lock);
    return m_red[LedPlanes::byteIndex(x, y, m_rowBytes)] & LedPlanes::bitMask(x);
}

bool DispBuffer::GreenAt(int x, int y)
{
    std::lock_guard guard(m_lock);
    return m_green[LedPlanes::byteIndex(x, y, m_rowBytes)] & LedPlanes::bitMask(x);
}

QImage DispBuffer::Snapshot(int zoom)
{
    std::lock_guard guard(m_lock);
    return Convert(m_red.data(), m_green.data(), m_width, m_height, m_rowBytes, m_dualColor, zoom);
}

QSize DispBuffer::BitmapSize(int width, int height, int zoom)
{
    if (zoom == 1)
        return {width, height};
    // Each LED takes `zoom` pixels, plus one black line in front: 64 LEDs at zoom 3 need 193
    // pixels.
    return {width * zoom + 1, height * zoom + 1};
}

QImage DispBuffer::Convert(const std::uint8_t* red, const std::uint8_t* green, int width, int height, int rowBytes,
                           bool dualColor, int zoom)
{
    const QSize size = BitmapSize(width, height, zoom);
    QImage image(qMax(1, size.width()), qMax(1, size.height()), QImage::Format_RGB32);
    image.fill(Qt::black);
    // Other zooms return the black image without drawing dots.
    if (zoom < 1 || zoom > 3)
        return image;
    const int dot = zoom == 1 ? 1 : zoom - 1; // lit pixels per LED and direction
    const int first = zoom == 1 ? 0 : 1;      // the black first row and column
    for (int y = 0; y < height; ++y) {
        const int bitmapRow = first + y * zoom;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(bitmapRow));
        for (int x = 0; x < width; ++x) {
            const qsizetype at = LedPlanes::byteIndex(x, y, rowBytes);
            const std::uint8_t mask = LedPlanes::bitMask(x);
            // On a single-colour screen the green plane is ignored, so a lit LED is red.
            const QRgb colour = LedRgb(red[at] & mask, dualColor && (green[at] & mask));
            // At zoom 3, LED x = 2 lights pixels 7 and 8; pixel 9 stays black as the gap.
            for (int i = 0; i < dot; ++i)
                line[first + x * zoom + i] = colour;
        }
        for (int i = 1; i < dot; ++i)
            std::copy_n(line, image.width(), reinterpret_cast<QRgb*>(image.scanLine(bitmapRow + i)));
    }
    return image;
}
