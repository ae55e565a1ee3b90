#pragma once

#include <QImage>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// The preview's screen: a red and a green LED plane of the whole screen
// (rows of ceil(width / 8) bytes, leftmost LED in the most significant bit,
// a set bit a lit LED), shared by the region and border players that write
// them and the display thread that shows them, all under one lock.
class DispBuffer
{
public:
    DispBuffer(int width, int height, bool dualColor);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int RowBytes() const { return m_rowBytes; }
    bool DualColor() const { return m_dualColor; }

    // Hold the lock while touching Red()/Green(); call Changed() before
    // letting go when anything was written.
    std::mutex& Lock() { return m_lock; }
    std::uint8_t* Red() { return m_red.data(); }
    std::uint8_t* Green() { return m_green.data(); }
    void Changed()
    {
        ++m_generation;
        m_changed.notify_all();
    }
    // Counts the changes; read it under the lock.
    std::uint64_t Generation() const { return m_generation; }
    // Waits until the generation is no longer `seen` or `stopped` gives true
    // (asked under the lock); true when the screen changed.
    bool WaitForChange(std::uint64_t seen, const std::function<bool()>& stopped);
    // Has the waiters ask `stopped` again.
    void WakeWaiters();

    // Whether LED (x, y) is lit in red / green; takes the lock.
    bool RedAt(int x, int y);
    bool GreenAt(int x, int y);

    // The picture of the screen as LED dots at `zoom` (as Convert makes it),
    // kept from one call to the next: only the plane bytes that changed
    // since the last call are converted again, and nothing is allocated
    // unless the zoom changes. Gives the part of the picture that changed,
    // empty when nothing did. The lock is held only while the planes are
    // compared; call it from one thread (the user-interface thread).
    QRect Refresh(int zoom);
    const QImage& Picture() const { return m_picture; }

    // Bitmap size at a zoom: the screen size at zoom 1, else size x zoom + 1.
    static QSize BitmapSize(int width, int height, int zoom);

    // The planes as LED dots. Zoom 1: one pixel per LED. Zoom 2: a black
    // first row and column, then each LED one pixel followed by a black one
    // in both directions. Zoom 3: the same with 2 x 2 pixels per LED. Any
    // other zoom: all black. A green bit shows only on dual-colour screens.
    static QImage Convert(const std::uint8_t* red, const std::uint8_t* green, int width, int height,
                          int rowBytes, bool dualColor, int zoom);

    static constexpr QRgb Unlit = 0xFF333333;

private:
    // Copies the bytes of plane row y that differ from the row last shown
    // into the shown planes; gives the first and last byte copied, or an
    // empty span (first > last). `whole` copies the whole row.
    std::pair<int, int> TakeChanges(int y, bool whole);
    // Writes the LEDs of bytes `firstByte` to `lastByte` of one plane row
    // into the picture rows of LED row y.
    static void ConvertBytes(QImage& image, const std::uint8_t* red, const std::uint8_t* green, int width, int y,
                             int firstByte, int lastByte, bool dualColor, int zoom);

    int m_width;
    int m_height;
    int m_rowBytes;
    bool m_dualColor;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::uint8_t> m_red;
    std::vector<std::uint8_t> m_green;
    std::uint64_t m_generation = 0;

    QImage m_picture;
    int m_pictureZoom = 0;
    // The planes as the picture shows them.
    std::vector<std::uint8_t> m_shownRed;
    std::vector<std::uint8_t> m_shownGreen;
    std::vector<std::pair<int, int>> m_spans;
};
