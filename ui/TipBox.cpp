#include "TipBox.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

TipBox::TipBox(QWidget* owner) : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("msg"));
    setTextFormat(Qt::PlainText);
    setMargin(6);
    setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #767676; }"));
    m_hide.setSingleShot(true);
    m_hide.setInterval(ShowMs);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
}

// A tip longer than the window is wide wraps at the window's width, where
// one line would run off the edge of the screen; a tip that would still end
// past the screen's right edge moves left just enough to end at it.
void TipBox::popUp(const QString& text, const QPoint& screenPoint)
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
    QPoint at = screenPoint;
    if (const QScreen* screen = QGuiApplication::screenAt(screenPoint))
        at.setX(std::min(at.x(), screen->availableGeometry().right() + 1 - width()));
    move(at);
    show();
    raise();
    m_hide.start();
}
