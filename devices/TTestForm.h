#pragma once

#include "DeviceDialog.h"

#include <array>

class QLabel;
class QPushButton;

// Test patterns on the current screen, and the end of the test. Each button
// sends its pattern over the serial line and/or the network, as the screen's
// controller model allows. Created once at start-up, shown modally.
class TTestForm : public DeviceDialog
{
    Q_OBJECT
public:
    static constexpr int QuitPattern = 255;

    TTestForm(QWidget* owner, DeviceDialogContext context);

    void WriteStatus(const QString& text, WinColor colour) override;

    // The pattern buttons in the order '0', '1' .. '7', then QuitTest; each
    // button's "Tag" property is its pattern.
    QPushButton* AdvGlowButton8 = nullptr;
    QPushButton* btnYellow = nullptr;
    std::array<QPushButton*, 6> AdvGlowButton{}; // AdvGlowButton1 .. AdvGlowButton6
    QPushButton* AdvGlowButton7 = nullptr;
    QLabel* Label1 = nullptr;

public slots:
    void FormShow() override;
    void btnYellowClick(int pattern);
};
