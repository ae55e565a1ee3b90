#pragma once

class QWidget;

// A number typed into a field and not yet confirmed. Fields hand their value
// on at Return or when the focus leaves them, but a shortcut, a tool button
// or a close box runs its command with the focus still in the field, so the
// command would read the document without the value the field shows.
namespace PendingEdit {

// Confirms the line edit or spin edit of `window` that has the focus exactly
// as Return would: the field corrects or refuses its text by its own rules
// and hands on what it accepts. The focus stays where it is. Does nothing
// when the focus is in another kind of widget or in another window.
void Commit(QWidget* window);

} // namespace PendingEdit
