#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

SingleInstance::SingleInstance(const QString& folder)
    : m_lock(QDir(folder.isEmpty() ? runtimeFolder() : folder).filePath(QStringLiteral("QZ2010.lock")))
{
    // Only a dead owner makes the lock stale, never its age: the first
    // instance may run for weeks.
    m_lock.setStaleLockTime(0);
}

SingleInstance::Outcome SingleInstance::acquire()
{
    if (m_lock.isLocked() || m_lock.tryLock(0))
        return Outcome::Acquired;
    return m_lock.error() == QLockFile::LockFailedError ? Outcome::Running : Outcome::Failed;
}

// The lock file does not say why it could not be created; the folder does.
QString SingleInstance::FailureReason() const
{
    const QFileInfo folder(QFileInfo(m_lock.fileName()).absolutePath());
    if (!folder.exists())
        return qt_error_string(ENOENT);
    if (!folder.isDir())
        return qt_error_string(ENOTDIR);
    if (!folder.isWritable())
        return qt_error_string(EACCES);
    return m_lock.error() == QLockFile::PermissionError ? qt_error_string(EACCES) : qt_error_string(EIO);
}

QString SingleInstance::runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder;
}
