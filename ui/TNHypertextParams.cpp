/*
 * Edits a hypertext region: its list of documents and pictures, and the effects and timings that
 * go with them. A row of the list box has the same index as its item in the region's document, so
 * adding, deleting and moving must change both alike. The effect controls work on the selected
 * item, or on the region's own values when no row is selected. List changes made by code run with
 * m_loading set, because they emit the same signal as a choice by the user; such code then sets
 * the document's current item itself where needed.
 */
#include "TNHypertextParams.h"

#include "CaptionRoom.h"
#include "EffectsBox.h"
#include "LanguageList.h"
#include "MessageService.h"
#include "NEditorHost.h"
#include "NLanguage.h"
#include "NQZITEM.h"
#include "NqzRegion.h"
#include "NRegion.h"
#include "NSetting.h"
#include "RegionPanelParts.h"
#include "TNhfEditorForm.h"
#include "UiLog.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The values run on without a gap, 4, 5 and 6, because EditXExit subtracts the first one to get an
// array index.
enum Tag { TagDispSpeed = 4, TagClearSpeed, TagDwell };

constexpr qint64 MinimumSpeed = 1;
constexpr qint64 MaximumDwell = 255;

// Extensions in lower case, to match the lowered suffix in IsViewablePicture. The list is built on
// the first call and kept.
const QStringList& PictureSuffixes()
{
    static const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                                      QStringLiteral("png"), QStringLiteral("bmp")};
    return suffixes;
}

// The list line of an item: its file name without the folder.
QString LineText(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

// The list fitting comes after BuildLayout, since the combo boxes don't exist before it.
TNHypertextParams::TNHypertextParams(NEditorHost& host, QWidget* parent) : RegionKindPanel(host, parent)
{
    setObjectName(QStringLiteral("TNHypertextParams"));
    BuildLayout();
    CaptionRoom::FitLists(this);
}

void TNHypertextParams::BuildLayout()
{
    QHBoxLayout* row = StartRow();

    AdvPanel2 = new QGroupBox(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    auto* listBox = new QGridLayout(AdvPanel2);
    addFile = new QPushButton(AdvPanel2);
    addFile->setObjectName(QStringLiteral("addFile"));
    addMenu = new QMenu(this);
    addMenu->setObjectName(QStringLiteral("addMenu"));
    // The three actions start without text; ReplaceTexts fills in their captions.
    NewHypertext = addMenu->addAction(QString());
    AddHypertext = addMenu->addAction(QString());
    AddPicture = addMenu->addAction(QString());
    delFile = new QPushButton(AdvPanel2);
    delFile->setObjectName(QStringLiteral("delFile"));
    moveUp = new QToolButton(AdvPanel2);
    moveUp->setObjectName(QStringLiteral("moveUp"));
    moveUp->setArrowType(Qt::UpArrow);
    moveDown = new QToolButton(AdvPanel2);
    moveDown->setObjectName(QStringLiteral("moveDown"));
    moveDown->setArrowType(Qt::DownArrow);
    ListBox = new QListWidget(AdvPanel2);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // A document name of the usual length stays whole beside the buttons.
    CaptionRoom::ShowsWhole(ListBox, QStringLiteral("hypertext12.hf"), ListBox->font());
    // The arrows beside the list and the wider buttons under it keep the box
    // narrow enough for the region and effect boxes beside it.
    listBox->addWidget(ListBox, 0, 0, 3, 1);
    listBox->addWidget(moveUp, 0, 1);
    listBox->addWidget(moveDown, 1, 1);
    // The empty third row takes the spare height, which keeps the arrows together at the top
    // beside the list.
    listBox->setRowStretch(2, 1);
    listBox->addWidget(addFile, 3, 0);
    listBox->addWidget(delFile, 4, 0);
    row->addWidget(AdvPanel2, 1);

    AdvPanel3 = new EffectsBox(this);
    AdvPanel3->setObjectName(QStringLiteral("AdvPanel3"));
    // Copies the control pointers of the effects box into this panel's own EffectsControls base,
    // so that DispSpeed, DispEffects and the others name the widgets in the box. It must come
    // before the connections below, which use those pointers.
    EffectsControls::operator=(*AdvPanel3);
    row->addWidget(AdvPanel3);

    connect(addFile, &QPushButton::clicked, this, &TNHypertextParams::addFileClick);
    connect(NewHypertext, &QAction::triggered, this, &TNHypertextParams::NewHypertextClick);
    connect(AddHypertext, &QAction::triggered, this, &TNHypertextParams::AddHypertextClick);
    connect(AddPicture, &QAction::triggered, this, &TNHypertextParams::AddPictureClick);
    connect(delFile, &QPushButton::clicked, this, &TNHypertextParams::delFileClick);
    connect(moveUp, &QToolButton::clicked, this, &TNHypertextParams::moveUpClick);
    connect(moveDown, &QToolButton::clicked, this, &TNHypertextParams::moveDownClick);
    // Emitted for mouse, keyboard and code alike, which is why the methods that change the list
    // set m_loading first.
    connect(ListBox, &QListWidget::currentRowChanged, this, &TNHypertextParams::ListBoxClick);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &TNHypertextParams::ListBoxDblClick);
    // The activated signal comes from a choice by the user, so filling a combo box or setting its
    // index does not reach these slots.
    connect(DispEffects, &QComboBox::activated, this, &TNHypertextParams::DispEffectsClick);
    connect(ClearEffects, &QComboBox::activated, this, &TNHypertextParams::ClearEffectsClick);
    connect(AdvPanel3, &EffectsBox::edited, this, &TNHypertextParams::EditXExit);
}

QString TNHypertextParams::Text(const char* key) const
{
    return m_host.Language().GetParam(QString::fromLatin1(key));
}

void TNHypertextParams::ReplaceTexts(const NLanguage& texts)
{
    AdvPanel2->setTitle(Text("FileList"));
    AdvPanel3->ReplaceLanguage(texts);

    // The old flag is kept and put back at the end instead of being cleared, so a call made while
    // a load is under way does not end the outer guard early.
    const bool wasLoading = std::exchange(m_loading, true);
    AssignList(texts, DispEffects, QStringLiteral("DisplayEffects"), m_doc ? int(m_doc->DispEffect) : -1);
    AssignList(texts, ClearEffects, QStringLiteral("ClearEffects"), m_doc ? int(m_doc->ClearEffect) : -1);
    // The combos edit the selected item while there is one; they show its
    // effects rather than the region's.
    if (const NQZITEM* item = SelectedItem())
        AdvPanel3->ShowEffects(quint32(item->dispEffect), quint32(item->clearEffect));
    m_loading = wasLoading;

    addFile->setText(Text("Add"));
    delFile->setText(Text("delete"));
    NewHypertext->setText(Text("NewHypertext"));
    AddHypertext->setText(Text("AddHypertext"));
    AddPicture->setText(Text("AddPicture"));
}

// Shows the region's own values first and then lets ShowItem replace them with those of the
// current item. Without a current item the region's values stay in the controls.
void TNHypertextParams::LoadRegion(NRegion& region)
{
    if (!TakeRegion(region))
        return;
    AdvPanel3->ShowEffects(m_doc->DispEffect, m_doc->ClearEffect);
    DispSpeed->setText(QString::number(m_doc->DispSpeed));
    ClearSpeed->setText(QString::number(m_doc->ClearSpeed));
    DwellTime->setText(QString::number(m_doc->DwellTime));
    ListBox->clear();
    for (int i = 0; i < m_doc->GetItemCount(); ++i)
        ListBox->addItem(LineText(m_doc->GetItem(i)->text));
    // The row can be selected only once the lines have been added.
    SelectLine(m_doc->GetCurrentItemIndex());
    ShowItem(ListBox->currentRow());
    m_loading = false;
}

// Does nothing for a region other than the one shown, so the list of the shown region survives
// when another is dropped.
void TNHypertextParams::Forget(const NRegion& region)
{
    if (&region != m_region)
        return;
    RegionKindPanel::Forget(region);
    const bool wasLoading = std::exchange(m_loading, true);
    ListBox->clear();
    m_loading = wasLoading;
}

// Changes the selected row while m_loading is set, since setCurrentRow emits the signal that runs
// ListBoxClick. A row of -1 leaves nothing selected. The document's current item is not touched
// here; callers that need it changed do so themselves.
void TNHypertextParams::SelectLine(int row)
{
    const bool wasLoading = std::exchange(m_loading, true);
    ListBox->setCurrentRow(row);
    if (row < 0)
        ListBox->clearSelection();
    m_loading = wasLoading;
}

// Puts one item's effects and timings into the controls. A row without an item leaves them as they
// are.
void TNHypertextParams::ShowItem(int row)
{
    const NQZITEM* item = m_doc ? m_doc->GetItem(row) : nullptr;
    if (!item)
        return;
    const bool wasLoading = std::exchange(m_loading, true);
    AdvPanel3->ShowEffects(quint32(item->dispEffect), quint32(item->clearEffect));
    DispSpeed->setText(QString::number(item->dispSpeed));
    ClearSpeed->setText(QString::number(item->clearSpeed));
    DwellTime->setText(QString::number(item->dwellTime));
    m_loading = wasLoading;
}

// Null when no region is loaded or no row is selected. The edit handlers take null to mean that
// the region's own value is being edited.
NQZITEM* TNHypertextParams::SelectedItem() const
{
    return m_doc ? m_doc->GetItem(ListBox->currentRow()) : nullptr;
}

void TNHypertextParams::EditXExit(int tag)
{
    if (!Editing())
        return;
    // The region box gets the first try at the tag; when it reports the edit as its own, the
    // region is rendered and nothing below runs.
    if (AdvPanel1->ApplyTo(*m_region, tag)) {
        m_region->Render();
        return;
    }
    QLineEdit* const edits[] = {DispSpeed, ClearSpeed, DwellTime};
    // Must stand before the subtraction below, as another tag would index outside the arrays.
    if (tag < TagDispSpeed || tag > TagDwell)
        return;
    QLineEdit* edit = edits[tag - TagDispSpeed];
    // Text that is not a number reads as 0. A speed is raised to at least 1 and a dwell time is
    // held to at most 255, so a speed of "0" becomes 1 and a dwell time of "300" becomes 255.
    qint64 value = edit->text().toLongLong();
    if (tag != TagDwell && value < MinimumSpeed)
        value = MinimumSpeed;
    else if (tag == TagDwell && value > MaximumDwell)
        value = MaximumDwell;
    // Writes the value back when the text differs, so the field shows what is stored: "007" turns
    // into "7".
    if (edit->text() != QString::number(value))
        edit->setText(QString::number(value));

    // The selected item's value, or with no selection the region's own.
    if (NQZITEM* item = SelectedItem()) {
        // Tag 5 gives index 1, the clear speed. The order must match the edits array above. Two
        // tables are needed because items hold signed fields and the region unsigned ones.
        qint32* const fields[] = {&item->dispSpeed, &item->clearSpeed, &item->dwellTime};
        *fields[tag - TagDispSpeed] = qint32(value);
    } else {
        quint32* const fields[] = {&m_doc->DispSpeed, &m_doc->ClearSpeed, &m_doc->DwellTime};
        *fields[tag - TagDispSpeed] = quint32(value);
    }
}

// Opens the menu at the lower left corner of the button. The popup call returns at once; the
// choice arrives through the triggered signals of the actions.
void TNHypertextParams::addFileClick()
{
    addMenu->popup(addFile->mapToGlobal(QPoint(0, addFile->height())));
}

bool TNHypertextParams::IsSingleLineEffect(qint64 code)
{
    return code == 202 || code == 203;
}

// Blocks until the editor closes. The callers then read the result from `edit`, such as the path
// of a new document or a changed alignment. The editor gets the same file chooser as this panel.
void TNHypertextParams::RunEditor(NFileEdit& edit)
{
    TNhfEditorForm form(this, m_host.Language(), m_host.Settings().ProjectFolder, edit);
    form.ChooseFile = ChooseFile;
    form.exec();
}

// The editor saves a new document under the next free name when it closes;
// the new item takes the region's own settings, so the editor starts from
// them too. A document that could not be saved gets no name and no item.
void TNHypertextParams::NewHypertextClick()
{
    if (!m_region)
        return;
    // The empty path stands for a new document; it is still empty afterwards if nothing was saved.
    NFileEdit edit{QString(), int(m_doc->VAlign), IsSingleLineEffect(m_doc->DispEffect)};
    RunEditor(edit);
    if (!edit.path.isEmpty())
        AddItem(edit.path, NQZITEM::TypeDocument);
}

void TNHypertextParams::AddHypertextClick()
{
    // Calling an empty std::function throws, so the command does nothing until a chooser has been
    // set.
    if (!m_region || !ChooseFile)
        return;
    const QString filter =
        QStringLiteral("HF ") + Text("File") + QStringLiteral("( *.hf ) (*.hf)");
    const QString path = ChooseFile(m_host.Settings().ProjectFolder, filter);
    if (!path.isEmpty())
        AddItem(path, NQZITEM::TypeDocument);
}

void TNHypertextParams::AddPictureClick()
{
    if (!m_region || !ChooseFile)
        return;
    // The first brackets are for the reader. The last ones hold the patterns for the file dialog,
    // which are separated by spaces.
    const QString filter = Text("Picture")
        + QStringLiteral("( *.jpg,*.jpeg,*.gif,*.png,*.bmp ) (*.jpg *.jpeg *.gif *.png *.bmp)");
    const QString path = ChooseFile(m_host.Settings().ProjectFolder, filter);
    if (!path.isEmpty())
        AddItem(path, NQZITEM::TypePicture);
}

// Appends to the document and to the list box, so the new item has the last index in both. With
// two items present the count becomes 3 and the new row is 2.
void TNHypertextParams::AddItem(const QString& path, qint32 kind)
{
    const int count = m_doc->AddItem(path, kind);
    ListBox->addItem(LineText(path));
    SelectLine(count - 1);
    // Set by hand, because SelectLine changes the row under m_loading. The region is rendered
    // last, when the new item is already the current one.
    m_doc->currentItem = count - 1;
    ShowItem(count - 1);
    m_region->Render();
}

void TNHypertextParams::delFileClick()
{
    // Read once at the start: taking the line out changes the current row, but the document still
    // needs the old index.
    const int row = ListBox->currentRow();
    if (!m_region || row < 0)
        return;
    if (!MessageService::instance().confirm(this, Text("delete"), Text("DeleteThisFile")))
        return;
    const bool wasLoading = std::exchange(m_loading, true);
    // takeItem hands the line over to the caller, so it has to be deleted here.
    delete ListBox->takeItem(row);
    m_loading = wasLoading;
    // Nothing is selected after a deletion, so further edits go to the region's own values until a
    // row is chosen.
    SelectLine(-1);
    m_doc->DeleteItem(row);
}

// Swaps the item with the one above it. The first row and an empty selection, 0 and -1, end the
// method early.
void TNHypertextParams::moveUpClick()
{
    const int row = ListBox->currentRow();
    if (!m_region || row <= 0)
        return;
    m_doc->SwapItem(row, row - 1);
    const bool wasLoading = std::exchange(m_loading, true);
    // The line is taken out before insertItem runs. From A, B, C with row 2, C is removed and put
    // in at 1, giving A, C, B.
    ListBox->insertItem(row - 1, ListBox->takeItem(row));
    m_loading = wasLoading;
    SelectLine(row - 1);
    // The current item follows the moved entry to its new index.
    m_doc->currentItem = row - 1;
}

void TNHypertextParams::moveDownClick()
{
    const int row = ListBox->currentRow();
    // Stops at the last row: with three lines, row 2 has nothing below it to swap with.
    if (!m_region || row < 0 || row >= ListBox->count() - 1)
        return;
    m_doc->SwapItem(row, row + 1);
    const bool wasLoading = std::exchange(m_loading, true);
    // The target index counts after the removal. From A, B, C with row 0, the list is B, C when A
    // goes in at 1, giving B, A, C.
    ListBox->insertItem(row + 1, ListBox->takeItem(row));
    m_loading = wasLoading;
    SelectLine(row + 1);
    m_doc->currentItem = row + 1;
}

// Makes the chosen row the document's current item, shows its values and renders the region. It
// also runs when the current row becomes -1, which is ignored.
void TNHypertextParams::ListBoxClick()
{
    const int row = ListBox->currentRow();
    if (!Editing() || row < 0)
        return;
    m_doc->currentItem = row;
    ShowItem(row);
    m_region->Render();
}

// The suffix is the part after the last dot, compared without regard to case: "a.PNG" qualifies if
// the file exists, "a.jpg.exe" does not. A folder fails the isFile test whatever its name.
bool TNHypertextParams::IsViewablePicture(const QString& path)
{
    const QFileInfo file(path);
    return !path.isEmpty() && file.isFile() && PictureSuffixes().contains(file.suffix().toLower());
}

void TNHypertextParams::ListBoxDblClick()
{
    NQZITEM* item = SelectedItem();
    if (!item)
        return;
    if (item->type == NQZITEM::TypeDocument) {
        // Starts from the item's own alignment and effect, whereas a new document starts from
        // those of the region.
        NFileEdit edit{item->text, item->valign, IsSingleLineEffect(item->dispEffect)};
        RunEditor(edit);
        // The alignment returns through `edit`. Rendering follows because the document may have
        // changed in the editor.
        item->valign = edit.valign;
        m_region->Render();
        return;
    }
    if (!IsViewablePicture(item->text)) {
        qCInfo(lcUi) << "not opened, no local picture file:" << item->text;
        return;
    }
    // An item may hold a relative path, so it is made absolute before it becomes a file URL.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(item->text).absoluteFilePath()));
}

void TNHypertextParams::DispEffectsClick()
{
    if (!Editing())
        return;
    // The effect code is stored as the entry's data; it is not the entry's position in the list.
    const quint32 code = DispEffects->currentData().toUInt();
    if (NQZITEM* item = SelectedItem()) {
        item->dispEffect = qint32(code);
        m_region->Render();
    } else {
        // No rendering here: the region's own effect serves as the starting value for the next
        // item added.
        m_doc->DispEffect = code;
    }
}

// Stores the code in the selected item or the region like DispEffectsClick, but renders in neither
// case.
void TNHypertextParams::ClearEffectsClick()
{
    if (!Editing())
        return;
    const quint32 code = ClearEffects->currentData().toUInt();
    if (NQZITEM* item = SelectedItem())
        item->clearEffect = qint32(code);
    else
        m_doc->ClearEffect = code;
}
