#pragma once

#include "RegionKindPanel.h"

class BackgroundTextEditor;
class NLanguage;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QSpinBox;

// The base of the panels whose regions draw a value in the built-in font on a
// rich-text background (countdown, temperature): the font size, the colours
// of the value and its unit, the value's position or centring, and the
// background with its offset.
class BackgroundValuePanel : public RegionKindPanel
{
    Q_OBJECT

public:
    // --- components, named as the handlers know them ---
    QGroupBox* AdvPanel2 = nullptr;
    BackgroundTextEditor* AdvPanel3 = nullptr;
    QComboBox *UnitFont = nullptr, *CountColor = nullptr, *UnitColor = nullptr;
    QSpinBox *PosH = nullptr, *PosV = nullptr, *bgX = nullptr, *bgY = nullptr;
    QCheckBox *PosHMiddle = nullptr, *PosVMiddle = nullptr;
    QLabel *LabelFont = nullptr, *LabelPosH = nullptr, *LabelPosV = nullptr, *LabelText = nullptr;

public slots:
    void UnitFontClick();
    void CountColorClick();
    void UnitColorClick();
    void PosHChange();
    void PosVChange();
    void PosHMiddleClick();
    void PosVMiddleClick();
    void bgXChange();
    void bgYChange();
    void rveChange();

protected:
    using RegionKindPanel::RegionKindPanel;

    // The parameter box, its grid still empty.
    QGridLayout* StartParameters();
    // The position rows and the background caption with its offset edits,
    // in the parameter box.
    void CreatePlacement();
    // The horizontal and vertical position rows at `row` and the next.
    void PlacePositions(QGridLayout* grid, int row);
    // The background editor, last in the panel's row; connects the shared
    // handlers.
    void AddBackground(QHBoxLayout* row);

    // The shared captions, colour lists, size list and background editor in
    // the host's language.
    void ReplaceValueTexts(const NLanguage& texts);
    // Shows the shared settings of the region being loaded.
    void LoadValueParts();
    void FillFontSizes();
    void SetVAlign(int tag);

private:
    // A negative position goes back to 0, which the edit then writes.
    void PositionChange(QSpinBox* edit, const char* name);
    // A centred position has no value to edit.
    void CentreClick(QSpinBox* edit, const QCheckBox* centre, const char* name);
};
