#pragma once

#include "DeviceDialog.h"

#include <QByteArray>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimeEdit;

// The current screen's brightness: default level, automatic, or a custom
// schedule of up to three timed levels. Kept in the screen's document; the
// default level goes to the controller over the serial line as command 'U'.
// Created for one use.
class TLumiSettingForm : public DeviceDialog
{
    Q_OBJECT
public:
    static constexpr int Rows = 3;

    TLumiSettingForm(QWidget* owner, DeviceDialogContext context);

    // A level 0-49 as the user reads it: level x 2 + 2, then "%".
    static QString Percent(int level);
    // Data of command 'U'.
    // offset  size  content
    //   0      1    '1'
    //   1      1    default level x 5 + 5 (5 to 250)
    //   2     11    0
    static QByteArray BrightnessData(int defaultLevel);

    void WriteStatus(const QString& text, WinColor colour) override;

    QRadioButton* defLumiBtn = nullptr;
    QRadioButton* autoLumiBtn = nullptr;
    QRadioButton* customLumiBtn = nullptr;
    QSlider* defLumiBar = nullptr;
    QLabel* defLumiLabel = nullptr;
    std::array<QCheckBox*, Rows> cLumiCheck{};
    std::array<QTimeEdit*, Rows> cLumiTime{};
    std::array<QSlider*, Rows> cLumiBar{};
    std::array<QLabel*, Rows> cLumiLabel{};
    QPushButton* setting = nullptr;
    QLabel* Feedback = nullptr;

public slots:
    void FormShow() override;
    void defLumiBtnClick();
    void settingClick();

private:
    void SaveScreen() override;
};
