/*
 * Walks a form's widget tree and compares the pixels each text needs with the pixels its widget
 * offers. Walk checks the form, then WalkChildren goes down through the visible children and turns
 * hidden stack pages up one at a time. Check picks the measurement by widget class, and Need turns
 * a shortfall into a line of m_problems. Sizes are read as they stand, so the form must be shown
 * and settled before Walk is called. Results add up over several walks, while m_formName names the
 * current one.
 */
#include "CaptionCheck.h"

#include "CaptionRoom.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>

namespace {

// The widget as a failure names it: its object name, else its class and the
// nearest named ancestor.
QString WidgetName(const QWidget* widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    QString name = QString::fromLatin1(widget->metaObject()->className());
    // A nameless QLabel inside a widget called "panel" is reported as "QLabel in panel".
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (!up->objectName().isEmpty())
            return name + QStringLiteral(" in ") + up->objectName();
    }
    return name;
}

QSize TextSize(const QFont& font, const QString& text, Qt::TextFormat format, int flags)
{
    // Plain font metrics would count the tags as text, so rich text is laid out in a document. The
    // margin is set to 0 because a document otherwise adds its own, and fractions are rounded up
    // so that a partly needed pixel counts.
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
        document.setHtml(text);
        return QSize(int(std::ceil(document.idealWidth())), int(std::ceil(document.size().height())));
    }
    return QFontMetrics(font).size(flags, text);
}

int IconRoom(const QIcon& icon, const QSize& iconSize)
{
    // The 4 pixels are the gap between icon and text; a null icon takes no room at all.
    return icon.isNull() ? 0 : iconSize.width() + 4;
}

// Where a group box's title puts ink, in the box: the style draws it at the
// leading side of its label rectangle, which is the right side in a
// right-to-left form, and glyphs reach past their advance by their bearings.
QRect TitleInk(const QGroupBox* box, const QRect& label)
{
    const QFontMetrics metrics(box->font());
    const int advance = metrics.horizontalAdvance(box->title());
    // Right-to-left, the text ends at the label's right edge: with right() at 99 and an advance of
    // 40 it starts at 60 and fills 60 to 99. The 1 is added because right() is the last pixel
    // inside.
    const int origin = box->isRightToLeft() ? label.right() + 1 - advance : label.left();
    return metrics.boundingRect(box->title()).translated(origin, 0);
}

} // namespace

void CaptionCheck::Settle()
{
    for (int round = 0; round < 10; ++round)
        QApplication::processEvents();
}

void CaptionCheck::Walk(QWidget* form, const QString& formName)
{
    m_formName = formName;
    m_walked << formName;
    // A skipped name leaves out the widget's own checks only; its children are still walked.
    if (form->isWindow() && !m_skipped.contains(form->objectName()))
        CheckTitle(form);
    Check(form);
    WalkChildren(form, form);
}

void CaptionCheck::WalkChildren(QWidget* widget, QWidget* form)
{
    auto* stack = qobject_cast<QStackedWidget*>(widget);
    const QList<QWidget*> children = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // A child window, such as a dialog, takes no room in this form and has to be walked by
        // itself.
        if (child->isWindow())
            continue;
        // Must come before the visibility test below, which would drop every page but the current
        // one. A page has its real size only once it is current and the layouts have settled, and
        // the page shown before is put back afterwards.
        if (stack && stack->indexOf(child) >= 0 && !child->isVisibleTo(form)) {
            // Every page of a tab or stacked widget is looked at in turn.
            const int shown = stack->currentIndex();
            stack->setCurrentWidget(child);
            Settle();
            Check(child);
            WalkChildren(child, form);
            stack->setCurrentIndex(shown);
            continue;
        }
        if (!child->isVisibleTo(form))
            continue;
        Check(child);
        WalkChildren(child, form);
    }
}

void CaptionCheck::Need(QWidget* widget, const QString& text, int needed, int available, const char* what)
{
    // An exact fit passes: 80 needed in 80 is fine, 81 in 80 is reported.
    if (needed <= available)
        return;
    m_problems << QStringLiteral("%1 / %2: \"%3\" needs %4 px %5, has %6")
                      .arg(m_formName, WidgetName(widget), text)
                      .arg(needed)
                      .arg(QLatin1String(what))
                      .arg(available);
}

void CaptionCheck::CheckTitle(QWidget* window)
{
    const QString title = window->windowTitle();
    if (title.isEmpty())
        return;
    ++m_checked;
    // What a title bar takes, as the forms reckon it: the title in the
    // application's font beside the window icon and buttons.
    Need(window, title, CaptionRoom::TitleWidth(title), window->width(), "wide for its title bar");
}

// Each column holds its heading and its values whole, and the grid shows
// every column without scrolling.
void CaptionCheck::CheckColumns(QTableView* grid)
{
    const QHeaderView* header = grid->horizontalHeader();
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    const QFontMetrics metrics(grid->font());
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        ++m_checked;
        const int width = grid->columnWidth(column);
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        // The heading is measured in the header's font, which may differ from the grid's font used
        // for the values.
        Need(grid, heading, QFontMetrics(header->font()).horizontalAdvance(heading), width, "wide");
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString value = model->index(row, column).data().toString();
            // A cell draws its text a few pixels in from each side.
            Need(grid, value, metrics.horizontalAdvance(value) + 6, width, "wide");
        }
        // Compares the column's right edge with the visible width: a column at 180 that is 60 wide
        // ends at 240 and is reported in a viewport of 230.
        Need(grid, heading, grid->columnViewportPosition(column) + width, grid->viewport()->width(),
             "in view (column end)");
    }
}

// A container laid out by its layout is as whole as what it holds; a group
// box draws a frame around its contents, which is cut where the box is.
void CaptionCheck::CheckPlace(QWidget* widget)
{
    if (widget->layout() && !qobject_cast<QGroupBox*>(widget))
        return;
    ++m_checked;
    // The widget and its parents are all mapped into m_area's coordinates, so their rectangles can
    // be compared directly. mapTo needs m_area to be an ancestor, which Check makes sure of before
    // calling.
    const QRect shown(widget->mapTo(m_area, QPoint(0, 0)), widget->size());
    // Goes from the nearest parent outwards and stops at the first that cuts the widget off, so a
    // widget gives one line at most. m_area itself is compared before the loop ends.
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        const QRect room(up->mapTo(m_area, QPoint(0, 0)), up->size());
        if (!room.contains(shown)) {
            m_problems << QStringLiteral("%1 / %2: %3x%4 at %5,%6 is cut off by %7, %8x%9 at %10,%11")
                              .arg(m_formName, WidgetName(widget))
                              .arg(shown.width())
                              .arg(shown.height())
                              .arg(shown.x())
                              .arg(shown.y())
                              .arg(WidgetName(up))
                              .arg(room.width())
                              .arg(room.height())
                              .arg(room.x())
                              .arg(room.y());
            return;
        }
        if (up == m_area)
            return;
    }
}

void CaptionCheck::Check(QWidget* widget)
{
    if (m_skipped.contains(widget->objectName()))
        return;
    // Comes before the choice by class, so that fields without a caption, such as line edits, have
    // their place checked too.
    if (m_area && widget != m_area && m_area->isAncestorOf(widget))
        CheckPlace(widget);
    if (auto* grid = qobject_cast<QTableView*>(widget)) {
        CheckColumns(grid);
        return;
    }
    const QFontMetrics metrics(widget->font());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return;
        ++m_checked;
        // The margin lies on both sides and the indent on one. A negative indent means the label
        // picks its own and counts as 0 here: margin 2 with indent -1 gives 4, with indent 5 it
        // gives 9.
        const int margins = 2 * label->margin() + qMax(label->indent(), 0);
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            // A wrapped text adapts to the width, so only its height can fall short.
            Need(label, label->text(), label->heightForWidth(label->width()), label->height(), "high");
            return;
        }
        // A label treats & as a shortcut mark only when it has a buddy; otherwise the character is
        // drawn and takes room.
        const int flags = label->buddy() ? int(Qt::TextShowMnemonic) : 0;
        const QSize text = TextSize(label->font(), label->text(), label->textFormat(), flags);
        Need(label, label->text(), text.width(), room.width() - margins, "wide");
        Need(label, label->text(), text.height(), room.height(), "high");
        return;
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        if (box->title().isEmpty())
            return;
        ++m_checked;
        // Filled to match what the box itself paints, since the style works out the title's place
        // from it. A check box, for instance, moves the title along.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // right() is the last pixel inside, so a title filling 10 to 89 needs a box 90 wide.
        Need(box, box->title(), title.right() + 1, box->width(), "wide");
        const QRect ink = TitleInk(box, title);
        Need(box, box->title(), ink.right() + 1, box->width(), "wide to the title's right end");
        // Measured from the box's right edge: ink starting at -2 in a box 100 wide needs 102 and
        // is reported, while ink starting at 0 or later fits.
        Need(box, box->title(), box->width() - ink.left(), box->width(), "wide to the title's left end");
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->count() == 0)
            return;
        ++m_checked;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.subControls = QStyle::SC_All;
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // The box draws its text one pixel in from each side of the field.
        const int available = field.width() - 2;
        // Any entry can become the current one, so the widest text decides, not the one showing.
        // On a tie the earlier entry stays.
        int widest = 0;
        for (int i = 1; i < combo->count(); ++i) {
            if (metrics.horizontalAdvance(combo->itemText(i)) > metrics.horizontalAdvance(combo->itemText(widest)))
                widest = i;
        }
        const int needed = metrics.horizontalAdvance(combo->itemText(widest))
                           + IconRoom(combo->itemIcon(widest), combo->iconSize());
        Need(combo, combo->itemText(widest), needed, available, "wide");
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || button->text().isEmpty())
        return;
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        // The text is not drawn in this style, so it needs no room.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        ++m_checked;
        Need(tool, tool->text(), tool->sizeHint().width(), tool->width(), "wide");
        return;
    }
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The style leaves different room for the text beside an indicator than inside a push button's
    // frame, so the element asked for follows the class. Other button classes return before they
    // are counted.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<QPushButton*>(button))
        return;
    ++m_checked;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    const int iconRoom = contents == QStyle::SE_PushButtonContents ? IconRoom(button->icon(), button->iconSize()) : 0;
    // With the mnemonic flag "&Open" is measured as "Open", the way the button draws it.
    Need(button, button->text(), metrics.size(Qt::TextShowMnemonic, button->text()).width() + iconRoom, room.width(),
         "wide");
}
