/*
 * Plays one region of the program, choosing by its kind between cycling through stored pages and
 * redrawing a live value. Page kinds run a small state machine: load a page, play the entry steps,
 * dwell, play the exit steps, load the next. Its state lies in m_i and m_j, the steps done,
 * against m_n and m_m, the steps due; a page is finished when both have caught up. Hypertext adds
 * an outer round of items, each with a header that replaces the effects, delays and page range.
 */
#include "NRegionThread.h"

#include "ByteReader.h"
#include "DispBuffer.h"
#include "EffectEngine.h"
#include "NqzRegion.h"
#include "RegionData.h"

namespace {

constexpr quint8 Text = quint8(NqzRegion::KindText);
constexpr quint8 Hypertext = quint8(NqzRegion::KindHypertext);
constexpr quint8 Time = quint8(NqzRegion::KindTime);
constexpr quint8 Clock = quint8(NqzRegion::KindClock);
constexpr quint8 Countdown = quint8(NqzRegion::KindCountdown);
constexpr quint8 Temperature = quint8(NqzRegion::KindTemperature);

constexpr quint8 Backwards = 203;
constexpr quint8 ShowAtOnce = 49;
constexpr int MissingFile = 0xFFFF;

// Continuous text codes never have an exit effect.
bool IsContinuous(quint8 entry) { return entry == 102 || entry == 103 || entry == Backwards; }

} // namespace

NRegionThread::NRegionThread(DispBuffer& screen, const RegionBlockInfo& block, bool dualColor, PreviewClock clock)
    : m_screen(screen)
    , m_clock(std::move(clock))
    , m_kind(block.kind)
    , m_y(block.y)
    , m_entry(block.entryEffect)
    , m_exit(block.exitEffect)
    , m_entryDelay(qMax(1, block.entryDelay))
    , m_exitDelay(qMax(1, block.exitDelay))
    , m_dwell(block.dwell)
    , m_data(block.data)
    , m_endPos(block.data.size())
    , m_planes(block.x, block.width, block.height, dualColor)
{
    if (m_kind == Text && IsContinuous(m_entry)) {
        m_exit = EffectEngine::NoExit;
        // Backwards play begins at the end of the data. LastPage needs the plane sizes, so this
        // has to follow the setup of m_planes.
        if (m_entry == Backwards)
            m_readPos = LastPage();
    }
    SetUpLive();
}

NRegionThread::~NRegionThread()
{
    StopAndJoin();
}

qsizetype NRegionThread::PageSize() const
{
    return qsizetype(m_planes.PlaneSize()) * (m_planes.DualColor() ? 2 : 1);
}

qsizetype NRegionThread::LastPage() const
{
    const qsizetype page = PageSize();
    if (page <= 0 || m_endPos - m_itemStart < page)
        return m_itemStart;
    // Counts whole pages, leaving out a cut-off rest: 1000 bytes from position 0 with pages of 300
    // give 600. Less than one page gives the item's start.
    return m_itemStart + ((m_endPos - m_itemStart) / page - 1) * page;
}

int NRegionThread::Pass()
{
    switch (m_kind) {
    case Text:
    case Hypertext:
        return PageCyclePass();
    case Time:
        DrawTime();
        CopyToScreen();
        return 0;
    case Clock:
        // The stored page is copied afresh on every pass, which wipes the hands of the previous
        // one before they are drawn anew.
        m_planes.CopyPageToWork();
        for (int hand = 0; hand < 3; ++hand)
            DrawHand(hand);
        CopyToScreen();
        return 0;
    case Countdown:
        m_planes.CopyPageToWork();
        DrawCountdown();
        CopyToScreen();
        return 0;
    case Temperature:
        m_planes.CopyPageToWork();
        DrawTemperature();
        CopyToScreen();
        return 0;
    default:
        return 0;
    }
}

void NRegionThread::SetUpCycle()
{
    const int w = m_planes.Width();
    const int h = m_planes.Height();
    // Remembered here because the random choice overwrites m_entry and m_exit with the code picked
    // for the page.
    m_randomEntry = m_entry == EffectEngine::Random;
    m_randomExit = m_exit == EffectEngine::Random;
    m_n = EffectEngine::StepCount(m_entry, w, h);
    m_m = EffectEngine::StepCount(m_exit, w, h);
    // Both phases are marked as finished, so that the next step of the cycle is to load a page.
    m_i = m_n;
    m_j = m_m;
    m_k = 0;
    m_cycleReady = true;
}

int NRegionThread::PageCyclePass()
{
    // The next header is due once the item's pages are used up and the last one has played out.
    // After a failed read the item has 0 pages, so the next pass comes here again and tries the
    // following one.
    if (m_kind == Hypertext && m_k >= m_itemPages && m_i >= m_n && m_j >= m_m) {
        if (!ReadItemHeader())
            return 0;
        SetUpCycle();
    } else if (!m_cycleReady) {
        SetUpCycle();
    }
    const int w = m_planes.Width();
    const int h = m_planes.Height();
    if (m_i >= m_n && m_j >= m_m) {
        if (m_entry == Backwards)
            LoadPreviousPage();
        else
            LoadNextPage();
        if (m_randomEntry) {
            m_entry = quint8(m_clock.random(40));
            m_n = EffectEngine::StepCount(m_entry, w, h);
        }
        if (m_randomExit) {
            m_exit = quint8(m_clock.random(28));
            m_m = EffectEngine::StepCount(m_exit, w, h);
        }
        m_i = m_j = 0;
        if (m_kind == Hypertext)
            ++m_k;
    }
    if (m_i < m_n) {
        EffectEngine::EffectStep(m_planes, m_entry, m_i++, m_entry);
        CopyToScreen();
        // The dwell is added to the last entry step: delay 50 and dwell 3 make that step wait
        // 3050.
        return m_i == m_n ? m_entryDelay + m_dwell * 1000 : m_entryDelay;
    }
    if (m_j < m_m) {
        // Done once, before the first exit step; the next load fills the page again.
        if (m_j == 0)
            m_planes.ClearPage();
        EffectEngine::EffectStep(m_planes, m_exit, m_j++, m_entry);
        CopyToScreen();
        return m_exitDelay;
    }
    return 0;
}

// Hypertext item header:
//   0  entry effect   1  exit effect   2-3 entry delay   4-5 exit delay
//   6  dwell          7-8 page count (0xFFFF: the file is missing)
//   9  animation flag (an animated picture: one frame per entry delay)
bool NRegionThread::ReadItemHeader()
{
    // Backwards play leaves the read position inside the item, so it is moved to the item's end,
    // where the next header begins.
    if (m_entry == Backwards)
        m_readPos = m_endPos;
    if (m_readPos >= m_data.size())
        m_readPos = 0;
    ByteReader r(m_data, m_readPos);
    const quint8 entry = r.u8();
    const quint8 exit = r.u8();
    const int entryDelay = r.u16();
    const int exitDelay = r.u16();
    const int dwell = r.u8();
    int pages = r.u16();
    const bool animated = r.u8() != 0;
    if (!r.ok() || m_data.size() - m_readPos < RegionData::HeaderSize) {
        // A header cut off by the end of the data: start again at the first.
        m_readPos = m_data.size();
        m_itemPages = 0;
        return false;
    }
    m_readPos += RegionData::HeaderSize;
    m_entry = entry;
    m_exit = exit;
    m_entryDelay = entryDelay;
    m_exitDelay = exitDelay;
    m_dwell = dwell;
    if (animated) {
        m_entry = ShowAtOnce;
        m_exit = EffectEngine::NoExit;
        m_dwell = 0;
    }
    if (IsContinuous(m_entry))
        m_exit = EffectEngine::NoExit;
    if (pages == MissingFile)
        pages = 0;
    const qsizetype page = PageSize();
    const qsizetype fit = page > 0 ? (m_data.size() - m_readPos) / page : 0;
    // The page count is cut to what the data holds: a header asking for 4 pages of 512 with 1300
    // bytes left gets 2, and m_endPos then lies 1024 bytes on.
    pages = int(qMin<qsizetype>(pages, fit));
    m_itemStart = m_readPos;
    m_endPos = m_readPos + pages * page;
    m_itemPages = pages;
    if (pages == 0) {
        // An item without pages is stepped over; the position now points just behind its header,
        // where the next one is looked for.
        m_readPos = m_endPos;
        return false;
    }
    if (m_entry == Backwards)
        m_readPos = m_itemStart + (pages - 1) * page;
    return true;
}

void NRegionThread::LoadNextPage()
{
    const qsizetype plane = m_planes.PlaneSize();
    m_planes.ReadPlane(RegionPlanes::PageRed, m_data, m_readPos);
    if (m_planes.DualColor()) {
        m_readPos += plane;
        m_planes.ReadPlane(RegionPlanes::PageGreen, m_data, m_readPos);
    }
    m_readPos += plane;
    // Text starts over at the first page and a clock just behind its header. Hypertext stays at
    // m_endPos, as the next item's header follows there.
    if (m_readPos >= m_endPos) {
        if (m_kind == Text)
            m_readPos = 0;
        else if (m_kind == Clock)
            m_readPos = RegionData::HeaderSize;
    }
}

void NRegionThread::LoadPreviousPage()
{
    const qsizetype plane = m_planes.PlaneSize();
    const bool dual = m_planes.DualColor();
    m_planes.ReadPlane(RegionPlanes::PageRed, m_data, m_readPos);
    if (dual) {
        m_readPos += plane;
        m_planes.ReadPlane(RegionPlanes::PageGreen, m_data, m_readPos);
    }
    // In dual colour the position now stands at the green plane, one plane into the page. Going
    // back three planes reaches the previous page's red: with planes of 100, the page at 400
    // leaves 500, and 500 - 300 = 200. From the first page it wraps to the last.
    if (m_readPos <= m_itemStart + (dual ? plane : 0))
        m_readPos = LastPage();
    else
        m_readPos -= dual ? 3 * plane : plane;
}

void NRegionThread::CopyToScreen()
{
    m_planes.CopyToScreen(m_screen, m_y);
}
