#pragma once

#include "WinColor.h"

#include <QStyledItemDelegate>

// Draws list items whose text is a mini-HTML line (one font element with a
// colour), the form in which the send forms keep their program list and
// feedback lines. Check boxes and selection are drawn as usual.
class MiniHtmlDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // <font color = "#RRGGBB">content</font><br>, the digits in the order red,
    // green, blue. `content` is plain text: it is escaped, so a program name
    // never turns into markup.
    static QString Line(const QString& content, WinColor colour);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
