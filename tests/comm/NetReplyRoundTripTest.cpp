#include "CommTestLanguage.h"
#include "FakeNetController.h"
#include "HandleCommMessage.h"
#include "LoopbackNetwork.h"
#include "Netrova.h"
#include "QtNetWindowHost.h"
#include "TestWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace {

class ReplyWindow : public QObject
{
public:
    explicit ReplyWindow(const NLanguage& language) : m_language(language) {}
    QStringList texts;

protected:
    bool event(QEvent* e) override
    {
        if (HandleCommMessage(m_language, e, [this](const QString& text, WinColor, QIODevice*) { texts << text; }))
            return true;
        return QObject::event(e);
    }

private:
    const NLanguage& m_language;
};

} // namespace

// The program's side of the network library: libNetrova.so delivering real
// replies from a controller on loopback through the Qt window host.
TEST(NetReplyRoundTrip, repliesReachTheirWindowsAndReleaseNeverWaitsForTheGuiThread)
{
    FakeNetController fake(LoopbackNetwork::ControllerAt("127.0.0.2"));
    FakeNetController::Reaction version;
    version.data = std::vector<std::uint8_t>{'V', '3', '.', '1', '0'};
    fake.on(5, version);
    LoopbackNetwork::SetEnvironment(fake.port(), "127.0.0.2");

    CommTestLanguage language;
    QtNetWindowHost host;
    ReplyWindow mainWindow(language.get());
    auto dialog = std::make_unique<ReplyWindow>(language.get());
    const NetWindow mainHandle = host.Register(&mainWindow);
    const NetWindow dialogHandle = host.Register(dialog.get());
    ASSERT_EQ(QZP_Startup(mainHandle, host.Host()), 1);

    NetPacket query{NET_TRANSPORT_TCP, 5, 0, 0, fake.address(), nullptr, 0, dialogHandle, 0};
    QZP_PostPacket(&query);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->texts.isEmpty(); }, kWaitLimitMs));
    EXPECT_EQ(dialog->texts, QStringList{CommTestLanguage::T("FirmwareVersion") + " : V3.10"});

    // A dialog that has closed is no window: its reply goes to the main window.
    dialog.reset();
    NetPacket clear{NET_TRANSPORT_TCP, 18, 0, 0, fake.address(), nullptr, 0, dialogHandle, 0};
    QZP_PostPacket(&clear);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mainWindow.texts.isEmpty(); }, kWaitLimitMs));
    EXPECT_EQ(mainWindow.texts, QStringList{CommTestLanguage::T("DataClearSuccess")});

    // A reply is being delivered while the GUI thread, busy closing, handles
    // no events: releasing must not wait for it.
    mainWindow.texts.clear();
    NetPacket clock{NET_TRANSPORT_TCP, 1, 0, 0, fake.address(), nullptr, 0, mainHandle, 0};
    QZP_PostPacket(&clock);
    ASSERT_TRUE(fake.waitForFrames(3, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QElapsedTimer elapsed;
    elapsed.start();
    host.BeginRelease();
    EXPECT_EQ(QZP_Release(), 0);
    EXPECT_LT(elapsed.elapsed(), 3000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mainWindow.texts.isEmpty());
}
