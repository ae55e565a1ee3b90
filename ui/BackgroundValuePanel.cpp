/*
 * Carries the settings of a value drawn on a rich-text background between the panel's controls and
 * the region's document. A derived panel calls StartParameters, then CreatePlacement, creates the
 * size and colour lists and the font label itself, and calls AddBackground once they exist.
 * LoadValueParts fills the controls from the document. In the other direction a handler writes its
 * one setting and has the region rendered, unless a region is being loaded or none is shown.
 */
#include "BackgroundValuePanel.h"

#include "BackgroundTextEditor.h"
#include "FormParts.h"
#include "NLanguage.h"
#include "NqzRegion.h"
#include "NRegion.h"
#include "NumberSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

constexpr int PositionLimit = 9999;

QSpinBox* PositionEdit(QWidget* parent)
{
    return new NumberSpinBox(parent, -PositionLimit, PositionLimit);
}

} // namespace

QGridLayout* BackgroundValuePanel::StartParameters()
{
    AdvPanel2 = new QGroupBox(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    return new QGridLayout(AdvPanel2);
}

// Needs the box from StartParameters as parent. The widgets are only created here: PlacePositions
// puts the position rows into the grid, while the caption and the two offset edits are left for
// the derived panel to place.
void BackgroundValuePanel::CreatePlacement()
{
    LabelPosH = new QLabel(AdvPanel2);
    PosH = PositionEdit(AdvPanel2);
    PosHMiddle = new QCheckBox(AdvPanel2);
    LabelPosV = new QLabel(AdvPanel2);
    PosV = PositionEdit(AdvPanel2);
    PosVMiddle = new QCheckBox(AdvPanel2);
    LabelText = new QLabel(AdvPanel2);
    bgX = PositionEdit(AdvPanel2);
    bgY = PositionEdit(AdvPanel2);
}

void BackgroundValuePanel::PlacePositions(QGridLayout* grid, int row)
{
    grid->addWidget(LabelPosH, row, 0);
    grid->addWidget(PosH, row, 1);
    grid->addWidget(PosHMiddle, row, 2);
    grid->addWidget(LabelPosV, row + 1, 0);
    grid->addWidget(PosV, row + 1, 1);
    grid->addWidget(PosVMiddle, row + 1, 2);
}

void BackgroundValuePanel::AddBackground(QHBoxLayout* row)
{
    AdvPanel3 = new BackgroundTextEditor(m_host, this);
    row->addWidget(AdvPanel3, 1);

    // The lists and check boxes use activated and clicked, which only the user's action emits. The
    // spin boxes' valueChanged also comes from setValue, so their handlers depend on the loading
    // flag to tell a load from an edit.
    connect(UnitFont, &QComboBox::activated, this, &BackgroundValuePanel::UnitFontClick);
    connect(CountColor, &QComboBox::activated, this, &BackgroundValuePanel::CountColorClick);
    connect(UnitColor, &QComboBox::activated, this, &BackgroundValuePanel::UnitColorClick);
    connect(PosH, &QSpinBox::valueChanged, this, &BackgroundValuePanel::PosHChange);
    connect(PosV, &QSpinBox::valueChanged, this, &BackgroundValuePanel::PosVChange);
    connect(PosHMiddle, &QCheckBox::clicked, this, &BackgroundValuePanel::PosHMiddleClick);
    connect(PosVMiddle, &QCheckBox::clicked, this, &BackgroundValuePanel::PosVMiddleClick);
    connect(bgX, &QSpinBox::valueChanged, this, &BackgroundValuePanel::bgXChange);
    connect(bgY, &QSpinBox::valueChanged, this, &BackgroundValuePanel::bgYChange);
    connect(AdvPanel3, &BackgroundTextEditor::contentChanged, this, &BackgroundValuePanel::rveChange);
}

void BackgroundValuePanel::ReplaceValueTexts(const NLanguage& texts)
{
    const auto text = [&texts](const char* key) { return texts.GetParam(QString::fromLatin1(key)); };
    AdvPanel2->setTitle(text("ParametersSetting"));
    LabelFont->setText(text("Font"));
    LabelPosH->setText(text("Horizontal"));
    LabelPosV->setText(text("Veritical"));
    PosHMiddle->setText(text("AlignCenter"));
    PosVMiddle->setText(text("AlignCenter"));
    LabelText->setText(text("Background"));
    CountColor->setToolTip(text("CountColor"));
    UnitColor->setToolTip(text("UnitColor"));

    // Refilling the lists must not count as an edit. The former value is put back rather than
    // false, so a call made during a load leaves that load in progress.
    const bool wasLoading = std::exchange(m_loading, true);
    FillFontSizes();
    FormParts::FillColours(CountColor, texts, m_doc ? m_doc->GetAttribute(QStringLiteral("CountColor")) : 0);
    FormParts::FillColours(UnitColor, texts, m_doc ? m_doc->GetAttribute(QStringLiteral("UnitColor")) : 0);
    AdvPanel3->ReplaceLanguage();
    m_loading = wasLoading;
}

// Expects a region to be set and loading to be on, as TakeRegion leaves them for a new region.
// Without the flag each setValue that changes a spin box would write the value back and render the
// region.
void BackgroundValuePanel::LoadValueParts()
{
    const auto attribute = [this](const char* name) { return m_doc->GetAttribute(QString::fromLatin1(name)); };
    FillFontSizes();
    CountColor->setCurrentIndex(attribute("CountColor"));
    UnitColor->setCurrentIndex(attribute("UnitColor"));
    PosH->setValue(attribute("PosH"));
    PosV->setValue(attribute("PosV"));
    PosHMiddle->setChecked(attribute("PosHMiddle") != 0);
    PosVMiddle->setChecked(attribute("PosVMiddle") != 0);
    // setChecked emits no clicked, so CentreClick does not run here and the edits have to be
    // enabled or disabled directly.
    PosH->setEnabled(!PosHMiddle->isChecked());
    PosV->setEnabled(!PosVMiddle->isChecked());
    bgX->setValue(attribute("bgX"));
    bgY->setValue(attribute("bgY"));
    AdvPanel3->ShowVAlign(m_doc->VAlign);
    AdvPanel3->LoadContent(m_doc->content);
}

void BackgroundValuePanel::FillFontSizes()
{
    FillSizeList(UnitFont, QStringLiteral("FontSize"));
}

void BackgroundValuePanel::UnitFontClick()
{
    SetAttribute("FontSize", UnitFont->currentIndex());
}

void BackgroundValuePanel::CountColorClick()
{
    SetAttribute("CountColor", CountColor->currentIndex());
}

void BackgroundValuePanel::UnitColorClick()
{
    SetAttribute("UnitColor", UnitColor->currentIndex());
}

// Going from 0 down to -1 sets the edit back to 0, which emits valueChanged and enters this method
// again. The inner call stores 0 and renders, so the outer one returns without writing.
void BackgroundValuePanel::PositionChange(QSpinBox* edit, const char* name)
{
    if (!Editing())
        return;
    if (edit->value() < 0) {
        // Setting 0 comes back here and writes it.
        edit->setValue(0);
        return;
    }
    SetAttribute(name, edit->value());
}

void BackgroundValuePanel::PosHChange()
{
    PositionChange(PosH, "PosH");
}

void BackgroundValuePanel::PosVChange()
{
    PositionChange(PosV, "PosV");
}

// Only the centring flag is stored. The position keeps its number in the edit and in the document,
// and is there again when centring is switched off.
void BackgroundValuePanel::CentreClick(QSpinBox* edit, const QCheckBox* centre, const char* name)
{
    if (!Editing())
        return;
    edit->setEnabled(!centre->isChecked());
    SetAttribute(name, centre->isChecked() ? 1 : 0);
}

void BackgroundValuePanel::PosHMiddleClick()
{
    CentreClick(PosH, PosHMiddle, "PosHMiddle");
}

void BackgroundValuePanel::PosVMiddleClick()
{
    CentreClick(PosV, PosVMiddle, "PosVMiddle");
}

// Unlike the value's position, the background offset may be negative: -20 is stored as -20.
void BackgroundValuePanel::bgXChange()
{
    SetAttribute("bgX", bgX->value());
}

void BackgroundValuePanel::bgYChange()
{
    SetAttribute("bgY", bgY->value());
}

void BackgroundValuePanel::SetVAlign(int tag)
{
    if (!Editing())
        return;
    m_doc->VAlign = quint32(tag);
    m_region->Render();
}

// Writes the whole document anew after each change, so the region's content always matches what
// the editor shows after an edit.
void BackgroundValuePanel::rveChange()
{
    if (!Editing())
        return;
    m_doc->content = AdvPanel3->SaveContent();
    m_region->Render();
}
