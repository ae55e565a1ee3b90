#pragma once

#include "DeviceDialog.h"

#include <QByteArray>
#include <QTime>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimeEdit;

// The current screen's power schedule: whether the controller switches the
// screen on and off by itself, and two on/off periods. Kept in the screen's
// document and sent over the serial line as command 'O'. Created for one use.
class TTimingForm : public DeviceDialog
{
    Q_OBJECT
public:
    TTimingForm(QWidget* owner, DeviceDialogContext context);

    // One period: on hour << 24 | on minute << 16 | off hour << 8 | off minute.
    static quint32 PackPeriod(const QTime& on, const QTime& off);
    // Data of command 'O'.
    // offset  size  content
    //   0      1    '1' when the switch is in use, else '0'
    //   1      4    first period, most significant byte first
    //   5      4    second period
    static QByteArray SwitchData(bool use, quint32 first, quint32 second);

    void WriteStatus(const QString& text, WinColor colour) override;

    QCheckBox* timingUse = nullptr;
    QTimeEdit* startingUp = nullptr;
    QTimeEdit* shuttingDown = nullptr;
    QTimeEdit* startingUp2 = nullptr;
    QTimeEdit* shuttingDown2 = nullptr;
    QLabel* startLabel = nullptr;
    QLabel* stopLabel = nullptr;
    QLabel* startLabel2 = nullptr;
    QLabel* stopLabel2 = nullptr;
    QPushButton* setting = nullptr;
    QLabel* feedback = nullptr;

public slots:
    void FormShow() override;
    void timingUseClick();
    void settingClick();

private:
    void SaveScreen() override;
};
