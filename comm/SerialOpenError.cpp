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
bool administersTheSystem(const QFileInfo& info)
{
    static const QStringList administrators{QStringLiteral("wheel"), QStringLiteral("sudo"), QStringLiteral("admin"),
                                            QStringLiteral("adm"),   QStringLiteral("disk"), QStringLiteral("kmem"),
                                            QStringLiteral("shadow")};
    return info.groupId() == 0 || administrators.contains(info.group());
}

LanguageMessage noPermission(const QString& device)
{
    const QFileInfo info(device);
    const QFileDevice::Permissions groupUse = QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // Joining a group that may not use the device either would not help.
    if ((info.permissions() & groupUse) != groupUse || info.group().isEmpty())
        return LanguageMessage("SerialPortNoAccess", device);
    if (administersTheSystem(info))
        return LanguageMessage("SerialPortAdminGroup", device, info.group());
    return LanguageMessage("SerialPortNoPermission", device, info.group());
}

} // namespace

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
