#pragma once

#include <QString>
#include <QStringList>

class QAbstractButton;
class QAbstractScrollArea;
class QFont;
class QGridLayout;
class QWidget;

// Room for the texts of a form in whichever language it shows.
namespace CaptionRoom {

// Makes every combo box under `form` at least as wide as its longest entry,
// again whenever its entries change (as after a language switch); a layout
// may still make it wider. Measuring every entry of every form is a good
// part of the start-up, so a form not yet shown is measured when it is about
// to be laid out for its first showing.
void FitLists(QWidget* form);

// Keeps the widget that `grid` lays out at least `width` wide, while its
// contents may still make it wider; a minimum width set on the widget would
// replace the room they ask for.
void WidthFloor(QGridLayout* grid, int width);

// Asks every stacked and tab widget under `form` for its size again. A page
// that is not showing keeps the growth of its texts to itself, so after a
// language switch the widgets around the stack would still hold the room the
// old texts needed.
void RefreshPages(QWidget* form);

// Keeps `button` as wide as the widest of `captions`, the texts it shows in
// turn (while a task runs, or for a state it switches), so that a change of
// caption neither moves what stands beside it nor resizes its dialog. Called
// again whenever the captions change, as after a language switch.
void EveryCaption(QAbstractButton* button, const QStringList& captions);

// Keeps the dialog `window` at least as wide as its title bar needs for the
// whole title (measured in the application's font, with room for the window
// icon and buttons), again whenever the title or the contents change; a
// window manager would otherwise elide the title in the middle.
void TitleRoom(QWidget* window);

// The width a title bar needs to show `title` whole.
int TitleWidth(const QString& title);

// Keeps the typing area or list `view` wide enough to show `sample` in
// `font` beside its frame and vertical scroll bar, so that it does
// not shrink to a sliver when its neighbours ask for their room.
void ShowsWhole(QAbstractScrollArea* view, const QString& sample, const QFont& font);

} // namespace CaptionRoom
