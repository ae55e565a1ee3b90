#pragma once

#include <QMargins>
#include <Qt>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the program's dialogs open: centred on the window they belong to and
// wholly on that window's screen, the frame the window manager adds and its
// title bar included, every time they are shown. Left to Qt, a dialog is
// placed once, with the size it had before its show handler filled in its
// texts, and a permanent form keeps the place it had when it was last shown.
// Once the user works in it, a dialog that grows or shrinks keeps its top
// edge and its leading side where they are, so that what the user is
// working with stays under the pointer.
namespace DialogPlacement {

// The top-left corner of a frame of `frame` centred on `owner`, moved the
// least needed to lie inside `available`; a frame larger than the area keeps
// its top-left corner (and title bar) inside it.
QPoint CentredFrame(const QSize& frame, const QRect& owner, const QRect& available);

// The top-left corner of a window of `size` whose frame, `frame` around it,
// is placed as CentredFrame places it: where the window goes, so that the
// window manager puts the frame, title bar included, in its place.
QPoint CentredWindow(const QSize& size, const QMargins& frame, const QRect& owner, const QRect& available);

// The top-left corner that brings a frame at `frame` inside `available`,
// moving it no further than needed.
QPoint InsideArea(const QRect& frame, const QRect& available);

// The top-left corner of a frame that was `before` and is now of `size`: its
// top edge and its leading side (the left one, the right one in right-to-left)
// where they were, the frame growing away from them, moved no further than
// needed to lie inside `available`.
QPoint ResizedFrame(const QRect& before, const QSize& size, const QRect& available, Qt::LayoutDirection direction);

// Centres the window `dialog` on the nearest shown window above it (its
// screen when there is none) and keeps it on that window's screen.
void Place(QWidget* dialog);

// Places every dialog of the application each time it is shown, and again
// whenever it changes size or the window manager reports it framed or late
// news of it: centred again while it opens, where it was put; once the user
// has pressed a key or a mouse button in it, or moved it, a change of size
// keeps its top edge and leading side (ResizedFrame). Called once; further
// calls do nothing.
void KeepForApplication();

} // namespace DialogPlacement
