/*
 * Drives the clock, time switch, brightness and screen test dialogs as a user would, over an open
 * serial line to a fake controller. A test prepares the screen document or the form's fields,
 * clicks, and compares the command letter and data bytes of the frame heard, then the reply's text
 * and colour in the form. Settings are loaded from the document on showing and written back on
 * sending or closing, so several tests check the document as well.
 */
#include "DeviceFormFixture.h"
#include "TLumiSettingForm.h"
#include "TTestForm.h"
#include "TTimeSettingForm.h"
#include "TTimingForm.h"
#include "TestWait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimeEdit>

namespace {

constexpr QRgb Green = qRgb(0, 0x80, 0);
constexpr QRgb Red = qRgb(255, 0, 0);

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    // The cast keeps the low eight bits, so a value such as 255 becomes the single byte 0xFF.
    for (int v : values)
        out.append(char(v));
    return out;
}

// The dialogs on the serial line, with a fixed clock and no marker file.
class DeviceDialogs : public DeviceFormTest
{
protected:
    void SetUp() override
    {
        // Set before the fixture and the forms exist, so that nothing built later sees a marker
        // file. The variable belongs to the whole process, which is why TearDown removes it again
        // for the tests that follow.
        qputenv("VELMORA_MARKER", "/nonexistent/velmora-marker");
        DeviceFormTest::SetUp();
        ASSERT_TRUE(openPort());
        useModel(SerialModel);
    }
    void TearDown() override
    {
        DeviceFormTest::TearDown();
        qunsetenv("VELMORA_MARKER");
    }

    DeviceDialogContext context(NqzFile* current)
    {
        DeviceDialogContext c(*box, language.get());
        c.currentScreen = [current] { return current; };
        // Reads the member at each call instead of copying it, so a test can move the clock after
        // its form has been built.
        c.now = [this] { return now; };
        return c;
    }

    // The one frame the controller heard, or an empty frame.
    FakeSerialController::Frame heardOne()
    {
        // On a timeout the empty frame makes the caller's comparison fail instead of reading from
        // an empty list.
        if (!QTest::qWaitFor([&] { return !controller->heardFrames().empty(); }, kWaitLimitMs))
            return {};
        // Leaves time for an unwanted second frame, which the size check would then report. A test
        // that sends several times must clear the frames before calling this again.
        QTest::qWait(50);
        const auto frames = controller->heardFrames();
        EXPECT_EQ(frames.size(), 1u);
        return frames.front();
    }

    QDateTime now{QDate(2026, 12, 17), QTime(10, 20, 30)};
};

} // namespace

TEST_F(DeviceDialogs, clockFromACustomDateGoesOutAsHAndTheReplyShowsInGreen)
{
    TTimeSettingForm form(nullptr, context(&screen));
    form.show();
    EXPECT_FALSE(form.customDateValue->isEnabled());
    QTest::mouseClick(form.customTime, Qt::LeftButton);
    EXPECT_TRUE(form.customDateValue->isEnabled());
    form.customDateValue->setDate(QDate(2012, 3, 5));
    form.customTimeValue->setTime(QTime(14, 30, 0));
    QTest::mouseClick(form.setting, Qt::LeftButton);

    const auto frame = heardOne();
    EXPECT_EQ(frame.command, 'H');
    // The year counts from 2000, so 2012 goes out as 12. The weekday is one above Qt's
    // dayOfWeek(): Monday, 1 in Qt, is sent as 2, and Thursday, 4 in Qt, as 5.
    EXPECT_EQ(frame.data, bytes({12, 3, 5, 14, 30, 0, 2, 1})); // a Monday
    ASSERT_TRUE(waitForLabel(form.feedback, " >>> " + T("TimeSettingSuccess"))) << form.feedback->text().toStdString();
    EXPECT_EQ(labelColour(form.feedback), Green);
    EXPECT_TRUE(mainTexts.isEmpty());
}

TEST_F(DeviceDialogs, clockFromThePcTakesTheClockAtTheClick)
{
    TTimeSettingForm form(nullptr, context(&screen));
    form.show();
    // Moved on by one second after showing, so a form that had kept the time of its opening would
    // send 30 instead of 31.
    now = QDateTime(QDate(2026, 12, 17), QTime(10, 20, 31));
    QTest::mouseClick(form.setting, Qt::LeftButton);
    EXPECT_EQ(heardOne().data, bytes({26, 12, 17, 10, 20, 31, 5, 1})); // a Thursday
}

TEST_F(DeviceDialogs, clockWithoutAScreenSendsNothing)
{
    TTimeSettingForm form(nullptr, context(nullptr));
    form.show();
    QTest::mouseClick(form.setting, Qt::LeftButton);
    QTest::mouseClick(form.setting2, Qt::LeftButton);
    QTest::qWait(300);
    // Looks at frames() and not heardFrames(), so that a frame sent at a rate the controller does
    // not hear would count too.
    EXPECT_TRUE(controller->frames().empty());
}

TEST_F(DeviceDialogs, clockDisplayLoadsFromTheScreenAndSendsItsTwentyBytes)
{
    auto& t = screen.TimeSetting;
    t[0] = '1';
    t[4] = '2';
    t[5] = 4;
    t[6] = 7;
    t[9] = '3';  // date shown as MM/DD/YYYY
    t[10] = '1'; // time not shown
    t[11] = '3'; // week day as "Monday"
    t[12] = 12;
    t[13] = '2';
    t[14] = 0x5A; // beyond the dialog's bytes: kept as it is
    TTimeSettingForm form(nullptr, context(&screen));
    form.show();
    EXPECT_TRUE(form.settingsGroup->isVisible());
    EXPECT_TRUE(form.showDate->isChecked());
    EXPECT_EQ(form.dateStyle->currentText(), "MM/DD/YYYY");
    EXPECT_FALSE(form.showTime->isChecked());
    EXPECT_EQ(form.weekStyle->currentText(), "Monday");
    // The width is stored in units of eight pixels: 12 * 8 = 96.
    EXPECT_EQ(form.sWidth->text(), "96");
    EXPECT_TRUE(form.useMultiLine->isChecked());
    EXPECT_EQ(form.dateColor->currentIndex(), 1);

    form.DateTimeMode->setFocus();
    // The key steps the focused list from mode 1 to mode 0 the way a user would, so the form's own
    // reaction to the change runs.
    QTest::keyClick(form.DateTimeMode, Qt::Key_Up); // mode 0 hides the group
    EXPECT_FALSE(form.settingsGroup->isVisible());
    QTest::mouseClick(form.setting2, Qt::LeftButton);
    const auto frame = heardOne();
    EXPECT_EQ(frame.command, 'I');
    ASSERT_EQ(frame.data.size(), 20);
    // t refers to the document itself, so this compares the frame with what the click saved, not
    // with the values set above. The checks below then pin single bytes, among them settings of
    // the group that is now hidden.
    EXPECT_EQ(frame.data, QByteArray(reinterpret_cast<const char*>(t.data()), 20));
    EXPECT_EQ(t[0], '0');
    EXPECT_EQ(t[3], '1');
    EXPECT_EQ(t[9], '3');
    EXPECT_EQ(t[11], '3');
    EXPECT_EQ(t[12], 12);
    EXPECT_EQ(t[14], 0x5A);
    ASSERT_TRUE(waitForLabel(form.feedback, " >>> " + T("SetSuccess")));
}

TEST_F(DeviceDialogs, clockDisplayFieldsAreClampedWhenLeft)
{
    screen.TimeSetting[0] = '1';
    TTimeSettingForm form(nullptr, context(&screen));
    form.show();
    struct Case {
        QLineEdit* edit;
        const char* typed;
        const char* kept;
    };
    for (const Case& c : {Case{form.sWidth, "300", "216"}, Case{form.sWidth, "10", "64"},
                          Case{form.EffectSpeed, "0", "1"}, Case{form.StopTime, "12", "9"},
                          Case{form.EffectSpeed, "5", "5"}}) {
        c.edit->setFocus();
        c.edit->selectAll();
        QTest::keyClicks(c.edit, c.typed);
        // Return ends the editing, and that is when the value is pulled into its range.
        QTest::keyClick(c.edit, Qt::Key_Return);
        EXPECT_EQ(c.edit->text(), c.kept) << c.edit->objectName().toStdString() << " " << c.typed;
    }
    form.reject(); // closing saves
    // The last width kept was 64, stored as 64 / 8 = 8; the last speed kept was 5, stored
    // unchanged.
    EXPECT_EQ(screen.TimeSetting[12], 8);
    EXPECT_EQ(screen.TimeSetting[5], 5);
}

TEST_F(DeviceDialogs, timeSwitchSendsTheSavedPeriodsAsO)
{
    screen.useTiming = false;
    screen.startTime = TTimingForm::PackPeriod(QTime(7, 15), QTime(22, 45));
    TTimingForm form(nullptr, context(&screen));
    form.show();
    EXPECT_EQ(form.shuttingDown->time(), QTime(22, 45));
    EXPECT_FALSE(form.startingUp->isEnabled());
    // A click without a position goes to the widget's centre, which may lie beyond the tick box
    // and its text when the widget is wide. Six pixels from the left edge hits the box itself.
    QTest::mouseClick(form.timingUse, Qt::LeftButton, {}, QPoint(6, form.timingUse->height() / 2));
    EXPECT_TRUE(form.startingUp->isEnabled());
    form.startingUp->setTime(QTime(6, 0));
    form.shuttingDown->setTime(QTime(23, 0));
    form.startingUp2->setTime(QTime(0, 0));
    form.shuttingDown2->setTime(QTime(0, 0));
    QTest::mouseClick(form.setting, Qt::LeftButton);

    const auto frame = heardOne();
    EXPECT_EQ(frame.command, 'O');
    // The character '1' says the switch is in use; then each of the two periods follows as on
    // hour, on minute, off hour, off minute. The second period was set to midnight twice and is
    // all zeros.
    EXPECT_EQ(frame.data, bytes({'1', 6, 0, 23, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(screen.useTiming);
    // The on hour sits in the top byte and the off hour in bits 8 to 15, so 6:00 to 23:00 packs to
    // 0x06001700.
    EXPECT_EQ(screen.startTime, (6u << 24) | (23u << 8));
    ASSERT_TRUE(waitForLabel(form.feedback, " >>> " + T("TimeSwitchSettingSuccess")));
    EXPECT_EQ(labelColour(form.feedback), Green);
}

TEST_F(DeviceDialogs, timeSwitchKeepsPickersPastAStoredTimeThatIsNoTime)
{
    screen.startTime = TTimingForm::PackPeriod(QTime(8, 0), QTime(20, 0));
    // Despite its name, stopTime holds the second period, on and off time together. Since hour 25
    // makes the on time invalid, the off time is not taken over either, and both pickers stay as
    // they were.
    screen.stopTime = (25u << 24) | (9u << 8); // on hour 25
    TTimingForm form(nullptr, context(&screen));
    // Set before showing, because showing is what loads the stored periods.
    form.startingUp2->setTime(QTime(1, 2));
    form.shuttingDown2->setTime(QTime(3, 4));
    form.show();
    EXPECT_EQ(form.shuttingDown->time(), QTime(20, 0));
    EXPECT_EQ(form.startingUp2->time(), QTime(1, 2));
    EXPECT_EQ(form.shuttingDown2->time(), QTime(3, 4));
}

TEST_F(DeviceDialogs, timeSwitchWithoutAScreenNeitherSavesNorSends)
{
    TTimingForm form(nullptr, context(nullptr));
    form.show();
    QTest::mouseClick(form.setting, Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_TRUE(controller->frames().empty());
}

TEST_F(DeviceDialogs, brightnessSendsTheDefaultLevelAsU)
{
    struct Case {
        int level;
        const char* shown;
        int sent;
    };
    // A slider level n shows (n + 1) * 2 percent and sends (n + 1) * 5: level 20 gives 42% and
    // 105, level 49 gives 100% and 250.
    for (const Case& c : {Case{49, "100%", 250}, Case{0, "2%", 5}, Case{20, "42%", 105}}) {
        // heardOne() expects a single frame, so the one from the previous round has to go.
        controller->clearFrames();
        TLumiSettingForm form(nullptr, context(&screen));
        form.show();
        form.defLumiBar->setValue(c.level);
        EXPECT_EQ(form.defLumiLabel->text(), c.shown);
        QTest::mouseClick(form.setting, Qt::LeftButton);
        const auto frame = heardOne();
        EXPECT_EQ(frame.command, 'U');
        // Thirteen bytes in all: the character '1', the level, and eleven zeros.
        EXPECT_EQ(frame.data, QByteArray(1, '1') + char(c.sent) + QByteArray(11, '\0'));
        ASSERT_TRUE(waitForLabel(form.Feedback, " " + T("LuminanceSettingSuccess")));
        EXPECT_TRUE(form.Feedback->text().startsWith(">>> "));
        EXPECT_EQ(labelColour(form.Feedback), Green);
    }
}

TEST_F(DeviceDialogs, brightnessModesEnableTheirControlsAndClosingStoresTheSchedule)
{
    screen.lumiMode = 1;
    TLumiSettingForm form(nullptr, context(&screen));
    form.show();
    EXPECT_TRUE(form.autoLumiBtn->isChecked());
    EXPECT_FALSE(form.defLumiBar->isEnabled());
    EXPECT_FALSE(form.cLumiBar[0]->isEnabled());

    QTest::mouseClick(form.customLumiBtn, Qt::LeftButton);
    EXPECT_TRUE(form.cLumiBar[2]->isEnabled());
    EXPECT_FALSE(form.defLumiBar->isEnabled());
    QTest::mouseClick(form.cLumiCheck[1], Qt::LeftButton, {}, QPoint(6, form.cLumiCheck[1]->height() / 2));
    form.cLumiTime[1]->setTime(QTime(18, 30, 45));
    form.cLumiBar[1]->setValue(10);
    EXPECT_EQ(form.cLumiLabel[1]->text(), "22%");
    form.reject();
    EXPECT_EQ(screen.lumiMode, 2);
    EXPECT_TRUE(screen.lumiUse[1]);
    // The time is stored as seconds since midnight: 18 * 3600 + 30 * 60 + 45 = 66645.
    EXPECT_EQ(screen.lumiTime[1], 66645u);
    // The document keeps the slider's level, not the 22% on the label or the scaled byte that a
    // send would use.
    EXPECT_EQ(screen.lumiValue[1], 10);

    box->Report("after closing", WinColor(WinColor::Info)); // the dialog let go of the box
    EXPECT_EQ(mainTexts, QStringList{"after closing"});
}

TEST_F(DeviceDialogs, screenTestSendsEachButtonsPatternAsP)
{
    TTestForm form(nullptr, context(&screen));
    form.show();
    EXPECT_TRUE(form.Label1->text().isEmpty());
    EXPECT_EQ(form.AdvGlowButton7->text(), T("QuitTest"));
    QTest::mouseClick(form.AdvGlowButton7, Qt::LeftButton);
    const auto frame = heardOne();
    EXPECT_EQ(frame.command, 'P');
    EXPECT_EQ(frame.data, bytes({255}));
    ASSERT_TRUE(waitForLabel(form.Label1, " >>> " + T("SetSuccess")));
    EXPECT_EQ(labelColour(form.Label1), Green);

    // Queued before the click, so the reply to the next 'P' carries status 1, which the dialog
    // shows as an error in red.
    controller->queueReply('P', FakeSerialController::Reply().withStatus(1));
    QTest::mouseClick(form.AdvGlowButton[2], Qt::LeftButton); // pattern '4'
    ASSERT_TRUE(waitForLabel(form.Label1, " >>> Error ( Test Screen )"));
    EXPECT_EQ(labelColour(form.Label1), Red);
    // The frame of the first click is still in the list, so the newest one is compared.
    EXPECT_EQ(controller->heardFrames().back().data, bytes({'4'}));
}

TEST_F(DeviceDialogs, screenTestWithoutAScreenSendsNothing)
{
    TTestForm form(nullptr, context(nullptr));
    form.show();
    for (QPushButton* b : {form.AdvGlowButton8, form.btnYellow, form.AdvGlowButton7})
        QTest::mouseClick(b, Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_TRUE(controller->frames().empty());
}
