#pragma once

#include "DeviceDialog.h"

#include <QDateTime>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

// Sets the controller's clock from the PC's time or a date and time the user
// enters, over the serial line and/or the network as the screen's model
// allows; and edits how the controller shows its own clock (the first 14
// bytes of the screen's TimeSetting), sent as command 'I'. Created for one use.
class TTimeSettingForm : public DeviceDialog
{
    Q_OBJECT
public:
    static constexpr int MinWidth = 64;
    static constexpr int MaxWidth = 216;

    TTimeSettingForm(QWidget* owner, DeviceDialogContext context);

    // The moment the clock is set to: now, or the custom date and time.
    QDateTime ChosenTime() const;

    void WriteStatus(const QString& text, WinColor colour) override;

    QRadioButton* sysTime = nullptr;
    QRadioButton* customTime = nullptr;
    QDateEdit* customDateValue = nullptr;
    QTimeEdit* customTimeValue = nullptr;
    QPushButton* setting = nullptr;
    QLabel* feedback = nullptr;

    QComboBox* DateTimeMode = nullptr;
    QGroupBox* settingsGroup = nullptr;
    QComboBox* EffectMode = nullptr;
    QComboBox* LeaveMode = nullptr;
    QComboBox* dateColor = nullptr;
    QLineEdit* EffectSpeed = nullptr;
    QLineEdit* StopTime = nullptr;
    QComboBox* borderEffects = nullptr;
    QCheckBox* showDate = nullptr;
    QComboBox* dateStyle = nullptr;
    QCheckBox* showTime = nullptr;
    QComboBox* timeStyle = nullptr;
    QCheckBox* showWeek = nullptr;
    QComboBox* weekStyle = nullptr;
    QLineEdit* sWidth = nullptr;
    QRadioButton* useMultiLine = nullptr;
    QRadioButton* useSingleLine = nullptr;
    QPushButton* setting2 = nullptr;

public slots:
    void FormShow() override;
    void sysTimeClick();
    void settingClick();
    void DateTimeModeChange();
    void sWidthExit(QLineEdit* edit);
    void setting2Click();

private:
    void BuildClockGroup(class QVBoxLayout* layout);
    void BuildDisplayGroup(class QVBoxLayout* layout);
    void SaveScreen() override;
};
