#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// Preview threads that did not stop within their limit are ended here, each
// on a thread of its own so that the interface never blocks on them; at the
// program's end one bounded wait lets them finish, so that nothing of a
// preview runs after main has returned. HandOver and WaitFor belong to one
// thread; StillEnding may be asked from any.
class LateThreads
{
public:
    LateThreads();
    // Gives up on threads still running without waiting for them.
    ~LateThreads();

    LateThreads(const LateThreads&) = delete;
    LateThreads& operator=(const LateThreads&) = delete;

    // The program's own, waited for when the program ends.
    static LateThreads& Program();

    // Runs `end` on a thread of its own; `end` stops and frees what it holds,
    // which may take as long as those threads need.
    void HandOver(std::function<void()> end);
    // Handed-over threads that have not ended yet.
    int StillEnding() const;
    // Waits up to `limit` until every handed-over thread has ended and joins
    // them. Those that did not end are logged and left to run; returns how
    // many they are.
    int WaitFor(std::chrono::milliseconds limit);

private:
    struct State;

    void JoinAll();

    std::shared_ptr<State> m_state;
    std::vector<std::thread> m_threads;
};
