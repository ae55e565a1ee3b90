#include "GroupTitleStyle.h"

#include <QApplication>
#include <QStyleOptionGroupBox>

GroupTitleStyle::GroupTitleStyle(const QString& baseStyle) : QProxyStyle(baseStyle)
{
}

void GroupTitleStyle::KeepForApplication()
{
    // The application deletes the style it replaces, so the proxy makes its
    // own copy of it by name.
    if (!qApp || qobject_cast<GroupTitleStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new GroupTitleStyle(QApplication::style()->name()));
}

QRect GroupTitleStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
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
