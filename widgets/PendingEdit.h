#pragma once

class QWidget;

// A number typed into a field and not yet confirmed. Fields hand their value
// on at Return or when the focus leaves them, but a shortcut, a tool button
// or a close box runs its command with the focus still in the field, so the
// command would read the document without the value the field shows.
namespace PendingEdit {

// Notes, in every line edit and spin edit the application shows from now
// on, an entry the user types until the field confirms it (Return, or the
// focus leaving it) or the program shows a value of its own there. Called
// once, before the windows are built; further calls do nothing.
void TrackForApplication();

// Confirms each entry of `window` typed and not yet confirmed exactly as
// Return would: the field corrects or refuses its text by its own rules and
// hands on what it accepts. The field's text, cursor and the focus stay
// where they are, but for the field's own correction. A field holding no
// such entry is left alone: no signal, no change. The fields are found by
// what was typed into them, not by the focus, which Qt may have left in
// another window or a popup.
void Commit(QWidget* window);

} // namespace PendingEdit
