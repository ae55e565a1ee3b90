/*
 * Edits the brightness settings of the current screen: one of three modes, a default level and a
 * schedule of timed levels. FormShow loads the controls from the document and SaveScreen writes
 * them back, so the two must agree on mode numbers and units. defLumiBtnClick enables the controls
 * that belong to the chosen mode, and settingClick sends the default level over the serial line.
 */
#include "TLumiSettingForm.h"

#include "NCommBox.h"
#include "NCommFrame.h"
#include "NqzFile.h"
#include "StatusLine.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimeEdit>

namespace {

// Level 49 is 100% in Percent and 250 in BrightnessData. A larger limit would show more than 100%,
// and from level 51 on (51 x 5 + 5 = 260) the value would no longer fit its byte.
constexpr int MaxLevel = 49;

template<typename W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QSlider* levelBar(QWidget* parent, const QString& name, QLabel* label)
{
    auto* bar = named(new QSlider(Qt::Horizontal, parent), name);
    bar->setRange(0, MaxLevel);
    // The label is the context object, so the connection ends with it. valueChanged is not emitted
    // while the value stays the same, which is why the constructor writes the text for level 0
    // itself.
    QObject::connect(bar, &QSlider::valueChanged, label,
                     [label](int level) { label->setText(TLumiSettingForm::Percent(level)); });
    return bar;
}

} // namespace

TLumiSettingForm::TLumiSettingForm(QWidget* owner, DeviceDialogContext context)
    : DeviceDialog(owner, std::move(context))
{
    setObjectName(QStringLiteral("TLumiSettingForm"));
    defLumiBtn = named(new QRadioButton(this), QStringLiteral("defLumiBtn"));
    autoLumiBtn = named(new QRadioButton(this), QStringLiteral("autoLumiBtn"));
    customLumiBtn = named(new QRadioButton(this), QStringLiteral("customLumiBtn"));
    defLumiBtn->setChecked(true);
    defLumiLabel = named(new QLabel(this), QStringLiteral("defLumiLabel"));
    defLumiBar = levelBar(this, QStringLiteral("defLumiBar"), defLumiLabel);
    setting = named(new QPushButton(this), QStringLiteral("setting"));
    Feedback = named(new QLabel(this), QStringLiteral("Feedback"));

    auto* grid = new QGridLayout(this);
    auto* modes = new QHBoxLayout;
    for (QRadioButton* b : {defLumiBtn, autoLumiBtn, customLumiBtn}) {
        modes->addWidget(b);
        connect(b, &QRadioButton::clicked, this, &TLumiSettingForm::defLumiBtnClick);
    }
    grid->addLayout(modes, 0, 0, 1, 4);
    grid->addWidget(defLumiBar, 1, 0, 1, 3);
    grid->addWidget(defLumiLabel, 1, 3);
    for (int i = 0; i < Rows; ++i) {
        const QString n = QString::number(i);
        cLumiCheck[i] = named(new QCheckBox(this), QStringLiteral("cLumiCheck") + n);
        cLumiTime[i] = named(new QTimeEdit(this), QStringLiteral("cLumiTime") + n);
        cLumiTime[i]->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        cLumiLabel[i] = named(new QLabel(this), QStringLiteral("cLumiLabel") + n);
        cLumiBar[i] = levelBar(this, QStringLiteral("cLumiBar") + n, cLumiLabel[i]);
        grid->addWidget(cLumiCheck[i], 2 + i, 0);
        grid->addWidget(cLumiTime[i], 2 + i, 1);
        grid->addWidget(cLumiBar[i], 2 + i, 2);
        grid->addWidget(cLumiLabel[i], 2 + i, 3);
    }
    // The schedule occupies grid rows 2 to 4, so rows 5 and 6 are the next free ones. They are
    // fixed numbers and have to move if Rows grows.
    grid->addWidget(setting, 5, 3);
    grid->addWidget(Feedback, 6, 0, 1, 4);

    setWindowTitle(Text("LuminanceSetting"));
    setting->setText(Text("Setting"));
    defLumiBtn->setText(Text("Default"));
    autoLumiBtn->setText(Text("Automatic"));
    customLumiBtn->setText(Text("Custom"));
    for (QCheckBox* check : cLumiCheck)
        check->setText(Text("Use"));
    defLumiLabel->setText(Percent(0));
    for (QLabel* label : cLumiLabel)
        label->setText(Percent(0));
    connect(setting, &QPushButton::clicked, this, &TLumiSettingForm::settingClick);
    defLumiBtnClick();
    InstallSinks();
}

QString TLumiSettingForm::Percent(int level)
{
    // Level 0 gives 2%, level 24 gives 50% and level 49 gives 100%.
    return QString::number(level * 2 + 2) + QLatin1Char('%');
}

QByteArray TLumiSettingForm::BrightnessData(int defaultLevel)
{
    QByteArray data(13, '\0');
    data[0] = '1';
    // The level is limited first: -3 counts as 0 and gives 5, 60 counts as 49 and gives 250. Level
    // 24 gives 125, half of 250, matching the 50% on the label.
    data[1] = char(std::uint8_t(qBound(0, defaultLevel, MaxLevel) * 5 + 5));
    return data;
}


void TLumiSettingForm::FormShow()
{
    const NqzFile* screen = CurrentScreen();
    if (!screen)
        return;
    // The position in this array is the stored mode number, the same 0, 1 and 2 that SaveScreen
    // writes. Another number leaves the present choice as it is.
    QRadioButton* const modes[] = {defLumiBtn, autoLumiBtn, customLumiBtn};
    if (screen->lumiMode >= 0 && screen->lumiMode < 3)
        modes[screen->lumiMode]->setChecked(true);
    // setChecked() does not emit clicked, so the controls are enabled or disabled by this call.
    defLumiBtnClick();
    defLumiBar->setValue(screen->lumiDef);
    for (int i = 0; i < Rows; ++i) {
        cLumiBar[i]->setValue(screen->lumiValue[i]);
        cLumiCheck[i]->setChecked(screen->lumiUse[i]);
        // The stored time is in seconds since midnight. The remainder keeps it within one day:
        // 90000 becomes 3600, shown as 01:00:00.
        cLumiTime[i]->setTime(QTime(0, 0).addSecs(int(screen->lumiTime[i] % 86400)));
    }
}

// In automatic mode neither condition holds, so the default slider and the schedule are both
// disabled.
void TLumiSettingForm::defLumiBtnClick()
{
    const bool byDefault = defLumiBtn->isChecked();
    defLumiBar->setEnabled(byDefault);
    defLumiLabel->setEnabled(byDefault);
    const bool custom = customLumiBtn->isChecked();
    for (int i = 0; i < Rows; ++i) {
        for (QWidget* w : std::initializer_list<QWidget*>{cLumiCheck[i], cLumiTime[i], cLumiBar[i], cLumiLabel[i]})
            w->setEnabled(custom);
    }
}

void TLumiSettingForm::settingClick()
{
    m_context.commBox.SendCommand(BrightnessData(defLumiBar->value()), NCommFrame::Brightness);
}


void TLumiSettingForm::SaveScreen()
{
    NqzFile* screen = CurrentScreen();
    if (!screen)
        return;
    // Values of disabled controls are saved as well, so a schedule survives a change to another
    // mode.
    screen->lumiMode = customLumiBtn->isChecked() ? 2 : autoLumiBtn->isChecked() ? 1 : 0;
    screen->lumiDef = defLumiBar->value();
    for (int i = 0; i < Rows; ++i) {
        screen->lumiUse[i] = cLumiCheck[i]->isChecked();
        // Milliseconds become whole seconds: 07:30:00 is 27000000 ms and is stored as 27000.
        screen->lumiTime[i] = quint32(cLumiTime[i]->time().msecsSinceStartOfDay() / 1000);
        screen->lumiValue[i] = cLumiBar[i]->value();
    }
}

void TLumiSettingForm::WriteStatus(const QString& text, WinColor colour)
{
    StatusLine::Show(Feedback, StatusLine::LeadingText(QTime::currentTime(), text), colour);
}
