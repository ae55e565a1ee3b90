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

LanguageMessage noPermission(const QString& device)
{
    const QFileInfo info(device);
    const QFileDevice::Permissions groupUse = QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // Joining a group that may not use the device either would not help.
    if ((info.permissions() & groupUse) == groupUse && !info.group().isEmpty())
        return LanguageMessage("SerialPortNoPermission", device, info.group());
    return LanguageMessage("SerialPortNoAccess", device);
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
