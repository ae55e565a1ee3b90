/*
 * Sets the controller's clock and edits how the controller displays it. The upper group sends
 * ChosenTime to the current screen by serial line, network or both. The lower group is a view of
 * the screen's TimeSetting bytes: FormShow decodes them into the widgets, SaveScreen encodes the
 * widgets back, and setting2Click saves and then sends the bytes. The lists must be filled before
 * FormShow runs, since it selects entries by id or position, and the two directions must stay
 * exact opposites of each other.
 */
#include "TTimeSettingForm.h"

#include "CaptionRoom.h"
#include "LanguageList.h"
#include "NCommBox.h"
#include "NCommFrame.h"
#include "NLanguage.h"
#include "NqzFile.h"
#include "ScreenRequest.h"
#include "StatusLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Bytes of TimeSetting this dialog edits.
enum Byte {
    // The bytes use several encodings. Mode, Fixed, Colour, Date, Time, Week and Lines hold ASCII
    // digits; Entry, Exit and Border hold ids from the language lists; Speed, Dwell and Zero are
    // plain numbers; Width counts units of eight.
    Mode = 0, Entry = 1, Exit = 2, Fixed = 3, Colour = 4, Speed = 5, Dwell = 6, Zero = 7, Border = 8,
    Date = 9, Time = 10, Week = 11, Width = 12, Lines = 13,
};

// Values of the "Tag" property by which sWidthExit picks the range of a field. EffectSpeed and
// StopTime share SpeedTag because they share the range 1 to 9.
constexpr int WidthTag = 0;
constexpr int SpeedTag = 1;

// Returns the widget it was given, with its own type, so that creating, naming and storing fit in
// one statement.
template<typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A shown part: '1' when not shown, else the style index + '2'.
quint8 partByte(const QCheckBox* show, const QComboBox* style)
{
    // The third style, index 2, gives '4'. With no selection the index is -1, and qMax turns that
    // into the first style. Hiding a part stores only '1', so its style is not kept in the byte.
    return show->isChecked() ? quint8('2' + qMax(0, style->currentIndex())) : quint8('1');
}

// Reverse of partByte: '4' ticks the box and selects index 2. A style beyond the end of the list
// leaves the selection as it was, as does '1'.
void loadPart(quint8 byte, QCheckBox* show, QComboBox* style)
{
    show->setChecked(byte != '1');
    if (byte != '1' && byte >= '2' && byte - '2' < style->count())
        style->setCurrentIndex(byte - '2');
}

// Looks the entry up by its id, not its position. findData gives -1 for an id the list lacks, and
// the selection then stays unchanged.
void selectId(QComboBox* box, int id)
{
    const int index = box->findData(id);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// Falls back to the stored byte when nothing is selected, as with an empty list, so that saving
// does not overwrite the id with a meaningless one.
quint8 selectedId(const QComboBox* box, quint8 stored)
{
    return box->currentIndex() >= 0 ? quint8(box->currentData().toInt()) : stored;
}

} // namespace

TTimeSettingForm::TTimeSettingForm(QWidget* owner, DeviceDialogContext context)
    : DeviceDialog(owner, std::move(context))
{
    setObjectName(QStringLiteral("TTimeSettingForm"));
    auto* layout = new QVBoxLayout(this);
    // Both groups come first, because the captions and lists below are put into widgets that these
    // calls create.
    BuildClockGroup(layout);
    BuildDisplayGroup(layout);
    feedback = named(new QLabel(this), "feedback");
    layout->addWidget(feedback);

    setWindowTitle(Text("mTimeSetting"));
    sysTime->setText(Text("SystemTime"));
    customTime->setText(Text("Custom"));
    setting->setText(Text("Setting"));
    setting2->setText(Text("Setting"));
    showDate->setText(Text("ShowDate"));
    showWeek->setText(Text("ShowWeek"));
    showTime->setText(Text("ShowTime"));
    // The order matters: TimeSetting stores the position as '1', '2' or '3', so moving an entry
    // would change the meaning of saved colours.
    dateColor->addItem(Text("Red"), 255);
    dateColor->addItem(Text("Green"), 0x8000);
    dateColor->addItem(Text("Yellow"), 39423);
    AssignList(m_context.language, EffectMode, QStringLiteral("DisplayEffects2"), -1);
    AssignList(m_context.language, LeaveMode, QStringLiteral("ClearEffects2"), -1);
    AssignList(m_context.language, borderEffects, QStringLiteral("BorderEffects2"), -1);
    feedback->clear();
    InstallSinks();
    // The custom fields start at the moment the dialog opens and do not run on from there.
    const QDateTime now = m_context.now();
    customDateValue->setDate(now.date());
    customTimeValue->setTime(now.time());
    // Brings the custom fields into line with the initial choice, system time, which leaves them
    // disabled.
    sysTimeClick();
    CaptionRoom::FitLists(this);
}

void TTimeSettingForm::BuildClockGroup(QVBoxLayout* layout)
{
    auto* group = new QGroupBox(this);
    sysTime = named(new QRadioButton(group), "sysTime");
    customTime = named(new QRadioButton(group), "customTime");
    sysTime->setChecked(true);
    customDateValue = named(new QDateEdit(group), "customDateValue");
    customDateValue->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    customTimeValue = named(new QTimeEdit(group), "customTimeValue");
    customTimeValue->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    setting = named(new QPushButton(group), "setting");
    auto* grid = new QGridLayout(group);
    grid->addWidget(sysTime, 0, 0);
    grid->addWidget(customTime, 1, 0);
    grid->addWidget(customDateValue, 1, 1);
    grid->addWidget(customTimeValue, 1, 2);
    grid->addWidget(setting, 0, 2);
    layout->addWidget(group);
    // Both buttons share one handler, which reads the resulting state and so need not know which
    // was clicked.
    connect(sysTime, &QRadioButton::clicked, this, &TTimeSettingForm::sysTimeClick);
    connect(customTime, &QRadioButton::clicked, this, &TTimeSettingForm::sysTimeClick);
    connect(setting, &QPushButton::clicked, this, &TTimeSettingForm::settingClick);
}

void TTimeSettingForm::BuildDisplayGroup(QVBoxLayout* layout)
{
    auto* group = new QGroupBox(this);
    DateTimeMode = named(new QComboBox(group), "DateTimeMode");
    // The position is the mode byte less '0', and position 0 hides the settings below, so the
    // order is fixed.
    DateTimeMode->addItems({QStringLiteral("不显示"), QStringLiteral("单行显示"), QStringLiteral("多行显示")});
    settingsGroup = named(new QGroupBox(group), "settingsGroup");
    EffectMode = named(new QComboBox(settingsGroup), "EffectMode");
    LeaveMode = named(new QComboBox(settingsGroup), "LeaveMode");
    borderEffects = named(new QComboBox(settingsGroup), "borderEffects");
    dateColor = named(new QComboBox(settingsGroup), "dateColor");
    EffectSpeed = named(new QLineEdit(settingsGroup), "EffectSpeed");
    EffectSpeed->setProperty("Tag", SpeedTag);
    StopTime = named(new QLineEdit(settingsGroup), "StopTime");
    StopTime->setProperty("Tag", SpeedTag);
    sWidth = named(new QLineEdit(settingsGroup), "sWidth");
    sWidth->setProperty("Tag", WidthTag);
    showDate = named(new QCheckBox(settingsGroup), "showDate");
    dateStyle = named(new QComboBox(settingsGroup), "dateStyle");
    // Positions become the bytes '2' to '5' through partByte, so a new style belongs at the end.
    dateStyle->addItems({QStringLiteral("YYYY/MM/DD"), QStringLiteral("MM/DD/YYYY"), QStringLiteral("DD/MM/YYYY"),
                         QStringLiteral("Jan DD,YYYY")});
    showTime = named(new QCheckBox(settingsGroup), "showTime");
    timeStyle = named(new QComboBox(settingsGroup), "timeStyle");
    timeStyle->addItem(QStringLiteral("HH:MM:SS"));
    showWeek = named(new QCheckBox(settingsGroup), "showWeek");
    weekStyle = named(new QComboBox(settingsGroup), "weekStyle");
    weekStyle->addItems({QStringLiteral("星期一"), QStringLiteral("Monday")});
    // This pair excludes each other but not sysTime and customTime, because radio buttons are
    // exclusive only among those with the same parent.
    useMultiLine = named(new QRadioButton(settingsGroup), "useMultiLine");
    useMultiLine->setText(QStringLiteral("⇠"));
    useSingleLine = named(new QRadioButton(settingsGroup), "useSingleLine");
    useSingleLine->setText(QStringLiteral("▭"));
    useSingleLine->setChecked(true);
    setting2 = named(new QPushButton(group), "setting2");

    auto* grid = new QGridLayout(settingsGroup);
    grid->addWidget(EffectMode, 0, 0);
    grid->addWidget(LeaveMode, 0, 1);
    grid->addWidget(borderEffects, 0, 2);
    grid->addWidget(dateColor, 1, 0);
    grid->addWidget(EffectSpeed, 1, 1);
    grid->addWidget(StopTime, 1, 2);
    grid->addWidget(showDate, 2, 0);
    grid->addWidget(dateStyle, 2, 1);
    grid->addWidget(showTime, 3, 0);
    grid->addWidget(timeStyle, 3, 1);
    grid->addWidget(showWeek, 4, 0);
    grid->addWidget(weekStyle, 4, 1);
    grid->addWidget(sWidth, 5, 0);
    grid->addWidget(useMultiLine, 5, 1);
    grid->addWidget(useSingleLine, 5, 2);
    auto* outer = new QVBoxLayout(group);
    auto* top = new QHBoxLayout;
    top->addWidget(DateTimeMode);
    top->addWidget(setting2);
    outer->addLayout(top);
    outer->addWidget(settingsGroup);
    layout->addWidget(group);

    // The activated signal comes only from a choice by the user; code that sets the index must
    // call DateTimeModeChange itself.
    connect(DateTimeMode, &QComboBox::activated, this, &TTimeSettingForm::DateTimeModeChange);
    for (QLineEdit* edit : {sWidth, EffectSpeed, StopTime})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { sWidthExit(edit); });
    connect(setting2, &QPushButton::clicked, this, &TTimeSettingForm::setting2Click);
}

void TTimeSettingForm::sysTimeClick()
{
    const bool custom = customTime->isChecked();
    customDateValue->setEnabled(custom);
    customTimeValue->setEnabled(custom);
}

QDateTime TTimeSettingForm::ChosenTime() const
{
    if (customTime->isChecked())
        return QDateTime(customDateValue->date(), customTimeValue->time());
    return m_context.now();
}

void TTimeSettingForm::settingClick()
{
    const NqzFile* screen = CurrentScreen();
    if (!screen)
        return;
    // Read once, so that both links are given the same moment.
    const QDateTime when = ChosenTime();
    if (HasSerial(*screen))
        m_context.commBox.SetTime(when);
    if (HasNetwork(*screen))
        PostToScreen(*screen, ScreenRequest::SetClock, ScreenRequest::ClockData(when, false));
}


void TTimeSettingForm::FormShow()
{
    const NqzFile* screen = CurrentScreen();
    if (!screen)
        return;
    const auto& t = screen->TimeSetting;
    // Only '0' to '2' name an entry; with another byte the list keeps its selection.
    if (t[Mode] >= '0' && t[Mode] <= '2')
        DateTimeMode->setCurrentIndex(t[Mode] - '0');
    selectId(EffectMode, t[Entry]);
    selectId(LeaveMode, t[Exit]);
    if (t[Colour] >= '1' && t[Colour] <= '3')
        dateColor->setCurrentIndex(t[Colour] - '1');
    EffectSpeed->setText(QString::number(t[Speed]));
    StopTime->setText(QString::number(t[Dwell]));
    selectId(borderEffects, t[Border]);
    loadPart(t[Date], showDate, dateStyle);
    loadPart(t[Time], showTime, timeStyle);
    loadPart(t[Week], showWeek, weekStyle);
    // Stored in units of eight: a byte of 12 is shown as 96.
    sWidth->setText(QString::number(int(t[Width]) * 8));
    (t[Lines] == '2' ? useMultiLine : useSingleLine)->setChecked(true);
    // setCurrentIndex does not emit activated, so the group's visibility is updated here.
    DateTimeModeChange();
}

void TTimeSettingForm::DateTimeModeChange()
{
    // Hiding the group only affects the view; SaveScreen still stores the values of its widgets.
    settingsGroup->setVisible(DateTimeMode->currentIndex() != 0);
}

// Forces a field into its range. Text that is not a number reads as 0 and so becomes the lower
// limit: "abc" turns into 64 in sWidth and 1 in the others, while 300 in sWidth becomes 216.
void TTimeSettingForm::sWidthExit(QLineEdit* edit)
{
    const bool width = edit->property("Tag").toInt() == WidthTag;
    const int low = width ? MinWidth : 1;
    const int high = width ? MaxWidth : 9;
    edit->setText(QString::number(qBound(low, edit->text().toInt(), high)));
}

void TTimeSettingForm::SaveScreen()
{
    NqzFile* screen = CurrentScreen();
    if (!screen)
        return;
    // Fields the user left mid-edit are taken as their exit handler would.
    for (QLineEdit* edit : {sWidth, EffectSpeed, StopTime})
        sWidthExit(edit);
    auto& t = screen->TimeSetting;
    // qMax covers an index of -1, no selection, which would otherwise give the character before
    // '0'.
    t[Mode] = quint8('0' + qMax(0, DateTimeMode->currentIndex()));
    t[Entry] = selectedId(EffectMode, t[Entry]);
    t[Exit] = selectedId(LeaveMode, t[Exit]);
    // No widget edits this byte or Zero; both are set to a constant at every save.
    t[Fixed] = '1';
    t[Colour] = quint8('1' + qMax(0, dateColor->currentIndex()));
    t[Speed] = quint8(EffectSpeed->text().toInt());
    t[Dwell] = quint8(StopTime->text().toInt());
    t[Zero] = 0;
    t[Border] = selectedId(borderEffects, t[Border]);
    t[Date] = partByte(showDate, dateStyle);
    t[Time] = partByte(showTime, timeStyle);
    t[Week] = partByte(showWeek, weekStyle);
    // The division drops the remainder: 100 is stored as 12 and shown as 96 next time. The range
    // 64 to 216 gives 8 to 27, which fits the byte.
    t[Width] = quint8(sWidth->text().toInt() / 8);
    t[Lines] = useMultiLine->isChecked() ? '2' : '1';
}

void TTimeSettingForm::setting2Click()
{
    // Saving first makes the bytes sent below match what the dialog shows.
    SaveScreen();
    const NqzFile* screen = CurrentScreen();
    if (!screen)
        return;
    const auto& t = screen->TimeSetting;
    m_context.commBox.SendCommand(QByteArray(reinterpret_cast<const char*>(t.data()), int(t.size())),
                                  NCommFrame::ClockDisplay);
}


void TTimeSettingForm::WriteStatus(const QString& text, WinColor colour)
{
    StatusLine::Show(feedback, StatusLine::Text(QTime::currentTime(), text), colour);
}
