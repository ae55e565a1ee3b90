/*
 * Runs the preview's players and turns their drawing into repaint notices. The display thread
 * itself creates and starts the players in Run, then loops over Pass, which compares the screen's
 * generation with the last one reported, and finally stops the players. They share nothing here
 * but the screen, whose lock guards planes and generation.
 */
#include "NDispThread.h"

#include "DispBuffer.h"
#include "NBdrThread.h"
#include "NMagicBdrThread.h"
#include "NRegionThread.h"
#include "PreviewBlockReader.h"
#include "PreviewLog.h"

#include <algorithm>

NDispThread::NDispThread(DispBuffer& screen, PreviewParams params, PreviewClock clock, FrameReady frameReady)
    : m_screen(screen)
    , m_params(std::move(params))
    , m_clock(std::move(clock))
    , m_frameReady(std::move(frameReady))
{
    std::lock_guard guard(m_screen.Lock());
    const std::size_t size = std::size_t(m_screen.RowBytes()) * m_screen.Height();
    std::fill_n(m_screen.Red(), size, 0);
    std::fill_n(m_screen.Green(), size, 0);
    m_screen.Changed();
}

NDispThread::~NDispThread()
{
    // The display thread fills the player list, so it must have ended before the list is used
    // here.
    StopAndJoin();
    StopPlayers();
}

int NDispThread::RegionPlayerCount() const
{
    return int(m_regionPlayers.size());
}

void NDispThread::Run()
{
    StartPlayers();
    PreviewThread::Run();
    m_playersEnded = StopPlayers();
}

void NDispThread::StartPlayers()
{
    m_border = PreviewBlockReader::ReadBorderParams(m_params);
    if (m_border.borderMode == BorderParams::RingBorder)
        m_borderPlayer = std::make_unique<NBdrThread>(m_screen, m_border, m_clock);
    else if (m_border.borderMode == BorderParams::PatternBorder)
        m_borderPlayer = std::make_unique<NMagicBdrThread>(m_screen, m_border);
    if (m_borderPlayer)
        m_borderPlayer->Start();
    for (const quint32 offset : PreviewBlockReader::RegionOffsets(m_params.programBlock)) {
        if (offset == 0)
            continue;
        const std::optional<RegionBlockInfo> block = PreviewBlockReader::ReadRegion(m_params.programBlock, offset);
        if (!block) {
            // A bad block costs its own region; the others still play.
            qCWarning(lcPreview) << "region block at" << offset << "lies outside the program block";
            continue;
        }
        m_regionPlayers.push_back(std::make_unique<NRegionThread>(m_screen, *block, m_params.dualColor, m_clock));
        m_regionPlayers.back()->Start();
    }
}

bool NDispThread::StopPlayers()
{
    // Everyone is told to stop before the first join, so the players wind down side by side. The
    // limit applies per player: four that hang take up to 8 seconds.
    if (m_borderPlayer)
        m_borderPlayer->Stop();
    for (const auto& player : m_regionPlayers)
        player->Stop();
    bool ended = true;
    const auto join = [&ended](PreviewThread& player) {
        if (!player.JoinFor(PlayerJoinLimit)) {
            qCWarning(lcPreview) << "a preview player did not end in time";
            ended = false;
        }
    };
    if (m_borderPlayer)
        join(*m_borderPlayer);
    for (const auto& player : m_regionPlayers)
        join(*player);
    return ended;
}

int NDispThread::Pass()
{
    std::uint64_t generation;
    {
        std::lock_guard guard(m_screen.Lock());
        generation = m_screen.Generation();
    }
    // Several changes between two passes make one report: going from 7 to 10 calls the receiver
    // once. The call is made after the lock is released, so a receiver that locks the screen does
    // not wait for this thread.
    if (generation != m_shown) {
        m_shown = generation;
        if (m_frameReady)
            m_frameReady();
    }
    return 0;
}

void NDispThread::Stop()
{
    // The stop has to be in place before the wake-up, because the woken waiter asks IsStopped and
    // would otherwise go back to sleep.
    PreviewThread::Stop();
    m_screen.WakeWaiters();
}

bool NDispThread::WaitUntil(TimePoint deadline)
{
    if (PreviewThread::WaitUntil(deadline))
        return true;
    return !m_screen.WaitForChange(m_shown, [this] { return IsStopped(); });
}
