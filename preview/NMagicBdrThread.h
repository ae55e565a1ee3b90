#pragma once

#include "BorderParams.h"
#include "PreviewThread.h"

#include <cstdint>

class DispBuffer;

// Animates the pattern border: `borderWidth` rings of pattern bits (depth 0
// outermost) running clockwise, counter-clockwise or blinking. Each corner
// pixel belongs to the edge whose clockwise run starts there; positions
// along an edge count from that corner, modulo the pattern length.
class NMagicBdrThread : public PreviewThread
{
public:
    NMagicBdrThread(DispBuffer& screen, const BorderParams& params);
    ~NMagicBdrThread() override;

    // The first pass paints the pattern; every pass performs one tick of the
    // effect. The result is the tick period.
    int Pass() override;

    // False when the pattern cannot be drawn: length 0, no rows, or fewer
    // data than two planes of `borderWidth` rows.
    bool Drawable() const { return m_drawable; }
    bool PatternBit(int row, int position) const;

    void PaintPattern();
    void ClearPattern();

private:
    void Tick();
    void Clockwise();
    void CounterClockwise();
    // Runs of the four edges at depth d, each shifted one pixel in its
    // direction with `bit` entering, in `plane`.
    void ShiftRuns(std::uint8_t* plane, int d, bool topBit, bool sideBit, bool clockwise);
    bool Pixel(const std::uint8_t* plane, int column, int row) const;
    void SetPixel(std::uint8_t* plane, int column, int row, bool on) const;
    template<typename Visit>
    void ForEachBorderPixel(Visit visit) const;

    DispBuffer& m_screen;
    BorderParams m_params;
    int m_len;
    int m_rowBytes;
    bool m_drawable;
    bool m_painted = false;
    int m_n = 0;
    int m_m = 0;
    int m_t = 0;
};
