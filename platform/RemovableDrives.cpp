/*
 * Finds removable mounts by following each volume's device node to its sysfs folder and reading
 * the kernel's flag there. Roots() asks this of the valid, ready volumes unless the environment
 * supplies the list. A step that fails on the way counts as not removable.
 */
#include "RemovableDrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

bool readsOne(const QString& path)
{
    QFile file(path);
    // The flag file holds a digit and a newline, hence two bytes and the trim.
    return file.open(QIODevice::ReadOnly) && file.read(2).trimmed() == "1";
}

} // namespace

QStringList RemovableDrives::Roots()
{
    // Being set is enough: an empty value gives an empty list, not the real drives.
    if (qEnvironmentVariableIsSet("VELMORA_REMOVABLE")) {
        QStringList roots;
        for (const QString& folder : qEnvironmentVariable("VELMORA_REMOVABLE").split(QLatin1Char(':'), Qt::SkipEmptyParts))
            roots.append(QDir::cleanPath(folder));
        return roots;
    }
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && IsRemovableDevice(volume.device()))
            roots.append(volume.rootPath());
    }
    return roots;
}

bool RemovableDrives::IsRemovableDevice(const QByteArray& device)
{
    if (!device.startsWith("/dev/"))
        return false;
    // Links such as those in /dev/mapper resolve to the kernel's own name, which sysfs uses.
    const QString name = QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath().section(QLatin1Char('/'), -1);
    if (name.isEmpty())
        return false;
    // /sys/class/block/<name> leads to the device's folder; a partition's
    // folder lies inside its disk's, and only the disk says "removable".
    const QString folder = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    // For sdb1 the folder ends in sdb/sdb1, so the flag read is sdb/removable.
    if (QFileInfo::exists(folder + QStringLiteral("/partition")))
        return readsOne(QFileInfo(folder).path() + QStringLiteral("/removable"));
    return readsOne(folder + QStringLiteral("/removable"));
}
