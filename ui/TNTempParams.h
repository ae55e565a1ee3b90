#pragma once

#include "NParamPanel.h"

class BackgroundTextEditor;
class NEditorHost;
class NqzRegion;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class RegionRectBox;

// The parameter panel of temperature regions: the unit (Celsius or
// Fahrenheit), the built-in font size, the colours of the value and its unit
// sign, the value's position and centring, the correction, and the rich-text
// background with its offset. Every change goes straight into the region's
// settings and the region is rendered again.
class TNTempParams : public NParamPanel
{
    Q_OBJECT

public:
    static constexpr int AdjustLimit = 20;

    explicit TNTempParams(NEditorHost& host, QWidget* parent = nullptr);

    void ReplaceLanguage() override;
    void LoadRegion(NRegion& region) override;
    void ShowPosition(const NRegion& region, int tag, qint64 value) override;
    void Forget(const NRegion& region) override;

    NRegion* Region() const { return m_region; }
    // Inserts a file at the caret of the background editor.
    bool InsertFile(const QString& path);

    // --- components, named as the handlers know them ---
    RegionRectBox* AdvPanel1 = nullptr;
    QGroupBox* AdvPanel2 = nullptr;
    BackgroundTextEditor* AdvPanel3 = nullptr;
    QLineEdit *EditX = nullptr, *EditY = nullptr, *EditW = nullptr, *EditH = nullptr;
    QLabel *LabelUnit = nullptr, *LabelFont = nullptr, *LabelPosH = nullptr, *LabelPosV = nullptr,
           *LabelText = nullptr, *LabelAdjust = nullptr;
    QRadioButton *UnitC = nullptr, *UintF = nullptr;
    QComboBox *UnitFont = nullptr, *CountColor = nullptr, *UnitColor = nullptr;
    QSpinBox *PosH = nullptr, *PosV = nullptr, *bgX = nullptr, *bgY = nullptr, *TempAdjust = nullptr;
    QCheckBox *PosHMiddle = nullptr, *PosVMiddle = nullptr;

public slots:
    void EditXExit(int tag);
    // The radios by Tag: 0 Celsius, 1 Fahrenheit.
    void UnitCClick(int tag);
    void UnitFontClick();
    void CountColorClick();
    void UnitColorClick();
    void PosHChange();
    void PosVChange();
    void PosHMiddleClick();
    void PosVMiddleClick();
    void bgXChange();
    void bgYChange();
    void TempAdjustChange();
    void EditValignCenterClick(int tag);
    void rveChange();

private:
    void BuildLayout();
    void FillSizeList();
    void SetAttribute(const char* name, int value);
    void PositionChange(QSpinBox* edit, const char* name);

    NEditorHost& m_host;
    NRegion* m_region = nullptr;
    NqzRegion* m_doc = nullptr;
    bool m_loading = false;
    int m_lastLanguage = -1;
};
