/*
 * Takes write access away from one folder between construction and destruction. The constructor
 * picks the way by effective user id: a bind mount remounted read-only for id 0, a permission
 * change for the rest. Two flags record which steps took effect, and the destructor undoes just
 * those. A step that fails puts its reason in m_failure and throws nothing, so a test must look at
 * failure() before it relies on the folder being read-only.
 */
#include "ReadOnlyFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString systemError(const char* step)
{
    // Reads errno, so this must run straight after the failed step, before another call can
    // overwrite it.
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

// A remount inside a user namespace must keep the flags the folder's own
// mount was locked with.
unsigned long lockedFlags(const char* path)
{
    struct statvfs status{};
    if (statvfs(path, &status) != 0)
        return 0;
    unsigned long flags = 0;
    if (status.f_flag & ST_NOSUID)
        flags |= MS_NOSUID;
    if (status.f_flag & ST_NODEV)
        flags |= MS_NODEV;
    if (status.f_flag & ST_NOEXEC)
        flags |= MS_NOEXEC;
    if (status.f_flag & ST_NOATIME)
        flags |= MS_NOATIME;
    if (status.f_flag & ST_NODIRATIME)
        flags |= MS_NODIRATIME;
    if (status.f_flag & ST_RELATIME)
        flags |= MS_RELATIME;
    return flags;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& path) : m_path(QFile::encodeName(path))
{
    if (geteuid() == 0) {
        MountReadOnly();
        return;
    }
    m_permissions = QFile::permissions(path);
    // Read and search without write, 0555 in octal. The old permissions are read first, because
    // the destructor puts them back.
    m_permissionsChanged = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                           | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                           | QFileDevice::ReadOther | QFileDevice::ExeOther);
    if (!m_permissionsChanged)
        m_failure = QStringLiteral("the folder's permissions cannot be changed");
}

void ReadOnlyFolder::MountReadOnly()
{
    // Private from the start, so that nothing mounted here reaches any other
    // process or thread.
    if (unshare(CLONE_NEWNS) != 0) {
        m_failure = systemError("unshare");
        return;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        m_failure = systemError("mount --make-rprivate /");
        return;
    }
    if (mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) != 0) {
        m_failure = systemError("mount --bind");
        return;
    }
    // Set before the remount, so that the destructor detaches the bind mount even when the remount
    // fails.
    m_mounted = true;
    // The kernel ignores MS_RDONLY while a bind mount is being made, so read-only takes this
    // second call.
    const unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY | lockedFlags(m_path.constData());
    if (mount(nullptr, m_path.constData(), nullptr, flags, nullptr) != 0)
        m_failure = systemError("mount -o remount,bind,ro");
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_mounted)
        umount2(m_path.constData(), MNT_DETACH);
    if (m_permissionsChanged)
        QFile::setPermissions(QFile::decodeName(m_path), m_permissions);
}
