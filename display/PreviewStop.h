#pragma once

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
    // Waits up to `ms` milliseconds; true when the stop request has arrived.
    bool WaitFor(int ms);

private:
    mutable std::mutex m_lock;
    std::condition_variable m_arrived;
    bool m_stopped = false;
};
