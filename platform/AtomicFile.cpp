#include "AtomicFile.h"

#include <QSaveFile>

bool AtomicFile::write(const QString& path, const QByteArray& bytes, QString* error)
{
    // Unbuffered on purpose: a buffered QSaveFile reports a short write only
    // when it flushes, and then still commits the cut file.
    QSaveFile file(path);
    const auto fail = [&] {
        if (error)
            *error = file.error() == QFileDevice::NoError || file.errorString().isEmpty()
                         ? QStringLiteral("the file could not be written in full")
                         : file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    if (file.write(bytes) != bytes.size())
        return fail();
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
