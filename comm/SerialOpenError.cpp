#include "SerialOpenError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Checked with the rights the open had (the effective ones), not those of the
// login, so that what is told is what made the open fail.
bool mayNotUse(const QString& device)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(device).constData(), R_OK | W_OK, AT_EACCESS) != 0
        && errno == EACCES;
}

// Groups whose members administer the system (root's own, those that may
// use sudo, read the logs, the disks or the memory): a user is not told to
// join one of them just to use a port.
bool administersTheSystem(const QString& group, uint groupId)
{
    static const QStringList administrators{QStringLiteral("wheel"), QStringLiteral("sudo"), QStringLiteral("admin"),
                                            QStringLiteral("adm"),   QStringLiteral("disk"), QStringLiteral("kmem"),
                                            QStringLiteral("shadow")};
    return groupId == 0 || administrators.contains(group);
}

LanguageMessage noPermission(const QString& device)
{
    const QFileInfo info(device);
    const QFileDevice::Permissions groupUse = QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    return SerialOpenError::NoPermission(device, info.group(), info.groupId(),
                                         (info.permissions() & groupUse) == groupUse);
}

} // namespace

LanguageMessage SerialOpenError::NoPermission(const QString& device, const QString& group, uint groupId,
                                              bool groupMayUse)
{
    // Joining a group that may not use the device either would not help.
    if (!groupMayUse || group.isEmpty())
        return LanguageMessage("SerialPortNoAccess", device);
    if (administersTheSystem(group, groupId))
        return LanguageMessage("SerialPortAdminGroup", device, group);
    return LanguageMessage("SerialPortNoPermission", device, group);
}

LanguageMessage SerialOpenError::Explain(const QString& device, const QSerialPort& port)
{
    if (port.error() == QSerialPort::DeviceNotFoundError || !QFileInfo::exists(device))
        return LanguageMessage("SerialPortNotFound", device);
    if (mayNotUse(device))
        return noPermission(device);
    // The user may use the device: a permission error is then another
    // program's lock file, or the device held open exclusively (EBUSY).
    if (port.error() == QSerialPort::PermissionError)
        return LanguageMessage("SerialPortIsOccupied", device);
    return LanguageMessage("SerialPortOpenError", device, port.errorString());
}
