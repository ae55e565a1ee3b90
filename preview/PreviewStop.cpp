/*
 * A one-way flag under a mutex: Stop() sets it and wakes every waiter, and nothing here clears it
 * again.
 */
#include "PreviewStop.h"

void PreviewStop::Stop()
{
    {
        std::lock_guard guard(m_lock);
        m_stopped = true;
    }
    m_arrived.notify_all();
}

bool PreviewStop::IsStopped() const
{
    std::lock_guard guard(m_lock);
    return m_stopped;
}

bool PreviewStop::WaitUntil(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock guard(m_lock);
    // The flag is tested before sleeping, so an earlier stop returns at once.
    return m_arrived.wait_until(guard, deadline, [this] { return m_stopped; });
}
