#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file with new content, whole or not at all: the old file stays
// until every byte of the new one is on disk.
class AtomicFile
{
public:
    // False with the reason in `error` (when given) if anything failed; the
    // file is then as it was.
    static bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);
};
