#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int RandomLength = 6;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Leftovers of saves killed between creating their temporary and the rename.
// Only names of exactly our form are touched, never another file.
void removeStaleTemporaries(QDir folder, const QString& fileName)
{
    const QString prefix = AtomicFile::temporaryPrefix(fileName);
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.size() == prefix.size() + RandomLength && entry.startsWith(prefix))
            folder.remove(entry);
    }
}

QString randomPart()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString part;
    for (int i = 0; i < RandomLength; ++i)
        part += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return part;
}

// A new temporary beside the target, with the target's permissions when it
// exists (else the usual ones under the umask); -1 with errno set on failure.
int createTemporary(const QString& prefixPath, const QString& target, QByteArray& name)
{
    struct stat existing {};
    const bool keepMode = ::stat(QFile::encodeName(target).constData(), &existing) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = QFile::encodeName(prefixPath + randomPart());
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd >= 0 && keepMode)
            ::fchmod(fd, existing.st_mode & 07777);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot sync a folder at all; their renames are as
    // safe as they get.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

} // namespace

QString AtomicFile::temporaryPrefix(const QString& fileName)
{
    return fileName + QStringLiteral(".velmora-save-");
}

bool AtomicFile::write(const QString& path, const QByteArray& bytes, QString* error)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // A link is followed, so that the file it points to gets the content and
    // the link stays a link.
    const QFileInfo given(path);
    const QFileInfo target(given.isSymLink() ? given.symLinkTarget() : given.absoluteFilePath());
    const QDir folder = target.absoluteDir();
    if (!folder.exists())
        return fail(QStringLiteral("The folder \"%1\" does not exist.").arg(QDir::toNativeSeparators(folder.path())));
    removeStaleTemporaries(folder, target.fileName());

    QByteArray temporary;
    const int fd = createTemporary(folder.filePath(temporaryPrefix(target.fileName())), target.absoluteFilePath(),
                                   temporary);
    if (fd < 0)
        return fail(systemError());
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const QString reason = systemError();
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(reason);
    }
    if (::close(fd) != 0 || ::rename(temporary.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        const QString reason = systemError();
        ::unlink(temporary.constData());
        return fail(reason);
    }
    if (!syncFolder(folder.path()))
        return fail(QStringLiteral("The file was replaced, but the folder could not be synced: %1").arg(systemError()));
    return true;
}
