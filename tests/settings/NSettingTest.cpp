/*
 * Tests how NSetting reads config.xml from the program folder when constructed, falls back to
 * defaults where the file is absent or wrong, and writes the file in Save and when destroyed.
 * Problems met at the start are kept as notices, which TakeStartupNotices hands out once. Several
 * tests put the object in an inner block, because its destructor must have run before they look at
 * the file or construct the next object. The access codes are tested through AcceptsCode and
 * through what is stored of them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "NSetting.h"
#include "TempAppFolder.h"

namespace {

class NSettingTest : public ::testing::Test
{
protected:
    QString configPath() const { return home.path() + "/config.xml"; }

    void writeConfig(const QByteArray& body)
    {
        QFile file(configPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    }

    // Gives an empty array when the file cannot be opened, so a comparison with a body that is not
    // empty fails.
    QByteArray readFile(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Leaves out the language, whose default depends on the system locale. Tests that set a
    // language can therefore still call this for everything else.
    static void expectDefaults(const NSetting& s)
    {
        EXPECT_EQ(s.TextScanRange, 30);
        EXPECT_EQ(s.PicScanRange, 127);
        EXPECT_EQ(s.PreviewPos, 0);
        EXPECT_EQ(s.Baudrate, 57600);
        EXPECT_EQ(s.PacketSize, 1020);
        EXPECT_EQ(s.CommPort, "COM1");
        EXPECT_EQ(s.TextOrder, 0);
        EXPECT_EQ(s.TextFilterColor, 0u);
        EXPECT_EQ(s.PicFilterColor, 16777215u);
        EXPECT_TRUE(s.UsePassword);
        EXPECT_EQ(s.NewFile, NSetting::NewFileParams());
        EXPECT_EQ(s.NewFile.module, 11);
        EXPECT_EQ(s.NewFile.scanMode, 6);
        EXPECT_EQ(s.GetItemCount(), 0);
        EXPECT_TRUE(s.AcceptsCode("593"));
        EXPECT_TRUE(s.AcceptsCode("40613"));
    }

    TempAppFolder home;
};

} // namespace

TEST_F(NSettingTest, firstStartUsesDefaultsCreatesFoldersAndWritesTheFile)
{
    {
        NSetting settings(home.path());
        expectDefaults(settings);
        EXPECT_EQ(settings.language, NSetting::LanguageForLocale(QLocale::system()));
        // cleanPath drops a trailing slash, so exactly one is added. The other folders are built
        // on this and end in a slash as well.
        EXPECT_EQ(settings.ProgramFolder, QDir::cleanPath(home.path()) + "/");
        EXPECT_EQ(settings.ProjectFolder, settings.ProgramFolder + "ProjFile/");
        EXPECT_EQ(settings.TempFolder, settings.ProgramFolder + "temp/");
        EXPECT_TRUE(settings.TakeStartupNotices().isEmpty());
        for (const char* folder : {"ProjFile", "temp", "language"})
            EXPECT_TRUE(QFileInfo(home.path() + "/" + folder).isDir()) << folder;
        // Construction creates the folders but not the file. The write comes with the destructor
        // at the end of this block.
        EXPECT_FALSE(QFile::exists(configPath()));
    }
    const QString written = QString::fromUtf8(readFile(configPath()));
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    // The language is matched as any digit because it follows the locale of the machine. The rest
    // fixes both the values and the order of the attributes.
    const QRegularExpression systemInOrder(
        R"(<system language="\d" TextFilterColor="0" PicFilterColor="16777215" TextScanRange="30" )"
        R"(PicScanRange="127" PreviewPos="0" TextOrder="0" UsePassword="true" CommPort="COM1" )"
        R"(Baudrate="57600" PacketSize="1020"/>)");
    EXPECT_TRUE(systemInOrder.match(written).hasMatch()) << written.toStdString();
    EXPECT_TRUE(written.contains(R"(<NewFile module="11" width="128" height="32" dataPola="1" )"
                                 R"(dataMirror="0" color="0" OEPola="1" scanMode="6" use138="1"/>)"))
        << written.toStdString();
}

TEST_F(NSettingTest, everySettingSurvivesARoundTrip)
{
    const QString unicodePath = QString::fromUtf8("/home/用户/ProjFile/屏幕-1.qzl");
    {
        NSetting s(home.path());
        s.language = NLanguage::Polish;
        // From here to UsePassword each value differs from its default, so a setting that was not
        // saved or not read back shows up.
        s.TextScanRange = 12;
        s.PicScanRange = 200;
        s.PreviewPos = 1;
        s.Baudrate = 9600;
        s.PacketSize = 512;
        s.CommPort = "ttyUSB0";
        s.TextOrder = 1;
        s.TextFilterColor = 0x00FF00FF;
        // The largest 32-bit unsigned value; reading it as a signed int would fail.
        s.PicFilterColor = 4294967295u;
        s.UsePassword = false;
        s.NewFile = {3, 256, 64, 0, 1, 2, 0, 4, 0};
        // "&" and "<" must be escaped in the XML and come back unchanged. The next path is added
        // twice on purpose: the list keeps repeats and order, hence three entries.
        s.AddFile("/tmp/a & <b>.qzl");
        s.AddFile(unicodePath);
        s.AddFile(unicodePath);
        // Covers a code with a blank inside it and one of the full eight characters. Setting codes
        // replaces the default ones, as the checks on the second object show.
        ASSERT_TRUE(s.SetAccessCodes({"Ab 1", "12345678"}));
        QString error;
        EXPECT_TRUE(s.Save(&error)) << error.toStdString();
    }
    NSetting r(home.path());
    EXPECT_TRUE(r.TakeStartupNotices().isEmpty());
    EXPECT_EQ(r.language, NLanguage::Polish);
    EXPECT_EQ(r.TextScanRange, 12);
    EXPECT_EQ(r.PicScanRange, 200);
    EXPECT_EQ(r.PreviewPos, 1);
    EXPECT_EQ(r.Baudrate, 9600);
    EXPECT_EQ(r.PacketSize, 512);
    EXPECT_EQ(r.CommPort, "ttyUSB0");
    EXPECT_EQ(r.TextOrder, 1);
    EXPECT_EQ(r.TextFilterColor, 0x00FF00FFu);
    EXPECT_EQ(r.PicFilterColor, 4294967295u);
    EXPECT_FALSE(r.UsePassword);
    EXPECT_EQ(r.NewFile, (NSetting::NewFileParams{3, 256, 64, 0, 1, 2, 0, 4, 0}));
    ASSERT_EQ(r.GetItemCount(), 3);
    EXPECT_EQ(r.IndexOf(0), "/tmp/a & <b>.qzl");
    EXPECT_EQ(r.IndexOf(1), unicodePath);
    EXPECT_EQ(r.IndexOf(2), unicodePath);
    EXPECT_TRUE(r.AcceptsCode("Ab 1"));
    EXPECT_TRUE(r.AcceptsCode("12345678"));
    EXPECT_FALSE(r.AcceptsCode("593"));
    EXPECT_FALSE(r.AcceptsCode("40613"));
    r.ItemClear();
    EXPECT_EQ(r.GetItemCount(), 0);
}

TEST_F(NSettingTest, elementsCountWhereverTheyStandAndUnknownOnesAreIgnored)
{
    // The system element sits two levels down and still counts, while unknown elements and
    // attributes are passed over without a notice. Of the three OpenFile elements the empty one is
    // dropped and the two equal ones stay. Attributes that are absent, such as TextScanRange, keep
    // their defaults.
    writeConfig(R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <Extra colour="blue"><Unknown/></Extra>
  <outer><inner>
    <system language="2" Baudrate="19200" Mystery="7"/>
  </inner></outer>
  <OpenFile></OpenFile>
  <OpenFile>/p/one.qzl</OpenFile>
  <deeper><OpenFile>/p/one.qzl</OpenFile></deeper>
  <AccessCodes/>
</root>
)");
    NSetting s(home.path());
    EXPECT_TRUE(s.TakeStartupNotices().isEmpty());
    EXPECT_EQ(s.language, NLanguage::English);
    EXPECT_EQ(s.Baudrate, 19200);
    EXPECT_EQ(s.TextScanRange, 30);
    EXPECT_EQ(s.CommPort, "COM1");
    EXPECT_TRUE(s.UsePassword);
    ASSERT_EQ(s.GetItemCount(), 2);
    EXPECT_EQ(s.IndexOf(0), "/p/one.qzl");
    EXPECT_EQ(s.IndexOf(1), "/p/one.qzl");
    EXPECT_TRUE(s.AcceptsCode("593")) << "an empty code list keeps the default codes";
}

TEST_F(NSettingTest, systemHoldingOnlyTheLanguageLeavesTheRestAtDefaults)
{
    // The file names English, so the result does not depend on the locale, and the absent
    // attributes must not be read as zero or empty.
    writeConfig(R"(<root><system language="2"/></root>)");
    NSetting s(home.path());
    EXPECT_EQ(s.language, NLanguage::English);
    expectDefaults(s);
}

TEST_F(NSettingTest, malformedFileIsSetAsideReportedOnceAndDefaultsUsed)
{
    // The system element is never closed, so the XML is malformed as a whole. Nothing is taken
    // from it: Baudrate stays 57600, although 9600 can be read in the text.
    const QByteArray broken = R"(<root><system language="4" Baudrate="9600"></root>)";
    writeConfig(broken);
    {
        NSetting s(home.path());
        expectDefaults(s);
        const auto notices = s.TakeStartupNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0].key, "ConfigFileDamaged");
        EXPECT_TRUE(notices[0].detail.contains("config.xml.bad"));
        EXPECT_TRUE(s.TakeStartupNotices().isEmpty()) << "told once";
    }
    // The damaged bytes must survive under the new name, since the destructor has written a new
    // config.xml by now.
    EXPECT_EQ(readFile(configPath() + ".bad"), broken);
    NSetting again(home.path());
    EXPECT_TRUE(again.TakeStartupNotices().isEmpty()) << "the file written at the end is sound";

    // The object "again" is still alive and writes only when the test ends, so it cannot replace
    // this body before "third" reads it.
    writeConfig("not xml at all");
    NSetting third(home.path());
    ASSERT_EQ(third.TakeStartupNotices().size(), 1);
    EXPECT_EQ(readFile(configPath() + ".bad"), broken) << "an older copy is not overwritten";
    // The plain ".bad" name is taken by the first copy, so the second gets a number, starting at
    // 1.
    EXPECT_EQ(readFile(configPath() + ".bad.1"), "not xml at all");
}

TEST_F(NSettingTest, damagedFileThatCannotBeSetAsideIsNeverOverwritten)
{
    // Takes the names ".bad" and ".bad.1" to ".bad.99", 100 in all, so that no name is left for
    // the copy.
    for (int n = 0; n < 100; ++n) {
        QFile taken(configPath() + (n == 0 ? QString(".bad") : QString(".bad.%1").arg(n)));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    const QByteArray broken = "<root><system";
    writeConfig(broken);
    {
        NSetting s(home.path());
        const auto notices = s.TakeStartupNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].detail.contains("could not be set aside"));
        QString error;
        // Save must refuse and name the file, because a write would destroy the only copy of the
        // damaged settings.
        EXPECT_FALSE(s.Save(&error));
        EXPECT_TRUE(error.contains("config.xml"));
    }
    // Checked after the block, so it also shows that the destructor wrote nothing.
    EXPECT_EQ(readFile(configPath()), broken);
}

TEST_F(NSettingTest, valuesOfTheWrongFormKeepTheirDefaultsAndAreReported)
{
    // The XML is well formed and each value is judged by itself. Wrong are a language beyond 8,
    // two words where numbers belong, "yes" instead of true or false, and a negative number for an
    // unsigned colour. The sound values beside them, such as PicScanRange 90 and height 48, must
    // still be taken.
    const QByteArray body = R"(<root>
  <system language="12" TextScanRange="abc" PicScanRange="90" UsePassword="yes"
          PicFilterColor="-1" Baudrate="115200"/>
  <NewFile width="wide" height="48"/>
</root>)";
    writeConfig(body);
    NSetting s(home.path());
    EXPECT_EQ(s.language, NSetting::LanguageForLocale(QLocale::system()));
    EXPECT_EQ(s.TextScanRange, 30);
    EXPECT_EQ(s.PicScanRange, 90);
    EXPECT_TRUE(s.UsePassword);
    EXPECT_EQ(s.PicFilterColor, 16777215u);
    EXPECT_EQ(s.Baudrate, 115200);
    EXPECT_EQ(s.NewFile.width, 128);
    EXPECT_EQ(s.NewFile.height, 48);
    const auto notices = s.TakeStartupNotices();
    // All wrong values go into one notice, whose detail names each of them.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].key, "ConfigFileDamaged");
    for (const char* bad : {"language", "TextScanRange", "UsePassword", "PicFilterColor", "width"})
        EXPECT_TRUE(notices[0].detail.contains(bad)) << bad;
    // A file with wrong values is also kept aside, so its text outlives the next write.
    EXPECT_EQ(readFile(configPath() + ".bad"), body);
}

TEST_F(NSettingTest, accessCodesAreNeverStoredInClearText)
{
    {
        NSetting s(home.path());
        EXPECT_EQ(s.AccessCodes().size(), 2);
        // Each code has its own salt, so the two digests cannot be compared with one another.
        EXPECT_NE(s.AccessCodes()[0].salt, s.AccessCodes()[1].salt);
        ASSERT_TRUE(s.Save());
    }
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(readFile(configPath())));
    const QDomNodeList codes = doc.elementsByTagName("Code");
    ASSERT_EQ(codes.size(), 2);
    // Looks through all attributes of each Code element and its text, so a code written under some
    // other attribute name would be found too.
    for (int i = 0; i < codes.size(); ++i) {
        const QDomNamedNodeMap attributes = codes.at(i).attributes();
        for (int a = 0; a < attributes.size(); ++a) {
            const QString value = attributes.item(a).nodeValue();
            EXPECT_NE(value, "593");
            EXPECT_NE(value, "40613");
        }
        EXPECT_TRUE(codes.at(i).toElement().text().isEmpty());
    }

    NSetting r(home.path());
    // Codes are compared as exact text: blanks are not trimmed, a leading zero is not dropped as
    // it would be from a number, and neither a shortened nor a lengthened code passes.
    const struct { const char* entry; bool accepted; } cases[] = {
        {"593", true}, {"40613", true}, {"", false}, {" 593", false}, {"593 ", false},
        {"0593", false}, {"4061", false}, {"40613x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.AcceptsCode(c.entry), c.accepted) << '"' << c.entry << '"';
}

// The default codes are judged alike before their digests exist (a start
// that asks for no code makes none) and after they have been made; digests
// read from the file go back into it as they were, salt and all.
TEST_F(NSettingTest, codesAreJudgedAlikeWhetherOrNotTheirDigestsAreMadeYet)
{
    const struct { const char* entry; bool accepted; } cases[] = {
        {"593", true}, {"40613", true}, {"", false}, {"593 ", false}, {"59", false}, {"406130", false},
    };
    {
        NSetting s(home.path());
        // This loop must run before AccessCodes() is called, since that call makes the digests.
        // Moving it below would test the same state twice.
        for (const auto& c : cases)
            EXPECT_EQ(s.AcceptsCode(c.entry), c.accepted) << "before: \"" << c.entry << '"';
        ASSERT_EQ(s.AccessCodes().size(), 2);
        for (const auto& c : cases)
            EXPECT_EQ(s.AcceptsCode(c.entry), c.accepted) << "after: \"" << c.entry << '"';
        ASSERT_TRUE(s.Save());
    }
    const QByteArray saved = readFile(configPath());
    {
        NSetting s(home.path());
        for (const auto& c : cases)
            EXPECT_EQ(s.AcceptsCode(c.entry), c.accepted) << "read back: \"" << c.entry << '"';
        ASSERT_TRUE(s.Save());
    }
    // Equal bytes show that the salts were carried over. New digests would bring new salts and so
    // change the file.
    EXPECT_EQ(readFile(configPath()), saved);
}

// A refusal covers the whole call: one empty code beside a valid one rejects both. The refusals
// come first, so the check after them proves that the codes in force were left alone. A successful
// change then replaces both defaults, even when only one code is given.
TEST_F(NSettingTest, accessCodesMustBeOneOrTwoOfAtMostEightCharacters)
{
    NSetting s(home.path());
    EXPECT_FALSE(s.SetAccessCodes({}));
    EXPECT_FALSE(s.SetAccessCodes({"1", "2", "3"}));
    EXPECT_FALSE(s.SetAccessCodes({"123456789"}));
    EXPECT_FALSE(s.SetAccessCodes({"ok", ""}));
    EXPECT_TRUE(s.AcceptsCode("593")) << "a refused change keeps the codes";
    EXPECT_TRUE(s.SetAccessCodes({"Secret"}));
    EXPECT_TRUE(s.AcceptsCode("Secret"));
    EXPECT_FALSE(s.AcceptsCode("secret"));
    EXPECT_FALSE(s.AcceptsCode("593"));
}

TEST_F(NSettingTest, tamperedAccessCodesFallBackToTheDefaultsAndAreReported)
{
    // The element is well formed but its values are refused. The default codes then apply, so the
    // program still has a code it accepts.
    writeConfig(R"(<root><AccessCodes>
  <Code salt="00" rounds="999999999" digest="00"/>
</AccessCodes></root>)");
    NSetting s(home.path());
    EXPECT_TRUE(s.AcceptsCode("593"));
    const auto notices = s.TakeStartupNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].detail.contains("AccessCodes"));
}

TEST_F(NSettingTest, folderThatCannotBeCreatedIsReported)
{
    // A plain file named "temp" stands where the folder should go, so the folder cannot be made,
    // whatever rights the user has.
    QFile blocker(home.path() + "/temp");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    NSetting s(home.path());
    const auto notices = s.TakeStartupNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].key, "FolderNotCreated");
    // The notice names the folder without the trailing slash that TempFolder has. ProjFile must
    // exist all the same, as one failure does not stop the other folders.
    EXPECT_EQ(notices[0].detail, QDir::cleanPath(home.path()) + "/temp");
    EXPECT_TRUE(QFileInfo(home.path() + "/ProjFile").isDir());
}

TEST(NSettingLocale, startLanguageFollowsTheUserLocale)
{
    // Language and territory both count: the five Chinese locales lead to three different results.
    // Russian and Turkce have language files, yet their locales start in English like any not
    // listed above them, so those languages have to be chosen by the user.
    const struct { const char* locale; NLanguage::NLangType language; } cases[] = {
        {"zh_TW", NLanguage::TraditionalChinese}, // 1028
        {"ja_JP", NLanguage::Japanese},           // 1041
        {"zh_CN", NLanguage::SimplifiedChinese},  // 2052
        {"zh_HK", NLanguage::SimplifiedChinese},  // 3076
        {"zh_SG", NLanguage::English},            // 4100
        {"zh_MO", NLanguage::English},            // 5124
        {"en_US", NLanguage::English},            // 1033
        {"ru_RU", NLanguage::English},
        {"tr_TR", NLanguage::English},
        {"fa_IR", NLanguage::English},
        {"C", NLanguage::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSetting::LanguageForLocale(QLocale(c.locale)), c.language) << c.locale;
}
