/*
 * Checks the drive list taken from the environment and the refusal of names that are not block
 * devices.
 */
#include "RemovableDrives.h"

#include <gtest/gtest.h>

TEST(RemovableDrives, theEnvironmentListReplacesTheMountedDrives)
{
    // The empty entry between the colons is skipped and the trailing slash removed.
    qputenv("VELMORA_REMOVABLE", "/media/e::/media/g/");
    EXPECT_EQ(RemovableDrives::Roots(), (QStringList{"/media/e", "/media/g"}));
    qputenv("VELMORA_REMOVABLE", "");
    EXPECT_TRUE(RemovableDrives::Roots().isEmpty()) << "set but empty: no drives at all";
    // Later tests in this process would otherwise inherit the empty list.
    qunsetenv("VELMORA_REMOVABLE");
}

TEST(RemovableDrives, onlyBlockDevicesCanBeRemovable)
{
    for (const char* device : {"tmpfs", "proc", "/dev/velmora-no-such-disk", "", "/etc/passwd"})
        EXPECT_FALSE(RemovableDrives::IsRemovableDevice(device)) << device;
}
