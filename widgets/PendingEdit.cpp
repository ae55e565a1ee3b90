#include "PendingEdit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPointer>

namespace {

// The field that confirms what is typed into `edit`: a spin edit confirms
// the text of its own line edit; a combo box's edit chooses an entry rather
// than confirming a number, so it has none.
QWidget* FieldOf(QLineEdit* edit)
{
    QWidget* parent = edit->parentWidget();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(parent))
        return spin;
    if (qobject_cast<QComboBox*>(parent))
        return nullptr;
    return edit;
}

QLineEdit* EditOf(QWidget* field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit;
    return field->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// Watches every field as it is first polished, before it can be shown and
// typed into. It does not rely on the focus: after a popup Qt may keep its
// idea of the focus in a hidden dialog while the keys go to a field of the
// main window, and a click into the next field then moves no focus and so
// confirms nothing.
class Tracker : public QObject
{
public:
    using QObject::QObject;

    // Each typed entry at most once, the earliest first.
    QList<QPointer<QWidget>> typed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                Watch(edit);
        }
        return false;
    }

private:
    void Watch(QLineEdit* edit)
    {
        QWidget* field = FieldOf(edit);
        if (!field)
            return;
        connect(edit, &QLineEdit::textEdited, this, [this, field] {
            if (!typed.contains(field))
                typed.append(field);
        });
        const auto confirmed = [this, field] { typed.removeAll(field); };
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
            connect(spin, &QAbstractSpinBox::editingFinished, this, confirmed);
        else
            connect(edit, &QLineEdit::editingFinished, this, confirmed);
    }
};

QPointer<Tracker> tracker;

// Presses Return in `field`, as a key event rather than a copy of each
// field's rules: its own validator, correction and signals decide, as for a
// Return typed. A spin edit answers Return by selecting its whole text for
// the next entry; the user who goes on typing after a command adds to the
// entry instead, so the cursor goes back where it was.
void Confirm(QWidget* field, QLineEdit* edit)
{
    const QString before = edit->text();
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = edit->selectedText().size();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &press);
    if (edit->text() != before)
        edit->end(false);
    else if (selectionLength > 0)
        edit->setSelection(selectionStart, selectionLength);
    else
        edit->setCursorPosition(cursor);
}

} // namespace

void PendingEdit::TrackForApplication()
{
    if (tracker || !qApp)
        return;
    tracker = new Tracker(qApp);
    qApp->installEventFilter(tracker);
}

void PendingEdit::Commit(QWidget* window)
{
    if (!tracker)
        return;
    tracker->typed.removeAll(nullptr);
    // A copy: confirming takes the field off the list.
    const QList<QPointer<QWidget>> typed = tracker->typed;
    for (const QPointer<QWidget>& field : typed) {
        if (!field || field->window() != window || !field->isVisible())
            continue;
        QLineEdit* edit = EditOf(field);
        // The program has since shown a value of its own there.
        if (!edit || !edit->isModified()) {
            tracker->typed.removeAll(field);
            continue;
        }
        Confirm(field, edit);
    }
}
