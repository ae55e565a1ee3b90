/*
 * Paints and measures the rows of a pattern list. Both paint and sizeHint get the picture from
 * PictureOf, so the room reserved fits what is drawn.
 */
#include "PatternRowDelegate.h"

#include "WinColor.h"

#include <QIcon>
#include <QModelIndex>
#include <QPainter>

#include <algorithm>

namespace {

constexpr quint32 FocusFrame = 0xEEEEEE;

// Uses the first size the icon offers, so the picture is not scaled to the view's icon size. An
// icon without sizes gives a null pixmap, which paint skips.
QPixmap PictureOf(const QModelIndex& index)
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.canConvert<QIcon>()) {
        const QIcon icon = decoration.value<QIcon>();
        const QList<QSize> sizes = icon.availableSizes();
        return sizes.isEmpty() ? QPixmap() : icon.pixmap(sizes.constFirst());
    }
    return decoration.value<QPixmap>();
}

} // namespace

void PatternRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QRect row = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(row, selected ? option.palette.highlight() : option.palette.base());
    const bool focused = (option.state & QStyle::State_HasFocus) || selected;
    painter->setPen(focused ? WinColor(FocusFrame).toQColor() : QColor(Qt::white));
    // An outline one pixel wide reaches one pixel beyond the rectangle's width and height, so both
    // are reduced to stay inside the row.
    painter->drawRect(row.adjusted(0, 0, -1, -1));

    const QPixmap picture = PictureOf(index);
    if (!picture.isNull())
        painter->drawPixmap(row.left() + PictureLeft, row.top() + (row.height() - picture.height()) / 2, picture);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // The text gets only the strip before the picture, 20 - 3 = 17 pixels wide.
    painter->drawText(QRect(row.left() + TextLeft, row.top(), PictureLeft - TextLeft, row.height()),
                      Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize PatternRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    const QPixmap picture = PictureOf(index);
    // A picture 60 wide and 16 high needs 20 + 60 + 3 = 83 by 20 pixels, unless the standard hint
    // is larger.
    return QSize(std::max(text.width(), PictureLeft + picture.width() + TextLeft),
                 std::max(text.height(), picture.height() + 4));
}
