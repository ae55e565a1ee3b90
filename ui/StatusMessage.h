#pragma once

#include <QFrame>
#include <QTextDocument>

// The status bar's report panel: one line of rich text that takes the room
// the bar gives it, and only where that is too narrow is cut with an
// ellipsis, the whole report then in its tooltip.
class StatusMessage : public QFrame
{
    Q_OBJECT
public:
    explicit StatusMessage(QWidget* parent = nullptr);

    // The least width the panel takes, however short its text.
    void setWidthFloor(int width);

    void setText(const QString& html);
    QString text() const { return m_html; }
    void clear() { setText({}); }

    // Whether the panel shows less than its whole text, and what it shows.
    bool isCut() const { return m_cut; }
    QString shownText() const { return m_shown.toPlainText(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Refit();
    void CutTo(int width);
    void Load(QTextDocument& document) const;

    QString m_html;
    QTextDocument m_shown;
    int m_wholeWidth = 0;
    int m_widthFloor = 0;
    bool m_cut = false;
};
