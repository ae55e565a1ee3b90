#pragma once

#include "PreviewStop.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A thread of the preview. Its run loop repeats one pass and the pass's wait
// until the stop request arrives; the waits end at once when it does. The
// passes keep to a schedule of absolute deadlines, as a controller's steps
// do: the work of a pass does not add to its wait, and a late pass does not
// make the following ones late. Tests drive Pass() directly without
// starting a thread.
class PreviewThread
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    PreviewThread() = default;
    // Derived classes call StopAndJoin() in their own destructor, so that
    // the thread never runs on a half-destroyed object.
    virtual ~PreviewThread();

    PreviewThread(const PreviewThread&) = delete;
    PreviewThread& operator=(const PreviewThread&) = delete;

    void Start();
    virtual void Stop() { m_stop.Stop(); }
    bool IsStopped() const { return m_stop.IsStopped(); }
    // Waits up to `limit` for the thread to end and joins it; true when it
    // has ended (or never started).
    bool JoinFor(std::chrono::milliseconds limit);
    void StopAndJoin();

    // One pass of the loop; the result is how long to wait, in milliseconds,
    // before the next pass (the loop adds its own 1 ms), counted from when
    // this pass was due.
    virtual int Pass() = 0;

    // When the next pass is due: `period` after the last one was due, so
    // that passes which ran late catch up at once. When that lies more than
    // CatchUpLimit behind `now` (the machine stalled), the schedule starts
    // again from `now` rather than hurrying through the passes it missed.
    static TimePoint NextDeadline(TimePoint due, std::chrono::steady_clock::duration period, TimePoint now);
    static constexpr std::chrono::milliseconds CatchUpLimit{50};

protected:
    virtual void Run();
    // The run loop's clock and wait; tests put in a clock of their own.
    virtual TimePoint Now() const { return std::chrono::steady_clock::now(); }
    // Waits until `deadline`; true when the stop request has arrived.
    virtual bool WaitUntil(TimePoint deadline) { return m_stop.WaitUntil(deadline); }
    PreviewStop& StopRequest() { return m_stop; }

private:
    PreviewStop m_stop;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_finished = false;
};
