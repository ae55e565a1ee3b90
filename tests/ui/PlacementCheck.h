#pragma once

#include <QRect>
#include <QString>

// Where a dialog belongs, as the tests see it: its frame, title bar included,
// centred on its owner's frame and moved no further than needed to lie wholly
// in the screen's free area; a frame larger than the area starts at its top
// or left edge, so that the title bar stays on the screen.

// What is wrong with a dialog's `frame` for an owner's frame `owner` and the
// free area `available`, with all three rectangles; empty when nothing is.
// The frame may lie up to `centreSlack` pixels from its centred place; it
// must lie wholly in the area.
QString PlacementFault(const QRect& frame, const QRect& owner, const QRect& available, int centreSlack = 3);

// "x,y wxh".
QString Describe(const QRect& r);
