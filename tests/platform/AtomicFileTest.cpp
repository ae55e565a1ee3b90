#include <gtest/gtest.h>

#include <QFile>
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
