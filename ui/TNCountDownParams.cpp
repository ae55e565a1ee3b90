/*
 * Edits the settings of a countdown region and converts its target between two pickers and one
 * stored number of seconds. LoadRegion copies the region's attributes into the controls, and each
 * slot here writes its value back under the same attribute name, so both directions must agree on
 * names and encodings. The units are packed into one bit mask, the label language is a list index
 * and the target counts seconds from the start of 1970. The shared controls for font size,
 * position and background come from BackgroundValuePanel.
 */
#include "TNCountDownParams.h"

#include "BackgroundTextEditor.h"
#include "CaptionRoom.h"
#include "NEditorHost.h"
#include "NLanguage.h"
#include "NRegion.h"
#include "NqzRegion.h"
#include "RegionPanelParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

constexpr int SecondsPerDay = 86400;
// Day zero for the picker's lower limit, for TargetSeconds and for LoadRegion. The three must
// share it, or a stored target would come back as another date.
const QDate Epoch(1970, 1, 1);

// Bits of the "Unit" attribute. Day, hour and second together give 8 + 4 + 1 = 13.
enum UnitBit { SecondBit = 1, MinuteBit = 2, HourBit = 4, DayBit = 8 };

// Widgets side by side at the left of one grid cell or span.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
{
    // Made without a parent; the grid takes it over in addLayout.
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    // The stretch takes up the spare width, which would otherwise spread the widgets across the
    // cell.
    row->addStretch(1);
    return row;
}

} // namespace

// Plain calendar arithmetic, with no time zone or daylight saving involved. 1970-01-02 at 01:00:00
// gives 1 * 86400 + 3600 = 90000.
qint64 TNCountDownParams::TargetSeconds(const QDate& date, const QTime& time)
{
    const qint64 d = Epoch.daysTo(date) * SecondsPerDay;
    const qint64 t = QTime(0, 0).secsTo(time);
    return d + t % SecondsPerDay;
}

TNCountDownParams::TNCountDownParams(NEditorHost& host, QWidget* parent) : BackgroundValuePanel(host, parent)
{
    setObjectName(QStringLiteral("TNCountDownParams"));
    BuildLayout();
    CaptionRoom::FitLists(this);
}

void TNCountDownParams::BuildLayout()
{
    QHBoxLayout* row = StartRow();

    QGridLayout* grid = StartParameters();
    UnitDay = new QCheckBox(AdvPanel2);
    UnitHour = new QCheckBox(AdvPanel2);
    UnitMin = new QCheckBox(AdvPanel2);
    UnitSec = new QCheckBox(AdvPanel2);
    CountColor = new QComboBox(AdvPanel2);
    UnitColor = new QComboBox(AdvPanel2);
    LabelTime = new QLabel(AdvPanel2);
    TargetDate = new QDateEdit(AdvPanel2);
    TargetDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    TargetDate->setMinimumDate(Epoch);
    // The target is stored in a signed 32-bit number of seconds.
    TargetDate->setMaximumDate(QDate(2038, 1, 18));
    // Even 23:59:59 on the last allowed day gives 2147471999, which is below the 32-bit limit of
    // 2147483647. One day later the limit would fall at 03:14:07.
    TargetTime = new QTimeEdit(AdvPanel2);
    TargetTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    LabelFont = new QLabel(AdvPanel2);
    UnitFont = new QComboBox(AdvPanel2);
    CreatePlacement();
    dispLang = new QComboBox(AdvPanel2);
    // The label languages are named in their own words, in every language.
    dispLang->addItems({QStringLiteral("简体中文"), QStringLiteral("繁體中文"), QStringLiteral("English")});
    countDown = new QRadioButton(AdvPanel2);
    countUp = new QRadioButton(AdvPanel2);

    // A caption column and two value columns, so that the parameters stand
    // beside the region box and the background within the window's width;
    // the units and the two modes take a row each.
    grid->addLayout(Row({UnitDay, UnitHour, UnitMin, UnitSec}), 0, 0, 1, 3);
    grid->addWidget(LabelTime, 1, 0);
    grid->addWidget(TargetDate, 1, 1);
    grid->addWidget(TargetTime, 1, 2);
    grid->addWidget(LabelFont, 2, 0);
    grid->addWidget(UnitFont, 2, 1);
    grid->addWidget(dispLang, 2, 2);
    grid->addWidget(CountColor, 3, 1);
    grid->addWidget(UnitColor, 3, 2);
    // Rows 4 and 5 are left to PlacePositions; the offset goes on at row 6.
    PlacePositions(grid, 4);
    grid->addWidget(LabelText, 6, 0);
    grid->addLayout(Row({new QLabel(QStringLiteral("X"), AdvPanel2), bgX}), 6, 1);
    grid->addLayout(Row({new QLabel(QStringLiteral("Y"), AdvPanel2), bgY}), 6, 2);
    grid->addLayout(Row({countDown, countUp}), 7, 0, 1, 3);
    row->addWidget(AdvPanel2);

    AddBackground(row);

    // The clicked signal comes from the user and not from setChecked, so LoadRegion can set the
    // boxes without running the slot.
    for (QCheckBox* unit : {UnitDay, UnitHour, UnitMin, UnitSec})
        connect(unit, &QCheckBox::clicked, this, &TNCountDownParams::UnitDayClick);
    // Unlike clicked, dateChanged and timeChanged are also emitted when code sets a new value, as
    // LoadRegion does.
    connect(TargetDate, &QDateEdit::dateChanged, this, &TNCountDownParams::TargetDateChange);
    connect(TargetTime, &QTimeEdit::timeChanged, this, &TNCountDownParams::TargetDateChange);
    connect(dispLang, &QComboBox::activated, this, &TNCountDownParams::dispLangClick);
    connect(countDown, &QRadioButton::clicked, this, [this] { countDownClick(0); });
    connect(countUp, &QRadioButton::clicked, this, [this] { countDownClick(1); });
    connect(AdvPanel3, &BackgroundTextEditor::valignClicked, this, &TNCountDownParams::EditValignTopClick);
}

void TNCountDownParams::ReplaceTexts(const NLanguage& texts)
{
    const auto text = [&texts](const char* key) { return texts.GetParam(QString::fromLatin1(key)); };
    ReplaceValueTexts(texts);
    LabelTime->setText(text("TargetTime"));
    UnitDay->setText(text("Day"));
    UnitHour->setText(text("Hour"));
    UnitMin->setText(text("Min"));
    UnitSec->setText(text("Sec"));
    countDown->setText(text("CountDown"));
    countUp->setText(text("CountUp"));
}

void TNCountDownParams::LoadRegion(NRegion& region)
{
    if (!TakeRegion(region)) {
        FillFontSizes();
        return;
    }
    const auto attribute = [this](const char* name) { return m_doc->GetAttribute(QString::fromLatin1(name)); };

    const int units = attribute("Unit");
    UnitDay->setChecked(units & DayBit);
    UnitHour->setChecked(units & HourBit);
    UnitMin->setChecked(units & MinuteBit);
    UnitSec->setChecked(units & SecondBit);
    dispLang->setCurrentIndex(attribute("dispLang"));

    // A negative target is replaced in the region itself, so the pickers and the stored value both
    // start at 1970-01-01 00:00:00.
    if (attribute("TargetTime") < 0)
        m_doc->SetAttribute(QStringLiteral("TargetTime"), 0);
    // The reverse of TargetSeconds. UTC keeps the wall-clock value as it was entered: 90000 shows
    // as 01:00:00 on 1970-01-02, where local time would shift it by the zone's offset.
    const QDateTime target = QDateTime(Epoch, QTime(0, 0), Qt::UTC).addSecs(attribute("TargetTime"));
    TargetDate->setDate(target.date());
    TargetTime->setTime(target.time());

    (attribute("CountMode") != 0 ? countUp : countDown)->setChecked(true);
    LoadValueParts();
    // Cleared last, because filling the date and time pickers above can run TargetDateChange.
    m_loading = false;
}

// Rebuilds the whole mask from the four boxes. Each bit occurs once, so adding them equals
// combining them with a bitwise or.
void TNCountDownParams::UnitDayClick()
{
    SetAttribute("Unit", (UnitDay->isChecked() ? DayBit : 0) + (UnitHour->isChecked() ? HourBit : 0)
                             + (UnitMin->isChecked() ? MinuteBit : 0) + (UnitSec->isChecked() ? SecondBit : 0));
}

// Either picker stores both parts again. The narrowing to int holds because of the date limits set
// in BuildLayout.
void TNCountDownParams::TargetDateChange()
{
    SetAttribute("TargetTime", int(TargetSeconds(TargetDate->date(), TargetTime->time())));
}

// The list index is the stored value, so the order of the entries in BuildLayout must not change:
// 0 is simplified Chinese, 1 traditional Chinese, 2 English.
void TNCountDownParams::dispLangClick()
{
    SetAttribute("dispLang", dispLang->currentIndex());
}

// Stores 0 or 1; when loading, a value other than 0 selects counting up.
void TNCountDownParams::countDownClick(int tag)
{
    SetAttribute("CountMode", tag);
}

void TNCountDownParams::EditValignTopClick(int tag)
{
    SetVAlign(tag);
}
