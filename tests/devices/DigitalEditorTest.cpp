#include "DigitalDialogFixture.h"
#include "TDigitalEditorForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TEST(DigitalPlainValue, normalisesToTheDigitCount)
{
    struct Case {
        const char* typed;
        int bits;
        const char* stored;
    };
    const Case cases[] = {
        {"12.3", 3, "12.3"},     // the point takes no digit
        {"12.3", 4, "12.30"},    // padded at the end
        {"1x2", 4, "1200"},      // other characters are dropped
        {"a.5", 2, "a5"},        // a point after a letter is dropped
        {"123456", 3, "123"},    // cut to the digit count
        {"", 2, "00"},
        {".12", 3, "12"},        // a leading point costs a step: one digit short
        {"9.", 1, "9."},         // the point after the last digit stays
        {"f.", 1, "f"},          // ...but only after a decimal digit
        {"AbC", 3, "AbC"},       // hexadecimal digits keep their case
        {"1.", 2, "1.0"},
        {"1..2", 2, "1.2"},      // a second point follows a point, not a digit
        {"g-7", 2, "70"},
        {"１２", 2, "00"},       // only ASCII digits count
        {"12", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitalSettingBlock::NormalisedPlainValue(QString::fromUtf8(c.typed), c.bits),
                  QString::fromUtf8(c.stored))
            << c.typed << " with " << c.bits << " digits";
}

namespace {

// The dialog with its group editor, wired as at start-up.
class DigitalEditor : public DigitalDialog
{
protected:
    void SetUp() override
    {
        DigitalDialog::SetUp();
        if (HasFatalFailure())
            return;
        form = std::make_unique<TOperateDigital>(nullptr, context(&screen));
        editor = new TDigitalEditorForm(form.get(), *form, digitalLanguage.get(), [] { return Now; });
        form->EditGroup = [this](const DigitalGroup& group) { editor->Edit(group); };
    }

    // The editor is the dialog's child: dropping the dialog closes it too,
    // whatever the test did.
    void TearDown() override
    {
        form.reset();
        DigitalDialog::TearDown();
    }

    void setGroup(int index, const QString& name, const QString& type, int bits, const QString& value = {})
    {
        screen.DigitalGroupNames[index] = name;
        screen.DigitalGroupTypes[index] = type;
        screen.DigitalGroupbits[index] = bits;
        screen.DigitalGroupValues[index] = value;
    }

    void showWithGroups(int count)
    {
        screen.DigitalGroupCount = count;
        form->show();
    }

    // A double click as the user makes it: the first click selects the row.
    void doubleClickRow(int row)
    {
        QTableWidget* grid = form->DigitalGroups;
        const QPoint at = grid->visualItemRect(grid->item(row, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    }

    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QStringList row(int r) const
    {
        return {cell(*form, r, 0), cell(*form, r, 1), cell(*form, r, 2), cell(*form, r, 3), cell(*form, r, 4)};
    }

    std::unique_ptr<TOperateDigital> form;
    TDigitalEditorForm* editor = nullptr;
};

} // namespace

TEST_F(DigitalEditor, editedGroupReachesTheRowTheScreenAndTheLFrame)
{
    setGroup(0, QStringLiteral("clock"), DigitalSettingBlock::Time, 4);
    setGroup(1, QStringLiteral("temp"), DigitalSettingBlock::Temperature, 3);
    showWithGroups(2);

    doubleClickRow(1);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isModal());
    EXPECT_EQ(editor->GroupName->text(), "temp");
    EXPECT_EQ(editor->CountMode->currentIndex(), TDigitalEditorForm::TemperatureType);
    EXPECT_FALSE(editor->DigitalValues->isEnabled());

    retype(editor->GroupName, QStringLiteral("price"));
    QTest::keyClick(editor->CountMode, Qt::Key_Home);
    EXPECT_EQ(editor->CountMode->currentIndex(), TDigitalEditorForm::PlainType);
    EXPECT_EQ(editor->DigitalValues->text(), "000") << "choosing plain digits fills zeros";
    ASSERT_TRUE(editor->DigitalValues->isEnabled());
    retype(editor->DigitalValues, QStringLiteral("1.5x7"));
    QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);

    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(row(1), QStringList({"第2组", "price", DigitalSettingBlock::Plain, "3", "1.57"}));
    EXPECT_EQ(row(0), QStringList({"第1组", "clock", DigitalSettingBlock::Time, "4", ""}));
    EXPECT_EQ(screen.DigitalGroupNames[1], "price");
    EXPECT_EQ(screen.DigitalGroupTypes[1], DigitalSettingBlock::Plain);
    EXPECT_EQ(screen.DigitalGroupbits[1], 3);
    EXPECT_EQ(screen.DigitalGroupValues[1], "1.57");

    // Digits 5 to 7 are the plain group's: 1 with its point, 5, 7.
    DigitalSettingBlock::Block expected = NqzFile::DefaultDigitalSetting();
    expected[1] = 0;
    expected[2] = 7;
    expected[3] = 1;
    expected[4] = 3;
    expected[56 + 5] = 1 + 48;
    expected[56 + 6] = 5;
    expected[56 + 7] = 7;
    EXPECT_EQ(screen.DigitalSetting, expected);

    QTest::mouseClick(form->setting2, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->heardFrames().empty(); }, kWaitLimitMs));
    const auto frame = controller->heardFrames().front();
    EXPECT_EQ(frame.command, 'L');
    EXPECT_EQ(frame.data, QByteArray(reinterpret_cast<const char*>(expected.data()), 256));
}

TEST_F(DigitalEditor, eachTypeFixesItsDigitsAndShowsItsValue)
{
    setGroup(0, QStringLiteral("g"), DigitalSettingBlock::Plain, 2, QStringLiteral("42"));
    showWithGroups(1);
    doubleClickRow(0);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->DigitalBits->text(), "2");
    EXPECT_EQ(editor->DigitalValues->text(), "42") << "filling keeps the value";
    EXPECT_TRUE(editor->DigitalBits->isEnabled());

    struct Step {
        int type;
        const char* bits;
        const char* value;
    };
    const Step steps[] = {
        {TDigitalEditorForm::DateType, "8", "20261217"},  {TDigitalEditorForm::WeekdayType, "1", "4"},
        {TDigitalEditorForm::TimeType, "4", "1005"},       {TDigitalEditorForm::SecondsType, "2", "06"},
        {TDigitalEditorForm::ColonType, "1", ":"},         {TDigitalEditorForm::CounterDaysType, "4", "0000"},
        {TDigitalEditorForm::CounterHoursType, "2", "00"}, {TDigitalEditorForm::CounterMinutesType, "2", "00"},
        {TDigitalEditorForm::CounterSecondsType, "2", "00"}, {TDigitalEditorForm::TemperatureType, "3", "000"},
    };
    for (const Step& step : steps) {
        QTest::keyClick(editor->CountMode, Qt::Key_Down);
        ASSERT_EQ(editor->CountMode->currentIndex(), step.type);
        EXPECT_EQ(editor->DigitalBits->text(), step.bits) << step.type;
        EXPECT_EQ(editor->DigitalValues->text(), step.value) << step.type;
        EXPECT_FALSE(editor->DigitalBits->isEnabled()) << step.type;
        EXPECT_FALSE(editor->DigitalValues->isEnabled()) << step.type;
    }
}

TEST_F(DigitalEditor, dateGroupStoresNoValue)
{
    showWithGroups(1);
    doubleClickRow(0);
    QTest::keyClick(editor->CountMode, Qt::Key_Down);
    EXPECT_EQ(editor->DigitalValues->text(), "20261217");
    QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
    EXPECT_EQ(row(0).mid(2), QStringList({DigitalSettingBlock::Date, "8", ""}));
    EXPECT_EQ(screen.DigitalGroupValues[0], "");
    EXPECT_EQ(screen.DigitalSetting[7], 1);
    EXPECT_EQ(screen.DigitalSetting[9], 7);
}

TEST_F(DigitalEditor, anUnknownTypeKeepsTheTypeChosenBefore)
{
    setGroup(0, QStringLiteral("a"), DigitalSettingBlock::Seconds, 2);
    setGroup(1, QStringLiteral("b"), QStringLiteral("汇率"), 5, QStringLiteral("12345"));
    showWithGroups(2);
    doubleClickRow(0);
    editor->reject();
    doubleClickRow(1);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->GroupName->text(), "b");
    EXPECT_EQ(editor->CountMode->currentIndex(), TDigitalEditorForm::SecondsType);
    EXPECT_EQ(editor->DigitalBits->text(), "2") << "the kept type sets its own digits";
    EXPECT_EQ(editor->DigitalValues->text(), "06");
}

TEST_F(DigitalEditor, closingWithoutOkChangesNothing)
{
    setGroup(0, QStringLiteral("a"), DigitalSettingBlock::Plain, 2, QStringLiteral("42"));
    showWithGroups(1);
    const DigitalSettingBlock::Block before = screen.DigitalSetting;
    doubleClickRow(0);
    retype(editor->GroupName, QStringLiteral("other"));
    retype(editor->DigitalValues, QStringLiteral("99"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(row(0), QStringList({"第1组", "a", DigitalSettingBlock::Plain, "2", "42"}));
    EXPECT_EQ(screen.DigitalGroupNames[0], "a");
    EXPECT_EQ(screen.DigitalSetting, before);
}

TEST_F(DigitalEditor, nameHasTheFocusAndANoDigitCountBecomesOneOnLeaving)
{
    showWithGroups(1);
    doubleClickRow(0);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor, kWaitLimitMs));
    EXPECT_EQ(QApplication::focusWidget(), editor->GroupName);

    for (const char* typed : {"0", "00", ""}) {
        editor->DigitalBits->setFocus();
        retype(editor->DigitalBits, QString::fromLatin1(typed));
        QTest::keyClick(editor->DigitalBits, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), editor->DigitalBits);
        EXPECT_EQ(editor->DigitalBits->text(), "1") << '"' << typed << '"';
    }
    retype(editor->DigitalBits, QStringLiteral("123"));
    EXPECT_EQ(editor->DigitalBits->text(), "12") << "two characters at most";
    retype(editor->DigitalBits, QStringLiteral("x"));
    EXPECT_EQ(editor->DigitalBits->text(), "");
}
