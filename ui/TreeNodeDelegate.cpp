/*
 * Draws tree nodes with a picture looked up by index, shows a tool tip for labels that do not fit,
 * and lets a callback settle the label after an edit. Painting and measuring both pass through
 * initStyleOption(), so the picture counts in the width that helpEvent() compares.
 */
#include "TreeNodeDelegate.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QTreeWidget>

TreeNodeDelegate::TreeNodeDelegate(QTreeWidget* tree, int imageRole, Image image, Decide decide)
    : QStyledItemDelegate(tree), m_tree(tree), m_imageRole(imageRole), m_image(std::move(image)),
      m_decide(std::move(decide))
{
}

void TreeNodeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant image = index.data(m_imageRole);
    // A node without an image index keeps whatever decoration the base class gave it.
    if (!image.isValid())
        return;
    const QIcon icon = m_image(image.toInt());
    if (icon.isNull())
        return;
    option->icon = icon;
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(16, 16);
}

void TreeNodeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* node = m_tree->itemFromIndex(index);
    if (!line || !node) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString label = m_decide(node, line->text());
    // When the callback returns the old label, the model is left alone and no change is signalled.
    if (label != node->text(0))
        model->setData(index, label, Qt::EditRole);
}

bool TreeNodeDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    // A row 120 pixels wide whose content needs 150 gets the tip; at 150 or more the base class
    // handles the event.
    if (event->type() != QEvent::ToolTip || !index.isValid() || option.rect.width() >= sizeHint(option, index).width())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(), option.rect);
    return true;
}
