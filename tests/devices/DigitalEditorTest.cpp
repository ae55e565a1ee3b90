/*
 * Checks how plain values are normalised to a digit count, then drives the group editor through
 * widget events. The fixture hooks EditGroup so that a double click in the grid opens the editor;
 * accepting it changes the row, the screen's group arrays and its encoded block, while leaving it
 * by Escape changes none of them. Groups go into the screen first and the dialog is shown
 * afterwards, because showing it fills the grid. The fixed clock makes the date, weekday and time
 * values exact.
 */
#include "DigitalDialogFixture.h"
#include "TDigitalEditorForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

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
    // The texts are decoded from UTF-8 so that the full-width digits arrive as two characters,
    // each of which is then dropped as no ASCII digit.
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
        // A failed ASSERT in the base SetUp() returns only from that function, so without this
        // test the dialog would be built on a box that may not exist or have no open port.
        if (HasFatalFailure())
            return;
        form = std::make_unique<TOperateDigital>(nullptr, context(&screen));
        // The raw pointer is enough because the form, as parent, deletes the editor. The second
        // argument hands over the same form again by reference, and the clock matches the one in
        // the dialog's context.
        editor = new TDigitalEditorForm(form.get(), *form, digitalLanguage.get(), [] { return Now; });
        form->EditGroup = [this](const DigitalGroup& group) { editor->Edit(group); };
    }

    // The editor is the dialog's child: dropping the dialog closes it too,
    // whatever the test did.
    void TearDown() override
    {
        // The form has to go before the base class resets the box on which its context was built.
        form.reset();
        DigitalDialog::TearDown();
    }

    // Fills only the group arrays. The group count and the encoded block stay as they were, so a
    // test still calls showWithGroups() afterwards.
    void setGroup(int index, const QString& name, const QString& type, int bits, const QString& value = {})
    {
        screen.DigitalGroupNames[index] = name;
        screen.DigitalGroupTypes[index] = type;
        screen.DigitalGroupbits[index] = bits;
        screen.DigitalGroupValues[index] = value;
    }

    void showWithGroups(int count)
    {
        // The count is set before show(), since the grid takes its rows from the screen at that
        // moment.
        screen.DigitalGroupCount = count;
        form->show();
    }

    // A double click as the user makes it: the first click selects the row.
    void doubleClickRow(int row)
    {
        QTableWidget* grid = form->DigitalGroups;
        // visualItemRect() answers in viewport coordinates, which is why the mouse events go to
        // the viewport and not to the table. The row must already have an item in column 1.
        const QPoint at = grid->visualItemRect(grid->item(row, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    }

    // Works through key events so that the field's input limits and edit signals act as they do
    // for a user. An empty text just leaves the field cleared.
    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // The columns are the group's title, name, type, digit count and value, in that order.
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

    // The second row is edited so that a mix-up with the first one would show, both in the grid
    // and in the digit positions.
    doubleClickRow(1);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isModal());
    EXPECT_EQ(editor->GroupName->text(), "temp");
    EXPECT_EQ(editor->CountMode->currentIndex(), TDigitalEditorForm::TemperatureType);
    // A temperature is measured by the device side, not typed, so its value field is locked.
    EXPECT_FALSE(editor->DigitalValues->isEnabled());

    retype(editor->GroupName, QStringLiteral("price"));
    QTest::keyClick(editor->CountMode, Qt::Key_Home);
    EXPECT_EQ(editor->CountMode->currentIndex(), TDigitalEditorForm::PlainType);
    EXPECT_EQ(editor->DigitalValues->text(), "000") << "choosing plain digits fills zeros";
    ASSERT_TRUE(editor->DigitalValues->isEnabled());
    // The x is dropped and the point takes no digit, so three digits remain and 1.57 is stored.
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
    // Bytes 1 and 2 hold the total digit count, high byte first: 4 for the clock and 3 for the
    // price make 7. Bytes 3 and 4 give the first digits of hours and minutes, 1 and 3. The
    // temperature's position byte keeps its default, as no group has that type any more.
    expected[1] = 0;
    expected[2] = 7;
    expected[3] = 1;
    expected[4] = 3;
    // Byte 56 + n holds digit n, and a lit point adds 48, so the 1 before the point is stored as
    // 49.
    expected[56 + 5] = 1 + 48;
    expected[56 + 6] = 5;
    expected[56 + 7] = 7;
    EXPECT_EQ(screen.DigitalSetting, expected);

    QTest::mouseClick(form->setting2, Qt::LeftButton);
    // The frame crosses the serial line while the event loop runs, so the test has to wait for it
    // before reading front().
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->heardFrames().empty(); }, kWaitLimitMs));
    const auto frame = controller->heardFrames().front();
    EXPECT_EQ(frame.command, 'L');
    // The length is given explicitly because the block contains zero bytes, at which a plain C
    // string would end.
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
    // The order must follow the list in the combo box: each pass presses Down once, starting from
    // Plain at index 0. With the clock at 10:05:06 on Thursday 2026-12-17, the time shows 1005,
    // the seconds 06 and the weekday 4.
    const Step steps[] = {
        {TDigitalEditorForm::DateType, "8", "20261217"},  {TDigitalEditorForm::WeekdayType, "1", "4"},
        {TDigitalEditorForm::TimeType, "4", "1005"},       {TDigitalEditorForm::SecondsType, "2", "06"},
        {TDigitalEditorForm::ColonType, "1", ":"},         {TDigitalEditorForm::CounterDaysType, "4", "0000"},
        {TDigitalEditorForm::CounterHoursType, "2", "00"}, {TDigitalEditorForm::CounterMinutesType, "2", "00"},
        {TDigitalEditorForm::CounterSecondsType, "2", "00"}, {TDigitalEditorForm::TemperatureType, "3", "000"},
    };
    for (const Step& step : steps) {
        QTest::keyClick(editor->CountMode, Qt::Key_Down);
        // A wrong index ends the test here, since every later step would be off as well.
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
    // The date in the editor is only a preview; the stored value stays empty.
    EXPECT_EQ(row(0).mid(2), QStringList({DigitalSettingBlock::Date, "8", ""}));
    EXPECT_EQ(screen.DigitalGroupValues[0], "");
    // The year takes digits 1 to 4, the month 5 and 6, the day 7 and 8. Bytes 7 and 9 hold where
    // the year and the day start, hence 1 and 7.
    EXPECT_EQ(screen.DigitalSetting[7], 1);
    EXPECT_EQ(screen.DigitalSetting[9], 7);
}

TEST_F(DigitalEditor, anUnknownTypeKeepsTheTypeChosenBefore)
{
    setGroup(0, QStringLiteral("a"), DigitalSettingBlock::Seconds, 2);
    setGroup(1, QStringLiteral("b"), QStringLiteral("汇率"), 5, QStringLiteral("12345"));
    showWithGroups(2);
    // Opening the first group and leaving it again sets the combo box to Seconds. The same editor
    // object is reused for the second group, whose type is not in the list, so that choice remains
    // and replaces the stored count of 5 by 2.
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
    // Copied after the dialog is shown, so the comparison covers only what happens while the
    // editor is open.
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
    // QApplication::focusWidget() is null until a window of the application is active, so the
    // focus can be checked only after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor, kWaitLimitMs));
    EXPECT_EQ(QApplication::focusWidget(), editor->GroupName);

    for (const char* typed : {"0", "00", ""}) {
        editor->DigitalBits->setFocus();
        retype(editor->DigitalBits, QString::fromLatin1(typed));
        // Tab takes the focus away, and leaving the field is what turns a zero or empty count into
        // 1.
        QTest::keyClick(editor->DigitalBits, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), editor->DigitalBits);
        EXPECT_EQ(editor->DigitalBits->text(), "1") << '"' << typed << '"';
    }
    retype(editor->DigitalBits, QStringLiteral("123"));
    EXPECT_EQ(editor->DigitalBits->text(), "12") << "two characters at most";
    // The focus does not leave the field here, so the refused letter leaves it empty instead of 1.
    retype(editor->DigitalBits, QStringLiteral("x"));
    EXPECT_EQ(editor->DigitalBits->text(), "");
}

// A project written elsewhere may store digit counts the editor cannot hold.
// The grid and the editor show them as the editor takes them, and the
// project keeps them until the user changes the group.
TEST_F(DigitalEditor, digitCountsOutOfRangeInAProjectFileShowInRangeAndStayUntilEdited)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("elsewhere.qzl"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray groups;
        const struct
        {
            const char* name;
            const char* bits;
        } stored[] = {{"big", "150"}, {"minus", "-5"}, {"edge", "99"}, {"none", "0"}};
        for (int i = 0; i < 4; ++i) {
            const QByteArray n = QByteArray::number(i);
            groups += " DigitalGroupNames" + n + "=\"" + stored[i].name + "\" DigitalGroupTypes" + n + "=\""
                      + DigitalSettingBlock::Plain.toUtf8() + "\" DigitalGroupbits" + n + "=\"" + stored[i].bits
                      + "\" DigitalGroupValues" + n + "=\"12\"";
        }
        file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<qzfile><screen type=\"1\" width=\"64\" "
                   "height=\"32\" DigitalGroupCount=\"4\""
                   + groups + "/></qzfile>\n");
    }
    const FileResult loaded = screen.LoadFromFile(path);
    ASSERT_TRUE(loaded) << loaded.message().key().toStdString();
    // Loading keeps the counts as written; only the display limits them.
    ASSERT_EQ(screen.DigitalGroupbits[0], 150);
    ASSERT_EQ(screen.DigitalGroupbits[1], -5);

    form->show();
    const struct
    {
        int row;
        const char* shown;
    } cases[] = {{0, "99"}, {1, "0"}, {2, "99"}, {3, "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(cell(*form, c.row, 3), c.shown) << "row " << c.row;
        doubleClickRow(c.row);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->DigitalBits->text(), c.shown) << "row " << c.row;
        QTest::keyClick(editor, Qt::Key_Escape);
        // Each pass has to start with a closed editor, otherwise the visibility check would not
        // prove that this row's double click opened it.
        ASSERT_FALSE(editor->isVisible());
    }
    // Closing the dialog saves into the screen, so this checks that the limited counts are not
    // written back with it.
    form->close();
    EXPECT_EQ(screen.DigitalGroupbits[0], 150) << "looking changes nothing";
    EXPECT_EQ(screen.DigitalGroupbits[1], -5);

    form->show();
    doubleClickRow(0);
    ASSERT_TRUE(editor->isVisible());
    // Accepting without typing still counts as an edit, so the shown 99 replaces 150.
    QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
    EXPECT_EQ(screen.DigitalGroupbits[0], 99) << "the edited group takes the count it showed";
    EXPECT_EQ(screen.DigitalGroupbits[1], -5) << "the others stay as stored";
    EXPECT_EQ(cell(*form, 0, 3), "99");
}
