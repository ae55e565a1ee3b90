/*
 * Prepares what the tests of the digital-tube dialog share: an open serial line, the texts of the
 * dialog's lists and a clock that stands still. SetUp() has to finish before context() is called,
 * because the context is built on the box that SetUp() creates and opens. Tests then compare what
 * the grid shows through cell().
 */
#pragma once

#include "DeviceFormFixture.h"
#include "DigitalSettingBlock.h"
#include "KeyEchoLanguage.h"
#include "TOperateDigital.h"

#include <QTableWidget>

// The two lists of the digital-tube dialog, and the group types named as
// the encoding knows them.
class DigitalLanguage : public KeyEchoLanguage
{
public:
    // Numbers and names pair by position, so 0 is Plain and 10 is Temperature.
    DigitalLanguage()
        : KeyEchoLanguage({}, {{"DigitalPolarity", {0, 1}},
                               {"CountMode", {0, 1}},
                               {"SetDigitalMode",
                                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                {DigitalSettingBlock::Plain, DigitalSettingBlock::Date, DigitalSettingBlock::Weekday,
                                 DigitalSettingBlock::Time, DigitalSettingBlock::Seconds, DigitalSettingBlock::Colon,
                                 DigitalSettingBlock::CounterDays, DigitalSettingBlock::CounterHours,
                                 DigitalSettingBlock::CounterMinutes, DigitalSettingBlock::CounterSeconds,
                                 DigitalSettingBlock::Temperature}}})
    {
    }
};

// The digital-tube dialog over a real serial line with the fake controller.
class DigitalDialog : public DeviceFormTest
{
protected:
    void SetUp() override
    {
        DeviceFormTest::SetUp();
        ASSERT_TRUE(digitalLanguage.loaded());
        ASSERT_TRUE(openPort());
    }

    // The lambda keeps the pointer itself, so the screen must outlive the dialog; null stands for
    // no current screen.
    DeviceDialogContext context(NqzFile* current)
    {
        DeviceDialogContext c(*box, digitalLanguage.get());
        c.currentScreen = [current] { return current; };
        c.now = [] { return Now; };
        return c;
    }

    // A cell without an item reads as empty text.
    static QString cell(const TOperateDigital& form, int row, int column)
    {
        const QTableWidgetItem* item = form.DigitalGroups->item(row, column);
        return item ? item->text() : QString();
    }

    // A Thursday.
    static inline const QDateTime Now{QDate(2026, 12, 17), QTime(10, 5, 6)};

    DigitalLanguage digitalLanguage;
};
