/*
 * Builds the controls of a temperature region and links them to the region's attributes, on top of
 * what BackgroundValuePanel supplies. LoadRegion copies the attributes into the controls, and the
 * change handlers write them back through SetAttribute under the same names. The base class takes
 * the region, loads the shared value parts and adds the background editor.
 */
#include "TNTempParams.h"

#include "BackgroundTextEditor.h"
#include "CaptionRoom.h"
#include "NEditorHost.h"
#include "NLanguage.h"
#include "NRegion.h"
#include "NumberSpinBox.h"
#include "NqzRegion.h"
#include "RegionPanelParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

TNTempParams::TNTempParams(NEditorHost& host, QWidget* parent) : BackgroundValuePanel(host, parent)
{
    setObjectName(QStringLiteral("TNTempParams"));
    BuildLayout();
    // Runs after BuildLayout, when the panel's lists exist.
    CaptionRoom::FitLists(this);
}

void TNTempParams::BuildLayout()
{
    QHBoxLayout* row = StartRow();

    // AdvPanel2 is not created in this method but must exist from here on, as the controls below
    // take it as their parent.
    QGridLayout* grid = StartParameters();
    LabelUnit = new QLabel(AdvPanel2);
    UnitC = new QRadioButton(QStringLiteral("℃"), AdvPanel2);
    UintF = new QRadioButton(QStringLiteral("℉"), AdvPanel2);
    LabelFont = new QLabel(AdvPanel2);
    UnitFont = new QComboBox(AdvPanel2);
    CountColor = new QComboBox(AdvPanel2);
    UnitColor = new QComboBox(AdvPanel2);
    CreatePlacement();
    LabelAdjust = new QLabel(AdvPanel2);
    TempAdjust = new NumberSpinBox(AdvPanel2, -AdjustLimit, AdjustLimit);

    // A caption column and two value columns, so that the parameters stand
    // beside the region box and the background within the window's width.
    grid->addWidget(LabelUnit, 0, 0);
    grid->addWidget(UnitC, 0, 1);
    grid->addWidget(UintF, 0, 2);
    grid->addWidget(LabelFont, 1, 0);
    grid->addWidget(UnitFont, 1, 1);
    grid->addWidget(CountColor, 2, 1);
    grid->addWidget(UnitColor, 2, 2);
    // The offset row below is row 5, which leaves rows 3 and 4 to the positions.
    PlacePositions(grid, 3);
    grid->addWidget(LabelText, 5, 0);
    grid->addWidget(bgX, 5, 1);
    grid->addWidget(bgY, 5, 2);
    grid->addWidget(LabelAdjust, 6, 0);
    grid->addWidget(TempAdjust, 6, 1);
    row->addWidget(AdvPanel2);

    AddBackground(row);

    // clicked fires for the user's click and not for setChecked, so loading a region does not run
    // UnitCClick.
    connect(UnitC, &QRadioButton::clicked, this, [this] { UnitCClick(0); });
    connect(UintF, &QRadioButton::clicked, this, [this] { UnitCClick(1); });
    connect(TempAdjust, &QSpinBox::valueChanged, this, &TNTempParams::TempAdjustChange);
    connect(AdvPanel3, &BackgroundTextEditor::valignClicked, this, &TNTempParams::EditValignCenterClick);
}

void TNTempParams::ReplaceTexts(const NLanguage& texts)
{
    const auto text = [&texts](const char* key) { return texts.GetParam(QString::fromLatin1(key)); };
    ReplaceValueTexts(texts);
    LabelUnit->setText(text("TempUnit"));
    LabelAdjust->setText(text("TempAdjust"));
}

void TNTempParams::LoadRegion(NRegion& region)
{
    // If the region is not taken, only the font sizes are refilled and the loading below is
    // skipped.
    if (!TakeRegion(region)) {
        FillFontSizes();
        return;
    }
    // For the unit, 0 checks UnitC and any other value checks UintF.
    const auto attribute = [this](const char* name) { return m_doc->GetAttribute(QString::fromLatin1(name)); };
    (attribute("TempUnit") == 0 ? UnitC : UintF)->setChecked(true);
    // The spin box holds its value within AdjustLimit, so a stored 25 shows as 20. Unlike clicked,
    // valueChanged also fires for a value set by code, which is why the loading state ends only
    // after all parts are filled.
    TempAdjust->setValue(attribute("TempAdjust"));
    LoadValueParts();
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

void TNTempParams::TempAdjustChange()
{
    SetAttribute("TempAdjust", TempAdjust->value());
}

void TNTempParams::EditValignCenterClick(int tag)
{
    SetVAlign(tag);
}
