/*
 * Routes the end of an in-place edit in the tree through a callback that picks the final label,
 * then stores that label through the model.
 */
#include "TreeLabelDelegate.h"

#include <QLineEdit>
#include <QTreeWidget>

TreeLabelDelegate::TreeLabelDelegate(QTreeWidget* tree, Decide decide)
    : QStyledItemDelegate(tree), m_tree(tree), m_decide(std::move(decide))
{
}

void TreeLabelDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* node = m_tree->itemFromIndex(index);
    if (!line || !node) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString label = m_decide(node, line->text());
    // Writing only a changed label spares the tree a needless change signal.
    if (label != node->text(0))
        model->setData(index, label, Qt::EditRole);
}
