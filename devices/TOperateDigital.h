#pragma once

#include "DeviceDialogContext.h"
#include "DigitalSettingBlock.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimeEdit;

// The digit tubes of the current screen: polarity, target time and count
// mode, and the ordered list of digit groups. Every change lands in the
// screen's document at once; the set button also sends the block to the
// controller as serial command 'L'. One instance, made at start-up.
class TOperateDigital : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxGroups = 100;
    static constexpr int MaxDigits = 200;
    // Colour of odd group rows (0x00BBGGRR).
    static constexpr quint32 OddRowColour = 15792886;

    TOperateDigital(QWidget* owner, DeviceDialogContext context);

    // Opens the group editor on the selected row's group; set by whoever owns
    // the editor.
    std::function<void(const DigitalGroup&)> EditGroup;

    // The groups as the grid lists them.
    QList<DigitalGroup> Groups() const;
    // Puts `group` into the selected row, which keeps its label; without a
    // selected row nothing changes.
    void SetSelectedGroup(const DigitalGroup& group);
    // The group label of group `number` (from 1).
    static QString GroupLabel(int number);

    QComboBox* sDataPola = nullptr;
    QSpinBox* DigitalCount = nullptr;
    QComboBox* CountMode = nullptr;
    QDateEdit* TargetDate = nullptr;
    QTimeEdit* TargetTime = nullptr;
    QLabel* NumOfGroup = nullptr;
    QTableWidget* DigitalGroups = nullptr;
    QPushButton* AdvGlowButton2 = nullptr;
    QPushButton* AdvGlowButton3 = nullptr;
    QPushButton* setting2 = nullptr;

public slots:
    void SaveSettings();
    void ReplaceLanguage();
    void FormShow();
    void AdvGlowButton2Click();
    void AdvGlowButton3Click();
    void setting2Click();
    void DigitalGroupsDblClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    NqzFile* CurrentScreen() const;
    void SetGroupCount(int count);
    void SetRow(int row, const DigitalGroup& group);
    DigitalGroup GroupAt(int row) const;
    void ShowDigitCount(int total);
    void LoadScreen(const NqzFile& screen);

    DeviceDialogContext m_context;
    int m_groupCount = 1;
};
