#pragma once

#include <QByteArray>

// What the rich-text editor works on when it edits a region's content: the
// region's stored document, which the editor rewrites when it closes, and the
// vertical alignment it writes back whenever the user picks one.
struct NStreamEdit
{
    QByteArray& stream;
    int valign = 0;     // 0 top, 1 bottom, 2 centre
    bool singleLine = false;
};
