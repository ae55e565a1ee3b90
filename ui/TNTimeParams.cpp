/*
 * Ties the controls for a date, weekday and time region to the attributes in that region's
 * document. Loading copies attributes into the controls; a user action goes the other way, its
 * handler first asking Editing(), then writing an attribute, rendering the region and redrawing
 * the sample. Integer tags and part numbers pick both a control and the attribute it stands for,
 * so several tables share one order. The handlers hang on Qt signals that setting a value from
 * code does not raise, so filling the controls does not run them.
 */
#include "TNTimeParams.h"

#include "CaptionRoom.h"
#include "FormParts.h"
#include "NDispData.h"
#include "NEditorHost.h"
#include "NLanguage.h"
#include "NqzRegion.h"
#include "NRegion.h"
#include "RegionPanelParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Pixels of black frame on each side of the sample, so each dimension of the panel grows by twice
// this.
constexpr int SampleMargin = 5;

// These values index ListAttributes, the connection list in BuildLayout and the array in List(),
// so all of them must keep one order. Styles and colours each follow the date, week, time order of
// Part, because SetPartShown adds the part to the first tag of a group: TimePart (2) gives
// TagTimeStyle (3) and TagTimeColor (6).
enum ListTag { TagSize, TagDateStyle, TagWeekStyle, TagTimeStyle, TagDateColor, TagWeekColor, TagTimeColor, TagLocation };

// The attribute each list (and the location box) writes, by its Tag.
const char* const ListAttributes[] = {"size",      "dateStyle", "weekStyle", "timeStyle",
                                      "dateColor", "weekColor", "timeColor", "replaceLocation"};
// Indexed by Part, hence date, week, time.
const char* const ShownAttributes[] = {"showDate", "showWeek", "showTime"};

QString Attribute(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

TNTimeParams::TNTimeParams(NEditorHost& host, QWidget* parent) : RegionKindPanel(host, parent)
{
    setObjectName(QStringLiteral("TNTimeParams"));
    BuildLayout();
    CaptionRoom::FitLists(this);
}

void TNTimeParams::BuildLayout()
{
    QHBoxLayout* row = StartRow();

    AdvPanel2 = new QGroupBox(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    auto* grid = new QGridLayout(AdvPanel2);
    useSingleLine = new QRadioButton(AdvPanel2);
    useMultiLine = new QRadioButton(AdvPanel2);
    unitSize = new QComboBox(AdvPanel2);
    LabelSpace = new QLabel(AdvPanel2);
    unitSpace = FormParts::NumberEdit(AdvPanel2, 2);
    replaceLocation = new QCheckBox(AdvPanel2);
    showDate = new QCheckBox(AdvPanel2);
    showWeek = new QCheckBox(AdvPanel2);
    showTime = new QCheckBox(AdvPanel2);
    dateStyle = new QComboBox(AdvPanel2);
    weekStyle = new QComboBox(AdvPanel2);
    timeStyle = new QComboBox(AdvPanel2);
    dateColor = new QComboBox(AdvPanel2);
    weekColor = new QComboBox(AdvPanel2);
    timeColor = new QComboBox(AdvPanel2);
    // The style lists are the same in every language.
    dateStyle->addItems({QStringLiteral("YYYY/MM/DD"), QStringLiteral("MM/DD/YYYY"), QStringLiteral("DD/MM/YYYY"),
                         QStringLiteral("Jan DD,YYYY"), QStringLiteral("DD Jan,YYYY"),
                         QStringLiteral("YYYY年MM月DD日"), QStringLiteral("MM月DD日")});
    // The position of an entry is the number stored in the region, here as in the other style
    // lists. Reordering entries or inserting one in the middle would change the choice shown for
    // regions already stored.
    weekStyle->addItems({QStringLiteral("星期一"), QStringLiteral("Mon"), QStringLiteral("Monday"),
                         QStringLiteral("Pazar"), QStringLiteral("دوشنبه")});
    timeStyle->addItems({QStringLiteral("HH:MM:SS"), QStringLiteral("HH:MM"), QStringLiteral("HH时MM分SS秒"),
                         QStringLiteral("HH时MM分"), QStringLiteral("HH時MM分SS秒"), QStringLiteral("HH時MM分")});

    grid->addWidget(useSingleLine, 0, 0);
    grid->addWidget(useMultiLine, 0, 1);
    grid->addWidget(unitSize, 0, 2);
    grid->addWidget(LabelSpace, 1, 0);
    grid->addWidget(unitSpace, 1, 1);
    grid->addWidget(showDate, 2, 0);
    grid->addWidget(dateStyle, 2, 1);
    grid->addWidget(dateColor, 2, 2);
    grid->addWidget(showWeek, 3, 0);
    grid->addWidget(weekStyle, 3, 1);
    grid->addWidget(weekColor, 3, 2);
    grid->addWidget(showTime, 4, 0);
    grid->addWidget(timeStyle, 4, 1);
    grid->addWidget(timeColor, 4, 2);
    // The longest caption has a row of its own, under the parts it swaps,
    // rather than widening a column of lists.
    grid->addWidget(replaceLocation, 5, 0, 1, 3);
    row->addWidget(AdvPanel2);

    AdvPanel3 = new QGroupBox(this);
    AdvPanel3->setObjectName(QStringLiteral("AdvPanel3"));
    previewPanel = new QFrame(AdvPanel3);
    previewPanel->setObjectName(QStringLiteral("previewPanel"));
    previewPanel->setAutoFillBackground(true);
    QPalette black = previewPanel->palette();
    black.setColor(QPalette::Window, Qt::black);
    previewPanel->setPalette(black);
    previewImage = new QLabel(previewPanel);
    previewImage->setObjectName(QStringLiteral("previewImage"));
    // The box keeps the sample centred, and grows to show all of it.
    auto* sample = new QVBoxLayout(AdvPanel3);
    sample->addWidget(previewPanel, 0, Qt::AlignCenter);
    row->addWidget(AdvPanel3, 1);

    connect(useSingleLine, &QRadioButton::clicked, this, [this] { useSingleLineClick(0); });
    connect(useMultiLine, &QRadioButton::clicked, this, [this] { useSingleLineClick(1); });
    const QList<QComboBox*> lists{unitSize, dateStyle, weekStyle, timeStyle, dateColor, weekColor, timeColor};
    // A list's position here is its tag. The tag is captured by value because the loop variable is
    // gone by the time the signal arrives.
    for (int tag = TagSize; tag < lists.size(); ++tag)
        connect(lists[tag], &QComboBox::activated, this, [this, tag] { unitSizeClick(tag); });
    connect(replaceLocation, &QCheckBox::clicked, this, [this] { unitSizeClick(TagLocation); });
    const QList<QCheckBox*> shows{showDate, showWeek, showTime};
    for (int part = DatePart; part <= TimePart; ++part)
        connect(shows[part], &QCheckBox::clicked, this, [this, part] { showDateClick(part); });
    connect(unitSpace, &QLineEdit::textEdited, this, &TNTimeParams::unitSpaceChange);
}

// Gives null for a tag that has no list, such as TagLocation, which belongs to a check box;
// callers must sort that one out first.
QComboBox* TNTimeParams::List(int tag) const
{
    QComboBox* const lists[] = {unitSize, dateStyle, weekStyle, timeStyle, dateColor, weekColor, timeColor};
    return tag >= TagSize && tag <= TagTimeColor ? lists[tag] : nullptr;
}

void TNTimeParams::ReplaceTexts(const NLanguage& texts)
{
    const auto text = [&texts](const char* key) { return texts.GetParam(QString::fromLatin1(key)); };
    AdvPanel2->setTitle(text("TimeParameters"));
    useSingleLine->setText(text("SingleLine"));
    useMultiLine->setText(text("MultiLine"));
    LabelSpace->setText(text("Space"));
    replaceLocation->setText(text("DateAndWeekLocationReplaced"));
    showDate->setText(text("ShowDate"));
    showWeek->setText(text("ShowWeek"));
    showTime->setText(text("ShowTime"));

    // The flag is put back to its earlier value rather than cleared, so a language change in the
    // middle of a load does not end the loading state early.
    const bool wasLoading = std::exchange(m_loading, true);
    FillSizeList(unitSize, QStringLiteral("size"));
    // The colour names depend on the language, so these lists are filled anew with the stored
    // colour passed along, or -1 while no region is loaded.
    for (int tag = TagDateColor; tag <= TagTimeColor; ++tag)
        FormParts::FillColours(List(tag), texts,
                                      m_doc ? m_doc->GetAttribute(Attribute(ListAttributes[tag])) : -1);
    m_loading = wasLoading;
}

// Fills the controls from the region's attributes. When TakeRegion refuses the region, only the
// size list is refilled and the other controls stay as they were. The sample is drawn last, after
// SetPartShown has written the shown flags back.
void TNTimeParams::LoadRegion(NRegion& region)
{
    if (!TakeRegion(region)) {
        FillSizeList(unitSize, QStringLiteral("size"));
        return;
    }
    (m_doc->GetAttribute(QStringLiteral("display")) != 0 ? useMultiLine : useSingleLine)->setChecked(true);
    unitSpace->setText(QString::number(m_doc->GetAttribute(QStringLiteral("space"))));
    replaceLocation->setChecked(m_doc->GetAttribute(QStringLiteral("replaceLocation")) != 0);
    for (int part = DatePart; part <= TimePart; ++part)
        SetPartShown(part, m_doc->GetAttribute(Attribute(ShownAttributes[part])) != 0);
    // A stored index outside its list selects nothing instead of a wrong entry, and the attribute
    // itself is left alone. The time style list has 6 entries, so a stored 6 becomes -1.
    for (int tag = TagDateStyle; tag <= TagTimeColor; ++tag) {
        const int index = m_doc->GetAttribute(Attribute(ListAttributes[tag]));
        List(tag)->setCurrentIndex(index >= 0 && index < List(tag)->count() ? index : -1);
    }
    FillSizeList(unitSize, QStringLiteral("size"));
    m_loading = false;
    RefreshSample();
}

// Brings the check box, the part's two lists and the attribute to the same state, both on loading
// and after a click. Any nonzero flag found on loading is thereby stored as 1. Hiding a part only
// disables its style and colour lists; their attributes keep their values for when it is shown
// again. Needs a loaded document.
void TNTimeParams::SetPartShown(int part, bool shown)
{
    QCheckBox* const boxes[] = {showDate, showWeek, showTime};
    if (boxes[part]->isChecked() != shown)
        boxes[part]->setChecked(shown);
    List(TagDateStyle + part)->setEnabled(shown);
    List(TagDateColor + part)->setEnabled(shown);
    m_doc->SetAttribute(Attribute(ShownAttributes[part]), shown ? 1 : 0);
}

// The sample is the drawn content at its own size, in a black frame a few
// pixels larger.
void TNTimeParams::RefreshSample()
{
    // Starting from a null image means that without a document the old sample disappears and the
    // panel shrinks to the bare frame, 10 by 10 pixels.
    m_sample = QImage();
    if (m_doc)
        m_host.Renderer().RenderTime(*m_doc, m_region->IsDualColor(), &m_sample);
    previewImage->setPixmap(m_sample.isNull() ? QPixmap() : QPixmap::fromImage(m_sample));
    previewImage->resize(m_sample.size());
    previewImage->move(SampleMargin, SampleMargin);
    // A sample of 64 by 16 pixels gives a panel of 74 by 26, with the image placed at (5, 5).
    previewPanel->setFixedSize(m_sample.width() + 2 * SampleMargin, m_sample.height() + 2 * SampleMargin);
}

// Uses m_region unchecked, so handlers call it only after Editing() has let them through.
void TNTimeParams::RenderAndRefresh()
{
    m_region->Render();
    RefreshSample();
}

void TNTimeParams::useSingleLineClick(int tag)
{
    if (!Editing())
        return;
    m_doc->SetAttribute(QStringLiteral("display"), tag);
    RenderAndRefresh();
}

void TNTimeParams::unitSizeClick(int tag)
{
    if (!Editing())
        return;
    // The location box shares this handler but has no list, so its state is turned into 0 or 1;
    // the lists store the index of their current entry.
    const int value = tag == TagLocation ? (replaceLocation->isChecked() ? 1 : 0) : List(tag)->currentIndex();
    m_doc->SetAttribute(Attribute(ListAttributes[tag]), value);
    RenderAndRefresh();
}

void TNTimeParams::showDateClick(int part)
{
    if (!Editing())
        return;
    QCheckBox* const boxes[] = {showDate, showWeek, showTime};
    SetPartShown(part, boxes[part]->isChecked());
    RenderAndRefresh();
}

void TNTimeParams::unitSpaceChange()
{
    if (!Editing())
        return;
    // toInt() yields 0 for an empty field, so clearing the number while typing draws the parts
    // with a gap of 0 until the next digit.
    m_doc->SetAttribute(QStringLiteral("space"), unitSpace->text().toInt());
    RenderAndRefresh();
}
