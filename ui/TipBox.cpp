#include "TipBox.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// Between the tip and what it is about, so that the two do not touch.
constexpr int Gap = 2;

} // namespace

TipBox::TipBox(QWidget* owner) : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("msg"));
    setTextFormat(Qt::PlainText);
    setMargin(6);
    setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #767676; }"));
    m_hide.setSingleShot(true);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
}

int TipBox::DisplayMs(const QString& text)
{
    return 10000 + 40 * std::max(0, int(text.size()) - 100);
}

// A tip longer than the window is wide wraps at the window's width, where
// one line would run off the edge of the screen.
void TipBox::popUp(const QString& text, const QRect& near)
{
    setText(text);
    setWordWrap(false);
    // The size hint, not adjustSize(): that holds a window to two thirds of
    // the screen and would cut the line.
    QSize size = sizeHint();
    const QWidget* owner = parentWidget();
    if (owner && size.width() > owner->window()->width()) {
        setWordWrap(true);
        size = QSize(owner->window()->width(), heightForWidth(owner->window()->width()));
    }
    resize(size);
    move(PlaceNear(near));
    show();
    raise();
    m_hide.start(DisplayMs(text));
}

// Below `near`, starting at its leading edge (its right edge in a right-to-
// left interface); above it where the screen ends first, and moved in just
// enough to stay on the screen.
QPoint TipBox::PlaceNear(const QRect& near) const
{
    QPoint at(layoutDirection() == Qt::RightToLeft ? near.right() + 1 - width() : near.left(),
              near.bottom() + 1 + Gap);
    const QScreen* screen = QGuiApplication::screenAt(near.center());
    if (!screen)
        return at;
    const QRect room = screen->availableGeometry();
    if (at.y() + height() > room.bottom() + 1)
        at.setY(near.top() - Gap - height());
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - width())));
    return at;
}
