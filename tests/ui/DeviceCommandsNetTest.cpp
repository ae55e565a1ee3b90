#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <string>

#include "AppFixture.h"
#include "FakeNetController.h"
#include "NControl.h"
#include "NFile.h"
#include "NqzFile.h"
#include "StatusMessage.h"
#include "TMainForm.h"

// The main window's device commands for an Ethernet model through the real
// network library: mode 1 by TCP to the screen's host, mode 0 by UDP to the
// broadcast stand-in; replies end in the log line. One library life per
// process, so one test. Waits keep the event loop running: the library
// hands each reply to the window before it sends the next request.
TEST(DeviceCommandsNetwork, requestsFollowTheScreensModeAndTheMarkerFile)
{
    FakeNetController::Options hostOptions;
    hostOptions.address = "127.0.0.5";
    FakeNetController host(hostOptions);
    FakeNetController::Options broadcastOptions;
    broadcastOptions.address = "127.0.0.6";
    broadcastOptions.port = host.port();
    FakeNetController broadcast(broadcastOptions);
    FakeNetController::Reaction unknown;
    unknown.status = 2;
    host.on(4, unknown);
    ::setenv("NETROVA_PORT", std::to_string(host.port()).c_str(), 1);
    ::setenv("NETROVA_LOCAL_PORT", "0", 1);
    ::setenv("NETROVA_LOOPBACK_ONLY", "1", 1);
    ::setenv("NETROVA_BROADCAST", "127.0.0.6", 1);

    TempAppFolder home;
    RecordingMessages messages;
    writeLanguageFiles(home.path());
    writeConfig(home.path(), 2);
    AppWindow w;
    acceptScreenSettings();
    w.show();
    ASSERT_TRUE(waitFor([&] { return w->treeView->topLevelItemCount() == 1; }));
    NqzFile& screen = w->Control()->GetCurrentFile()->Document();
    screen.type = 3; // an Ethernet-only model
    screen.ethernet.mode = NETHERNETTYPE::ModeAddressed;
    screen.ethernet.hostAddr = "127.0.0.5";
    const QDateTime when(QDate(2012, 3, 5), QTime(14, 30, 0));
    w->DeviceClock = [when] { return when; };

    w->MarkerFilePresent = [] { return false; };
    w->adjustTime->trigger();
    ASSERT_TRUE(waitFor([&] { return host.frames().size() >= 1; }));
    w->MarkerFilePresent = [] { return true; };
    w->adjustTime->trigger();
    ASSERT_TRUE(waitFor([&] { return host.frames().size() >= 2; }));
    const auto clocks = host.framesOf(1);
    ASSERT_EQ(clocks.size(), 2u);
    EXPECT_FALSE(clocks[0].udp);
    EXPECT_EQ(clocks[0].data, (std::vector<std::uint8_t>{0x4F, 0x54, 0xCD, 0xE8}));
    EXPECT_EQ(clocks[1].data, (std::vector<std::uint8_t>{0x4F, 0x54, 0xCD, 0xE8, 0xAA}));

    w->sParamRead->trigger();
    ASSERT_TRUE(waitFor([&] { return host.frames().size() >= 3; }));
    EXPECT_EQ(host.framesOf(4).size(), 1u);
    ASSERT_TRUE(waitFor([&] { return w->logPanel->text().contains("Unknow Command"); }))
        << w->logPanel->text().toStdString();

    screen.ethernet.mode = NETHERNETTYPE::ModeBroadcast;
    w->oClearData->trigger();
    ASSERT_TRUE(waitFor([&] { return broadcast.frames().size() >= 1; }));
    const auto clears = broadcast.requestsOf(18);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_TRUE(clears[0].udp);
    EXPECT_TRUE(clears[0].data.empty());
    EXPECT_EQ(host.frames().size(), 3u);

    screen.ethernet.mode = NETHERNETTYPE::ModeAddressed;
    screen.ethernet.hostAddr = "not-an-address";
    w->adjustTime->trigger();
    EXPECT_TRUE(w->logPanel->text().contains("Error:10049")) << w->logPanel->text().toStdString();
    QTest::qWait(200);
    EXPECT_EQ(host.frames().size(), 3u);
    EXPECT_TRUE(broadcast.framesOf(1).empty());
}
