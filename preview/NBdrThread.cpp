/*
 * Plays a ring border by keeping one bit per frame pixel in a red and a green ring and copying
 * them into the screen planes pass after pass. The constructor settles the effect code, sizes the
 * rings and fills them; from then on Pass writes the rings out and Tick turns, blinks or recolours
 * them for the next pass. Effect codes mix small numbers and characters, so 3 and '3' are
 * different effects. The rings belong to this object, while the planes are shared and written
 * under the screen's lock.
 */
#include "NBdrThread.h"

#include "DispBuffer.h"

#include <QPoint>

#include <algorithm>

namespace {

bool In(quint8 code, std::initializer_list<int> codes)
{
    for (const int c : codes)
        if (code == c)
            return true;
    return false;
}

constexpr quint8 RandomRing = '0';

} // namespace

NBdrThread::NBdrThread(DispBuffer& screen, const BorderParams& params, const PreviewClock& clock)
    : m_screen(screen)
    , m_effect(params.ringEffect)
    , m_speed(params.ringSpeed)
    , m_direction(params.ringDirection)
    , m_colour(params.dualColor ? params.ringColor : 0)
{
    const int w = screen.Width();
    const int h = screen.Height();
    // The four corners lie on two edges at once, hence the minus 4: a 4 by 3 screen has 8 + 6 - 4
    // = 10 positions. A screen without area gets empty rings.
    const int length = w > 0 && h > 0 ? qMax(0, 2 * w + 2 * h - 4) : 0;
    m_red.assign(std::size_t(length), false);
    m_green.assign(std::size_t(length), false);
    // The random code has to be settled before the two calls below, as both the period and the
    // first fill depend on it.
    if (m_effect == RandomRing)
        m_effect = quint8(clock.random(19));
    m_period = TickPeriod(m_effect, m_speed);
    FillRing();
}

NBdrThread::~NBdrThread()
{
    // The thread works on this object's rings, so it must end before they are destroyed.
    StopAndJoin();
}

quint8 NBdrThread::PatternByte(quint8 code)
{
    if (In(code, {4, 9, 11, '3', '6'}))
        return 0xAA;
    if (In(code, {5, 10, 12, '4', '7'}))
        return 0xCC;
    return 0xFF;
}

int NBdrThread::TickPeriod(quint8 code, int speed)
{
    // With speed 3 this group ticks every 400, the next one every 4 and the remaining codes every
    // 100.
    if (In(code, {3, 4, 5, 9, 10, 11, 12, '2', '3', '4', '5', '6', '7'}))
        return speed * 50 + 250;
    if (In(code, {'8', '9', 'a', 'b', 'c', 'd'}))
        return speed + 1;
    return 100;
}

// Positions: the top row left to right (0 to w - 1), the right column
// downwards from row 1 (w to w + h - 2), the bottom row from column w - 2
// leftwards (w + h - 1 to 2w + h - 3), the left column upwards from row
// h - 2 to row 1 (2w + h - 2 to 2w + 2h - 5).
QPoint NBdrThread::RingPixel(int p, int w, int h)
{
    // For w = 4 and h = 3, position 3 is (3, 0), 5 is (3, 2), 8 is (0, 2) and 9 is (0, 1).
    if (p < w)
        return {p, 0};
    if (p < w + h - 1)
        return {w - 1, p - w + 1};
    if (p < 2 * w + h - 2)
        return {w - 2 - (p - (w + h - 1)), h - 1};
    return {0, h - 2 - (p - (2 * w + h - 2))};
}

void NBdrThread::FillStretch(std::vector<bool>& ring, int from, int count, quint8 pattern)
{
    // The bit is picked by ring position, not by distance from `from`, so separate stretches keep
    // one phase: 0xCC at position 5 tests 0x04 and lights it.
    for (int p = from; p < from + count && p < int(ring.size()); ++p)
        ring[std::size_t(p)] = pattern & (0x80u >> (p % 8));
}

void NBdrThread::Rotate(std::vector<bool>& ring, bool clockwise)
{
    // Without an element, the `+ 1` below would step past the end.
    if (ring.empty())
        return;
    // The last bit moves to position 0 and the others go up by one, which is clockwise in the
    // ring's numbering.
    if (clockwise)
        std::rotate(ring.rbegin(), ring.rbegin() + 1, ring.rend());
    else
        std::rotate(ring.begin(), ring.begin() + 1, ring.end());
}

void NBdrThread::FillRing()
{
    const quint8 p = PatternByte(m_effect);
    const int l = RingLength();
    auto both = [&](bool redToo, bool greenToo, auto fill) {
        if (redToo)
            fill(m_red);
        if (greenToo)
            fill(m_green);
    };
    auto whole = [&](quint8 pattern) { return [=](std::vector<bool>& ring) { FillStretch(ring, 0, l, pattern); }; };
    auto half = [&](std::vector<bool>& ring) { FillStretch(ring, 0, l / 2, p); };
    auto two = [&](std::vector<bool>& ring) {
        FillStretch(ring, 0, l / 4, p);
        FillStretch(ring, l / 2, l / 4, p);
    };
    auto four = [&](std::vector<bool>& ring) {
        // With l = 60, stretches of 7 start at 0, 15, 30 and 45.
        for (const int at : {0, l / 4, l / 2, l / 2 + l / 4})
            FillStretch(ring, at, l / 8, p);
    };
    if (In(m_effect, {3, 4, 5, 9, 10, '2', '3', '4', '5', '6', '7'})) {
        both(ShowsRed(), ShowsGreen(), whole(p));
    } else if (In(m_effect, {11, 12})) {
        // Green takes the complement, so a position is lit in exactly one of the two planes when
        // both are shown.
        FillStretch(m_red, 0, l, p);
        if (Coloured())
            FillStretch(m_green, 0, l, quint8(~p));
    } else if (m_effect == '8') {
        both(ShowsRed(), ShowsGreen(), half);
    } else if (m_effect == '9') {
        both(ShowsRed(), ShowsGreen(), two);
    } else if (m_effect == 'a') {
        both(ShowsRed(), ShowsGreen(), four);
    } else if (m_effect == 'b') {
        both(true, Coloured(), four);
    } else if (m_effect == 'c') {
        both(true, Coloured(), two);
    } else if (m_effect == 'd') {
        both(true, Coloured(), half);
    }
}

void NBdrThread::Tick()
{
    const bool clockwise = m_direction == 0;
    const quint8 p = PatternByte(m_effect);
    const int l = RingLength();
    if (In(m_effect, {3, 4, 5})) {
        const bool on = m_tick % 2 == 0;
        if (ShowsRed())
            std::fill(m_red.begin(), m_red.end(), on);
        if (ShowsGreen())
            std::fill(m_green.begin(), m_green.end(), on);
    } else if (In(m_effect, {9, 10, '8', '9', 'a'})) {
        Rotate(m_red, clockwise);
        if (Coloured())
            Rotate(m_green, clockwise);
    } else if (In(m_effect, {11, 12, 'b', 'c', 'd'})) {
        Rotate(m_red, clockwise);
        if (Coloured())
            Rotate(m_green, !clockwise);
    } else if (In(m_effect, {'5', '6', '7'})) {
        // With both colours shown, three ticks give red alone, green alone, then both.
        const int phase = m_tick % 3;
        FillStretch(m_red, 0, l, phase == 1 ? 0 : p);
        if (Coloured())
            FillStretch(m_green, 0, l, phase == 0 ? 0 : p);
    }
    ++m_tick;
}

int NBdrThread::Pass()
{
    // Writing comes before the tick, so the first frame shows the rings as FillRing left them.
    RingToScreen();
    Tick();
    return m_period;
}

void NBdrThread::RingToScreen()
{
    const int w = m_screen.Width();
    const int h = m_screen.Height();
    const int rowBytes = m_screen.RowBytes();
    std::lock_guard guard(m_screen.Lock());
    for (int p = 0; p < RingLength(); ++p) {
        const QPoint at = RingPixel(p, w, h);
        // Pixel (10, 2) with 4 bytes per row is byte 9, mask 0x20.
        const std::size_t byte = std::size_t(at.y()) * rowBytes + at.x() / 8;
        const std::uint8_t mask = std::uint8_t(0x80u >> (at.x() % 8));
        if (ShowsRed())
            m_screen.Red()[byte] = m_red[std::size_t(p)] ? (m_screen.Red()[byte] | mask) : (m_screen.Red()[byte] & ~mask);
        if (ShowsGreen())
            m_screen.Green()[byte] =
                m_green[std::size_t(p)] ? (m_screen.Green()[byte] | mask) : (m_screen.Green()[byte] & ~mask);
    }
    m_screen.Changed();
}
