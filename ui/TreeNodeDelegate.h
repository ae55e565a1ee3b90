#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// The project tree's nodes as the main window shows them: each with the
// picture its image index names, a label cut short by the tree's width shown
// whole in its tool tip, and, when in-place editing ends, with the label the
// main window decides (the edited text, a changed one, or the old).
class TreeNodeDelegate : public QStyledItemDelegate
{
public:
    using Decide = std::function<QString(QTreeWidgetItem* node, const QString& text)>;
    using Image = std::function<QIcon(int index)>;

    TreeNodeDelegate(QTreeWidget* tree, int imageRole, Image image, Decide decide);

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QTreeWidget* m_tree;
    int m_imageRole;
    Image m_image;
    Decide m_decide;
};
