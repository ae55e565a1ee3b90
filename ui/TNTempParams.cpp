#include "TNTempParams.h"

#include "BackgroundTextEditor.h"
#include "NEditorHost.h"
#include "NLanguage.h"
#include "NRegion.h"
#include "NqzRegion.h"
#include "RegionPanelParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace {

constexpr int PositionLimit = 9999;

QSpinBox* SpinEdit(QWidget* parent, int minimum, int maximum)
{
    auto* edit = new QSpinBox(parent);
    edit->setRange(minimum, maximum);
    return edit;
}

} // namespace

TNTempParams::TNTempParams(NEditorHost& host, QWidget* parent) : RegionKindPanel(host, parent)
{
    setObjectName(QStringLiteral("TNTempParams"));
    BuildLayout();
}

void TNTempParams::BuildLayout()
{
    QHBoxLayout* row = StartRow();

    AdvPanel2 = new QGroupBox(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    auto* grid = new QGridLayout(AdvPanel2);
    LabelUnit = new QLabel(AdvPanel2);
    UnitC = new QRadioButton(QStringLiteral("℃"), AdvPanel2);
    UintF = new QRadioButton(QStringLiteral("℉"), AdvPanel2);
    LabelFont = new QLabel(AdvPanel2);
    UnitFont = new QComboBox(AdvPanel2);
    CountColor = new QComboBox(AdvPanel2);
    UnitColor = new QComboBox(AdvPanel2);
    LabelPosH = new QLabel(AdvPanel2);
    PosH = SpinEdit(AdvPanel2, -PositionLimit, PositionLimit);
    PosHMiddle = new QCheckBox(AdvPanel2);
    LabelPosV = new QLabel(AdvPanel2);
    PosV = SpinEdit(AdvPanel2, -PositionLimit, PositionLimit);
    PosVMiddle = new QCheckBox(AdvPanel2);
    LabelText = new QLabel(AdvPanel2);
    bgX = SpinEdit(AdvPanel2, -PositionLimit, PositionLimit);
    bgY = SpinEdit(AdvPanel2, -PositionLimit, PositionLimit);
    LabelAdjust = new QLabel(AdvPanel2);
    TempAdjust = SpinEdit(AdvPanel2, -AdjustLimit, AdjustLimit);

    grid->addWidget(LabelUnit, 0, 0);
    grid->addWidget(UnitC, 0, 1);
    grid->addWidget(UintF, 0, 2);
    grid->addWidget(LabelFont, 1, 0);
    grid->addWidget(UnitFont, 1, 1);
    grid->addWidget(CountColor, 1, 2);
    grid->addWidget(UnitColor, 1, 3);
    grid->addWidget(LabelPosH, 2, 0);
    grid->addWidget(PosH, 2, 1);
    grid->addWidget(PosHMiddle, 2, 2, 1, 2);
    grid->addWidget(LabelPosV, 3, 0);
    grid->addWidget(PosV, 3, 1);
    grid->addWidget(PosVMiddle, 3, 2, 1, 2);
    grid->addWidget(LabelText, 4, 0);
    grid->addWidget(bgX, 4, 1);
    grid->addWidget(bgY, 4, 2);
    grid->addWidget(LabelAdjust, 5, 0);
    grid->addWidget(TempAdjust, 5, 1);
    row->addWidget(AdvPanel2);

    AdvPanel3 = new BackgroundTextEditor(m_host, this);
    row->addWidget(AdvPanel3, 1);

    connect(UnitC, &QRadioButton::clicked, this, [this] { UnitCClick(0); });
    connect(UintF, &QRadioButton::clicked, this, [this] { UnitCClick(1); });
    connect(UnitFont, &QComboBox::activated, this, &TNTempParams::UnitFontClick);
    connect(CountColor, &QComboBox::activated, this, &TNTempParams::CountColorClick);
    connect(UnitColor, &QComboBox::activated, this, &TNTempParams::UnitColorClick);
    connect(PosH, &QSpinBox::valueChanged, this, &TNTempParams::PosHChange);
    connect(PosV, &QSpinBox::valueChanged, this, &TNTempParams::PosVChange);
    connect(PosHMiddle, &QCheckBox::clicked, this, &TNTempParams::PosHMiddleClick);
    connect(PosVMiddle, &QCheckBox::clicked, this, &TNTempParams::PosVMiddleClick);
    connect(bgX, &QSpinBox::valueChanged, this, &TNTempParams::bgXChange);
    connect(bgY, &QSpinBox::valueChanged, this, &TNTempParams::bgYChange);
    connect(TempAdjust, &QSpinBox::valueChanged, this, &TNTempParams::TempAdjustChange);
    connect(AdvPanel3, &BackgroundTextEditor::valignClicked, this, &TNTempParams::EditValignCenterClick);
    connect(AdvPanel3, &BackgroundTextEditor::contentChanged, this, &TNTempParams::rveChange);
}

void TNTempParams::ReplaceLanguage()
{
    if (!LanguageChanged())
        return;
    const NLanguage& texts = m_host.Language();
    const auto text = [&texts](const char* key) { return texts.GetParam(QString::fromLatin1(key)); };
    AdvPanel1->ReplaceLanguage(texts);
    AdvPanel2->setTitle(text("ParametersSetting"));
    LabelUnit->setText(text("TempUnit"));
    LabelFont->setText(text("Font"));
    LabelPosH->setText(text("Horizontal"));
    LabelPosV->setText(text("Veritical"));
    PosHMiddle->setText(text("AlignCenter"));
    PosVMiddle->setText(text("AlignCenter"));
    LabelText->setText(text("Background"));
    LabelAdjust->setText(text("TempAdjust"));
    CountColor->setToolTip(text("CountColor"));
    UnitColor->setToolTip(text("UnitColor"));

    const bool wasLoading = std::exchange(m_loading, true);
    RegionPanelParts::FillColours(CountColor, texts, m_doc ? m_doc->GetAttribute(QStringLiteral("CountColor")) : 0);
    RegionPanelParts::FillColours(UnitColor, texts, m_doc ? m_doc->GetAttribute(QStringLiteral("UnitColor")) : 0);
    AdvPanel3->ReplaceLanguage();
    FillSizeList(UnitFont, QStringLiteral("FontSize"));
    m_loading = wasLoading;
    LanguageReplaced();
}

void TNTempParams::LoadRegion(NRegion& region)
{
    if (!TakeRegion(region)) {
        FillSizeList(UnitFont, QStringLiteral("FontSize"));
        return;
    }
    const auto attribute = [this](const char* name) { return m_doc->GetAttribute(QString::fromLatin1(name)); };
    (attribute("TempUnit") == 0 ? UnitC : UintF)->setChecked(true);
    FillSizeList(UnitFont, QStringLiteral("FontSize"));
    CountColor->setCurrentIndex(attribute("CountColor"));
    UnitColor->setCurrentIndex(attribute("UnitColor"));
    PosH->setValue(attribute("PosH"));
    PosV->setValue(attribute("PosV"));
    PosHMiddle->setChecked(attribute("PosHMiddle") != 0);
    PosVMiddle->setChecked(attribute("PosVMiddle") != 0);
    TempAdjust->setValue(attribute("TempAdjust"));
    bgX->setValue(attribute("bgX"));
    bgY->setValue(attribute("bgY"));
    PosH->setEnabled(!PosHMiddle->isChecked());
    PosV->setEnabled(!PosVMiddle->isChecked());
    AdvPanel3->ShowVAlign(m_doc->VAlign);
    AdvPanel3->LoadContent(m_doc->content);
    m_loading = false;
}

bool TNTempParams::InsertFile(const QString& path)
{
    return AdvPanel3->InsertFile(path);
}

void TNTempParams::UnitCClick(int tag)
{
    SetAttribute("TempUnit", tag);
}

void TNTempParams::UnitFontClick()
{
    SetAttribute("FontSize", UnitFont->currentIndex());
}

void TNTempParams::CountColorClick()
{
    SetAttribute("CountColor", CountColor->currentIndex());
}

void TNTempParams::UnitColorClick()
{
    SetAttribute("UnitColor", UnitColor->currentIndex());
}

void TNTempParams::PosHChange()
{
    PositionChange(PosH, "PosH");
}

void TNTempParams::PosVChange()
{
    PositionChange(PosV, "PosV");
}

void TNTempParams::PosHMiddleClick()
{
    CentreClick(PosH, PosHMiddle, "PosHMiddle");
}

void TNTempParams::PosVMiddleClick()
{
    CentreClick(PosV, PosVMiddle, "PosVMiddle");
}

void TNTempParams::bgXChange()
{
    SetAttribute("bgX", bgX->value());
}

void TNTempParams::bgYChange()
{
    SetAttribute("bgY", bgY->value());
}

void TNTempParams::TempAdjustChange()
{
    SetAttribute("TempAdjust", TempAdjust->value());
}

void TNTempParams::EditValignCenterClick(int tag)
{
    SetVAlign(tag);
}

void TNTempParams::rveChange()
{
    SetContent(*AdvPanel3);
}
