/*
 * Drives the screen settings dialog through its own controls and compares what they show with what
 * ends up in the document `screen`. A test fills the document first and calls openForm()
 * afterwards, because the dialog opens with the document's values. Edits then stay in the controls
 * until Finish, closing or sending the levels stores them. The serial tests put a fake controller
 * on the far end of the port, so reading back and sending are checked as bytes on the line. The
 * last two tests cover the model pictures, one through the dialog and one straight from the image
 * folder.
 */
#include "FakeSerialController.h"
#include "NCARDTYPE.h"
#include "ScreenSettingFixture.h"
#include "TempAppFolder.h"
#include "TestWait.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>

namespace {

constexpr quint32 QZ_T6 = 10;  // current model: 131072 pixels, 2048 wide, 64 high, serial and USB
constexpr quint32 QZ_T3 = 0;   // serial only: 40960 pixels, 1280 wide, 64 high
constexpr quint32 QZ_T10 = 4;  // 131072 pixels, 2048 wide, 256 high
constexpr quint32 QZ_T5 = 5;   // 65536 pixels, 1536 wide, 64 high

} // namespace

TEST_F(ScreenSettingTest, opensOnTheModelPageWithTheDocumentsValues)
{
    screen.type = QZ_T6;
    screen.width = 512;
    screen.height = 48;
    screen.color = true;
    screen.dataPola = true;
    screen.OEPola = false;
    screen.scanMode = 10;
    screen.dataMirror = true;
    screen.use138 = false;
    screen.ghosting = 120;
    screen.optimize = 5;
    screen.frequency = 2;
    screen.btnSetting = 1;
    screen.clkdelay = 3;
    screen.strdelay = 4;
    screen.SpeedSetting[0] = 7;
    screen.SpeedSetting[5] = 12;
    // The play mode is stored as a digit character counting from '1', while the list counts from
    // 0: '3' has to show as index 2 below.
    screen.SpeedSetting[6] = '3';
    openForm();

    EXPECT_EQ(form->PageControl->currentIndex(), TScreenSettingForm::ModelPage);
    // With the advanced page hidden, Next and Prev step between the two remaining pages that the
    // end of this test walks.
    EXPECT_FALSE(form->PageControl->isTabVisible(TScreenSettingForm::AdvancedPage));
    EXPECT_EQ(form->windowTitle(), "t(ScreenParametersSetting)");
    EXPECT_EQ(form->sModule->currentText(), "QZ-T6");
    EXPECT_TRUE(form->sModule->isEnabled());
    EXPECT_EQ(form->sWidth->text(), "512");
    EXPECT_EQ(form->sHeight->text(), "48");
    EXPECT_EQ(form->sColor->currentIndex(), 1);
    EXPECT_EQ(form->sDataPola->currentIndex(), 1);
    EXPECT_EQ(form->sOE->currentIndex(), 0);
    // Scan mode and frequency are compared through the item's data, since the stored number need
    // not be the row in the list.
    EXPECT_EQ(form->sScan->currentData().toInt(), 10);
    EXPECT_TRUE(form->sMirro->isChecked());
    EXPECT_FALSE(form->sUse138->isChecked());
    EXPECT_EQ(form->sOEDelay->value(), 120);
    EXPECT_EQ(form->sOptimize->value(), 5);
    EXPECT_EQ(form->sFrequency->currentData().toInt(), 2);
    EXPECT_TRUE(form->rbChangeProgram->isChecked());
    EXPECT_EQ(form->sClkDelay->currentIndex(), 3);
    EXPECT_EQ(form->sStrDelay->currentIndex(), 4);
    EXPECT_EQ(form->DisplayLevel->text(), "7");
    EXPECT_EQ(form->BorderSpeed3->text(), "12");
    EXPECT_EQ(form->PlayMode->currentIndex(), 2);
    // The advanced values set above differ from the default set (ghosting 120 instead of 50,
    // optimize 5 instead of 3), so the box opens unticked and the controls stay usable.
    EXPECT_FALSE(form->sAdvancedUseDefault->isChecked());
    EXPECT_TRUE(form->sOEDelay->isEnabled());

    // The widths follow from the pixel count: 131072 / 64 = 2048 in one colour, and half of that,
    // 1024, in two.
    EXPECT_EQ(form->moduleInfo->toPlainText(),
              "t(MaximumOfRange) : color0 -> 64*2048 px    color1 -> 64*1024 px\n"
              "t(MaximumOfRegions) : 1\n"
              "t(MaximumOfWidth) : 2048    t(MaximumOfHeight) : 64\n"
              "t(CommunicationMode) : t(RS232)  t(UDisk)  ");

    // Next and Prev walk the two visible pages.
    click(form->sModuleNext);
    EXPECT_EQ(form->PageControl->currentIndex(), TScreenSettingForm::BasicPage);
    click(form->sBasicPrev);
    EXPECT_EQ(form->PageControl->currentIndex(), TScreenSettingForm::ModelPage);
}

TEST_F(ScreenSettingTest, anEarlierModelKeepsItsIdentifierThroughFinish)
{
    screen.type = QZ_T3;
    screen.width = 320;
    screen.height = 32;
    openForm();
    EXPECT_FALSE(form->sModule->isEnabled());
    // Index -1 is Qt's "nothing selected". The type therefore has to come from sModule2 when
    // Finish stores it.
    EXPECT_EQ(form->sModule->currentIndex(), -1);
    EXPECT_EQ(form->sModule2->currentText(), "QZ-T3");

    click(form->sBasicFinsh);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
    // Type 0 is a real model, so Finish must neither take it for a missing type nor replace it
    // with a current model.
    EXPECT_EQ(screen.type, QZ_T3);
    EXPECT_EQ(screen.width, 320u);
}

TEST_F(ScreenSettingTest, advancedDefaultsOpenLocked)
{
    // With these seven values the dialog opens with the defaults box ticked. Compare the first
    // test, where other values open it unticked.
    screen.dataMirror = false;
    screen.ghosting = 50;
    screen.frequency = 0;
    screen.optimize = 3;
    screen.btnSetting = 0;
    screen.clkdelay = 0;
    screen.strdelay = 0;
    openForm();
    EXPECT_TRUE(form->sAdvancedUseDefault->isChecked());
    // The casts give the list one element type; a braced list of different widget pointers would
    // not compile in a range-for.
    for (QWidget* w : {static_cast<QWidget*>(form->sDataMirror), static_cast<QWidget*>(form->sFrequency),
                       static_cast<QWidget*>(form->sOEDelay), static_cast<QWidget*>(form->sOptimize),
                       static_cast<QWidget*>(form->rbBtnTest), static_cast<QWidget*>(form->rbChangeProgram)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Unlocking keeps the values; locking again puts the defaults back.
    form->PageControl->setTabVisible(TScreenSettingForm::AdvancedPage, true);
    // Qt gives keyboard focus to visible widgets, so the hidden page has to be shown and selected
    // before the slider on it can take keys.
    form->PageControl->setCurrentIndex(TScreenSettingForm::AdvancedPage);
    tick(form->sAdvancedUseDefault);
    EXPECT_TRUE(form->sOEDelay->isEnabled());
    form->sOEDelay->setFocus();
    // How far PageUp moves the slider does not matter, only that it leaves 50. Otherwise finding
    // 50 again after locking would prove nothing.
    QTest::keyClick(form->sOEDelay, Qt::Key_PageUp);
    const int moved = form->sOEDelay->value();
    EXPECT_NE(moved, 50);
    tick(form->sAdvancedUseDefault);
    EXPECT_EQ(form->sOEDelay->value(), 50);
    EXPECT_EQ(form->sOptimize->value(), 3);
}

TEST_F(ScreenSettingTest, sizeRulesFollowTheModelAndColour)
{
    screen.type = QZ_T6;
    screen.width = 2048;
    screen.height = 64;
    screen.color = false;
    openForm();
    click(form->sModuleNext);

    // QZ-T6 is at most 64 high.
    type(form->sHeight, "7");
    EXPECT_EQ(form->sHeight->text(), "16");
    // The field holds 16 at this point, so a result of 64 must come from the model's cap and not
    // from falling back to the previous text.
    type(form->sHeight, "100");
    EXPECT_EQ(form->sHeight->text(), "64");
    // The width is corrected too: 100 comes down to 96 and 50 ends at 96 as well, while 2048 is
    // kept because it equals the limit.
    type(form->sWidth, "100");
    EXPECT_EQ(form->sWidth->text(), "96");
    type(form->sWidth, "50");
    EXPECT_EQ(form->sWidth->text(), "96");
    type(form->sWidth, "2048");
    EXPECT_EQ(form->sWidth->text(), "2048");
    // Two limits meet here: the model's own 2048 and the pixel limit 131072 / 64 = 2048.
    EXPECT_EQ(form->MaxWidth(), 2048);

    // Dual colour halves what 131072 pixels allow at height 64.
    pickDown(form->sColor);
    // The new limit is 131072 / 64 / 2 = 1024. It is applied to the width as soon as the colour
    // changes, without an edit in the width field.
    EXPECT_EQ(form->sColor->currentIndex(), 1);
    EXPECT_EQ(form->sWidth->text(), "1024");
    type(form->sWidth, "1500");
    EXPECT_EQ(form->sWidth->text(), "1024");

    // An emptied height sets no pixel limit of its own: no division by zero.
    form->sHeight->clear();
    EXPECT_EQ(form->MaxWidth(), 2048);
}

TEST_F(ScreenSettingTest, choosingAModelAppliesItsLimits)
{
    screen.type = QZ_T10;
    // 512 is the widest this model allows at full height in one colour: 131072 / 256 = 512.
    screen.width = 512;
    screen.height = 256;
    openForm();
    EXPECT_EQ(form->sModule2->currentText(), "QZ-T10");

    // The next earlier model, QZ-T5, is 64 high and 1536 wide.
    pickDown(form->sModule2);
    EXPECT_EQ(form->sModule2->currentText(), "QZ-T5");
    // Height 256 is cut to the new model's 64. Width 512 stays, because it is below the new limit
    // of 65536 / 64 = 1024.
    EXPECT_EQ(form->sHeight->text(), "64");
    EXPECT_EQ(form->sWidth->text(), "512");
    EXPECT_TRUE(form->moduleInfo->toPlainText().contains("t(MaximumOfWidth) : 1536    t(MaximumOfHeight) : 64"));

    // setText() does not count as leaving the field, so the exit handler is called by hand to
    // apply the width rule. The smaller limit wins: 1024 from the pixels, not 1536 from the model.
    form->sWidth->setText("2000");
    form->sWidthExit();
    EXPECT_EQ(form->sWidth->text(), "1024") << "65536 pixels at 64 high";

    click(form->sBasicFinsh);
    EXPECT_EQ(screen.type, QZ_T5);
    EXPECT_EQ(screen.height, 64u);
    EXPECT_EQ(screen.width, 1024u);
}

TEST_F(ScreenSettingTest, finishWritesTheDocumentAndLetsTheScreenFollow)
{
    screen.type = QZ_T6;
    screen.width = 128;
    screen.height = 32;
    screen.SpeedSetting[6] = '1';
    // A marker in a byte that has no control in this test; it must come through Finish unchanged.
    screen.SpeedSetting[7] = 0x42;
    openForm();
    click(form->sModuleNext);
    type(form->sWidth, "640");
    type(form->sHeight, "48");
    click(form->RadioButton2); // P16: polarity 1, 138 on, dual, OE 0, scan 10
    tick(form->sMirro);
    form->PageControl->setCurrentIndex(TScreenSettingForm::OtherPage);
    // The levels are held to a range, seen here at both ends on two fields: 0 is raised to 1, and
    // 45 is lowered to 30.
    type(form->DisplayLevel, "0");
    EXPECT_EQ(form->DisplayLevel->text(), "1");
    type(form->StopLevel, "45");
    EXPECT_EQ(form->StopLevel->text(), "30");
    type(form->ClearSpeed, "9");
    // One step down from the first entry, so the stored character has to change from '1' to '2'.
    pickDown(form->PlayMode);
    EXPECT_EQ(applied, 0) << "nothing reaches the document before Finish";
    EXPECT_EQ(screen.width, 128u);

    click(form->sBasicFinsh);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_GE(applied, 1);
    // The switch to two colours leaves 640 alone, since 131072 / 48 / 2 is 1365.
    EXPECT_EQ(screen.width, 640u);
    EXPECT_EQ(screen.height, 48u);
    EXPECT_TRUE(screen.color);
    EXPECT_TRUE(screen.dataPola);
    EXPECT_FALSE(screen.OEPola);
    EXPECT_EQ(screen.scanMode, 10);
    EXPECT_TRUE(screen.use138);
    EXPECT_TRUE(screen.dataMirror);
    // The first three bytes are the display, stop and clear levels in that order, each stored as a
    // plain number, unlike the play mode in byte 6.
    EXPECT_EQ(screen.SpeedSetting[0], 1);
    EXPECT_EQ(screen.SpeedSetting[1], 30);
    EXPECT_EQ(screen.SpeedSetting[2], 9);
    EXPECT_EQ(screen.SpeedSetting[6], '2');
    EXPECT_EQ(screen.SpeedSetting[7], 0x42) << "bytes 7 to 9 are the document's own";
}

TEST_F(ScreenSettingTest, closingWithoutFinishStoresTheEditsButIsNoOk)
{
    screen.type = QZ_T6;
    screen.width = 128;
    screen.height = 32;
    openForm();
    click(form->sModuleNext);
    type(form->sWidth, "256");
    click(form->RadioButton1); // P10: scan 6
    // Escape makes a QDialog reject. The edits are stored all the same, so a caller must not read
    // Rejected as "the document is unchanged".
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(screen.width, 256u);
    EXPECT_EQ(screen.scanMode, 6);
    EXPECT_GE(applied, 1);
}

// The serial side against the controller on a pseudo-terminal.
class ScreenSettingSerialTest : public ScreenSettingTest
{
protected:
    // The controller comes first because the box needs its port name, and both ends use 57600
    // baud. Waiting for the port to open keeps a test from sending before there is a line; if an
    // assertion here fails, GoogleTest skips the test body.
    void SetUp() override
    {
        ScreenSettingTest::SetUp();
        controller = std::make_unique<FakeSerialController>(57600);
        ASSERT_TRUE(controller->ok());
        makeBox(controller->portName());
        box->SetBaudrate(57600);
        box->SetActive(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->IsOpen(); }, kWaitLimitMs));
    }

    // The controller goes last, so the base teardown still finds the other end of the port in
    // place.
    void TearDown() override
    {
        ScreenSettingTest::TearDown();
        controller.reset();
    }

    // The frames the controller heard with `command`.
    std::vector<FakeSerialController::Frame> heard(std::uint8_t command) const
    {
        // Commands are case-sensitive: 'g' reads the parameters back and 'G' sets them, so a test
        // can count the two separately.
        std::vector<FakeSerialController::Frame> found;
        for (const auto& frame : controller->heardFrames())
            if (frame.command == command)
                found.push_back(frame);
        return found;
    }

    // Compares just the ending, because other text may stand before the " >>> " part. The wait
    // keeps the event loop running so that the reply can be processed, and returns false on
    // timeout, which is why callers print the text they found.
    bool waitForFeedback(const QString& ending)
    {
        return QTest::qWaitFor([&] { return form->Feedback->text().endsWith(ending); }, kWaitLimitMs);
    }

    std::unique_ptr<FakeSerialController> controller;
};

TEST_F(ScreenSettingSerialTest, readBackFillsTheDialogButNotTheDocument)
{
    screen.type = QZ_T3;
    screen.width = 128;
    screen.height = 32;
    QByteArray payload;
    // Width and height travel in units of 8: 255 * 8 = 2040 and 8 * 8 = 64. The flags are digit
    // characters, while the scan mode is the bare number 11.
    for (int b : std::initializer_list<int>{255, 8, '1', '1', '0', 11, '1', 1, 0, '1'})
        payload.append(char(b));
    controller->setReply('g', FakeSerialController::Reply().withPayload(payload));
    openForm();

    click(form->sReadBack);
    ASSERT_TRUE(waitForFeedback(" >>> t(ParametersReadbackSuccess)")) << form->Feedback->text().toStdString();
    ASSERT_EQ(heard('g').size(), 1u);
    // The request carries a single zero byte. The count has to be given, since a "\0" literal
    // would make an empty array.
    EXPECT_EQ(heard('g')[0].data, QByteArray(1, '\0'));
    // 2040 is shown as received, although the selected QZ-T3 is at most 1280 wide: reading back
    // does not apply the model's limits.
    EXPECT_EQ(form->sWidth->text(), "2040");
    EXPECT_EQ(form->sHeight->text(), "64");
    EXPECT_EQ(form->sColor->currentIndex(), 1);
    EXPECT_EQ(form->sDataPola->currentIndex(), 1);
    EXPECT_EQ(form->sOE->currentIndex(), 1) << "byte 4 '0' is OE index 1";
    EXPECT_EQ(form->sScan->currentData().toInt(), 11);
    EXPECT_EQ(form->sScreen->currentIndex(), 1);
    EXPECT_FALSE(form->sUse138->isChecked());
    EXPECT_EQ(form->Feedback->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_TRUE(mainTexts.isEmpty()) << "the dialog's sink takes the reports while it is shown";
    // Reading back changes the controls alone; the document keeps its 128 until the dialog stores
    // it.
    EXPECT_EQ(screen.width, 128u);
    EXPECT_EQ(applied, 0);
}

TEST_F(ScreenSettingSerialTest, aShortReadBackFillsNothing)
{
    screen.type = QZ_T3;
    screen.width = 128;
    // Two bytes arrive instead of the ten of a full answer, so the report ends in the error text
    // and not in the success text.
    controller->setReply('g', FakeSerialController::Reply().withPayload(QByteArray("\x10\x04", 2)));
    openForm();
    click(form->sReadBack);
    ASSERT_TRUE(waitForFeedback(" >>> 参数有误")) << form->Feedback->text().toStdString();
    EXPECT_EQ(form->sWidth->text(), "128");
}

TEST_F(ScreenSettingSerialTest, sendButtonsSendTheControlsAndTheLevels)
{
    screen.type = QZ_T6;
    screen.width = 1024;
    screen.height = 32;
    screen.use138 = true;
    screen.SpeedSetting = NqzFile::DefaultSpeedSetting();
    // A marker in one of the bytes the dialog has no field for here, to show below that it is sent
    // along with the edited levels.
    screen.SpeedSetting[8] = 0x5A;
    openForm();
    click(form->sModuleNext);
    type(form->sHeight, "64");
    click(form->RadioButton4); // P10(08): polarity 1, 138 off, dual, OE 0, scan 11
    click(form->AdvGlowButton1);
    ASSERT_TRUE(waitForFeedback(" >>> t(ScreenSettingSuccess)")) << form->Feedback->text().toStdString();
    ASSERT_EQ(heard('G').size(), 1u);
    QByteArray expected;
    // Expected from the controls: 1024 / 8 = 128, 64 / 8 = 8, two colours '1', polarity '1', OE
    // index 0 as '1', scan 11. Width 1024 is not cut, as it is just the two-colour limit at height
    // 64.
    for (int b : std::initializer_list<int>{128, 8, '1', '1', '1', 11, '0', 0, 0, '1'})
        expected.append(char(b));
    // Comparing as hex makes a mismatch readable, since most of these bytes are not printable.
    EXPECT_EQ(heard('G')[0].data.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(screen.height, 32u) << "'G' sends the controls, not the document";

    form->PageControl->setCurrentIndex(TScreenSettingForm::OtherPage);
    type(form->BorderSpeed1, "17");
    click(form->AdvGlowButton2);
    ASSERT_TRUE(waitForFeedback(" >>> t(SetSuccess)")) << form->Feedback->text().toStdString();
    ASSERT_EQ(heard('M').size(), 1u);
    EXPECT_EQ(screen.SpeedSetting[4], 17) << "the levels are stored before they are sent";
    // The block goes out as the document's ten bytes, unconverted and in the same order.
    EXPECT_EQ(heard('M')[0].data, QByteArray(reinterpret_cast<const char*>(screen.SpeedSetting.data()), 10));
    EXPECT_EQ(quint8(heard('M')[0].data[8]), 0x5A);
}

TEST_F(ScreenSettingTest, readBackWithoutACurrentScreenDoesNothing)
{
    current = nullptr;
    openForm();
    const QString before = form->Feedback->text();
    click(form->sReadBack);
    // There is no event to wait for when nothing should happen, so a short fixed wait gives an
    // unwanted report the time to show up.
    QTest::qWait(50);
    EXPECT_EQ(form->Feedback->text(), before);
}

TEST(ScreenSettingPicture, theModelsPictureShowsWhenItIsThereAndNothingOtherwise)
{
    ScreenSettingLanguage language;
    TempAppFolder folder;
    NCommBox box(language.get(), std::make_shared<GivenPortList>(QStringList{}));
    NqzFile screen;
    screen.type = QZ_T6;
    // Builds a new dialog per call, because the picture is added between the two checks. The
    // returned dialog is a temporary and is gone at the end of the statement that uses it.
    const auto open = [&] {
        auto form = std::make_unique<TScreenSettingForm>(nullptr, screen, [] {},
                                                         DeviceDialogContext(box, language.get()));
        form->show();
        return form;
    };
    EXPECT_TRUE(open()->CardImage->pixmap().isNull());

    ASSERT_TRUE(QDir(folder.path()).mkpath("Images"));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // The file name has an underscore, QZ_T6, where the model name in the list has a hyphen.
    ASSERT_TRUE(picture.save(folder.path() + "/Images/QZ_T6.jpg", "JPG"));
    EXPECT_FALSE(open()->CardImage->pixmap().isNull());
}

TEST(ScreenSettingPicture, everyModelOfTheTableHasAPictureThatLoads)
{
    for (const NCARDTYPE& row : NCARDTYPE::Table()) {
        const QString dir = QStringLiteral(VELMORA_IMAGES_DIR "/");
        // A QImage is null both when the file is missing and when it cannot be decoded, so one
        // check covers both. Going through the table makes a new model without pictures fail here.
        EXPECT_FALSE(QImage(dir + QString::fromLatin1(row.picture)).isNull()) << row.picture;
        // The second picture is found by the model's name plus "S.jpg", so renaming a model means
        // renaming this file too.
        const QString panel = QString::fromLatin1(row.name) + "S.jpg";
        EXPECT_FALSE(QImage(dir + panel).isNull()) << panel.toStdString();
    }
}
