/*
 * Checks that paths lie in the folder TempAppFolder provides, and that a resource lookup gives an
 * empty result for a file that does not exist.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "AppFolder.h"
#include "TempAppFolder.h"

TEST(AppFolder, followsVelmoraHome)
{
    TempAppFolder home;
    EXPECT_EQ(AppFolder::path(), QDir::cleanPath(home.path()));
    EXPECT_EQ(AppFolder::file("config.xml"), home.path() + "/config.xml");
}

TEST(AppFolder, resourcesAreFoundInTheAppFolderFirst)
{
    TempAppFolder home;
    EXPECT_TRUE(AppFolder::resource("language/NoSuch.dll").isEmpty());
    // QFile creates no missing folders, so this has to come before the open.
    QDir(home.path()).mkpath("language");
    QFile f(home.path() + "/language/English.dll");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(AppFolder::resource("language/English.dll"), f.fileName());
}
