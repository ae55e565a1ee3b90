#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "AppFixture.h"
#include "FakeSerialController.h"
#include "NCommBox.h"
#include "NControl.h"
#include "NFile.h"
#include "NqzFile.h"
#include "StartupForms.h"
#include "StatusPanel.h"
#include "TLumiSettingForm.h"
#include "TMainForm.h"
#include "TNCommSettingForm.h"
#include "TSearchform.h"
#include "TTestForm.h"
#include "TTimeSettingForm.h"
#include "TTimingForm.h"

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The main window with its serial box on a pseudo-terminal whose far end is
// the fake controller; no marker file.
class DeviceCommands : public ::testing::Test
{
protected:
    DeviceCommands()
    {
        qputenv("VELMORA_MARKER", QByteArray("/nonexistent/velmora-marker"));
        writeLanguageFiles(home.path());
        writeConfig(home.path(), 2);
    }
    ~DeviceCommands() override { qunsetenv("VELMORA_MARKER"); }

    // A window whose start-up screen was accepted (`withScreen`) or cancelled.
    std::unique_ptr<AppWindow> start(bool withScreen)
    {
        auto w = std::make_unique<AppWindow>();
        if (withScreen) {
            acceptScreenSettings();
            w->show();
        } else {
            w->showCancellingNewScreen();
        }
        EXPECT_TRUE(waitFor([&] { return (*w)->treeView->topLevelItemCount() == (withScreen ? 1 : 0); }));
        (*w)->DeviceClock = [] { return QDateTime(QDate(2012, 3, 5), QTime(14, 30, 0)); };
        NCommBox* box = (*w)->CommBox();
        box->SetPortName(controller.portName());
        box->SetActive(true);
        EXPECT_TRUE(waitFor([box] { return box->IsOpen(); }));
        return w;
    }

    std::vector<FakeSerialController::Frame> heard(std::size_t count)
    {
        EXPECT_TRUE(controller.waitForHeard(count, kWaitLimitMs));
        QTest::qWait(100);
        return controller.heardFrames();
    }

    TempAppFolder home;
    RecordingMessages messages;
    FakeSerialController controller{57600};
};

} // namespace

TEST_F(DeviceCommands, clockCommandSendsThePresentTimeByTheSerialWay)
{
    auto w = start(true);
    (*w)->adjustTime->trigger();
    const auto frames = heard(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, 'H');
    EXPECT_EQ(frames[0].data, bytes({12, 3, 5, 14, 30, 0, 2, 1}));
}

TEST_F(DeviceCommands, parameterReadBackSendsG)
{
    auto w = start(true);
    (*w)->sParamRead->trigger();
    const auto frames = heard(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, 'g');
    EXPECT_EQ(frames[0].data, bytes({0}));
}

TEST_F(DeviceCommands, clearingAsksFirstAndSendsOnlyOnOk)
{
    auto w = start(true);
    messages.answers = {false};
    (*w)->oClearData->trigger();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].question);
    EXPECT_EQ(messages.boxes[0].text, (*w)->Text("DeleteThisData"));
    EXPECT_EQ(messages.boxes[0].caption, (*w)->Text("delete"));
    QTest::qWait(300);
    EXPECT_TRUE(controller.frames().empty());

    (*w)->ClearItemsBtn->trigger(); // the screen pop-up's item; OK this time
    const auto frames = heard(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, 'D');
    EXPECT_EQ(frames[0].data, bytes({0x00, 0xFF}));
}

TEST_F(DeviceCommands, withoutAScreenClearingStillAsksAndNothingIsSent)
{
    auto w = start(false);
    for (QAction* a : {(*w)->oClearData, (*w)->adjustTime, (*w)->sParamRead})
        a->trigger();
    EXPECT_EQ(messages.boxes.size(), 1);
    QTest::qWait(300);
    EXPECT_TRUE(controller.frames().empty());
}

TEST_F(DeviceCommands, dialogCommandsOpenTheirDialogs)
{
    auto w = start(true);
    TMainForm* m = w->window.get();
    struct Case {
        QAction* action;
        std::function<bool(QWidget*)> is;
    };
    const std::vector<Case> cases = {
        {m->oTimeSetting, [](QWidget* d) { return qobject_cast<TTimeSettingForm*>(d) != nullptr; }},
        {m->oTimingSetting, [](QWidget* d) { return qobject_cast<TTimingForm*>(d) != nullptr; }},
        {m->oLumiSetting, [](QWidget* d) { return qobject_cast<TLumiSettingForm*>(d) != nullptr; }},
        {m->oScreenTest, [](QWidget* d) { return d == TestForm; }},
        {m->searchButton, [](QWidget* d) { return d == Searchform; }},
        {m->dockSearchButton, [](QWidget* d) { return d == Searchform; }},
        {m->sComm, [](QWidget* d) { return d == NCommSettingForm; }},
    };
    for (const Case& c : cases) {
        bool opened = false;
        onNextModal([&](QWidget* dialog) {
            opened = c.is(dialog);
            qobject_cast<QDialog*>(dialog)->reject();
        });
        c.action->trigger();
        EXPECT_TRUE(opened) << c.action->objectName().toStdString();
    }
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(DeviceCommands, screenTestFromTheMainWindowReachesTheController)
{
    auto w = start(true);
    onNextModal([](QWidget* dialog) {
        auto* form = qobject_cast<TTestForm*>(dialog);
        ASSERT_NE(form, nullptr);
        QTest::mouseClick(form->btnYellow, Qt::LeftButton);
        form->reject();
    });
    (*w)->oScreenTest->trigger();
    const auto frames = heard(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, 'P');
    EXPECT_EQ(frames[0].data, bytes({'1'}));
}

TEST_F(DeviceCommands, doubleClickOnTheCommunicationPanelOpensTheSettings)
{
    auto w = start(true);
    bool opened = false;
    onNextModal([&opened](QWidget* dialog) {
        opened = dialog == NCommSettingForm;
        qobject_cast<QDialog*>(dialog)->reject();
    });
    QTest::mouseDClick((*w)->commPanel, Qt::LeftButton);
    EXPECT_TRUE(opened);
}
