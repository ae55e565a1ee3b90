#pragma once

#include <QLabel>
#include <QTimer>

// The pop-up tip of the main window: a small frameless box that shows one
// text at a point in screen coordinates and hides itself again after a few
// seconds (between two and four).
class TipBox : public QLabel
{
    Q_OBJECT
public:
    explicit TipBox(QWidget* owner);

    void popUp(const QString& text, const QPoint& screenPoint);

    static constexpr int ShowMs = 3000;

private:
    QTimer m_hide;
};
