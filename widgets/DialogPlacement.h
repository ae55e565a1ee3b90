#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the program's dialogs open: centred on the window they belong to and
// wholly on that window's screen, the frame the window manager adds and its
// title bar included, every time they are shown, and still there when they
// grow while open. Left to Qt, a dialog is placed once, with the
// size it had before its show handler filled in its texts, and a permanent
// form keeps the place it had when it was last shown.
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

// Centres the window `dialog` on the nearest shown window above it (its
// screen when there is none) and keeps it on that window's screen.
void Place(QWidget* dialog);

// Places every dialog of the application each time it is shown, and again
// whenever it changes size while open or the window manager reports it
// framed or late news of it: centred again while it stays where it was put,
// only kept on the screen once the user has moved it. Called once; further
// calls do nothing.
void KeepForApplication();

} // namespace DialogPlacement
