#include "WrapLabel.h"

#include <algorithm>

namespace {

// About forty characters a line, fewer for a shorter text.
constexpr int LineCharacters = 40;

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
