#pragma once

#include <QStyledItemDelegate>

// Draws one row of a border-pattern list: a frame (light grey on the row
// with the focus, white otherwise), the pattern's width as text at the
// left and the library's preview picture 20 pixels from the left edge,
// centred vertically.
class PatternRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int TextLeft = 3;
    static constexpr int PictureLeft = 20;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
