/*
 * Runs passes on a thread of its own until a stop request ends the wait between two of them. The
 * thread's last act is to set a finished flag, which lets JoinFor() put a time limit on a join.
 */
#include "PreviewThread.h"

#include <QtGlobal>

PreviewThread::~PreviewThread()
{
    StopAndJoin();
}

void PreviewThread::StopAndJoin()
{
    Stop();
    if (m_thread.joinable())
        m_thread.join();
}

void PreviewThread::Start()
{
    m_thread = std::thread([this] {
        Run();
        {
            std::lock_guard guard(m_lock);
            m_finished = true;
        }
        m_ended.notify_all();
    });
}

bool PreviewThread::JoinFor(std::chrono::milliseconds limit)
{
    if (!m_thread.joinable())
        return true;
    {
        std::unique_lock guard(m_lock);
        if (!m_ended.wait_for(guard, limit, [this] { return m_finished; }))
            return false;
    }
    m_thread.join();
    return true;
}

void PreviewThread::Run()
{
    TimePoint due = Now();
    do {
        // A negative result counts as 0, so the period is at least 1 ms.
        const std::chrono::milliseconds period(qMax(0, Pass()) + 1);
        due = NextDeadline(due, period, Now());
    } while (!WaitUntil(due));
}

PreviewThread::TimePoint PreviewThread::NextDeadline(TimePoint due, std::chrono::steady_clock::duration period,
                                                     TimePoint now)
{
    const TimePoint next = due + period;
    // With due 100, period 10 and now 130, next is 110 and stands; at now 170 it lies 60 ms
    // behind, so 170 is taken.
    return now - next > CatchUpLimit ? now : next;
}
