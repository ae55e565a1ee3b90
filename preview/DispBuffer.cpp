/*
 * Turns two one-bit LED planes into a pixel picture and lets a reader sleep until they change.
 * Refresh copies the changed bytes into the shown planes under the lock, then paints from those
 * copies after letting go, so writers do not wait for the painting. WaitForChange compares the
 * generation that Changed() advances, so a change made before the wait began is still noticed.
 * Convert paints a complete picture from planes passed in and touches no member; both ways of
 * painting end in ConvertSpan.
 */
#include "DispBuffer.h"

#include "LedPlanes.h"

#include <algorithm>
#include <chrono>

namespace {

// Colour of an LED by its red bit plus 2 x its green bit.
constexpr QRgb LedColours[4] = {DispBuffer::Unlit, qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0)};

// The lit pixels of each LED on its picture rows; the black separators
// around them are never written.
template<int Zoom>
void ConvertSpan(QImage& image, const std::uint8_t* red, const std::uint8_t* green, int width, int y, int firstByte,
                 int lastByte, bool dualColor)
{
    // At zoom 3 first is 1 and dot is 2, so LED x covers picture columns 3x + 1 and 3x + 2, and
    // column 3x + 3 stays black.
    constexpr int first = Zoom == 1 ? 0 : 1; // the black first row and column
    constexpr int dot = Zoom == 1 ? 1 : Zoom - 1; // lit pixels per LED and direction
    // Rows may be padded beyond the screen's width: 20 LEDs end in byte 2, whatever the caller
    // asks for.
    lastByte = qMin(lastByte, (width + 7) / 8 - 1);
    if (firstByte > lastByte)
        return;
    // The LED's square of lit pixels, row by row of the picture.
    QRgb* lines[dot];
    // scanLine() detaches an image that is still shared, so a copy taken of Picture() keeps its
    // old pixels.
    for (int k = 0; k < dot; ++k)
        lines[k] = reinterpret_cast<QRgb*>(image.scanLine(first + y * Zoom + k)) + first;
    for (int b = firstByte; b <= lastByte; ++b) {
        // The byte's LEDs leave at the top, most significant first.
        unsigned r = red[b];
        unsigned g = dualColor ? green[b] : 0;
        // The last byte may be partly used: with 20 LEDs, byte 2 holds only 4.
        const int leds = qMin(8, width - 8 * b);
        for (int i = 0, at = 8 * b * Zoom; i < leds; ++i, at += Zoom, r <<= 1, g <<= 1) {
            // Bit 7 of red gives 1 and bit 7 of green gives 2, so both lit pick entry 3, yellow.
            // Bits shifted past bit 7 are masked off.
            const QRgb colour = LedColours[((r >> 7) & 1u) | ((g >> 6) & 2u)];
            for (int k = 0; k < dot; ++k)
                for (int j = 0; j < dot; ++j)
                    lines[k][at + j] = colour;
        }
    }
}

} // namespace

// Negative sizes become an empty screen. The initialisers depend on the order in which the members
// are declared: m_rowBytes and m_height before m_red, and m_red before m_green.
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

bool DispBuffer::WaitForChange(std::uint64_t seen, const std::function<bool()>& stopped)
{
    // The short slices catch a wake-up given just before this thread slept
    // (WakeWaiters does not take the lock).
    constexpr std::chrono::milliseconds slice(50);
    // `stopped` runs with this lock held, and the mutex is not recursive, so it must not call
    // RedAt, GreenAt or anything else that locks the screen.
    std::unique_lock guard(m_lock);
    while (m_generation == seen && !stopped())
        m_changed.wait_for(guard, slice);
    // A change that arrives together with a stop still counts as a change.
    return m_generation != seen;
}

void DispBuffer::WakeWaiters()
{
    // Not under the screen lock: a stop must never wait for whoever holds it.
    m_changed.notify_all();
}

QRect DispBuffer::Refresh(int zoom)
{
    const bool whole = m_picture.isNull() || zoom != m_pictureZoom;
    if (whole) {
        const QSize size = BitmapSize(m_width, m_height, zoom);
        m_picture = QImage(qMax(1, size.width()), qMax(1, size.height()), QImage::Format_RGB32);
        m_picture.fill(Qt::black);
        m_pictureZoom = zoom;
        // The shown planes must match the picture, which is now black throughout; the spans get
        // one entry per LED row, empty at first.
        m_shownRed.assign(m_red.size(), 0);
        m_shownGreen.assign(m_green.size(), 0);
        m_spans.assign(std::size_t(m_height), {0, -1});
    }
    // An unsupported zoom reports its black picture once, and after that nothing.
    if (zoom < 1 || zoom > 3)
        return whole ? m_picture.rect() : QRect();
    {
        std::lock_guard guard(m_lock);
        for (int y = 0; y < m_height; ++y)
            m_spans[std::size_t(y)] = TakeChanges(y, whole);
    }
    const int first = zoom == 1 ? 0 : 1;
    QRect changed;
    for (int y = 0; y < m_height; ++y) {
        const auto [firstByte, lastByte] = m_spans[std::size_t(y)];
        if (firstByte > lastByte)
            continue;
        const std::size_t row = std::size_t(y) * m_rowBytes;
        ConvertBytes(m_picture, m_shownRed.data() + row, m_shownGreen.data() + row, m_width, y, firstByte, lastByte,
                     m_dualColor, zoom);
        // With 20 LEDs at zoom 2 and bytes 1 to 2 changed, this gives min(20, 24) - 8 = 12 LEDs: a
        // rectangle 24 pixels wide from column 17, ending at the picture's last column, 40.
        const int leds = qMin(m_width, 8 * (lastByte + 1)) - 8 * firstByte;
        changed |= QRect(first + 8 * firstByte * zoom, first + y * zoom, leds * zoom, zoom);
    }
    return whole ? m_picture.rect() : changed & m_picture.rect();
}

// The caller holds the lock, as this reads the live planes. The span runs from the first differing
// byte to the last, so unchanged bytes between them are copied and painted too. On a single-colour
// screen a change in green alone gives an empty span.
std::pair<int, int> DispBuffer::TakeChanges(int y, bool whole)
{
    const std::size_t row = std::size_t(y) * m_rowBytes;
    const std::uint8_t* red = m_red.data() + row;
    const std::uint8_t* green = m_green.data() + row;
    std::uint8_t* shownRed = m_shownRed.data() + row;
    std::uint8_t* shownGreen = m_shownGreen.data() + row;
    const auto differs = [&](int i) { return red[i] != shownRed[i] || (m_dualColor && green[i] != shownGreen[i]); };
    int first = 0;
    int last = m_rowBytes - 1;
    if (!whole) {
        while (first <= last && !differs(first))
            ++first;
        // Stopping at `first` is enough, since the loop above has already found that byte to
        // differ.
        while (last > first && !differs(last))
            --last;
    }
    if (first > last)
        return {0, -1};
    std::copy(red + first, red + last + 1, shownRed + first);
    std::copy(green + first, green + last + 1, shownGreen + first);
    return {first, last};
}

QSize DispBuffer::BitmapSize(int width, int height, int zoom)
{
    if (zoom == 1)
        return {width, height};
    return {width * zoom + 1, height * zoom + 1};
}

QImage DispBuffer::Convert(const std::uint8_t* red, const std::uint8_t* green, int width, int height, int rowBytes,
                           bool dualColor, int zoom)
{
    const QSize size = BitmapSize(width, height, zoom);
    QImage image(qMax(1, size.width()), qMax(1, size.height()), QImage::Format_RGB32);
    image.fill(Qt::black);
    if (zoom < 1 || zoom > 3)
        return image;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = std::size_t(y) * rowBytes;
        ConvertBytes(image, red + row, green + row, width, y, 0, rowBytes - 1, dualColor, zoom);
    }
    return image;
}

void DispBuffer::ConvertBytes(QImage& image, const std::uint8_t* red, const std::uint8_t* green, int width, int y,
                              int firstByte, int lastByte, bool dualColor, int zoom)
{
    switch (zoom) {
    case 1:
        ConvertSpan<1>(image, red, green, width, y, firstByte, lastByte, dualColor);
        break;
    case 2:
        ConvertSpan<2>(image, red, green, width, y, firstByte, lastByte, dualColor);
        break;
    case 3:
        ConvertSpan<3>(image, red, green, width, y, firstByte, lastByte, dualColor);
        break;
    default:
        break;
    }
}
