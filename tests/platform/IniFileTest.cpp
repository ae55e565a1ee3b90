/*
 * Checks how IniFile turns the bytes of a hand-editable file into section lines, text values and
 * numbers. The tests write a small file with writeFile, build an IniFile on its path and compare
 * what it returns. Within a test the files share one path, so an IniFile has to be queried before
 * the next write replaces its content.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "AnsiCodec.h"
#include "IniFile.h"

namespace {

// The name is fixed, so a second call with the same folder overwrites the first file. The QFile
// closes as it goes out of scope, so the bytes are on disk before the caller reads them.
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
    // The comment and the line without an equals sign are dropped, and "mmm = and this " loses the
    // blanks around its key and value.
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
    // Rewrites the file under the existing IniFile, which must now return two lines where it
    // returned one.
    writeFile(dir, "[Advert]\nad1=one\nad2=two\n");
    EXPECT_EQ(ini.sectionLines("Advert").size(), 2);
}

TEST(IniFile, utf8TextIsKeptAndOtherBytesGoThroughTheAnsiCodePage)
{
    QTemporaryDir dir;
    const IniFile utf8(writeFile(dir, "[Advert]\nad1=\xE6\xAC\xA2\xE8\xBF\x8E\n"));
    EXPECT_EQ(utf8.sectionLines("Advert"), QStringList{QString::fromUtf8("ad1=欢迎")});
    // These bytes are not valid UTF-8, since 0xBB cannot start a character. The expected text
    // comes from the system codec itself, so the test does not depend on which code page the
    // machine uses.
    const QByteArray ansi = "\xBB\xB6\xD3\xAD";
    const IniFile other(writeFile(dir, "[Advert]\nad1=" + ansi + "\n"));
    EXPECT_EQ(other.sectionLines("Advert"), QStringList{"ad1=" + AnsiCodec::system().decode(ansi)});
}

// What the advertisement line and its timer read, over the shapes a hand-edited
// file takes: any line break, blanks, repeated sections, odd lines.
TEST(IniFile, sectionsKeysAndLinesFollowTheFilesShapeWhateverItsLineBreaks)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList advert;
        // An empty string here means the key is present without a value, which must not give the
        // fallback.
        QString url; // "none": the fallback
        int speed;
    };
    // A line splits at its first equals sign, so "ad3 = x=y" has the key ad3 and the value x=y. A
    // "[]" line still ends the section before it, which is why ad4 is not among the Advert lines.
    const Case cases[] = {
        {"lone carriage returns", "[Advert]\rad1=a\r[URL]\rURL=u\r[SPEED]\rSPEED=5\r", {"ad1=a"}, "u", 5},
        {"mixed breaks and blank lines", "\n\r\n[Advert]\r\n\r\nad1=a\n\rad2=b\r\r\n", {"ad1=a", "ad2=b"}, "none", 2000},
        {"a section twice keeps both parts, the key's first line wins",
         "[URL]\nURL=first\n[Advert]\nad1=a\n[url]\nurl=second\n[ advert ]\nad2=b\n", {"ad1=a", "ad2=b"}, "first", 2000},
        {"keys compare without case, blanks around key and value go",
         "[url]\n  Url  =  spaced value  \n[speed]\nspeed = 7 \n", {}, "spaced value", 7},
        {"lines without a key, comments and text before any section are skipped",
         "ad0=outside\n[Advert]\n=no key\n;ad1=comment\n#ad2=comment\nplain\n\tad3 = x=y \n[]\nad4=no name\n",
         {"ad3=x=y"}, "none", 2000},
        {"a header must close on its line", "[Advert\nad1=a\n[Advert]x\nad2=b\n[Advert]\nad3=c\n", {"ad3=c"}, "none", 2000},
        {"an empty value and a number with a sign",
         "[URL]\nURL=\n[SPEED]\nSPEED=-15\n[Advert]\nad1=\n", {"ad1="}, "", -15},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const IniFile ini(writeFile(dir, c.bytes));
        EXPECT_EQ(ini.sectionLines("Advert"), c.advert) << c.what;
        EXPECT_EQ(ini.value("URL", "URL", "none"), c.url) << c.what;
        EXPECT_EQ(ini.intValue("SPEED", "SPEED", 2000), c.speed) << c.what;
    }
}
