/*
 * Repeats passes on a worker thread until stopped; m_finished, set under the lock, gives JoinFor a
 * time limit that std::thread::join lacks.
 */
#include "PreviewThread.h"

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
    // WaitFor returns true on a stop; a pass result of 0 still waits 1 ms.
    while (!m_stop.WaitFor(Pass() + 1)) {
    }
}
