#include <gtest/gtest.h>

#include "PreviewThread.h"

#include <vector>

namespace {

using TimePoint = PreviewThread::TimePoint;
using std::chrono::milliseconds;

TimePoint at(int ms)
{
    return TimePoint(milliseconds(ms));
}

// A preview thread on a clock of its own: every pass takes the time its
// script gives and asks for the same delay; waiting moves the clock to the
// deadline at once. It stops after the scripted passes.
class ScriptedThread : public PreviewThread
{
public:
    ScriptedThread(int delay, std::vector<int> work) : m_delay(delay), m_work(std::move(work)) {}
    ~ScriptedThread() override { StopAndJoin(); }

    void RunOnThisThread() { Run(); }

    int Pass() override
    {
        starts.push_back(int(std::chrono::duration_cast<milliseconds>(m_now.time_since_epoch()).count()));
        m_now += milliseconds(m_work[starts.size() - 1]);
        return m_delay;
    }

    std::vector<int> starts;

protected:
    TimePoint Now() const override { return m_now; }
    bool WaitUntil(TimePoint deadline) override
    {
        m_now = std::max(m_now, deadline);
        return starts.size() == m_work.size();
    }

private:
    int m_delay;
    std::vector<int> m_work;
    TimePoint m_now = at(0);
};

} // namespace

TEST(PreviewThread, nextDeadlineKeepsToTheScheduleUnlessFarBehind)
{
    struct Case
    {
        int due, period, now, next;
    };
    const Case cases[] = {
        {0, 31, 3, 31},     // the work of the pass does not add to the wait
        {0, 31, 31, 31},    // the work took the whole period: no wait
        {31, 31, 71, 62},   // late: the schedule holds, the next pass is due at once
        {0, 2, 40, 2},      // many periods behind: the passes catch up
        {0, 2, 52, 2},      // just within the catch-up limit
        {0, 2, 53, 53},     // beyond it: starts again from now
        {31, 31, 200, 200}, // a stall: no hurrying through the missed passes
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewThread::NextDeadline(at(c.due), milliseconds(c.period), at(c.now)), at(c.next))
            << c.due << " + " << c.period << " at " << c.now;
}

TEST(PreviewThread, passesStartOnTheirDeadlinesWhateverTheirWork)
{
    struct Case
    {
        const char* what;
        int delay; // ms; the loop adds its own millisecond
        std::vector<int> work;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {"busy passes", 30, {3, 3, 3, 3}, {0, 31, 62, 93}},
        {"one late pass", 30, {3, 40, 3, 3, 3}, {0, 31, 71, 93, 124}},
        {"a stall", 30, {3, 200, 3, 3}, {0, 31, 231, 262}},
        // A pass every 2 ms whose second takes 9: the passes due at 4, 6, 8
        // and 10 follow at once, and from 12 on they are on time again.
        {"catching up at speed 1", 1, {1, 9, 0, 0, 0, 0, 0, 0}, {0, 2, 11, 11, 11, 11, 12, 14}},
    };
    for (const Case& c : cases) {
        ScriptedThread thread(c.delay, c.work);
        thread.RunOnThisThread();
        EXPECT_EQ(thread.starts, c.starts) << c.what;
    }
}
