#include "TipBox.h"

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

void TipBox::popUp(const QString& text, const QPoint& screenPoint)
{
    setText(text);
    adjustSize();
    move(screenPoint);
    show();
    raise();
    m_hide.start();
}
