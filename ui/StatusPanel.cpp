/*
 * Shows a picture label and a text label in a row and turns mouse events into clicked and
 * doubleClicked. The button look changes only frame and cursor: both signals are emitted without
 * it too.
 */
#include "StatusPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

StatusPanel::StatusPanel(QWidget* parent)
    : QFrame(parent), m_picture(new QLabel(this)), m_text(new QLabel(this))
{
    m_text->setTextFormat(Qt::PlainText);
    m_picture->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 0, 3, 0);
    layout->setSpacing(4);
    layout->addWidget(m_picture);
    layout->addWidget(m_text, 1);
    setButtonLook(false);
}

void StatusPanel::setWidthFloor(int width)
{
    m_widthFloor = width;
    updateGeometry();
}

QSize StatusPanel::minimumSizeHint() const
{
    // The larger width wins: with a floor of 80, a content width of 50 gives 80 and one of 120
    // stays. The height is unaffected.
    return QFrame::minimumSizeHint().expandedTo(QSize(m_widthFloor, 0));
}

QSize StatusPanel::sizeHint() const
{
    return QFrame::sizeHint().expandedTo(QSize(m_widthFloor, 0));
}

void StatusPanel::setButtonLook(bool on)
{
    m_button = on;
    setFrameStyle(QFrame::Panel | (on ? QFrame::Raised : QFrame::Sunken));
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void StatusPanel::setImage(int index, const QPixmap& picture)
{
    m_imageIndex = index;
    m_picture->setPixmap(picture);
    m_picture->setVisible(!picture.isNull());
}

void StatusPanel::setText(const QString& text)
{
    m_text->setText(text);
}

QString StatusPanel::text() const
{
    return m_text->text();
}

void StatusPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // Letting go outside the panel cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void StatusPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a release before and after this event, so a double click also emits clicked twice.
    QFrame::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
