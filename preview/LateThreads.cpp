#include "LateThreads.h"

#include "PreviewLog.h"

#include <condition_variable>
#include <mutex>

// Shared with the threads, so that one left running past its owner counts
// down on state that is still there.
struct LateThreads::State
{
    std::mutex lock;
    std::condition_variable ended;
    int running = 0;
};

LateThreads::LateThreads() : m_state(std::make_shared<State>()) {}

LateThreads::~LateThreads()
{
    WaitFor(std::chrono::milliseconds(0));
}

LateThreads& LateThreads::Program()
{
    static LateThreads program;
    return program;
}

void LateThreads::HandOver(std::function<void()> end)
{
    if (StillEnding() == 0)
        JoinAll();
    {
        std::lock_guard guard(m_state->lock);
        ++m_state->running;
    }
    m_threads.emplace_back([state = m_state, end = std::move(end)]() mutable {
        end();
        // What `end` holds is freed before the wait at exit may see it ended.
        end = nullptr;
        std::lock_guard guard(state->lock);
        --state->running;
        state->ended.notify_all();
    });
}

int LateThreads::StillEnding() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->running;
}

int LateThreads::WaitFor(std::chrono::milliseconds limit)
{
    int notEnded = 0;
    {
        std::unique_lock guard(m_state->lock);
        m_state->ended.wait_for(guard, limit, [this] { return m_state->running == 0; });
        notEnded = m_state->running;
    }
    if (notEnded == 0) {
        JoinAll();
        return 0;
    }
    qCWarning(lcPreview).nospace() << notEnded << " late preview thread(s) did not end within " << limit.count()
                                   << " ms and are left running";
    for (std::thread& thread : m_threads)
        thread.detach();
    m_threads.clear();
    return notEnded;
}

// Only once every thread has counted down: each join then waits for no more
// than the end of a function that has already returned.
void LateThreads::JoinAll()
{
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
}
