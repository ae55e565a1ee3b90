#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "AtomicFile.h"
#include "FileSizeLimit.h"

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(AtomicFile, replacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("screen.qzl");
    ASSERT_TRUE(AtomicFile::write(path, "old"));
    ASSERT_TRUE(AtomicFile::write(path, "new content"));
    EXPECT_EQ(contentOf(path), "new content");
}

// A disk that fills up part-way: the write must fail and the old file stay,
// where a buffered save file would commit the first 4 KB.
TEST(AtomicFile, aWriteCutShortLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.xml");
    ASSERT_TRUE(AtomicFile::write(path, "old"));
    QString error;
    {
        const FileSizeLimit limit(4096);
        EXPECT_FALSE(AtomicFile::write(path, QByteArray(8212, 'x'), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contentOf(path), "old");
}

TEST(AtomicFile, aFolderThatDoesNotExistIsReported)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(AtomicFile::write(dir.filePath("missing/out.qzs"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

// A save killed between creating its temporary and the rename leaves the
// temporary; the next save of that file clears it, and nothing else.
TEST(AtomicFile, theNextSaveRemovesTheTemporariesOfKilledSaves)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("screen.qzl");
    const QString stale = dir.filePath(AtomicFile::temporaryPrefix("screen.qzl") + "Ab3dE9");
    const QStringList kept = {dir.filePath(AtomicFile::temporaryPrefix("other.qzl") + "Ab3dE9"),
                              dir.filePath(AtomicFile::temporaryPrefix("screen.qzl") + "Ab3dE9x"),
                              dir.filePath("screen.qzl.Ab3dE9"), dir.filePath("screen.qzl.backup")};
    const QStringList present = QStringList(kept) << stale;
    for (const QString& name : present)
        ASSERT_TRUE(AtomicFile::write(name, "left over"));
    ASSERT_TRUE(AtomicFile::write(path, "saved"));
    EXPECT_FALSE(QFile::exists(stale));
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(name)) << name.toStdString();
    EXPECT_EQ(contentOf(path), "saved");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), kept.size() + 1);
}

TEST(AtomicFile, keepsThePermissionsAndFollowsALink)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.xml");
    ASSERT_TRUE(AtomicFile::write(path, "old"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = dir.filePath("link.xml");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(AtomicFile::write(link, "new"));
    EXPECT_EQ(contentOf(path), "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The User flags say what this process may do, not the file's mode.
    const QFileDevice::Permissions mode
        = QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_EQ(mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}
