#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// Lets the main window decide which label a project tree node keeps when
// in-place editing ends: the edited text, a changed one, or the old label.
class TreeLabelDelegate : public QStyledItemDelegate
{
public:
    using Decide = std::function<QString(QTreeWidgetItem* node, const QString& text)>;

    TreeLabelDelegate(QTreeWidget* tree, Decide decide);

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QTreeWidget* m_tree;
    Decide m_decide;
};
