/*
 * Triggers the main window's device commands and checks what reaches a fake controller over a
 * pseudo-terminal, along with the message boxes and dialogs on the way. The fixture prepares the
 * folder and the environment, start() builds the window on them, fixes its clock and opens the
 * port, and heard() collects the frames. A test that expects a dialog sets its handler first,
 * because the triggering call blocks until the dialog is closed. The last two tests turn to the
 * hosted panels and check that they follow the screen settings dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>

#include "AppFixture.h"
#include "FakeSerialController.h"
#include "NCommBox.h"
#include "NControl.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NRegion.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "NqzRegion.h"
#include "StartupForms.h"
#include "StatusPanel.h"
#include "TLumiSettingForm.h"
#include "TMainForm.h"
#include "TNCommSettingForm.h"
#include "TNScreenParams.h"
#include "TNTextParams.h"
#include "TScreenSettingForm.h"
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
        // All of this has to be in place before start() builds the window. The path names no file,
        // so the marker counts as absent.
        qputenv("VELMORA_MARKER", QByteArray("/nonexistent/velmora-marker"));
        writeLanguageFiles(home.path());
        writeConfig(home.path(), 2);
    }
    // The variable belongs to the whole process and would otherwise carry over into later tests.
    ~DeviceCommands() override { qunsetenv("VELMORA_MARKER"); }

    // A window whose start-up screen was accepted (`withScreen`) or cancelled.
    std::unique_ptr<AppWindow> start(bool withScreen)
    {
        auto w = std::make_unique<AppWindow>();
        if (withScreen) {
            // The answer to the start-up dialog must be arranged before show(), which brings that
            // dialog up.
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
        // The port may not be open yet when SetActive returns, so commands are held back until it
        // is.
        EXPECT_TRUE(waitFor([box] { return box->IsOpen(); }));
        return w;
    }

    // Waits for count frames, then 100 ms more, so a surplus frame is in the list as well and
    // fails the caller's size check. A timeout is only an EXPECT and the list may be short, so
    // callers check the size before they index it.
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
    // The first six bytes are the window's fixed clock, 5 March 2012 14:30:00, with the year cut
    // to two digits: 2012 gives 12.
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
    // Refuses the first question only. The list is then used up, and the second question is taken
    // as OK.
    messages.answers = {false};
    (*w)->oClearData->trigger();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].question);
    EXPECT_EQ(messages.boxes[0].text, (*w)->Text("DeleteThisData"));
    EXPECT_EQ(messages.boxes[0].caption, (*w)->Text("delete"));
    // Nothing signals that a frame was not sent, so the test gives an unwanted one 300 ms to
    // arrive.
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
    // Three commands but one box: clearing asks even without a screen, while the other two end
    // silently.
    EXPECT_EQ(messages.boxes.size(), 1);
    QTest::qWait(300);
    EXPECT_TRUE(controller.frames().empty());
}

TEST_F(DeviceCommands, dialogCommandsOpenTheirDialogs)
{
    auto w = start(true);
    TMainForm* m = w->window.get();
    // Pairs a command with a check for the dialog it must open. Dialogs compared with a global
    // pointer must be that very instance; the others are matched by class.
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
            // Rejected whichever dialog it is, so a wrong one fails its own case without blocking
            // the rest.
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
    // The data is the digit character '1', 0x31, not the number 1.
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

namespace {

// How the screen settings dialog is closed.
enum class Closing { Finish, Escape, CloseBox };

// The screen panel's summary as the user reads it.
std::string PanelText(const TNScreenParams& panel)
{
    // The label holds HTML. Going through a document gives the lines as displayed, so the
    // comparison doesn't depend on the markup.
    QTextDocument shown;
    shown.setHtml(panel.BasicLabel->text());
    return shown.toPlainText().trimmed().toStdString();
}

// Replaces an edit's text as the user does and confirms it with Return.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The screen panel test expects the edits to survive all three ways, Escape and the close box
// included.
void closeBy(TScreenSettingForm* form, Closing way)
{
    switch (way) {
    case Closing::Finish:
        QTest::mouseClick(form->sBasicFinsh, Qt::LeftButton);
        break;
    case Closing::Escape:
        QTest::keyClick(form, Qt::Key_Escape);
        break;
    case Closing::CloseBox:
        // What the window manager's close box sends.
        form->close();
        break;
    }
}

} // namespace

// The panel stayed hosted through the dialog and kept the summary it had
// before, until another node was selected and this one again.
TEST_F(DeviceCommands, theScreenPanelShowsTheScreenAsTheSettingsDialogLeftIt)
{
    // Swaps the fixture's language files for the shipped ones before the window is built, since
    // the summary is compared with real wording.
    QDir(home.path() + "/language").removeRecursively();
    copyShippedLanguageFiles(VELMORA_LANGUAGE_SOURCE_DIR, home.path());
    auto w = start(true);
    TMainForm* m = w->window.get();
    m->Settings().UsePassword = false;
    const NLanguage english(NLanguage::English);
    const QString model = m->Control()->GetCurrentFile()->Document().GetCardName();
    // Expected text for a given state; the colour name is looked up in the English list, entry 1
    // for dual and 0 otherwise.
    const auto summary = [&](int width, int height, bool dual) {
        return QStringLiteral("Model : %1\nWidth : %2\nHeight : %3\nColor : %4")
            .arg(model)
            .arg(width)
            .arg(height)
            .arg(english.GetListParam(QStringLiteral("color"), dual ? 1 : 0))
            .toStdString();
    };
    // Kept to check later that the same panel object stays hosted, so a correct summary can't come
    // from a newly built one.
    auto* panel = qobject_cast<TNScreenParams*>(m->HostedPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(PanelText(*panel), summary(128, 32, false));

    struct Case {
        const char* name;
        Closing way;
        int width;
        int height;
        bool dual;
    };
    // Each case changes all three values from the one before.
    const Case cases[] = {
        {"Finish", Closing::Finish, 256, 48, true},
        {"Escape", Closing::Escape, 1024, 64, false},
        {"the close box", Closing::CloseBox, 160, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool edited = false;
        onNextModal([&](QWidget* dialog) {
            auto* form = qobject_cast<TScreenSettingForm*>(dialog);
            ASSERT_NE(form, nullptr) << "expected the screen settings dialog";
            // The size and colour fields are used only after this step of the dialog.
            QTest::mouseClick(form->sModuleNext, Qt::LeftButton);
            typeInto(form->sHeight, QString::number(c.height));
            typeInto(form->sWidth, QString::number(c.width));
            form->sColor->setFocus();
            // Starting from entry 0, the cases go dual, single, dual, so Down and Up each have a
            // neighbouring entry to move to.
            QTest::keyClick(form->sColor, c.dual ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_EQ(form->sColor->currentIndex(), c.dual ? 1 : 0);
            ASSERT_TRUE(form->isVisible()) << "Return only confirms the edit";
            closeBy(form, c.way);
            edited = true;
        });
        // A shortcut such as F5 works only in the active window, and the dialog of the previous
        // round may have taken the activation.
        QApplication::setActiveWindow(m);
        QTest::keyClick(m, Qt::Key_F5);
        ASSERT_TRUE(edited);
        EXPECT_EQ(m->HostedPanel(), panel);
        EXPECT_EQ(PanelText(*panel), summary(c.width, c.height, c.dual));
    }

    // Values read back from the controller reach the panel the same way.
    QByteArray record;
    // The first two bytes count in eights: 64 * 8 = 512 wide and 2 * 8 = 16 high. With the single
    // colour, all three values differ from the last case, 160 by 24 and dual.
    for (int b : std::initializer_list<int>{64, 2, '0', '0', '1', 0, '0', 0, 0, '1'})
        record.append(char(b));
    controller.setReply('g', FakeSerialController::Reply().withPayload(record));
    bool readBack = false;
    onNextModal([&](QWidget* dialog) {
        auto* form = qobject_cast<TScreenSettingForm*>(dialog);
        ASSERT_NE(form, nullptr) << "expected the screen settings dialog";
        QTest::mouseClick(form->sReadBack, Qt::LeftButton);
        // The reply arrives later through the event loop. Closing before the field shows 512 would
        // leave the old values.
        ASSERT_TRUE(waitFor([form] { return form->sWidth->text() == "512"; }))
            << form->Feedback->text().toStdString();
        readBack = true;
        closeBy(form, Closing::Escape);
    });
    QApplication::setActiveWindow(m);
    QTest::keyClick(m, Qt::Key_F5);
    ASSERT_TRUE(readBack);
    EXPECT_EQ(PanelText(*panel), summary(512, 16, false));
}

// A smaller screen moves and shrinks a region while its panel is hosted: the
// panel's fields kept the numbers from before, which the next edit there
// would have taken for the region's.
TEST_F(DeviceCommands, theRegionPanelShowsTheRegionAsASmallerScreenLeavesIt)
{
    auto w = start(true);
    TMainForm* m = w->window.get();
    m->Settings().UsePassword = false;
    m->addProgClick();
    m->addTextClick(NqzRegion::KindText);
    NRegion* region = m->Control()->GetCurrentRegion();
    ASSERT_NE(region, nullptr);
    auto* panel = qobject_cast<TNTextParams*>(m->HostedPanel());
    ASSERT_NE(panel, nullptr);
    // Placed against the right edge: 64 + 64 = 128, the width of the start-up screen, so narrowing
    // to 96 must move or shrink it.
    region->SetWidth(64);
    region->SetX(64);
    ASSERT_EQ(panel->EditX->text(), "64");

    bool edited = false;
    onNextModal([&](QWidget* dialog) {
        auto* form = qobject_cast<TScreenSettingForm*>(dialog);
        ASSERT_NE(form, nullptr) << "expected the screen settings dialog";
        QTest::mouseClick(form->sModuleNext, Qt::LeftButton);
        typeInto(form->sHeight, "16");
        typeInto(form->sWidth, "96");
        closeBy(form, Closing::Finish);
        edited = true;
    });
    QApplication::setActiveWindow(m);
    QTest::keyClick(m, Qt::Key_F5);
    ASSERT_TRUE(edited);
    // A newly built panel would read the region afresh and hide stale fields, so it has to be the
    // same one.
    ASSERT_EQ(m->HostedPanel(), panel);
    // Expected values come from the region after the dialog has closed, so the test leaves open
    // how it was fitted and asks only that the fields agree with it.
    const std::pair<QLineEdit*, qint64> fields[] = {{panel->EditX, region->GetX()},
                                                   {panel->EditY, region->GetY()},
                                                   {panel->EditW, region->GetWidth()},
                                                   {panel->EditH, region->GetHeight()}};
    ASSERT_LE(region->GetX() + region->GetWidth(), 96) << "the region is inside the smaller screen";
    for (const auto& [field, value] : fields)
        EXPECT_EQ(field->text().toStdString(), std::to_string(value)) << field->objectName().toStdString();
}
