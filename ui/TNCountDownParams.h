#pragma once

#include "BackgroundValuePanel.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTimeEdit;

// The parameter panel of countdown regions: the target date and time, count
// down or up, the units shown and the language of their labels, the built-in
// font size, the colours of the number and the labels, the count's position
// and the rich-text background with its offset. Every change goes straight
// into the region's settings and the region is rendered again.
class TNCountDownParams : public BackgroundValuePanel
{
    Q_OBJECT

public:
    explicit TNCountDownParams(NEditorHost& host, QWidget* parent = nullptr);

    void LoadRegion(NRegion& region) override;

    // The target from the date of one picker and the time of day of the
    // other, in seconds since 1970 counted in local wall-clock time.
    static qint64 TargetSeconds(const QDate& date, const QTime& time);

    // --- components, named as the handlers know them ---
    QCheckBox *UnitDay = nullptr, *UnitHour = nullptr, *UnitMin = nullptr, *UnitSec = nullptr;
    QComboBox* dispLang = nullptr;
    QDateEdit* TargetDate = nullptr;
    QTimeEdit* TargetTime = nullptr;
    QRadioButton *countDown = nullptr, *countUp = nullptr;
    QLabel* LabelTime = nullptr;

public slots:
    void UnitDayClick();
    void TargetDateChange();
    void dispLangClick();
    // The radios by Tag: 0 count down, 1 count up.
    void countDownClick(int tag);
    void EditValignTopClick(int tag);

protected:
    void ReplaceTexts(const NLanguage& texts) override;

private:
    void BuildLayout();
};
