#pragma once

#include "BorderParams.h"
#include "PreviewClock.h"
#include "PreviewThread.h"

#include <vector>

class DispBuffer;

// Animates the plain ring border: the screen's outermost pixel frame,
// L = 2w + 2h - 4 positions numbered clockwise from the top-left corner.
// A red and a green ring of L bits are filled by the ring effect and turned,
// blinked or cycled every tick, then written into the screen planes.
class NBdrThread : public PreviewThread
{
public:
    NBdrThread(DispBuffer& screen, const BorderParams& params, const PreviewClock& clock);
    ~NBdrThread() override;

    // Writes the rings, then performs the tick's action; the result is the
    // tick period.
    int Pass() override;

    static quint8 PatternByte(quint8 code);
    static int TickPeriod(quint8 code, int speed);
    // The screen pixel (column, row) of ring position `position`.
    static QPoint RingPixel(int position, int width, int height);

    quint8 Effect() const { return m_effect; }
    int RingLength() const { return int(m_red.size()); }
    bool RedAt(int position) const { return m_red[std::size_t(position)]; }
    bool GreenAt(int position) const { return m_green[std::size_t(position)]; }

    void RingToScreen();

private:
    void FillRing();
    void Tick();
    bool ShowsRed() const { return m_colour == 0 || m_colour == 2; }
    bool ShowsGreen() const { return m_colour == 1 || m_colour == 2; }
    bool Coloured() const { return m_colour != 0; }
    // Positions `from` to `from + count - 1` take the pattern byte's bits.
    static void FillStretch(std::vector<bool>& ring, int from, int count, quint8 pattern);
    static void Rotate(std::vector<bool>& ring, bool clockwise);

    DispBuffer& m_screen;
    quint8 m_effect;
    int m_speed;
    int m_direction;
    int m_colour;
    int m_period;
    int m_tick = 0;
    std::vector<bool> m_red;
    std::vector<bool> m_green;
};
