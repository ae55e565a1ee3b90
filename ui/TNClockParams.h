#pragma once

#include "RegionKindPanel.h"

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The parameter panel of clock regions: the dial's hour and second dots, the
// three hands, their colours, and the offset of the rich-text background.
// Every change goes straight into the region's settings and the region is
// rendered again.
class TNClockParams : public RegionKindPanel
{
    Q_OBJECT

public:
    explicit TNClockParams(NEditorHost& host, QWidget* parent = nullptr);

    void LoadRegion(NRegion& region) override;

    // The offset text: "   X : " and "bkOffsetX", "   Y : " and "bkOffsetY".
    static QString OffsetText(int x, int y);

    // Asks the background editor's open and insert commands for a file: the
    // starting folder and the filter; empty when the user chose none. The
    // main window puts its open dialog here.
    std::function<QString(const QString& folder, const QString& filter)> ChooseFile;

    // --- components, named as the handlers know them ---
    QGroupBox* AdvPanel2 = nullptr;
    QGroupBox* AdvPanel3 = nullptr;
    QLabel *LabelHourR = nullptr, *LabelSecR = nullptr, *LabelHourHand = nullptr, *LabelMinuteHand = nullptr,
           *LabelSecondHand = nullptr;
    QLineEdit *hourR = nullptr, *secR = nullptr, *hourHand = nullptr, *minuteHand = nullptr, *secondHand = nullptr;
    QComboBox *hourColor = nullptr, *secColor = nullptr, *hourHandColor = nullptr, *minuteHandColor = nullptr,
              *secondHandColor = nullptr;
    QPushButton* bkEditor = nullptr;
    QToolButton *AdvGlowButton2 = nullptr, *AdvGlowButton3 = nullptr, *AdvGlowButton4 = nullptr,
                *AdvGlowButton5 = nullptr;
    QLabel* bkOffset = nullptr;

public slots:
    // The number edits by Tag: 0 to 3 the rectangle, 4 to 8 the clock.
    void EditXExit(int tag) override;
    // The colour boxes by Tag 0 to 4.
    void hourColorClick(int tag);
    // The offset buttons by Tag: 0 up, 1 down, 2 left, 3 right.
    void AdvGlowButton2Click(int tag);
    void bkEditorClick();

protected:
    void ReplaceTexts(const NLanguage& texts) override;

private:
    void BuildLayout();
    void ShowOffset();
    QComboBox* ColourBox(int tag) const;
    QLineEdit* ClockEdit(int tag) const;
};
