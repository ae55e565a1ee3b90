#include "TNTempParams.h"

#include "BackgroundTextEditor.h"
#include "NEditorHost.h"
#include "NLanguage.h"
#include "NRegion.h"
#include "NSetting.h"
#include "NqzRegion.h"
#include "RegionPanelParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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

TNTempParams::TNTempParams(NEditorHost& host, QWidget* parent) : NParamPanel(parent), m_host(host)
{
    setObjectName(QStringLiteral("TNTempParams"));
    BuildLayout();
}

void TNTempParams::BuildLayout()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);

    AdvPanel1 = new RegionRectBox(this);
    EditX = AdvPanel1->EditX;
    EditY = AdvPanel1->EditY;
    EditW = AdvPanel1->EditW;
    EditH = AdvPanel1->EditH;
    connect(AdvPanel1, &RegionRectBox::exited, this, &TNTempParams::EditXExit);
    row->addWidget(AdvPanel1);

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
    const int language = int(m_host.Settings().language);
    if (language == m_lastLanguage)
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
    FillSizeList();
    m_loading = wasLoading;
    m_lastLanguage = language;
}

void TNTempParams::FillSizeList()
{
    if (m_region)
        RegionPanelParts::FillSizeList(UnitFont, m_host.Language(), *m_region, QStringLiteral("FontSize"));
}

void TNTempParams::LoadRegion(NRegion& region)
{
    if (&region == m_region) {
        AdvPanel1->ShowRegion(region);
        FillSizeList();
        return;
    }
    m_loading = true;
    m_region = &region;
    m_doc = &region.Document();
    const auto attribute = [this](const char* name) { return m_doc->GetAttribute(QString::fromLatin1(name)); };
    AdvPanel1->ShowRegion(region);
    (attribute("TempUnit") == 0 ? UnitC : UintF)->setChecked(true);
    FillSizeList();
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

void TNTempParams::ShowPosition(const NRegion& region, int tag, qint64 value)
{
    if (&region == m_region)
        AdvPanel1->ShowValue(tag, value);
}

void TNTempParams::Forget(const NRegion& region)
{
    if (&region != m_region)
        return;
    m_region = nullptr;
    m_doc = nullptr;
}

bool TNTempParams::InsertFile(const QString& path)
{
    return AdvPanel3->InsertFile(path);
}

void TNTempParams::SetAttribute(const char* name, int value)
{
    if (m_loading || !m_region)
        return;
    m_doc->SetAttribute(QString::fromLatin1(name), value);
    m_region->Render();
}

void TNTempParams::EditXExit(int tag)
{
    if (m_loading || !m_region)
        return;
    if (AdvPanel1->ApplyTo(*m_region, tag))
        m_region->Render();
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

void TNTempParams::PositionChange(QSpinBox* edit, const char* name)
{
    if (m_loading || !m_region)
        return;
    if (edit->value() < 0) {
        // Setting 0 comes back here and writes it.
        edit->setValue(0);
        return;
    }
    SetAttribute(name, edit->value());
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
    if (m_loading || !m_region)
        return;
    PosH->setEnabled(!PosHMiddle->isChecked());
    SetAttribute("PosHMiddle", PosHMiddle->isChecked() ? 1 : 0);
}

void TNTempParams::PosVMiddleClick()
{
    if (m_loading || !m_region)
        return;
    PosV->setEnabled(!PosVMiddle->isChecked());
    SetAttribute("PosVMiddle", PosVMiddle->isChecked() ? 1 : 0);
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
    if (m_loading || !m_region)
        return;
    m_doc->VAlign = quint32(tag);
    m_region->Render();
}

void TNTempParams::rveChange()
{
    if (m_loading || !m_region)
        return;
    m_doc->content = AdvPanel3->SaveContent();
    m_region->Render();
}
