#pragma once

#include <QLabel>
#include <QTimer>

// The pop-up tip of the main window: a small frameless box that shows one
// text beside the widget it is about and hides itself again once there has
// been time to read it.
class TipBox : public QLabel
{
    Q_OBJECT
public:
    explicit TipBox(QWidget* owner);

    // Shows `text` just below `near` (a rectangle in screen coordinates: the
    // button, menu entry or tree node the tip is about), wholly on the screen.
    void popUp(const QString& text, const QRect& near);

    // How long a tip of `text` stays: the time Qt gives its own tool tips, ten
    // seconds and more for a long text.
    static int DisplayMs(const QString& text);

private:
    QPoint PlaceNear(const QRect& near) const;

    QTimer m_hide;
};
