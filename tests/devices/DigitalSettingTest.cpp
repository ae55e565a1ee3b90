/*
 * Checks the 256-byte block that describes the digital tubes, first by calling Build() directly
 * and then through the dialog. Build() lays the groups out one after another, and each group's
 * digit count decides where the next one starts. The block records these start positions by type
 * and the digit patterns of plain groups. In the dialog tests the screen is filled before show(),
 * and clicks, the set button or closing bring the block in the screen up to date. Frames are read
 * from the fake controller at the other end of the line.
 */
#include "DigitalDialogFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

using Block = DigitalSettingBlock::Block;

// The name is the same for every group, since these tests look only at type, digit count and
// value.
DigitalGroup group(const QString& type, int bits, const QString& value = {})
{
    return DigitalGroup{QStringLiteral("g"), type, bits, value};
}

// Both numeric choices are 1; they appear in the block as '2' in byte 0 and '1' in byte 31.
Block build(const QList<DigitalGroup>& groups)
{
    return DigitalSettingBlock::Build(NqzFile::DefaultDigitalSetting(), 1,
                                      QDateTime(QDate(2013, 2, 3), QTime(4, 5, 6)), 1, groups);
}

} // namespace

TEST(DigitalSettingBlock, smallLayoutMatchesTheHandWrittenBlock)
{
    const Block block = build({group(DigitalSettingBlock::Time, 4), group(DigitalSettingBlock::Colon, 1),
                               group(DigitalSettingBlock::Plain, 3, QStringLiteral("12.5"))});
    Block expected = NqzFile::DefaultDigitalSetting();
    expected[0] = '2';
    // 4 + 1 + 3 digits make 8, stored high byte first in bytes 1 and 2.
    expected[1] = 0;
    expected[2] = 8;
    // Bytes 3 to 15 hold the first digit of each kind of field, counted from 1, and 0xFF marks a
    // field that no group shows. Hours start at 1, minutes at 3 and the colon at 5.
    for (int i = 3; i <= 15; ++i)
        expected[i] = 0xFF;
    expected[3] = 1;
    expected[4] = 3;
    expected[14] = 5;
    // The target year is stored high byte first: 0x07DD is 2013. Month, day, hour, minute and
    // second follow in one byte each.
    expected[24] = 0x07;
    expected[25] = 0xDD;
    expected[26] = 2;
    expected[27] = 3;
    expected[28] = 4;
    expected[29] = 5;
    expected[30] = 6;
    expected[31] = '1';
    // The plain group starts at digit 6, so its patterns begin at byte 56 + 6. The 2 carries the
    // point and becomes 2 + 48 = 50.
    expected[62] = 1;
    expected[63] = 50;
    expected[64] = 5;
    EXPECT_EQ(block, expected);
}

TEST(DigitalSettingBlock, groupCases)
{
    // Plain patterns: hex digits and a lit point that takes no digit.
    Block b = build({group(DigitalSettingBlock::Plain, 2, QStringLiteral("1f"))});
    EXPECT_EQ(b[57], 1);
    EXPECT_EQ(b[58], 15);
    b = build({group(DigitalSettingBlock::Plain, 1, QStringLiteral("9."))});
    EXPECT_EQ(b[57], 57);
    EXPECT_EQ(DigitalSettingBlock::TotalDigits(b), 1);

    // The later of two date groups owns the date bytes.
    b = build({group(DigitalSettingBlock::Date, 8), group(DigitalSettingBlock::Date, 8)});
    // The first date fills digits 1 to 8, so the second has its year at 9, its month at 13 and its
    // day at 15.
    EXPECT_EQ(b[7], 9);
    EXPECT_EQ(b[8], 13);
    EXPECT_EQ(b[9], 15);

    // An unknown type still moves the groups after it along.
    b = build({group(QStringLiteral("汇率1"), 3), group(DigitalSettingBlock::Temperature, 3),
               group(DigitalSettingBlock::Weekday, 1)});
    // The unknown group takes digits 1 to 3, which puts the temperature at 4 and the weekday at 7.
    EXPECT_EQ(b[15], 4);
    EXPECT_EQ(b[6], 7);
    EXPECT_EQ(b[3], 0xFF);
    EXPECT_EQ(DigitalSettingBlock::TotalDigits(b), 7);

    // No screen digits: the count is zero.
    EXPECT_EQ(DigitalSettingBlock::TotalDigits(build({})), 0);
}

TEST(DigitalSettingBlock, patternsNeverRunPastTheBlock)
{
    const Block before = NqzFile::DefaultDigitalSetting();
    const Block b = build({group(DigitalSettingBlock::Plain, 99, QString(99, QLatin1Char('1'))),
                           group(DigitalSettingBlock::Plain, 99, QString(99, QLatin1Char('2'))),
                           group(DigitalSettingBlock::Plain, 99, QString(99, QLatin1Char('3'))),
                           group(DigitalSettingBlock::Seconds, 2)});
    EXPECT_EQ(b[56 + 99], 1);
    EXPECT_EQ(b[56 + 198], 2);
    // The third group starts at digit 199, whose byte 56 + 199 is the last of the block; its other
    // 98 digits have no room and are left out.
    EXPECT_EQ(b[255], 3);
    // Three times 99 digits put the seconds at 298, which one byte can hold only as 298 - 256 =
    // 42. The total of 299 survives because it has two bytes.
    EXPECT_EQ(b[5], std::uint8_t(298));
    EXPECT_EQ(DigitalSettingBlock::TotalDigits(b), 299);
    // Digit 1 starts at byte 57, so byte 56 must stay untouched.
    EXPECT_EQ(b[56], before[56]);
}

TEST_F(DigitalDialog, clicksWriteTheDocumentAndSetSendsTheBlockAsL)
{
    screen.DigitalGroupCount = 1;
    screen.DigitalGroupNames[0] = QStringLiteral("price");
    screen.DigitalGroupTypes[0] = DigitalSettingBlock::Plain;
    screen.DigitalGroupbits[0] = 2;
    screen.DigitalGroupValues[0] = QStringLiteral("42");
    TOperateDigital form(nullptr, context(&screen));
    form.show();
    EXPECT_EQ(form.NumOfGroup->text(), "1");
    EXPECT_EQ(cell(form, 0, 0), "第1组");
    EXPECT_EQ(cell(form, 0, 1), "price");
    EXPECT_EQ(form.DigitalCount->value(), 1) << "a screen without digits still shows 1";
    EXPECT_EQ(form.TargetDate->date(), QDate(2012, 1, 1));

    form.DigitalGroups->selectRow(0);
    QTest::mouseClick(form.AdvGlowButton2, Qt::LeftButton);
    EXPECT_EQ(form.NumOfGroup->text(), "2");
    EXPECT_EQ(cell(form, 1, 0), "第2组");
    EXPECT_EQ(screen.DigitalGroupCount, 2);
    EXPECT_EQ(screen.DigitalGroupNames[1], "price");
    EXPECT_EQ(screen.DigitalGroupbits[1], 2);
    EXPECT_EQ(DigitalSettingBlock::TotalDigits(screen.DigitalSetting), 4);
    EXPECT_EQ(form.DigitalCount->value(), 4);
    // The added group repeats 42, so bytes 57 to 60 read 4, 2, 4, 2.
    EXPECT_EQ(screen.DigitalSetting[57], 4);
    EXPECT_EQ(screen.DigitalSetting[60], 2);
    EXPECT_EQ(form.DigitalGroups->item(0, 0)->background().color(), QColor(246, 250, 240));
    EXPECT_EQ(form.DigitalGroups->item(1, 0)->background().color(), QColor(Qt::white));

    form.sDataPola->setCurrentIndex(1);
    form.CountMode->setCurrentIndex(1);
    QTest::mouseClick(form.setting2, Qt::LeftButton);
    // Index 1 is stored as '2' for the polarity but as '1' for the count mode, so the two lists
    // count from different characters.
    EXPECT_EQ(screen.DigitalSetting[0], '2');
    EXPECT_EQ(screen.DigitalSetting[31], '1');
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->heardFrames().empty(); }, kWaitLimitMs));
    const auto frame = controller->heardFrames().front();
    EXPECT_EQ(frame.command, 'L');
    EXPECT_EQ(frame.data, QByteArray(reinterpret_cast<const char*>(screen.DigitalSetting.data()), 256));
}

TEST_F(DigitalDialog, removingDropsTheLastGroupAndStopsAtOne)
{
    screen.DigitalGroupCount = 2;
    screen.DigitalGroupTypes[0] = DigitalSettingBlock::Time;
    screen.DigitalGroupbits[0] = 4;
    screen.DigitalGroupTypes[1] = DigitalSettingBlock::Seconds;
    screen.DigitalGroupbits[1] = 2;
    TOperateDigital form(nullptr, context(&screen));
    form.show();
    // The first row is selected on purpose: the last group goes regardless of the selection. The
    // time keeps its place at digit 1 and the position byte of the seconds returns to 0xFF.
    form.DigitalGroups->selectRow(0);
    QTest::mouseClick(form.AdvGlowButton3, Qt::LeftButton);
    EXPECT_EQ(screen.DigitalGroupCount, 1);
    EXPECT_EQ(screen.DigitalSetting[3], 1);
    EXPECT_EQ(screen.DigitalSetting[5], 0xFF);
    QTest::mouseClick(form.AdvGlowButton3, Qt::LeftButton);
    EXPECT_EQ(screen.DigitalGroupCount, 1);
    EXPECT_EQ(form.NumOfGroup->text(), "1");
}

TEST_F(DigitalDialog, storedDateAndTimeThatAreNoneFallBack)
{
    screen.DigitalSetting[26] = 13;  // no month 13
    screen.DigitalSetting[28] = 25;  // no hour 25
    screen.DigitalSetting[31] = '1';
    TOperateDigital form(nullptr, context(&screen));
    form.show();
    // An impossible stored date is replaced by the current one from the fixed clock.
    EXPECT_EQ(form.TargetDate->date(), QDate(2026, 12, 17));
    // The count mode stored in byte 31 is not reached, so the list stays at 0 although '1' is
    // stored.
    EXPECT_EQ(form.CountMode->currentIndex(), 0) << "loading ends at the time that is no time";
}

TEST_F(DigitalDialog, withoutAScreenShowsTheDefaultGroupAndSendsNothing)
{
    TOperateDigital form(nullptr, context(nullptr));
    form.show();
    EXPECT_EQ(cell(form, 0, 0), "第1组");
    EXPECT_EQ(cell(form, 0, 1), "汇率1");
    EXPECT_EQ(cell(form, 0, 2), DigitalSettingBlock::Plain);
    EXPECT_EQ(cell(form, 0, 3), "4");
    EXPECT_EQ(cell(form, 0, 4), "0000");
    QTest::mouseClick(form.setting2, Qt::LeftButton);
    // There is no event to wait for when nothing is sent, so the loop runs for a while to let an
    // unwanted frame arrive.
    QTest::qWait(200);
    EXPECT_TRUE(controller->heardFrames().empty());
}

TEST_F(DigitalDialog, closingSavesIntoTheScreen)
{
    TOperateDigital form(nullptr, context(&screen));
    form.show();
    form.CountMode->setCurrentIndex(1);
    // No button writes the choice here; closing alone has to carry it into the block.
    form.reject();
    EXPECT_EQ(screen.DigitalSetting[31], '1');
}
