#include "ApplicationStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStyleOptionProgressBar>

#include <algorithm>

namespace {

// A horizontal bar whose filled part grows from its right end: a
// right-to-left one, or a left-to-right one drawn inverted.
bool FillsFromTheRight(const QStyleOptionProgressBar& bar)
{
    return (bar.state & QStyle::State_Horizontal) && bar.maximum > bar.minimum
        && (bar.direction == Qt::RightToLeft) != bar.invertedAppearance;
}

// The filled part of such a bar, as wide as the share of its steps done.
QRect FilledPart(const QStyleOptionProgressBar& bar)
{
    const qint64 steps = qint64(bar.maximum) - bar.minimum;
    const qint64 done = std::clamp<qint64>(qint64(bar.progress) - bar.minimum, 0, steps);
    const int width = int(done * bar.rect.width() / steps);
    return QRect(bar.rect.right() + 1 - width, bar.rect.top(), width, bar.rect.height());
}

// The text centred on the bar as the style centres it, in the text colour
// over the empty part and in the highlighted-text colour over the filled one.
void DrawBarText(const QStyleOptionProgressBar& bar, QPainter* painter)
{
    const QRect filled = FilledPart(bar);
    const QTextOption centred(Qt::AlignAbsolute | Qt::AlignHCenter | Qt::AlignVCenter);
    painter->save();
    painter->setClipRegion(QRegion(bar.rect).subtracted(filled));
    painter->setPen(bar.palette.color(QPalette::Text));
    painter->drawText(QRectF(bar.rect), bar.text, centred);
    painter->setClipRect(filled);
    painter->setPen(bar.palette.color(QPalette::HighlightedText));
    painter->drawText(QRectF(bar.rect), bar.text, centred);
    painter->restore();
}

} // namespace

ApplicationStyle::ApplicationStyle(const QString& baseStyle) : QProxyStyle(baseStyle)
{
}

void ApplicationStyle::KeepForApplication()
{
    // The application deletes the style it replaces, so the proxy makes its
    // own copy of it by name.
    if (!qApp || qobject_cast<ApplicationStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new ApplicationStyle(QApplication::style()->name()));
}

QRect ApplicationStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl subControl, const QWidget* widget) const
{
    const QRect label = QProxyStyle::subControlRect(control, option, subControl, widget);
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    // A check box beside the title leaves room on the title's far side.
    if (control != CC_GroupBox || subControl != SC_GroupBoxLabel || !box || box->text.isEmpty()
        || (box->subControls & SC_GroupBoxCheckBox))
        return label;
    // The title is drawn from the label's leading side.
    const QFontMetrics& metrics = box->fontMetrics;
    const int advance = metrics.horizontalAdvance(box->text);
    const int origin = box->direction == Qt::RightToLeft ? label.right() + 1 - advance : label.left();
    const QRect ink = metrics.boundingRect(box->text).translated(origin, 0);
    int shift = 0;
    if (ink.right() > box->rect.right())
        shift = box->rect.right() - ink.right();
    if (ink.left() + shift < box->rect.left())
        shift = box->rect.left() - ink.left();
    return label.translated(shift, 0);
}

bool ApplicationStyle::CorrectsBars() const
{
    return baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void ApplicationStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
    if (!bar || !CorrectsBars() || !FillsFromTheRight(*bar)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (element == CE_ProgressBarLabel)
        DrawBarText(*bar, painter);
    // An empty bar has no filled part to draw, nor its edge.
    else if (element != CE_ProgressBarContents || bar->progress > bar->minimum)
        QProxyStyle::drawControl(element, option, painter, widget);
}
