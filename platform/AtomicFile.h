#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file with new content, whole or not at all: the new content goes
// to a temporary beside the file, is synced, renamed over the file, and the
// folder is synced, so after a crash or power cut the name holds the old or
// the new content. A save killed before its rename leaves its temporary
// ("NAME.velmora-save-XXXXXX"); the next save of the same file removes it.
class AtomicFile
{
public:
    // False with the reason in `error` (when given) if anything failed; the
    // file is then as it was.
    static bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // What a temporary of `fileName` starts with.
    static QString temporaryPrefix(const QString& fileName);
};
