/*
 * Shows and edits a clock region: its radii and hand sizes, their colours, and a background with
 * an offset. LoadRegion fills the controls from the region's document; after that the handlers
 * change the document and render the region again. Each handler asks Editing() first and does
 * nothing when it refuses. The attribute tables and the control arrays share one order, so a
 * single index or tag finds the attribute, the edit and the colour box of a row.
 */
#include "TNClockParams.h"

#include "CaptionRoom.h"
#include "FormParts.h"
#include "NEditorHost.h"
#include "NLanguage.h"
#include "NqzRegion.h"
#include "NRegion.h"
#include "NSetting.h"
#include "RegionPanelParts.h"
#include "TNhfEditorForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The clock edits carry tags 4 to 8, and subtracting the first gives the table index: tag 6 is
// index 2, "HourHand". EditXExit passes tags outside this range to AdvPanel1.
constexpr int FirstClockTag = 4;
constexpr int LastClockTag = 8;

// The order must match the arrays in BuildLayout, ClockEdit and ColourBox. Moving one entry alone
// would write a value to the wrong attribute.
const char* const ClockAttributes[] = {"HourRadius", "SecondRadius", "HourHand", "MinuteHand", "SecondHand"};
const char* const ClockKeys[] = {"HourRadius", "SecondRadius", "HourHand", "MinuteHand", "SecondHand"};
const char* const ColourAttributes[] = {"hourColor", "secondColor", "hourHandColor", "minuteHandColor",
                                        "secondHandColor"};

QString Attribute(const char* name)
{
    return QString::fromLatin1(name);
}

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    return button;
}

} // namespace

QString TNClockParams::OffsetText(int x, int y)
{
    // For -1 and 3 this gives "   X : -1   Y : 3".
    return QStringLiteral("   X : %1   Y : %2").arg(x).arg(y);
}

TNClockParams::TNClockParams(NEditorHost& host, QWidget* parent) : RegionKindPanel(host, parent)
{
    setObjectName(QStringLiteral("TNClockParams"));
    BuildLayout();
    // Comes after BuildLayout, since the lists do not exist before it.
    CaptionRoom::FitLists(this);
}

void TNClockParams::BuildLayout()
{
    QHBoxLayout* row = StartRow();

    AdvPanel2 = new QGroupBox(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    auto* grid = new QGridLayout(AdvPanel2);
    // Addresses of the members, so that the loop can create each control and store it in its own
    // field.
    QLabel** labels[] = {&LabelHourR, &LabelSecR, &LabelHourHand, &LabelMinuteHand, &LabelSecondHand};
    QLineEdit** edits[] = {&hourR, &secR, &hourHand, &minuteHand, &secondHand};
    QComboBox** colours[] = {&hourColor, &secColor, &hourHandColor, &minuteHandColor, &secondHandColor};
    for (int i = 0; i < 5; ++i) {
        // Edits are tagged from 4 upwards but colour boxes from 0, so a row has two numbers: row 2
        // has edit tag 6 and colour tag 2.
        const int tag = FirstClockTag + i;
        *labels[i] = new QLabel(AdvPanel2);
        *edits[i] = FormParts::NumberEdit(AdvPanel2, 2);
        (*edits[i])->setProperty("Tag", tag);
        *colours[i] = new QComboBox(AdvPanel2);
        (*colours[i])->setProperty("Tag", i);
        grid->addWidget(*labels[i], i, 0);
        grid->addWidget(*edits[i], i, 1);
        grid->addWidget(*colours[i], i, 2);
        // The clock edits apply on every change.
        connect(*edits[i], &QLineEdit::textEdited, this, [this, tag] { EditXExit(tag); });
        // Both textEdited and activated fire for the user's actions only, so filling the controls
        // from code does not write back to the document.
        connect(*colours[i], &QComboBox::activated, this, [this, i] { hourColorClick(i); });
    }
    row->addWidget(AdvPanel2);

    AdvPanel3 = new QGroupBox(this);
    AdvPanel3->setObjectName(QStringLiteral("AdvPanel3"));
    auto* background = new QGridLayout(AdvPanel3);
    bkEditor = new QPushButton(AdvPanel3);
    // Arrow buttons, as small as the arrows they show, so that the box with
    // the editor and the offset stays narrow beside the clock.
    AdvGlowButton2 = ArrowButton(Qt::UpArrow, AdvPanel3);
    AdvGlowButton3 = ArrowButton(Qt::DownArrow, AdvPanel3);
    AdvGlowButton4 = ArrowButton(Qt::LeftArrow, AdvPanel3);
    AdvGlowButton5 = ArrowButton(Qt::RightArrow, AdvPanel3);
    bkOffset = new QLabel(AdvPanel3);
    bkOffset->setObjectName(QStringLiteral("bkOffset"));
    // Three columns hold the arrows as a cross, with the editor button and the offset text
    // spanning the full width above and below.
    background->addWidget(bkEditor, 0, 0, 1, 3);
    background->addWidget(AdvGlowButton2, 1, 1);
    background->addWidget(AdvGlowButton4, 2, 0);
    background->addWidget(AdvGlowButton5, 2, 2);
    background->addWidget(AdvGlowButton3, 3, 1);
    background->addWidget(bkOffset, 4, 0, 1, 3);
    // The position in this list becomes the tag that AdvGlowButton2Click decodes: up 0, down 1,
    // left 2, right 3. The order must not change on its own.
    const QList<QToolButton*> moves{AdvGlowButton2, AdvGlowButton3, AdvGlowButton4, AdvGlowButton5};
    for (int tag = 0; tag < moves.size(); ++tag)
        connect(moves[tag], &QToolButton::clicked, this, [this, tag] { AdvGlowButton2Click(tag); });
    connect(bkEditor, &QPushButton::clicked, this, &TNClockParams::bkEditorClick);
    row->addWidget(AdvPanel3);
    row->addStretch(1);
}

QComboBox* TNClockParams::ColourBox(int tag) const
{
    // The tag must be 0 to 4; it is not checked here.
    QComboBox* const boxes[] = {hourColor, secColor, hourHandColor, minuteHandColor, secondHandColor};
    return boxes[tag];
}

QLineEdit* TNClockParams::ClockEdit(int tag) const
{
    // The tag must be 4 to 8, so callers test the range first: tag 7 gives index 3, the minute
    // hand.
    QLineEdit* const edits[] = {hourR, secR, hourHand, minuteHand, secondHand};
    return edits[tag - FirstClockTag];
}

void TNClockParams::ReplaceTexts(const NLanguage& texts)
{
    AdvPanel2->setTitle(texts.GetParam(QStringLiteral("ClockParameters")));
    QLabel* const labels[] = {LabelHourR, LabelSecR, LabelHourHand, LabelMinuteHand, LabelSecondHand};
    for (int i = 0; i < 5; ++i)
        labels[i]->setText(texts.GetParam(Attribute(ClockKeys[i])));
    AdvPanel3->setTitle(texts.GetParam(QStringLiteral("Background")));
    bkEditor->setText(texts.GetParam(QStringLiteral("Editor")));
    // The colour lists hold translated texts and are filled anew for the language. The selection
    // is taken from the document, or is -1 while no region is loaded.
    for (int tag = 0; tag < 5; ++tag)
        FormParts::FillColours(ColourBox(tag), texts,
                                      m_doc ? m_doc->GetAttribute(Attribute(ColourAttributes[tag])) : -1);
}

void TNClockParams::LoadRegion(NRegion& region)
{
    if (!TakeRegion(region))
        return;
    for (int tag = FirstClockTag; tag <= LastClockTag; ++tag)
        ClockEdit(tag)->setText(QString::number(m_doc->GetAttribute(Attribute(ClockAttributes[tag - FirstClockTag]))));
    for (int tag = 0; tag < 5; ++tag) {
        const int index = m_doc->GetAttribute(Attribute(ColourAttributes[tag]));
        // A stored index outside the list shows no selection and leaves the document unchanged:
        // with eight colours, index 9 gives -1.
        ColourBox(tag)->setCurrentIndex(index >= 0 && index < ColourBox(tag)->count() ? index : -1);
    }
    ShowOffset();
    // Cleared last, once every control holds the region's values.
    m_loading = false;
}

void TNClockParams::ShowOffset()
{
    bkOffset->setText(OffsetText(m_doc->GetAttribute(QStringLiteral("bkOffsetX")),
                                 m_doc->GetAttribute(QStringLiteral("bkOffsetY"))));
}

void TNClockParams::EditXExit(int tag)
{
    if (!Editing())
        return;
    // The edit applies while the user is typing, and a text that is no number, such as an emptied
    // edit, is stored as 0.
    if (tag >= FirstClockTag && tag <= LastClockTag)
        m_doc->SetAttribute(Attribute(ClockAttributes[tag - FirstClockTag]), ClockEdit(tag)->text().toInt());
    else if (!AdvPanel1->ApplyTo(*m_region, tag))
        return;
    // Not reached when AdvPanel1 refuses the value, so a refused edit costs no redraw.
    m_region->Render();
}

void TNClockParams::hourColorClick(int tag)
{
    if (!Editing())
        return;
    // What is stored is the position in the list, so the order of the colours is part of the saved
    // meaning.
    m_doc->SetAttribute(Attribute(ColourAttributes[tag]), ColourBox(tag)->currentIndex());
    m_region->Render();
}

void TNClockParams::AdvGlowButton2Click(int tag)
{
    if (!Editing())
        return;
    // Tags 0 and 1 move vertically, 2 and 3 horizontally; even tags subtract one and odd tags add
    // one. Tag 3, the right arrow, therefore raises bkOffsetX from 5 to 6.
    const QString name = tag < 2 ? QStringLiteral("bkOffsetY") : QStringLiteral("bkOffsetX");
    const int step = tag % 2 == 0 ? -1 : 1;
    m_doc->SetAttribute(name, m_doc->GetAttribute(name) + step);
    // The label is read back from the document, so this has to follow the change.
    ShowOffset();
    m_region->Render();
}

// The background is drawn at its offset, not aligned, so the vertical
// alignment the editor hands back is not kept.
void TNClockParams::bkEditorClick()
{
    if (!Editing())
        return;
    NStreamEdit edit{m_doc->content, int(m_doc->VAlign), false};
    {
        // The inner block destroys the editor before the region is rendered. The result of exec is
        // not looked at, so the region is drawn again however the editor was closed.
        TNhfEditorForm form(this, m_host.Language(), m_host.Settings().ProjectFolder, edit);
        // The editor borrows the panel's own file chooser, which must be set before exec starts.
        form.ChooseFile = ChooseFile;
        form.exec();
    }
    m_region->Render();
}
