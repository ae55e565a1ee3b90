/*
 * Fills the built-in font size list and carries a region's rectangle between the region and four
 * number edits. In the box, a tag from 0 to 3 ties the parts together: the constructor gives it to
 * each edit, leaving an edit emits exited with it, and Value, ShowValue and ApplyTo find their
 * edit by it. The box never writes to a region on its own: a listener to exited has to call
 * ApplyTo.
 */
#include "RegionPanelParts.h"

#include "FormParts.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NProgram.h"
#include "NRegion.h"
#include "NqzRegion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace RegionPanelParts {

void FillSizeList(QComboBox* box, const NLanguage& language, NRegion& region, const QString& name)
{
    const int count = region.Owner().Owner().GetFontSizeCount();
    NqzRegion& doc = region.Document();
    int size = doc.GetAttribute(name);
    // With three sizes, a stored 5 becomes 2 and is written back. With no sizes at all nothing is
    // cut, so the stored value survives.
    if (count > 0 && size > count - 1) {
        size = count - 1;
        doc.SetAttribute(name, size);
    }
    static const char* const names[] = {"Small", "Middle", "Large"};
    box->clear();
    for (int i = 0; i < count && i < 3; ++i)
        box->addItem(language.GetParam(QString::fromLatin1(names[i])));
    // The list has at most three entries, so with five sizes a stored 4 is kept but selects
    // nothing.
    box->setCurrentIndex(size >= 0 && size < box->count() ? size : -1);
}

} // namespace RegionPanelParts

RegionRectBox::RegionRectBox(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("AdvPanel1"));
    auto* grid = new QGridLayout(this);
    QLabel** labels[] = {&LabelX, &LabelY, &LabelW, &LabelH};
    QLineEdit** edits[] = {&EditX, &EditY, &EditW, &EditH};
    for (int tag = 0; tag < 4; ++tag) {
        *labels[tag] = new QLabel(this);
        QLineEdit* edit = FormParts::NumberEdit(this, 4);
        edit->setProperty("Tag", tag);
        *edits[tag] = edit;
        connect(edit, &QLineEdit::editingFinished, this, [this, tag] { emit exited(tag); });
        grid->addWidget(*labels[tag], tag, 0);
        grid->addWidget(edit, tag, 1);
    }
}

void RegionRectBox::ReplaceLanguage(const NLanguage& language)
{
    setTitle(language.GetParam(QStringLiteral("RegionRect")));
    LabelX->setText(language.GetParam(QStringLiteral("OriginX")));
    LabelY->setText(language.GetParam(QStringLiteral("OriginY")));
    LabelW->setText(language.GetParam(QStringLiteral("RegionWidth")));
    LabelH->setText(language.GetParam(QStringLiteral("RegionHeight")));
}

QLineEdit* RegionRectBox::Edit(int tag) const
{
    // The order must match the constructor's arrays and the cases in ApplyTo.
    QLineEdit* const edits[] = {EditX, EditY, EditW, EditH};
    return tag >= 0 && tag < 4 ? edits[tag] : nullptr;
}

void RegionRectBox::ShowRegion(const NRegion& region)
{
    ShowValue(0, region.GetX());
    ShowValue(1, region.GetY());
    ShowValue(2, region.GetWidth());
    ShowValue(3, region.GetHeight());
}

void RegionRectBox::ShowValue(int tag, qint64 value)
{
    QLineEdit* edit = Edit(tag);
    const QString text = QString::number(value);
    // Setting the text moves the cursor and drops the undo history, so an unchanged value is left
    // alone.
    if (edit && edit->text() != text)
        edit->setText(text);
}

qint64 RegionRectBox::Value(int tag) const
{
    QLineEdit* edit = Edit(tag);
    // Empty or unreadable text converts to 0, so an emptied edit applies as 0.
    return edit ? edit->text().toLongLong() : 0;
}

bool RegionRectBox::ApplyTo(NRegion& region, int tag) const
{
    const qint64 value = Value(tag);
    switch (tag) {
    case 0: region.SetX(value); return true;
    case 1: region.SetY(value); return true;
    case 2: region.SetWidth(value); return true;
    case 3: region.SetHeight(value); return true;
    default: return false;
    }
}
