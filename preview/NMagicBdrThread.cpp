/*
 * Draws a repeating bit pattern around the screen's edge and moves or blinks it. The first
 * drawable Pass paints the pattern; after that the moving effects keep no copy of their own but
 * shift the pixels already in the planes by one and feed in a fresh bit at the start of each run.
 * The counters m_n and m_m hold the pattern position to feed in next, so they must advance once
 * per shift to stay in step with the screen.
 */
#include "NMagicBdrThread.h"

#include "DispBuffer.h"

namespace {

// The % operator keeps the sign of v, so a negative position needs the second step: -1 with m = 8
// gives 7. A zero m is not allowed; m_drawable keeps zero lengths out of the drawing passes.
int Mod(int v, int m) { return ((v % m) + m) % m; }

} // namespace

NMagicBdrThread::NMagicBdrThread(DispBuffer& screen, const BorderParams& params)
    : m_screen(screen)
    , m_params(params)
    , m_len(params.patternLength)
    , m_rowBytes((params.patternLength + 7) / 8)
{
    const int depth = m_params.borderWidth;
    const int w = screen.Width();
    const int h = screen.Height();
    // Twice the depth must fit the shorter side so that opposite edges do not overlap and every
    // run has a pixel to feed. The data holds `depth` red rows followed by `depth` green ones:
    // length 12 takes 2 bytes per row, so depth 3 needs 12 bytes, even when a single colour is
    // shown.
    m_drawable = m_len > 0 && depth > 0 && 2 * depth <= qMin(w, h)
                 && m_params.patternData.size() >= qsizetype(2) * depth * m_rowBytes;
    if (m_params.patternEffect == 1) {
        // Counter-clockwise runs are fed at their far end, where the next position is w - 1 - d or
        // h - 1 - d. Adding one length leaves the bit the same and keeps the counter between m_len
        // and 2 * m_len - 1: w = 64 with length 10 starts at 13.
        m_n = m_len > 0 ? (w - 1) % m_len + m_len : 0;
        m_m = m_len > 0 ? (h - 1) % m_len + m_len : 0;
    } else {
        // Clockwise runs are fed at their corner, which shows position d after painting; the one
        // before it is d - 1, the same as m_len - 1 + d modulo the length.
        m_n = m_m = m_len - 1;
    }
    m_t = m_len - 1;
}

NMagicBdrThread::~NMagicBdrThread()
{
    StopAndJoin();
}

bool NMagicBdrThread::PatternBit(int row, int position) const
{
    const int k = Mod(position, m_len);
    const auto byte = std::uint8_t(m_params.patternData[qsizetype(row) * m_rowBytes + k / 8]);
    return byte & (0x80u >> (k % 8));
}

bool NMagicBdrThread::Pixel(const std::uint8_t* plane, int column, int row) const
{
    return plane[std::size_t(row) * m_screen.RowBytes() + column / 8] & (0x80u >> (column % 8));
}

void NMagicBdrThread::SetPixel(std::uint8_t* plane, int column, int row, bool on) const
{
    std::uint8_t& byte = plane[std::size_t(row) * m_screen.RowBytes() + column / 8];
    const auto mask = std::uint8_t(0x80u >> (column % 8));
    byte = on ? std::uint8_t(byte | mask) : std::uint8_t(byte & ~mask);
}

// Edges at depth d, with the pattern position of each pixel:
//   top     row d,          columns d .. w-2-d       position = column
//   right   column w-1-d,   rows d .. h-2-d          position = row
//   bottom  row h-1-d,      columns d+1 .. w-1-d     position = w-1-column
//   left    column d,       rows d+1 .. h-1-d        position = h-1-row
template<typename Visit>
void NMagicBdrThread::ForEachBorderPixel(Visit visit) const
{
    const int w = m_screen.Width();
    const int h = m_screen.Height();
    for (int d = 0; d < m_params.borderWidth; ++d) {
        // Each edge stops one pixel short of the next corner, so no pixel is visited twice: 8 by 4
        // at depth 0 gives 7 + 3 + 7 + 3 = 20.
        for (int c = d; c <= w - 2 - d; ++c)
            visit(d, c, d, c);
        for (int r = d; r <= h - 2 - d; ++r)
            visit(d, w - 1 - d, r, r);
        for (int c = d + 1; c <= w - 1 - d; ++c)
            visit(d, c, h - 1 - d, w - 1 - c);
        for (int r = d + 1; r <= h - 1 - d; ++r)
            visit(d, d, r, h - 1 - r);
    }
}

void NMagicBdrThread::PaintPattern()
{
    const int depth = m_params.borderWidth;
    std::lock_guard guard(m_screen.Lock());
    ForEachBorderPixel([&](int d, int column, int row, int position) {
        // Bits that are 0 leave the pixel as it was, so painting relies on a frame that is already
        // dark.
        if (PatternBit(d, position))
            SetPixel(m_screen.Red(), column, row, true);
        if (m_params.dualColor && PatternBit(depth + d, position))
            SetPixel(m_screen.Green(), column, row, true);
    });
    m_screen.Changed();
}

void NMagicBdrThread::ClearPattern()
{
    std::lock_guard guard(m_screen.Lock());
    ForEachBorderPixel([&](int, int column, int row, int) {
        SetPixel(m_screen.Red(), column, row, false);
        SetPixel(m_screen.Green(), column, row, false);
    });
    m_screen.Changed();
}

void NMagicBdrThread::ShiftRuns(std::uint8_t* plane, int d, bool topBit, bool sideBit, bool clockwise)
{
    const int w = m_screen.Width();
    const int h = m_screen.Height();
    const int top = d, bottom = h - 1 - d, left = d, right = w - 1 - d;
    if (clockwise) {
        // top run to the right, right run down, bottom run left, left run up
        for (int c = right - 1; c > left; --c)
            SetPixel(plane, c, top, Pixel(plane, c - 1, top));
        SetPixel(plane, left, top, topBit);
        for (int r = bottom - 1; r > top; --r)
            SetPixel(plane, right, r, Pixel(plane, right, r - 1));
        SetPixel(plane, right, top, topBit);
        for (int c = left + 1; c < right; ++c)
            SetPixel(plane, c, bottom, Pixel(plane, c + 1, bottom));
        SetPixel(plane, right, bottom, topBit);
        for (int r = top + 1; r < bottom; ++r)
            SetPixel(plane, left, r, Pixel(plane, left, r + 1));
        SetPixel(plane, left, bottom, topBit);
        return;
    }
    // top run to the left, bottom run right; left run down, right run up
    for (int c = left; c < right - 1; ++c)
        SetPixel(plane, c, top, Pixel(plane, c + 1, top));
    SetPixel(plane, right - 1, top, topBit);
    for (int c = right; c > left + 1; --c)
        SetPixel(plane, c, bottom, Pixel(plane, c - 1, bottom));
    SetPixel(plane, left + 1, bottom, topBit);
    for (int r = bottom; r > top + 1; --r)
        SetPixel(plane, left, r, Pixel(plane, left, r - 1));
    // The vertical runs get their own bit, since their length differs from that of the horizontal
    // ones and they reach another pattern position.
    SetPixel(plane, left, top + 1, sideBit);
    for (int r = top; r < bottom - 1; ++r)
        SetPixel(plane, right, r, Pixel(plane, right, r + 1));
    SetPixel(plane, right, bottom - 1, sideBit);
}

void NMagicBdrThread::Clockwise()
{
    const int depth = m_params.borderWidth;
    {
        std::lock_guard guard(m_screen.Lock());
        for (int d = 0; d < depth; ++d) {
            const int position = m_m + d;
            ShiftRuns(m_screen.Red(), d, PatternBit(d, position), false, true);
            if (m_params.dualColor)
                ShiftRuns(m_screen.Green(), d, PatternBit(depth + d, position), false, true);
        }
        m_screen.Changed();
    }
    // Stepping back from 0 goes to m_len - 1, the same place in the repeating pattern.
    m_m = m_m == 0 ? m_len - 1 : m_m - 1;
    m_n = m_n == 0 ? m_len - 1 : m_n - 1;
}

void NMagicBdrThread::CounterClockwise()
{
    const int depth = m_params.borderWidth;
    {
        std::lock_guard guard(m_screen.Lock());
        for (int d = 0; d < depth; ++d) {
            ShiftRuns(m_screen.Red(), d, PatternBit(d, m_n - d), PatternBit(d, m_m - d), false);
            if (m_params.dualColor)
                ShiftRuns(m_screen.Green(), d, PatternBit(depth + d, m_n - d), PatternBit(depth + d, m_m - d), false);
        }
        m_screen.Changed();
    }
    m_m = m_m == 2 * m_len - 1 ? m_len : m_m + 1;
    m_n = m_n == 2 * m_len - 1 ? m_len : m_n + 1;
}

void NMagicBdrThread::Tick()
{
    switch (m_params.patternEffect) {
    case 0:
        Clockwise();
        break;
    case 1:
        CounterClockwise();
        break;
    case 2:
        // Lit for four ticks, dark for four. With length 8 the count starts at 7, so the painted
        // pattern is cleared at 8 and painted again at 12.
        if (m_t % 8 == 4)
            PaintPattern();
        else if (m_t % 8 == 0)
            ClearPattern();
        ++m_t;
        break;
    default:
        break;
    }
}

int NMagicBdrThread::Pass()
{
    if (m_drawable) {
        if (!m_painted) {
            PaintPattern();
            m_painted = true;
        }
        Tick();
    }
    // A pattern that cannot be drawn still yields a period, so the thread idles without touching
    // the screen.
    return m_params.patternSpeed * 5 + 10;
}
