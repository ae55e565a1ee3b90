/*
 * Checks how the device dialogs reach a screen over Ethernet: first the functions that choose a
 * route and encode the clock, then whole dialogs on top of the network library. The screen's
 * Ethernet setting decides the transport and address, and so which of two fake controllers gets
 * the request. The environment is set before the library starts, and both forms are gone before it
 * is released.
 */
#include "DeviceTestLanguage.h"
#include "FakeNetController.h"
#include "GivenPortList.h"
#include "LoopbackNetwork.h"
#include "NCommBox.h"
#include "NqzFile.h"
#include "QtNetWindowHost.h"
#include "ScreenRequest.h"
#include "TTestForm.h"
#include "TTimeSettingForm.h"
#include "TestWait.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

constexpr QRgb Green = qRgb(0, 0x80, 0);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr quint32 NetworkModel = 3; // QZ-T1: Ethernet only

QRgb colourOf(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText).rgb();
}

bool waitForEnding(const QLabel* label, const QString& ending)
{
    // Compares the ending only, because the label puts other text in front of the message.
    return QTest::qWaitFor([&] { return label->text().endsWith(ending); }, kWaitLimitMs);
}

} // namespace

TEST(ScreenRequestRoute, modeZeroBroadcastsEveryOtherModeAddressesTheHost)
{
    NETHERNETTYPE ethernet;
    ethernet.mode = NETHERNETTYPE::ModeBroadcast;
    ethernet.hostAddr = "not an address"; // not used in mode 0
    auto route = ScreenRequest::RouteFor(ethernet);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->transport, std::uint32_t(NET_TRANSPORT_UDP));
    EXPECT_EQ(route->address, 0xFFFFFFFFu);

    // Project files may hold modes no dialog offers; only mode 0 broadcasts.
    ethernet.hostAddr = "192.168.1.200";
    for (qint32 mode : {NETHERNETTYPE::ModeAddressed, 2, 7, -1}) {
        ethernet.mode = mode;
        route = ScreenRequest::RouteFor(ethernet);
        ASSERT_TRUE(route) << mode;
        EXPECT_EQ(route->transport, std::uint32_t(NET_TRANSPORT_TCP)) << mode;
        // The address is held in network byte order, so its bytes are read as they lie in memory:
        // 192 comes first on a host of either endianness. Comparing it with an integer literal
        // would tie the test to one byte order.
        const auto* b = reinterpret_cast<const std::uint8_t*>(&route->address);
        EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{192, 168, 1, 200})) << mode;
    }

    // A host address that is no address must never become the broadcast.
    for (qint32 mode : {NETHERNETTYPE::ModeAddressed, 2}) {
        ethernet.mode = mode;
        for (const char* bad : {"", "255.255.255.255x", "1.2.3", "300.1.1.1", "host.example"}) {
            ethernet.hostAddr = bad;
            EXPECT_FALSE(ScreenRequest::RouteFor(ethernet)) << mode << " " << bad;
        }
    }
}

TEST(ScreenRequestClock, clockDataIsLocalSecondsBigEndianWithTheMarkerByte)
{
    const QDateTime when(QDate(2012, 3, 5), QTime(14, 30, 0));
    // The wall clock time is counted as if it were UTC, whatever the time zone: 15404 days of
    // 86400 seconds plus 52200 seconds for 14:30 give 1330957800, which is 4F54CDE8 in hex.
    EXPECT_EQ(ScreenRequest::ClockData(when, false), QByteArray::fromHex("4F54CDE8"));
    EXPECT_EQ(ScreenRequest::ClockData(when, true), QByteArray::fromHex("4F54CDE8AA"));
    // 600 ms is past the half second, so the count goes up by one, from E8 to E9 in the last byte.
    EXPECT_EQ(ScreenRequest::ClockData(when.addMSecs(600), false), QByteArray::fromHex("4F54CDE9")); // rounded
}

// The dialogs' network requests through the real library: mode 1 by TCP to
// the screen's host, mode 0 by UDP to the broadcast stand-in, replies shown
// in the dialog's status line. One library life per process.
TEST(DeviceDialogsNetwork, requestsFollowTheScreensModeAndRepliesReachTheDialog)
{
    FakeNetController host(LoopbackNetwork::ControllerAt("127.0.0.3"));
    FakeNetController::Options broadcastOptions = LoopbackNetwork::ControllerAt("127.0.0.4");
    // SetEnvironment takes a single port for both routes, so the second controller has to listen
    // on the port the first one got.
    broadcastOptions.port = host.port();
    FakeNetController broadcast(broadcastOptions);
    LoopbackNetwork::SetEnvironment(host.port(), "127.0.0.4");

    DeviceTestLanguage language;
    ASSERT_TRUE(language.loaded());
    NCommBox box(language.get(), std::make_shared<GivenPortList>());
    QtNetWindowHost windows;
    QObject mainWindow;
    ASSERT_EQ(QZP_Startup(windows.Register(&mainWindow), windows.Host()), 1);

    NqzFile screen;
    screen.type = NetworkModel;
    DeviceDialogContext context(box, language.get());
    context.netHost = &windows;
    // The lambda hands out a pointer to the local screen, so changes made to it below are seen by
    // a form at its next request.
    context.currentScreen = [&screen] { return &screen; };

    {
        screen.ethernet.mode = NETHERNETTYPE::ModeAddressed;
        screen.ethernet.hostAddr = "127.0.0.3";
        TTestForm form(nullptr, context);
        form.show();
        QTest::mouseClick(form.AdvGlowButton7, Qt::LeftButton);
        ASSERT_TRUE(waitForEnding(form.Label1, " >>> " + DeviceTestLanguage::T("OperationSuccess")))
            << form.Label1->text().toStdString();
        EXPECT_EQ(colourOf(form.Label1), Green);
        const auto frames = host.framesOf(19);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_FALSE(frames[0].udp);
        // Over the network the pattern 255 travels in the argument and the data stays empty,
        // whereas the serial 'P' command carries it as a data byte.
        EXPECT_EQ(frames[0].argA, 255);
        EXPECT_TRUE(frames[0].data.empty());
        EXPECT_TRUE(broadcast.frames().empty());

        // The route already fails on this host name, so the error is expected right after the
        // click, without waiting for a reply.
        screen.ethernet.hostAddr = "no-such-host";
        QTest::mouseClick(form.btnYellow, Qt::LeftButton);
        EXPECT_TRUE(form.Label1->text().endsWith(" >>> " + DeviceTestLanguage::T("Error") + ":10049"));
        EXPECT_EQ(colourOf(form.Label1), Red);
        form.reject();
    }
    {
        // The host address is still "no-such-host" from the block above; the request succeeds
        // because mode 0 does not read it.
        screen.ethernet.mode = NETHERNETTYPE::ModeBroadcast;
        TTimeSettingForm form(nullptr, context);
        form.show();
        QTest::mouseClick(form.customTime, Qt::LeftButton);
        form.customDateValue->setDate(QDate(2012, 3, 5));
        form.customTimeValue->setTime(QTime(14, 30, 0));
        QTest::mouseClick(form.setting, Qt::LeftButton);
        ASSERT_TRUE(waitForEnding(form.feedback, " >>> " + DeviceTestLanguage::T("TimeSettingSuccess")))
            << form.feedback->text().toStdString();
        EXPECT_EQ(colourOf(form.feedback), Green);
        const auto frames = broadcast.requestsOf(1);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_TRUE(frames[0].udp);
        // The same four bytes that ClockData gives for this time without the marker byte.
        EXPECT_EQ(frames[0].data, (std::vector<std::uint8_t>{0x4F, 0x54, 0xCD, 0xE8}));
        EXPECT_TRUE(host.framesOf(1).empty());
        form.reject();
    }

    windows.BeginRelease();
    QZP_Release();
}
