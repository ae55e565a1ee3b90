/*
 * Clicks the version button for an Ethernet model and follows the query to a fake controller on a
 * loopback address and back into the dialog's text. The order matters: the network environment is
 * set before the library starts, the dialog lives inside that span, and the windows begin their
 * release before the library is released.
 */
#include "FakeNetController.h"
#include "GivenPortList.h"
#include "LoopbackNetwork.h"
#include "NCommBox.h"
#include "NetDialogTestLanguage.h"
#include "NqzFile.h"
#include "QtNetWindowHost.h"
#include "TUpdateFirmwareForm.h"
#include "TestWait.h"

#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

constexpr quint32 NetworkModel = 3; // QZ-T1: Ethernet only

} // namespace

// The version query of a model reached only by Ethernet: commands 5 and 7
// through the program's own library instance, by TCP to the screen's host,
// and no serial frame. One library life per process.
TEST(UpdateFirmwareFormNetwork, ethernetModelAsksForVersionAndDateOverTheNetworkOnly)
{
    FakeNetController controller(LoopbackNetwork::ControllerAt("127.0.0.7"));
    FakeNetController::Reaction version;
    version.data = std::vector<std::uint8_t>{'Q', 'Z', '-', 'T', '1'};
    controller.on(5, version);
    LoopbackNetwork::SetEnvironment(controller.port(), "127.0.0.7");

    NetDialogTestLanguage language;
    ASSERT_TRUE(language.loaded());
    NCommBox box(language.get(), std::make_shared<GivenPortList>());
    QtNetWindowHost windows;
    QObject mainWindow;
    ASSERT_EQ(QZP_Startup(windows.Register(&mainWindow), windows.Host()), 1);

    NqzFile screen;
    screen.type = NetworkModel;
    screen.ethernet.mode = NETHERNETTYPE::ModeAddressed;
    screen.ethernet.hostAddr = "127.0.0.7";
    DeviceDialogContext context(box, language.get());
    context.netHost = &windows;
    // The dialog gets a pointer to the local `screen`, so `screen` has to outlive it.
    context.currentScreen = [&screen] { return &screen; };
    {
        // The inner block destroys the dialog before the library is released below.
        TUpdateFirmwareForm form(nullptr, context, [](const QString&) { return QString(); });
        form.show();
        QTest::mouseClick(form.getVersion, Qt::LeftButton);
        const QString date = NetDialogTestLanguage::T("MFRDate") + " : ";
        // The date belongs to the second command, so once it is shown both queries have been
        // answered and the frame count is final.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.Feedback->toPlainText().contains(date); }, kWaitLimitMs))
            << form.Feedback->toPlainText().toStdString();
        EXPECT_TRUE(form.Feedback->toPlainText().startsWith(NetDialogTestLanguage::T("FirmwareVersion") + " : QZ-T1"))
            << form.Feedback->toPlainText().toStdString();
        const auto frames = controller.frames();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].command, 5);
        EXPECT_EQ(frames[1].command, 7);
        for (const auto& frame : frames) {
            EXPECT_FALSE(frame.udp);
            EXPECT_TRUE(frame.data.empty());
        }
        form.reject();
    }
    windows.BeginRelease();
    QZP_Release();
}
