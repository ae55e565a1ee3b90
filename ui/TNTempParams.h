#pragma once

#include "BackgroundValuePanel.h"

class QLabel;
class QRadioButton;
class QSpinBox;

// The parameter panel of temperature regions: the unit (Celsius or
// Fahrenheit), the built-in font size, the colours of the value and its unit
// sign, the value's position and centring, the correction, and the rich-text
// background with its offset. Every change goes straight into the region's
// settings and the region is rendered again.
class TNTempParams : public BackgroundValuePanel
{
    Q_OBJECT

public:
    static constexpr int AdjustLimit = 20;

    explicit TNTempParams(NEditorHost& host, QWidget* parent = nullptr);

    void LoadRegion(NRegion& region) override;

    // Inserts a file at the caret of the background editor.
    bool InsertFile(const QString& path);

    // --- components, named as the handlers know them ---
    QLabel *LabelUnit = nullptr, *LabelAdjust = nullptr;
    QRadioButton *UnitC = nullptr, *UintF = nullptr;
    QSpinBox* TempAdjust = nullptr;

public slots:
    // The radios by Tag: 0 Celsius, 1 Fahrenheit.
    void UnitCClick(int tag);
    void TempAdjustChange();
    void EditValignCenterClick(int tag);

protected:
    void ReplaceTexts(const NLanguage& texts) override;

private:
    void BuildLayout();
};
