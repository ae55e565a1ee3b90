/*
 * Edits the current screen's two daily on/off periods and sends them to the controller. FormShow
 * unpacks the periods from the document into four time pickers, SaveScreen packs them back, and
 * settingClick saves before it sends, so the command is built from the document and not directly
 * from the widgets. PackPeriod and the loop in FormShow must agree on the bit layout.
 */
#include "TTimingForm.h"

#include "BigEndian.h"
#include "NCommBox.h"
#include "NCommFrame.h"
#include "NqzFile.h"
#include "StatusLine.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

namespace {

QTimeEdit* picker(QWidget* parent, const char* name)
{
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

} // namespace

TTimingForm::TTimingForm(QWidget* owner, DeviceDialogContext context) : DeviceDialog(owner, std::move(context))
{
    setObjectName(QStringLiteral("TTimingForm"));
    timingUse = new QCheckBox(this);
    timingUse->setObjectName(QStringLiteral("timingUse"));
    startingUp = picker(this, "startingUp");
    shuttingDown = picker(this, "shuttingDown");
    startingUp2 = picker(this, "startingUp2");
    shuttingDown2 = picker(this, "shuttingDown2");
    startLabel = new QLabel(this);
    stopLabel = new QLabel(this);
    startLabel2 = new QLabel(this);
    stopLabel2 = new QLabel(this);
    setting = new QPushButton(this);
    setting->setObjectName(QStringLiteral("setting"));
    feedback = new QLabel(this);
    feedback->setObjectName(QStringLiteral("feedback"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(timingUse, 0, 0, 1, 4);
    grid->addWidget(startLabel, 1, 0);
    grid->addWidget(startingUp, 1, 1);
    grid->addWidget(stopLabel, 1, 2);
    grid->addWidget(shuttingDown, 1, 3);
    grid->addWidget(startLabel2, 2, 0);
    grid->addWidget(startingUp2, 2, 1);
    grid->addWidget(stopLabel2, 2, 2);
    grid->addWidget(shuttingDown2, 2, 3);
    grid->addWidget(setting, 3, 3);
    grid->addWidget(feedback, 4, 0, 1, 4);

    setWindowTitle(Text("TimeSwitch"));
    timingUse->setText(Text("Use"));
    setting->setText(Text("Setting"));
    for (QLabel* label : {startLabel, startLabel2})
        label->setText(Text("StartingUp"));
    for (QLabel* label : {stopLabel, stopLabel2})
        label->setText(Text("ShuttingDown"));
    connect(timingUse, &QCheckBox::clicked, this, &TTimingForm::timingUseClick);
    connect(setting, &QPushButton::clicked, this, &TTimingForm::settingClick);
    // Sets the initial enabled state to match the unticked box.
    timingUseClick();
    InstallSinks();
}

// 08:30 to 22:15 gives 0x081E160F, one byte for each number. Both times must be valid: QTime
// returns -1 for the parts of an invalid one, which would spread over the other fields.
quint32 TTimingForm::PackPeriod(const QTime& on, const QTime& off)
{
    return quint32(on.hour()) << 24 | quint32(on.minute()) << 16 | quint32(off.hour()) << 8 | quint32(off.minute());
}

QByteArray TTimingForm::SwitchData(bool use, quint32 first, quint32 second)
{
    QByteArray data(9, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(data.data());
    // The flag is an ASCII digit, while the periods after it are binary: the example 0x081E160F
    // follows as the bytes 08 1E 16 0F.
    bytes[0] = use ? '1' : '0';
    BigEndian::putU32(bytes + 1, first);
    BigEndian::putU32(bytes + 5, second);
    return data;
}


void TTimingForm::FormShow()
{
    if (const NqzFile* screen = CurrentScreen()) {
        timingUse->setChecked(screen->useTiming);
        // Despite their names, startTime holds the whole first period and stopTime the whole
        // second, each with its on and off time.
        const quint32 periods[] = {screen->startTime, screen->stopTime};
        QTimeEdit* const pickers[] = {startingUp, shuttingDown, startingUp2, shuttingDown2};
        for (int i = 0; i < 4; ++i) {
            // Even pickers take the upper half, odd ones the lower. For 0x081E160F, i = 0 gives
            // 0x081E, 08:30, and i = 1 gives 0x160F, 22:15.
            const quint32 pair = periods[i / 2] >> (i % 2 ? 0 : 16);
            const QTime time(int((pair >> 8) & 0xFF), int(pair & 0xFF));
            // An hour above 23 or a minute above 59 makes the time invalid.
            if (!time.isValid())
                break; // the remaining pickers keep what they show
            pickers[i]->setTime(time);
        }
    }
    // setChecked does not emit clicked, so the pickers are enabled or disabled here. This also
    // runs when there is no current screen.
    timingUseClick();
}

void TTimingForm::timingUseClick()
{
    const bool on = timingUse->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{startingUp, shuttingDown, startingUp2, shuttingDown2, startLabel,
                                                      stopLabel, startLabel2, stopLabel2})
        w->setEnabled(on);
}

// The periods are stored even while the box is unticked, so the times are still there when the
// schedule is turned on again.
void TTimingForm::SaveScreen()
{
    NqzFile* screen = CurrentScreen();
    if (!screen)
        return;
    screen->useTiming = timingUse->isChecked();
    screen->startTime = PackPeriod(startingUp->time(), shuttingDown->time());
    screen->stopTime = PackPeriod(startingUp2->time(), shuttingDown2->time());
}

void TTimingForm::settingClick()
{
    // Must come first, since the command below reads the document, not the pickers.
    SaveScreen();
    if (const NqzFile* screen = CurrentScreen())
        m_context.commBox.SendCommand(SwitchData(screen->useTiming, screen->startTime, screen->stopTime),
                                      NCommFrame::TimeSwitch);
}


void TTimingForm::WriteStatus(const QString& text, WinColor colour)
{
    StatusLine::Show(feedback, StatusLine::Text(QTime::currentTime(), text), colour);
}
