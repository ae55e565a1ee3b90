#pragma once

#include "PreviewStop.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A thread of the preview. Its run loop repeats one pass and the pass's wait
// until the stop request arrives; the waits end at once when it does. Tests
// drive Pass() directly without starting a thread.
class PreviewThread
{
public:
    PreviewThread() = default;
    // Derived classes call StopAndJoin() in their own destructor, so that
    // the thread never runs on a half-destroyed object.
    virtual ~PreviewThread();

    PreviewThread(const PreviewThread&) = delete;
    PreviewThread& operator=(const PreviewThread&) = delete;

    void Start();
    void Stop() { m_stop.Stop(); }
    bool IsStopped() const { return m_stop.IsStopped(); }
    // Waits up to `limit` for the thread to end and joins it; true when it
    // has ended (or never started).
    bool JoinFor(std::chrono::milliseconds limit);
    void StopAndJoin();

    // One pass of the loop; the result is how long to wait, in milliseconds,
    // before the next pass (the loop adds its own 1 ms).
    virtual int Pass() = 0;

protected:
    virtual void Run();
    PreviewStop& StopRequest() { return m_stop; }

private:
    PreviewStop m_stop;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_finished = false;
};
