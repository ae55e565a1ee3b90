#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <array>
#include <thread>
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
