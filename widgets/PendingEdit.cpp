#include "PendingEdit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The field that takes the keys typed into the focus widget: a spin edit's
// own line edit hands them to the spin edit.
QWidget* FieldOf(QWidget* focus)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
        return spin;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus->parentWidget()))
        return spin;
    return qobject_cast<QLineEdit*>(focus);
}

} // namespace

void PendingEdit::Commit(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        return;
    QWidget* field = FieldOf(focus);
    if (!field)
        return;
    // A key event rather than a copy of each field's rules: the field's own
    // validator, correction and signals decide, as for a Return typed.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &press);
}
