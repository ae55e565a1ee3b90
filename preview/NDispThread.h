#pragma once

#include "BorderParams.h"
#include "PreviewClock.h"
#include "PreviewParams.h"
#include "PreviewThread.h"

#include <functional>
#include <memory>
#include <vector>

class DispBuffer;

// The preview's display thread: reads the program header, starts the border
// player and one region player per region block, and tells the form every
// time the screen planes have changed, at most once a millisecond, until it
// is stopped. Then it stops the players and waits for them to end. While
// nothing changes it sleeps.
class NDispThread : public PreviewThread
{
public:
    // Called on the display thread; the receiver repaints from the screen
    // planes on its own thread.
    using FrameReady = std::function<void()>;

    static constexpr std::chrono::milliseconds PlayerJoinLimit{2000};

    // Clears the screen planes.
    NDispThread(DispBuffer& screen, PreviewParams params, PreviewClock clock, FrameReady frameReady);
    ~NDispThread() override;

    // Reports a change of the screen planes since the last pass.
    int Pass() override;
    void Stop() override;

    const BorderParams& Border() const { return m_border; }
    int RegionPlayerCount() const;
    bool HasBorderPlayer() const { return m_borderPlayer != nullptr; }
    // After the thread has been joined: whether every player it started had
    // ended when it stopped them, so that freeing it cannot block.
    bool PlayersEnded() const { return m_playersEnded; }

protected:
    void Run() override;
    // The millisecond between two reports, then until the planes change.
    bool WaitUntil(TimePoint deadline) override;

private:
    void StartPlayers();
    // True when every player ended within its limit.
    bool StopPlayers();

    DispBuffer& m_screen;
    PreviewParams m_params;
    PreviewClock m_clock;
    FrameReady m_frameReady;
    BorderParams m_border;
    std::uint64_t m_shown = ~std::uint64_t(0);
    bool m_playersEnded = true;
    std::unique_ptr<PreviewThread> m_borderPlayer;
    std::vector<std::unique_ptr<PreviewThread>> m_regionPlayers;
};
