/*
 * Lays out two effect rows and a dwell row in a grid, and reports typing in the three number edits
 * through one signal that carries a tag. The constructor leaves captions and lists empty:
 * ReplaceLanguage sets the texts, and the lists must be filled from outside before ShowEffects can
 * select an entry by its code.
 */
#include "EffectsBox.h"

#include "FormParts.h"
#include "NLanguage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Only the first value is written out; the others follow as 5 and 6, so a new entry goes last.
enum Tag { TagDispSpeed = 4, TagClearSpeed, TagDwell };

constexpr int SpeedDigits = 3;

} // namespace

EffectsBox::EffectsBox(QWidget* parent) : QGroupBox(parent), m_grid(new QGridLayout(this))
{
    LabelDisp = new QLabel(this);
    LabelClear = new QLabel(this);
    LabelDwell = new QLabel(this);
    DispEffects = new QComboBox(this);
    DispEffects->setObjectName(QStringLiteral("DispEffects"));
    ClearEffects = new QComboBox(this);
    ClearEffects->setObjectName(QStringLiteral("ClearEffects"));
    DispSpeed = SpeedEdit(TagDispSpeed);
    ClearSpeed = SpeedEdit(TagClearSpeed);
    DwellTime = SpeedEdit(TagDwell);
    DispSpeedUnit = new QLabel(this);
    ClearSpeedUnit = new QLabel(this);
    DwellTimeUnit = new QLabel(this);
    m_grid->addWidget(LabelDisp, 0, 0);
    m_grid->addWidget(DispEffects, 0, 1);
    m_grid->addWidget(DispSpeed, 0, 2);
    m_grid->addWidget(DispSpeedUnit, 0, 3);
    m_grid->addWidget(LabelClear, 1, 0);
    m_grid->addWidget(ClearEffects, 1, 1);
    m_grid->addWidget(ClearSpeed, 1, 2);
    m_grid->addWidget(ClearSpeedUnit, 1, 3);
    // The dwell time has no effect list: column 1 stays empty here, and the edit lines up with the
    // speeds in column 2.
    m_grid->addWidget(LabelDwell, 2, 0);
    m_grid->addWidget(DwellTime, 2, 2);
    m_grid->addWidget(DwellTimeUnit, 2, 3);
}

QLineEdit* EffectsBox::SpeedEdit(int tag)
{
    QLineEdit* edit = FormParts::NumberEdit(this, SpeedDigits);
    edit->setProperty("Tag", tag);
    // textEdited follows the user's typing but not setText, so filling an edit from code emits
    // nothing.
    connect(edit, &QLineEdit::textEdited, this, [this, tag] { emit edited(tag); });
    return edit;
}

void EffectsBox::AddRow(QLabel* caption, QWidget* control)
{
    // Rows 0 to 2 are taken by the constructor, so the first call gets row 3.
    const int row = m_grid->rowCount();
    m_grid->addWidget(caption, row, 0);
    m_grid->addWidget(control, row, 1);
}

void EffectsBox::ReplaceLanguage(const NLanguage& language)
{
    setTitle(language.GetParam(QStringLiteral("EffectSetting")));
    LabelDisp->setText(language.GetParam(QStringLiteral("Display")));
    LabelClear->setText(language.GetParam(QStringLiteral("Clear")));
    LabelDwell->setText(language.GetParam(QStringLiteral("Dwell")));
    DispSpeedUnit->setText(language.GetParam(QStringLiteral("ms")));
    ClearSpeedUnit->setText(language.GetParam(QStringLiteral("ms")));
    DwellTimeUnit->setText(language.GetParam(QStringLiteral("sec")));
}

void EffectsBox::SelectCode(QComboBox* box, quint32 code)
{
    const int index = box->findData(code);
    // findData gives -1 for an unknown code, which would clear the selection if passed on.
    if (index >= 0)
        box->setCurrentIndex(index);
}

void EffectsBox::ShowEffects(quint32 dispEffect, quint32 clearEffect)
{
    SelectCode(DispEffects, dispEffect);
    SelectCode(ClearEffects, clearEffect);
}
