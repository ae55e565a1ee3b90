#pragma once

#include <QFrame>

class QLabel;

// One panel of the main window's status bar: an optional picture and a plain
// text, flat or drawn like a button, reporting clicks and double clicks.
class StatusPanel : public QFrame
{
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    void setButtonLook(bool on);
    // The least width the panel takes; its text may make it wider, where a
    // minimum width would hold it to exactly that.
    void setWidthFloor(int width);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    bool buttonLook() const { return m_button; }

    // The picture shown before the text, with its index in the window's list.
    void setImage(int index, const QPixmap& picture);
    int imageIndex() const { return m_imageIndex; }

    // Shown as it stands, never as rich text: it may come from a file.
    void setText(const QString& text);
    QString text() const;

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_button = false;
    int m_imageIndex = -1;
    int m_widthFloor = 0;
    QLabel* m_picture;
    QLabel* m_text;
};
