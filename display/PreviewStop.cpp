/*
 * Latches a stop flag under a mutex and wakes all waiters; WaitFor's predicate covers early stops
 * and spurious wake-ups, and negative times become zero.
 */
#include "PreviewStop.h"

#include <QtGlobal>

#include <chrono>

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

bool PreviewStop::WaitFor(int ms)
{
    std::unique_lock guard(m_lock);
    return m_arrived.wait_for(guard, std::chrono::milliseconds(qMax(0, ms)), [this] { return m_stopped; });
}
