#include "WrapLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// About forty characters a line, fewer for a shorter text.
constexpr int LineCharacters = 40;

// Breaks a right-to-left text into lines of `width` from its own leading
// edge and returns their height. QLabel's own wrapping of such a text (with
// joiners such as U+200C inside its words) lets the first line outgrow the
// label, which then cuts the line's start off at the left edge.
qreal LayOutRightToLeft(QTextLayout& layout, int width)
{
    QTextOption option(Qt::AlignRight);
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

WrapLabel::WrapLabel(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
}

QSize WrapLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    const int oneLine = metrics.horizontalAdvance(text()) + 2 * margin() + contentsMargins().left()
                        + contentsMargins().right();
    const int width = std::min(oneLine, LineCharacters * metrics.averageCharWidth());
    return {width, heightForWidth(width)};
}

QSize WrapLabel::sizeHint() const
{
    return minimumSizeHint();
}

int WrapLabel::heightForWidth(int width) const
{
    if (!text().isRightToLeft())
        return QLabel::heightForWidth(width);
    const int frame = 2 * margin() + contentsMargins().top() + contentsMargins().bottom();
    const int sides = 2 * margin() + contentsMargins().left() + contentsMargins().right();
    QTextLayout layout(text(), font());
    return int(std::ceil(LayOutRightToLeft(layout, width - sides))) + frame;
}

void WrapLabel::paintEvent(QPaintEvent* event)
{
    if (!text().isRightToLeft()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QTextLayout layout(text(), font());
    const qreal height = LayOutRightToLeft(layout, room.width());
    qreal top = room.top();
    if (alignment() & Qt::AlignVCenter)
        top += (room.height() - height) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += room.height() - height;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, QPointF(room.left(), top));
}
