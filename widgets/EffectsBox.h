#pragma once

#include "EffectsControls.h"

#include <QGroupBox>

class NLanguage;
class QGridLayout;

// The effects of a region or of one of its items: the display and clear
// effect lists (entries carry the effect code) with their speeds, and the
// dwell time. Typing in a number edit reports its Tag: 4 display speed,
// 5 clear speed, 6 dwell time.
class EffectsBox : public QGroupBox, public EffectsControls
{
    Q_OBJECT

public:
    explicit EffectsBox(QWidget* parent);

    // The title, captions and units; the panel fills the lists, whose
    // entries differ by region kind.
    void ReplaceLanguage(const NLanguage& language);
    // Selects the entry of `box` whose code is `code`; a code the list does
    // not hold leaves it as it was.
    static void SelectCode(QComboBox* box, quint32 code);
    void ShowEffects(quint32 dispEffect, quint32 clearEffect);
    // One more line under the three: a caption and its control.
    void AddRow(QLabel* caption, QWidget* control);

signals:
    void edited(int tag);

private:
    QLineEdit* SpeedEdit(int tag);

    QGridLayout* m_grid;
};
