/*
 * Drives LateThreads with functions that block on a shared future and compares the counts from
 * StillEnding and WaitFor before and after the promise is set. Each function owns an object that
 * sets a flag when destroyed, so the tests also see when its captures are freed. A log capture
 * checks that only a wait that runs out writes a message.
 */
#include <gtest/gtest.h>

#include "LateThreads.h"
#include "LogCapture.h"

#include <atomic>
#include <future>
#include <memory>

namespace {

using namespace std::chrono_literals;

// What a late preview holds: sets `freed` when it is freed.
struct Held
{
    explicit Held(std::atomic<bool>& freed) : freed(freed) {}
    ~Held() { freed = true; }
    std::atomic<bool>& freed;
};

// A handed-over thread that ends once `release` is set, or after a long
// limit so that a failing test cannot leave it behind for good.
std::function<void()> endingOn(std::shared_future<void> release, std::atomic<bool>& freed)
{
    // std::function needs a copyable callable, so `held` is a shared_ptr: its copies share one
    // Held, and `freed` turns true only when the last copy is gone. A Held captured by value would
    // set the flag with each temporary copy destroyed.
    return [release, held = std::make_shared<Held>(freed)] { release.wait_for(30s); };
}

} // namespace

TEST(LateThreads, theWaitAtExitLogsThreadsThatDoNotEndAndJoinsThoseThatDo)
{
    LogCapture log("velmora.preview");
    LateThreads late;
    std::promise<void> release;
    std::atomic<bool> freed{false};
    late.HandOver(endingOn(release.get_future().share(), freed));
    EXPECT_EQ(late.StillEnding(), 1);

    EXPECT_EQ(late.WaitFor(20ms), 1);
    EXPECT_FALSE(freed);
    EXPECT_EQ(log.Count(QStringLiteral("1 late preview thread(s) did not end within 20 ms")), 1)
        << log.Messages().join('\n').toStdString();

    release.set_value();
    EXPECT_EQ(late.WaitFor(30000ms), 0);
    EXPECT_TRUE(freed) << "what the thread held is freed before the wait sees it ended";
    EXPECT_EQ(late.StillEnding(), 0);
    // Still the one message from the 20 ms wait: the second wait ended in time and added none.
    EXPECT_EQ(log.Messages().size(), 1);
}

TEST(LateThreads, everyThreadHandedOverIsWaitedFor)
{
    LogCapture log("velmora.preview");
    LateThreads late;
    EXPECT_EQ(late.WaitFor(30000ms), 0) << "nothing handed over";

    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> freed[3] = {false, false, false};
    for (std::atomic<bool>& f : freed)
        late.HandOver(endingOn(released, f));
    EXPECT_EQ(late.StillEnding(), 3);
    release.set_value();
    EXPECT_EQ(late.WaitFor(30000ms), 0);
    for (const std::atomic<bool>& f : freed)
        EXPECT_TRUE(f);
    EXPECT_TRUE(log.Messages().isEmpty());
}
