#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A preview thread's stop request. It exists before the thread starts, so a
// stop that comes early is never lost, and every wait ends the moment it
// arrives.
class PreviewStop
{
public:
    void Stop();
    bool IsStopped() const;
    // Waits until `deadline`; true when the stop request has arrived.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline);

private:
    mutable std::mutex m_lock;
    std::condition_variable m_arrived;
    bool m_stopped = false;
};
