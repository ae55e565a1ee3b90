#pragma once

#include <QStringList>

// The roots of the removable drives mounted now (USB disks, card readers):
// mounted volumes whose block device says it is removable in
// /sys/block/<device>/removable. $VELMORA_REMOVABLE (folders separated by
// ':') replaces the list, so tests can export into folders of their own.
class RemovableDrives
{
public:
    static QStringList Roots();

    // Whether the block device of `device` (such as "/dev/sdb1") is
    // removable; a partition answers for its whole disk.
    static bool IsRemovableDevice(const QByteArray& device);
};
