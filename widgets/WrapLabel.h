#pragma once

#include <QLabel>

// A word-wrapped explanation that asks its layout for the height its text
// needs: a dialog does not size its window by height for width, so a plain
// wrapped label is cut at the bottom whenever the text is longer than the
// texts it was laid out for. A right-to-left text (Persian) is broken and
// drawn from its own leading edge, the right.
class WrapLabel : public QLabel
{
public:
    explicit WrapLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
