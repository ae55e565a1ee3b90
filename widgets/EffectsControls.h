#pragma once

class QComboBox;
class QLabel;
class QLineEdit;

// The controls of the effects box by the names the panels' handlers know
// them. A panel that holds the box inherits these names, as a form inherits
// the controls of its stored layout, and takes the box's.
struct EffectsControls {
    QLabel *LabelDisp = nullptr, *LabelClear = nullptr, *LabelDwell = nullptr;
    QComboBox *DispEffects = nullptr, *ClearEffects = nullptr;
    QLineEdit *DispSpeed = nullptr, *ClearSpeed = nullptr, *DwellTime = nullptr;
    QLabel *DispSpeedUnit = nullptr, *ClearSpeedUnit = nullptr, *DwellTimeUnit = nullptr;
};
