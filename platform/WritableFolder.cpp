#include "WritableFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Asks the system (access(2)), which also says no for a read-only file
// system, where permission bits alone would not stop root.
bool takesFiles(const QString& folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.isWritable();
}

} // namespace

QString WritableFolder::suggest(const QString& preferred)
{
    if (takesFiles(preferred))
        return preferred;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (takesFiles(documents))
        return documents;
    return QDir::homePath();
}
