#pragma once

#include "PreviewClock.h"
#include "PreviewThread.h"
#include "RegionBlockInfo.h"
#include "RegionPlanes.h"

#include <QPoint>

class DispBuffer;

// Plays one region of the previewed program the way a controller shows it:
// text and hypertext pages enter with an entry effect, stay for the dwell
// time and leave with an exit effect; live kinds redraw their value over
// their background on every pass. It composes in planes of its own and
// copies them into the screen after every change, inside its own rectangle.
class NRegionThread : public PreviewThread
{
public:
    NRegionThread(DispBuffer& screen, const RegionBlockInfo& block, bool dualColor, PreviewClock clock);
    ~NRegionThread() override;

    int Pass() override;

    const RegionPlanes& Planes() const { return m_planes; }
    quint8 EntryEffect() const { return m_entry; }
    quint8 ExitEffect() const { return m_exit; }
    qsizetype ReadPosition() const { return m_readPos; }

    void LoadNextPage();
    void LoadPreviousPage();
    void CopyToScreen();

    // Live values, drawn with the preview font into the work planes.
    // Text colours: 0 red, 1 green, 2 both. DrawGlyph writes the glyph's
    // whole cell, cut off at the region's edges, and gives the column after
    // it (the region width when it was cut at the right edge).
    int DrawGlyph(int x, int y, int colour, int code, int size);
    void DrawTime();
    void DrawHand(int hand);
    void DrawCountdown();
    void DrawTemperature();
    void FillTriangle(QPoint a, QPoint b, QPoint c, int colour);
    void FillDisc(int cx, int cy, int radius, int colour);

    static int DigitCount(qint64 value, int minimum);
    static int DigitAt(qint64 value, int k);

    struct TimePart
    {
        int style = 255;
        int colour = 0;
        int width = 0;
        int height = 0;
        int x = 0;
        int y = 0;
    };
    // What a time region shows where: date, week and time, and the block's
    // origin in the region.
    struct TimeLayout
    {
        int size = 0;
        TimePart date, week, time;
        int width = 0;
        int height = 0;
        int x0 = 0;
        int y0 = 0;
    };
    const TimeLayout& Layout() const { return m_time; }
    // The time layout of a time header on a region w x h; `weekday` (Sunday
    // 0) sizes the full weekday name.
    static TimeLayout ComputeTimeLayout(const QByteArray& header, int w, int h, bool dualColor, int weekday);

    struct Hand
    {
        int width = 0;
        int colour = 0; // colour value, 1 to 3
        int length = 0;
    };
    const Hand& ClockHand(int hand) const { return m_hands[hand]; }

private:
    void SetUpLive();
    void SetUpClock();
    void SetUpCountdown();
    void SetUpTemperature();
    int DrawNumber(int x, int y, int colour, qint64 value, int minimumDigits, int size);
    int TextColour(quint8 stored) const { return m_planes.DualColor() ? stored : 0; }

    int PageCyclePass();
    void SetUpCycle();
    // Reads the hypertext item header at the read position; false when the
    // item has no page to play.
    bool ReadItemHeader();
    qsizetype PageSize() const;
    // The read position of the last whole page of the pages being played.
    qsizetype LastPage() const;

    DispBuffer& m_screen;
    PreviewClock m_clock;
    quint8 m_kind;
    int m_y;
    quint8 m_entry;
    quint8 m_exit;
    int m_entryDelay;
    int m_exitDelay;
    int m_dwell;
    QByteArray m_data;
    qsizetype m_readPos = 0;
    qsizetype m_itemStart = 0;
    qsizetype m_endPos = 0;
    RegionPlanes m_planes;

    bool m_cycleReady = false;
    bool m_randomEntry = false;
    bool m_randomExit = false;
    int m_n = 0; // entry steps
    int m_m = 0; // exit steps
    int m_i = 0;
    int m_j = 0;
    int m_k = 0; // pages of the current item shown
    int m_itemPages = 0;

    TimeLayout m_time;
    int m_centreX = 0;
    int m_centreY = 0;
    Hand m_hands[3];
    // Countdown: units (8 days, 4 hours, 2 minutes, 1 seconds), target in
    // local epoch seconds, position (0xFFFF centred), unit language, mode.
    struct CountdownState
    {
        int units = 0;
        int size = 0;
        int numberColour = 0;
        int unitColour = 0;
        qint64 target = 0;
        int x = 0xFFFF;
        int y = 0xFFFF;
        int language = 0;
        int mode = 0;
    } m_countdown;
    struct TemperatureState
    {
        int unit = 0;
        int size = 0;
        int numberColour = 0;
        int unitColour = 0;
        int x = 0xFFFF;
        int y = 0xFFFF;
    } m_temperature;
};
