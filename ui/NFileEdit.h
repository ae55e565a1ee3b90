#pragma once

#include <QString>

// What the rich-text editor works on when it edits a document file: the
// caller fills it, the editor writes back the vertical alignment the user
// picks and the name a new document was saved under, and the caller reads
// it once the editor has closed.
struct NFileEdit
{
    QString path;       // empty for a new document
    int valign = 0;     // 0 top, 1 bottom, 2 centre
    bool singleLine = false;
};
