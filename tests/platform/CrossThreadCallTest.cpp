#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "CrossThreadCall.h"
#include "TestWait.h"

namespace {

class Receiver : public QObject
{
public:
    bool event(QEvent* event) override { return CrossThreadCall::Run(event) || QObject::event(event); }
};

// Serves the main thread's queue until `done` holds or the wait limit runs out.
template <typename Done>
bool serveUntil(Done done)
{
    const QDeadlineTimer deadline(kWaitLimitMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// Reads, as it is destroyed, the value its sender wrote just before posting
// it, and notes what it read.
class ReadOnDrop
{
public:
    ReadOnDrop(const int& value, std::vector<int>& read) : m_value(&value), m_read(&read) {}
    // A std::function needs a copyable call; a copy would read twice.
    ReadOnDrop(const ReadOnDrop&) = default;
    ReadOnDrop(ReadOnDrop&& other) noexcept : m_value(std::exchange(other.m_value, nullptr)), m_read(other.m_read) {}
    ~ReadOnDrop()
    {
        if (m_value)
            m_read->push_back(*m_value);
    }

private:
    const int* m_value;
    std::vector<int>* m_read;
};

} // namespace

// Each value is written on the sending thread in plain memory, without a lock
// of ours, just before its call is posted: under the thread checker the
// reads below are a race unless the post hands the memory over.
TEST(CrossThreadCall, callsFromAnotherThreadRunOnTheReceiversThreadInOrderAndSeeWhatWasWrittenBeforeThem)
{
    constexpr int Count = 200;
    Receiver receiver;
    std::array<int, Count> written{};
    std::vector<int> seen;
    std::vector<QThread*> threads;
    std::thread sender([&] {
        for (int i = 0; i < Count; ++i) {
            written[i] = i * 7;
            CrossThreadCall::Post(&receiver, [&, i] {
                seen.push_back(written[i]);
                threads.push_back(QThread::currentThread());
            });
        }
    });
    // Joined only afterwards: the join would hand the memory over by itself.
    const bool allRan = serveUntil([&] { return seen.size() == Count; });
    sender.join();

    ASSERT_TRUE(allRan) << "calls run: " << seen.size();
    for (int i = 0; i < Count; ++i) {
        ASSERT_EQ(seen[i], i * 7) << "call " << i;
        ASSERT_EQ(threads[i], receiver.thread()) << "call " << i;
    }
}

TEST(CrossThreadCall, aCallToAnObjectDeletedBeforeItsTurnIsDroppedAndOtherEventsPassThrough)
{
    bool ran = false;
    auto doomed = std::make_unique<Receiver>();
    std::thread sender([&] { CrossThreadCall::Post(doomed.get(), [&] { ran = true; }); });
    sender.join();
    doomed.reset();

    Receiver survivor;
    bool later = false;
    CrossThreadCall::Post(&survivor, [&] { later = true; });
    ASSERT_TRUE(serveUntil([&] { return later; }));
    EXPECT_FALSE(ran);

    QEvent other(QEvent::User);
    EXPECT_FALSE(CrossThreadCall::Run(&other));
}

// The sender goes on running, not joined, while the receiver is deleted with
// calls and other events still queued; the flags between the two threads are
// relaxed, so they hand nothing over. Each value is written in plain memory
// just before its post and read as the payload is destroyed on the main
// thread: under the thread checker that is a race unless dropping an event
// hands over what it carries as serving it does.
TEST(CrossThreadEvent, eventsDroppedWithTheirReceiverHandOverWhatTheyCarry)
{
    constexpr int Count = 100;
    auto doomed = std::make_unique<Receiver>();
    Receiver* const target = doomed.get();
    std::array<int, Count> written{};
    std::vector<int> read;
    std::atomic<bool> allPosted{false};
    std::atomic<bool> mayEnd{false};
    std::thread sender([&] {
        for (int i = 0; i < Count; ++i) {
            written[i] = i * 7;
            if (i % 2 == 0)
                CrossThreadCall::Post(target, [witness = ReadOnDrop(written[i], read)] {});
            else
                CrossThreadEvent<ReadOnDrop>::Post(target, written[i], read);
        }
        allPosted.store(true, std::memory_order_relaxed);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitLimitMs);
        while (!mayEnd.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
    });
    const QDeadlineTimer deadline(kWaitLimitMs);
    while (!allPosted.load(std::memory_order_relaxed) && !deadline.hasExpired())
        std::this_thread::yield();
    const bool posted = allPosted.load(std::memory_order_relaxed);
    doomed.reset();
    mayEnd.store(true, std::memory_order_relaxed);
    sender.join();

    ASSERT_TRUE(posted) << "the sender did not post in time";
    ASSERT_EQ(read.size(), std::size_t(Count)) << "every dropped payload is destroyed with its receiver";
    for (int i = 0; i < Count; ++i)
        EXPECT_EQ(read[i], i * 7) << "payload " << i;
}
