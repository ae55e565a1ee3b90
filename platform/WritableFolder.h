#pragma once

#include <QString>

// A folder to suggest for "Save as..." after a save has failed: one the user
// may write in, so that the advice can be followed.
class WritableFolder
{
public:
    // `preferred` when the user may write in it; else the user's documents
    // folder when there is one to write in; else the home folder.
    static QString suggest(const QString& preferred);
};
