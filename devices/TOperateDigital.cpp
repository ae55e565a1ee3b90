/*
 * Shows the digit-tube settings of whichever screen is current and writes them back to that
 * screen's document. Each show event runs FormShow, which loads the document into the controls;
 * from then on the grid is the working copy of the groups, and SaveSettings reads it back and
 * rebuilds the settings block. Adding or removing a group, the set button and closing through done
 * all pass through SaveSettings. The current screen is asked for anew each time and may be null,
 * in which case nothing is loaded, stored or sent.
 */
#include "TOperateDigital.h"

#include "CaptionRoom.h"
#include "LanguageList.h"
#include "NCommBox.h"
#include "NLanguage.h"
#include "NqzFile.h"
#include "WinColor.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>

namespace {

// The order is that of the header labels and of the cell texts in SetRow, so the three must change
// together. ColumnCount stays last, as its value is the number of columns.
enum Column { LabelColumn, NameColumn, TypeColumn, BitsColumn, ValueColumn, ColumnCount };
// The digit count cell's own record of the group's count.
constexpr int StoredBitsRole = Qt::UserRole;

// Hands the widget back in its own type, so that creating, naming and storing it fit in one
// expression.
template<typename W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QColor rowColour(int groupNumber)
{
    // Groups count from 1 and rows from 0: row 0 is group 1 and gets the tint, row 1 is group 2
    // and stays white.
    return groupNumber % 2 == 1 ? WinColor(TOperateDigital::OddRowColour).toQColor() : QColor(Qt::white);
}

// A function, not a constant: the type name is another file's constant, which
// may not be made yet while this file's constants are.
DigitalGroup defaultGroup()
{
    // The value has one character for each of the four digits.
    return {QStringLiteral("汇率1"), DigitalSettingBlock::Plain, 4, QStringLiteral("0000")};
}

} // namespace

TOperateDigital::TOperateDigital(QWidget* owner, DeviceDialogContext context)
    : QDialog(owner), m_context(std::move(context))
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TOperateDigital"));
    sDataPola = named(new QComboBox(this), QStringLiteral("sDataPola"));
    DigitalCount = named(new QSpinBox(this), QStringLiteral("DigitalCount"));
    DigitalCount->setRange(1, MaxDigits);
    // The count is derived from the groups and not typed by the user. setValue still works on a
    // read-only, disabled box, which is how ShowDigitCount fills it.
    DigitalCount->setReadOnly(true);
    DigitalCount->setEnabled(false);
    CountMode = named(new QComboBox(this), QStringLiteral("CountMode"));
    TargetDate = named(new QDateEdit(this), QStringLiteral("TargetDate"));
    TargetDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    TargetTime = named(new QTimeEdit(this), QStringLiteral("TargetTime"));
    TargetTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    NumOfGroup = named(new QLabel(this), QStringLiteral("NumOfGroup"));
    DigitalGroups = named(new QTableWidget(0, ColumnCount, this), QStringLiteral("DigitalGroups"));
    DigitalGroups->setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("类型"),
                                              QStringLiteral("位数"), QStringLiteral("数值")});
    DigitalGroups->verticalHeader()->hide();
    // Every column as wide as its heading and values, and the grid as wide as
    // its columns, so that no value is cut in any language's font.
    DigitalGroups->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DigitalGroups->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Cells can't be edited in place, so whatever the grid holds came from SetRow, and GroupAt can
    // rely on the data SetRow attached.
    DigitalGroups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DigitalGroups->setSelectionBehavior(QAbstractItemView::SelectRows);
    DigitalGroups->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvGlowButton2 = named(new QPushButton(QStringLiteral("添加分组"), this), QStringLiteral("AdvGlowButton2"));
    AdvGlowButton3 = named(new QPushButton(QStringLiteral("减少分组"), this), QStringLiteral("AdvGlowButton3"));
    setting2 = named(new QPushButton(QStringLiteral("设置"), this), QStringLiteral("setting2"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("数码管极性"), this), 0, 0);
    grid->addWidget(sDataPola, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("数码数量"), this), 0, 2);
    grid->addWidget(DigitalCount, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("计时模式"), this), 1, 0);
    grid->addWidget(CountMode, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("目标时间"), this), 1, 2);
    auto* target = new QHBoxLayout;
    target->addWidget(TargetDate);
    target->addWidget(TargetTime);
    grid->addLayout(target, 1, 3);
    auto* groupLine = new QHBoxLayout;
    groupLine->addWidget(new QLabel(QStringLiteral("数码管分组数: "), this));
    groupLine->addWidget(NumOfGroup);
    groupLine->addStretch();
    groupLine->addWidget(AdvGlowButton2);
    groupLine->addWidget(AdvGlowButton3);
    grid->addLayout(groupLine, 2, 0, 1, 4);
    grid->addWidget(DigitalGroups, 3, 0, 1, 4);
    grid->addWidget(setting2, 4, 3);
    NumOfGroup->setNum(m_groupCount);

    connect(AdvGlowButton2, &QPushButton::clicked, this, &TOperateDigital::AdvGlowButton2Click);
    connect(AdvGlowButton3, &QPushButton::clicked, this, &TOperateDigital::AdvGlowButton3Click);
    connect(setting2, &QPushButton::clicked, this, &TOperateDigital::setting2Click);
    // The slot drops the signal's row and column and takes the current row instead, which the
    // double click has just set.
    connect(DigitalGroups, &QTableWidget::cellDoubleClicked, this, &TOperateDigital::DigitalGroupsDblClick);
    CaptionRoom::FitLists(this);
}

QString TOperateDigital::GroupLabel(int number)
{
    return QStringLiteral("第") + QString::number(number) + QStringLiteral("组");
}

NqzFile* TOperateDigital::CurrentScreen() const
{
    // Null either because no function was given or because there is no current screen; callers
    // test for both with one check.
    return m_context.currentScreen ? m_context.currentScreen() : nullptr;
}

// Puts both lists back on their first item, so the document's choices have to be loaded again
// afterwards, as FormShow does.
void TOperateDigital::ReplaceLanguage()
{
    AssignList(m_context.language, sDataPola, QStringLiteral("DigitalPolarity"), 0);
    AssignList(m_context.language, CountMode, QStringLiteral("CountMode"), 0);
    sDataPola->setCurrentIndex(0);
    CountMode->setCurrentIndex(0);
}

void TOperateDigital::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TOperateDigital::done(int result)
{
    // The controls are stored whatever the result is, so Escape and the window's close button keep
    // the edits too.
    SaveSettings();
    QDialog::done(result);
}

void TOperateDigital::FormShow()
{
    // This resets both list selections and therefore has to come before LoadScreen, which sets
    // them from the document.
    ReplaceLanguage();
    SetGroupCount(m_groupCount);
    SetRow(0, defaultGroup());
    if (const NqzFile* screen = CurrentScreen())
        LoadScreen(*screen);
}

// Loading stops at a stored time that is no time, as the count mode after it
// cannot be trusted either.
void TOperateDigital::LoadScreen(const NqzFile& screen)
{
    const DigitalSettingBlock::Block& block = screen.DigitalSetting;
    // The polarity is stored as an ASCII digit counted from 1: '1' selects item 0 and '2' item 1.
    sDataPola->setCurrentIndex(block[0] - '1');
    ShowDigitCount(DigitalSettingBlock::TotalDigits(block));
    // The stored count indexes the document's group arrays, so it is held to 0 to 100 first; a
    // stored 250 loads 100 groups.
    const int count = qBound(0, int(screen.DigitalGroupCount), MaxGroups);
    SetGroupCount(count);
    for (int i = 0; i < count; ++i)
        SetRow(i, DigitalGroup{screen.DigitalGroupNames[i], screen.DigitalGroupTypes[i], screen.DigitalGroupbits[i],
                               screen.DigitalGroupValues[i]});
    // The year takes two bytes, high byte first: 7 and 232 give 7 * 256 + 232 = 2024. Month and
    // day follow in one byte each, and a date that doesn't exist is replaced by today.
    const QDate date((block[24] << 8) | block[25], block[26], block[27]);
    TargetDate->setDate(date.isValid() ? date : m_context.now().date());
    const QTime time(block[28], block[29], block[30]);
    if (!time.isValid())
        return;
    TargetTime->setTime(time);
    // An ASCII digit again, but counted from 0, unlike the polarity: '2' selects item 2.
    CountMode->setCurrentIndex(block[31] - '0');
}

// Keeps the member, the label and the grid in step, so the count should change only through here.
// Rows added by growing have no items until SetRow fills them; shrinking drops the last rows with
// their items.
void TOperateDigital::SetGroupCount(int count)
{
    m_groupCount = count;
    NumOfGroup->setNum(count);
    DigitalGroups->setRowCount(count);
}

// A digit count out of range shows as the group editor would take it, but
// the group keeps the stored count, and the project with it, until the user
// changes the group.
void TOperateDigital::SetRow(int row, const DigitalGroup& group)
{
    // The row must exist already, so the count is set before this is called. The label comes from
    // the row and not from the group, so a copied group gets its own number.
    const QStringList cells{GroupLabel(row + 1), group.name, group.type,
                            QString::number(DigitalSettingBlock::GroupDigitsInRange(group.bits)), group.value};
    for (int column = 0; column < ColumnCount; ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        item->setBackground(rowColour(row + 1));
        // The table takes ownership of the item and deletes the one it replaces.
        DigitalGroups->setItem(row, column, item);
    }
    DigitalGroups->item(row, BitsColumn)->setData(StoredBitsRole, group.bits);
}

// Reads a row back as a group. The digit count comes from the stored role and not from the text
// shown, so an out-of-range count passes through loading and saving unchanged. A cell without an
// item reads as empty text, or as 0 for the count.
DigitalGroup TOperateDigital::GroupAt(int row) const
{
    const auto cell = [this, row](int column) {
        const QTableWidgetItem* item = DigitalGroups->item(row, column);
        return item ? item->text() : QString();
    };
    const QTableWidgetItem* bits = DigitalGroups->item(row, BitsColumn);
    return DigitalGroup{cell(NameColumn), cell(TypeColumn), bits ? bits->data(StoredBitsRole).toInt() : 0,
                        cell(ValueColumn)};
}

QList<DigitalGroup> TOperateDigital::Groups() const
{
    QList<DigitalGroup> groups;
    for (int row = 0; row < DigitalGroups->rowCount(); ++row)
        groups.append(GroupAt(row));
    return groups;
}

// Changes the grid only; the document gets the group at the next SaveSettings.
void TOperateDigital::SetSelectedGroup(const DigitalGroup& group)
{
    const int row = DigitalGroups->currentRow();
    if (row >= 0 && row < DigitalGroups->rowCount())
        SetRow(row, group);
}

void TOperateDigital::ShowDigitCount(int total)
{
    // A total of 0 shows as 1 and one of 260 as 200; only the display is limited, not the groups.
    DigitalCount->setValue(qBound(1, total, MaxDigits));
}

void TOperateDigital::SaveSettings()
{
    NqzFile* screen = CurrentScreen();
    if (!screen)
        return;
    const QList<DigitalGroup> groups = Groups();
    // Array entries past this count keep their old contents, so readers must stop at the count.
    screen->DigitalGroupCount = qint32(groups.size());
    for (int i = 0; i < groups.size(); ++i) {
        screen->DigitalGroupNames[i] = groups[i].name;
        screen->DigitalGroupTypes[i] = groups[i].type;
        screen->DigitalGroupbits[i] = groups[i].bits;
        screen->DigitalGroupValues[i] = groups[i].value;
    }
    // The block is rebuilt after the groups are stored, from the same list, so that block and
    // group arrays agree. The total shown next is then read from the new block.
    screen->DigitalSetting = DigitalSettingBlock::Build(screen->DigitalSetting, sDataPola->currentIndex(),
                                                        QDateTime(TargetDate->date(), TargetTime->time()),
                                                        CountMode->currentIndex(), groups);
    ShowDigitCount(DigitalSettingBlock::TotalDigits(screen->DigitalSetting));
}

// The document holds at most a hundred groups, so the list stops there.
void TOperateDigital::AdvGlowButton2Click()
{
    if (m_groupCount >= MaxGroups)
        return;
    // The copy is taken before the count changes. It is the selected group, or the last one when
    // none is selected, or the default when the list is empty.
    const QList<DigitalGroup> groups = Groups();
    const int selected = DigitalGroups->currentRow();
    const DigitalGroup copy = selected >= 0 && selected < groups.size() ? groups[selected]
                              : groups.isEmpty()                        ? defaultGroup()
                                                                        : groups.last();
    // The count goes up first so that the row exists: with three groups it becomes 4 and the copy
    // goes into row 3. Selecting that row makes it the source of the next copy.
    SetGroupCount(m_groupCount + 1);
    SetRow(m_groupCount - 1, copy);
    DigitalGroups->selectRow(m_groupCount - 1);
    SaveSettings();
}

void TOperateDigital::AdvGlowButton3Click()
{
    // One group has to remain. The last group is the one removed, whichever row is selected.
    if (m_groupCount < 2)
        return;
    SetGroupCount(m_groupCount - 1);
    SaveSettings();
}

void TOperateDigital::setting2Click()
{
    // Saving first makes the block that is sent match what the controls show.
    SaveSettings();
    const NqzFile* screen = CurrentScreen();
    if (!screen)
        return;
    const auto& block = screen->DigitalSetting;
    // The byte array copies the block, so later edits of the document don't alter what was handed
    // over.
    m_context.commBox.SendCommand(
        QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())), 'L');
}

void TOperateDigital::DigitalGroupsDblClick()
{
    const int row = DigitalGroups->currentRow();
    // Calling an empty std::function throws, so it is tested first. The edited group comes back
    // through SetSelectedGroup.
    if (row >= 0 && EditGroup)
        EditGroup(GroupAt(row));
}
