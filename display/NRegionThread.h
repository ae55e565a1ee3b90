#pragma once

#include "PreviewClock.h"
#include "PreviewThread.h"
#include "RegionBlockInfo.h"
#include "RegionPlanes.h"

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

private:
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
};
