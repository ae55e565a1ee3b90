#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "AnsiCodec.h"
#include "IniFile.h"

namespace {

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath("Advert");
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

} // namespace

TEST(IniFile, keepsLinesInFileOrderWithinTheirSection)
{
    QTemporaryDir dir;
    const IniFile ini(writeFile(dir,
        "[SPEED]\r\nSPEED=1500\r\n"
        "[Advert]\r\nzzz=third comes first\r\naaa=then this\r\n; a comment\r\nmmm = and this \r\n"
        "no equals sign here\r\n"
        "[URL]\r\nurl=http://example.com/help\r\n"));
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(ini.sectionLines("Advert"),
              (QStringList{"zzz=third comes first", "aaa=then this", "mmm=and this"}));
    EXPECT_EQ(ini.sectionLines("advert").size(), 3) << "section names ignore case";
    EXPECT_EQ(ini.intValue("SPEED", "SPEED", 2000), 1500);
    EXPECT_EQ(ini.value("URL", "URL"), "http://example.com/help");
}

TEST(IniFile, missingFileSectionOrKeyGivesTheFallback)
{
    QTemporaryDir dir;
    const IniFile missing(dir.filePath("nothing"));
    EXPECT_FALSE(missing.exists());
    EXPECT_TRUE(missing.sectionLines("Advert").isEmpty());
    EXPECT_EQ(missing.intValue("SPEED", "SPEED", 2000), 2000);

    const IniFile ini(writeFile(dir, "[SPEED]\nSPEED=fast\n[URL2]\n"));
    EXPECT_EQ(ini.intValue("SPEED", "SPEED", 2000), 2000) << "not a number";
    EXPECT_TRUE(ini.sectionLines("URL2").isEmpty());
    EXPECT_TRUE(ini.sectionLines("Advert").isEmpty());
}

TEST(IniFile, readsTheFileAfreshOnEveryCall)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "[Advert]\nad1=one\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.sectionLines("Advert").size(), 1);
    writeFile(dir, "[Advert]\nad1=one\nad2=two\n");
    EXPECT_EQ(ini.sectionLines("Advert").size(), 2);
}

TEST(IniFile, utf8TextIsKeptAndOtherBytesGoThroughTheAnsiCodePage)
{
    QTemporaryDir dir;
    const IniFile utf8(writeFile(dir, "[Advert]\nad1=\xE6\xAC\xA2\xE8\xBF\x8E\n"));
    EXPECT_EQ(utf8.sectionLines("Advert"), QStringList{QString::fromUtf8("ad1=欢迎")});
    const QByteArray ansi = "\xBB\xB6\xD3\xAD";
    const IniFile other(writeFile(dir, "[Advert]\nad1=" + ansi + "\n"));
    EXPECT_EQ(other.sectionLines("Advert"), QStringList{"ad1=" + AnsiCodec::system().decode(ansi)});
}
