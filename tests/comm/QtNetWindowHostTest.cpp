/*
 * Checks how QtNetWindowHost carries messages from library threads to Qt windows on the GUI
 * thread. A window is registered for a handle, and a sender passes that handle to the host's
 * C-style callbacks. A send from another thread blocks until the window has handled the message,
 * has been destroyed, or BeginRelease is called. The tests play the library with their own
 * threads, while the test thread is the GUI thread and decides when events run.
 */
#include "CommTestLanguage.h"
#include "HandleCommMessage.h"
#include "QtNetWindowHost.h"
#include "TestWait.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

// A window that shows the library's messages as texts.
class ReplyWindow : public QObject
{
public:
    explicit ReplyWindow(const NLanguage& language) : m_language(language) {}

    // Atomic because the sending thread reads it too; texts is touched on the GUI thread alone.
    std::atomic<int> handled{0};
    QStringList texts;

protected:
    bool event(QEvent* e) override
    {
        // The text is stored before the counter rises, so whoever sees handled == 1 can count on
        // the text being there. Events that are not library messages go on to QObject.
        if (HandleCommMessage(m_language, e, [this](const QString& text, WinColor, QIODevice*) { texts << text; })) {
            ++handled;
            return true;
        }
        return QObject::event(e);
    }

private:
    const NLanguage& m_language;
};

// What a connection thread of the library does: send one reply whose record
// and data live only during the call.
void sendReply(const NetWindowHost* host, NetWindow window, std::uint32_t command)
{
    const QByteArray data("V1.00");
    // The record points into the local data, and both end with this function. The host must
    // therefore not let a window read them once sendMessage has returned.
    const NetReply reply{0x0100007F, command, 0, 0, reinterpret_cast<const std::uint8_t*>(data.constData()),
                         std::uint32_t(data.size())};
    host->sendMessage(host->context, window, NET_MSG_REPLY, reinterpret_cast<std::uintptr_t>(&reply), 7);
}

} // namespace

class QtNetWindowHostTest : public ::testing::Test
{
protected:
    CommTestLanguage language;
    QtNetWindowHost host;
};

TEST_F(QtNetWindowHostTest, libraryThreadWaitsUntilTheWindowHandledTheReply)
{
    ReplyWindow window(language.get());
    const NetWindow handle = host.Register(&window);
    const NetWindowHost* h = host.Host();
    EXPECT_EQ(h->isWindow(h->context, handle), 1);

    // Starts at -1 so that a sender that returned too early, leaving 0, differs from one that
    // never wrote.
    int handledWhenReturned = -1;
    std::thread library([&] {
        sendReply(h, handle, 5);
        handledWhenReturned = window.handled;
    });
    // Events must run before the join: joining first would block the GUI thread that the sender is
    // waiting for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.handled == 1; }, kWaitLimitMs));
    library.join();
    EXPECT_EQ(handledWhenReturned, 1);
    EXPECT_EQ(window.texts, QStringList{CommTestLanguage::T("FirmwareVersion") + " : V1.00"});
}

TEST_F(QtNetWindowHostTest, closedWindowIsNoWindowAndItsRepliesAreDropped)
{
    auto window = std::make_unique<ReplyWindow>(language.get());
    const NetWindow handle = host.Register(window.get());
    const NetWindowHost* h = host.Host();
    window.reset();
    EXPECT_EQ(h->isWindow(h->context, handle), 0);
    // A handle that was never given out is refused just like one whose window is gone.
    EXPECT_EQ(h->isWindow(h->context, handle + 1000), 0);

    auto done = std::async(std::launch::async, [&] { sendReply(h, handle, 5); });
    // No events run during this wait, so the sender returns only if the reply is dropped without
    // being queued for the GUI thread.
    EXPECT_EQ(done.wait_for(std::chrono::seconds(2)), std::future_status::ready);
}

TEST_F(QtNetWindowHostTest, windowClosingWhileAReplyIsQueuedLetsTheSenderGo)
{
    auto window = std::make_unique<ReplyWindow>(language.get());
    const NetWindow handle = host.Register(window.get());
    const NetWindowHost* h = host.Host();
    auto done = std::async(std::launch::async, [&] { sendReply(h, handle, 5); });
    // The reply is queued for the GUI thread, which closes the window before
    // it gets to it.
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    window.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, kWaitLimitMs));
}

TEST_F(QtNetWindowHostTest, releaseLetsAWaitingSenderGoWithoutTheGuiThread)
{
    ReplyWindow window(language.get());
    const NetWindow handle = host.Register(&window);
    const NetWindowHost* h = host.Host();
    auto done = std::async(std::launch::async, [&] { sendReply(h, handle, 5); });
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);

    // The GUI thread is busy releasing the library and handles no events.
    host.BeginRelease();
    // The GUI thread has handled no events since the send, so BeginRelease alone must have freed
    // the sender.
    EXPECT_EQ(done.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    // Gives a reply still in the queue its chance to arrive. The sender has returned and its
    // record is gone, so handling it now would read dead memory.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.handled, 0);

    // Later messages are not delivered at all.
    sendReply(h, handle, 5);
    EXPECT_EQ(window.handled, 0);
}

TEST_F(QtNetWindowHostTest, messageSentFromTheGuiThreadIsHandledAtOnce)
{
    ReplyWindow window(language.get());
    const NetWindow handle = host.Register(&window);
    const NetWindowHost* h = host.Host();
    // A send from the GUI thread cannot wait for the event loop, as it would wait for itself. The
    // text is checked without running any events, which shows that the window was called directly.
    h->sendMessage(h->context, handle, NET_MSG_ERROR, 10013, 0);
    EXPECT_EQ(window.texts, QStringList{CommTestLanguage::T("Error") + ":10013"});
}
