#pragma once

#include "DigitalSettingBlock.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class NLanguage;
class QComboBox;
class QLineEdit;
class QPushButton;
class TOperateDigital;

// Edits one digit group of the digital-tube dialog: name, type, digit count
// and, for plain digits, the value. OK writes the group into the dialog's
// selected row and has the dialog save the layout. One instance, made at
// start-up.
class TDigitalEditorForm : public QDialog
{
    Q_OBJECT
public:
    // The entries of the type list, in the order of the language list
    // "SetDigitalMode".
    enum TypeIndex { PlainType, DateType, WeekdayType, TimeType, SecondsType, ColonType, CounterDaysType,
                     CounterHoursType, CounterMinutesType, CounterSecondsType, TemperatureType, TypeCount };

    TDigitalEditorForm(QWidget* owner, TOperateDigital& digital, const NLanguage& language,
                       std::function<QDateTime()> now);

    // Fills the form from `group` and opens it over the digital-tube dialog.
    // It returns at once; the form blocks the dialog until it is closed.
    void Edit(const DigitalGroup& group);

    QLineEdit* GroupName = nullptr;
    QComboBox* CountMode = nullptr;
    QLineEdit* DigitalBits = nullptr;
    QLineEdit* DigitalValues = nullptr;
    QPushButton* AdvGlowButton1 = nullptr;

public slots:
    // Applies the chosen type; `sender` is given when the user chose it.
    void CountModeChange(QObject* sender = nullptr);
    void FormShow();
    void DigitalBitsExit();
    void AdvGlowButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TOperateDigital& m_digital;
    std::function<QDateTime()> m_now;
};
