/*
 * Tests how NLanguage loads a language file, looks up items and list entries, switches languages,
 * reports failures and words messages. Most tests write small XML files into a temporary program
 * folder and then construct an NLanguage, which finds its file there by language number. A file
 * must therefore be written before the constructor or ReplaceLanguage asks for it. The results are
 * read back through the lookups, the tables and LastError.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "NLanguage.h"
#include "TempAppFolder.h"

namespace {

class NLanguageTest : public ::testing::Test
{
protected:
    // The QFile closes when this returns, so the body is on disk before a test constructs
    // NLanguage. A failed ASSERT leaves only this helper; the calling test goes on.
    void writeLanguage(NLanguage::NLangType type, const QByteArray& body)
    {
        QDir(home.path()).mkpath("language");
        QFile file(home.path() + "/" + NLanguage::RelativePath(type));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    }

    TempAppFolder home;
};

// Holds the awkward cases side by side: keys that differ only in case, a key used twice, a leading
// blank, an item without a name, an item deep in other elements, a negative identifier and a list
// entry without one. Tests count these entries, so adding a named item changes the expected six.
const QByteArray kEnglish = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <Item name="PleaseSelectAFile">Please select a screen first.</Item>
  <Item name="pleaseselectafile">lower case twin</Item>
  <Item name="Dup">first</Item>
  <Item name="Page"> page(s)</Item>
  <group>
    <Item name="Dup">second</Item>
    <Item>no name, ignored</Item>
    <wrapper name="x"><Item name="Deep">found deep down</Item></wrapper>
  </group>
  <List name="color" id="0">Red</List>
  <List name="color" id="1">Green</List>
  <List name="color" id="2">Yellow</List>
  <List name="Directions" id="-1">Left</List>
  <List name="NoId">zero</List>
</root>
)";

// Has far fewer entries than the English text, so anything left over after a switch shows up.
const QByteArray kChinese = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <Item name="PleaseSelectAFile">请先选择一个显示屏</Item>
  <List name="color" id="0">红色</List>
</root>
)";

} // namespace

TEST_F(NLanguageTest, looksUpItemsByExactKeyFirstOneWins)
{
    writeLanguage(NLanguage::English, kEnglish);
    NLanguage language(NLanguage::English);
    EXPECT_EQ(language.Language(), NLanguage::English);

    // An unknown key and an empty key both give an empty string. "Dup" stands twice, and the
    // earlier text wins.
    const struct { const char* key; const char* text; } cases[] = {
        {"PleaseSelectAFile", "Please select a screen first."},
        {"pleaseselectafile", "lower case twin"},
        {"Dup", "first"},
        {"Deep", "found deep down"},
        {"Page", " page(s)"}, // the blank joins the word to the page numbers
        {"NotThere", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(language.GetParam(c.key), QString::fromUtf8(c.text)) << c.key;
    // Both "Dup" items are counted: the table keeps repeats, and only the lookup picks the first.
    EXPECT_EQ(language.Items().size(), 6) << "the element without a name adds nothing";
}

// An entry inside another keeps its place after its parent, and its text is
// part of the parent's; the parent stays whole however many entries it holds.
TEST_F(NLanguageTest, entriesInsideAnEntryFollowItAndAddToItsText)
{
    // The expected text of "outer" is "A", then "B" from the list entry, then the digits "0" to
    // "99" run together, then "<C>" from the CDATA section, taken literally.
    QByteArray inner;
    QString innerText;
    for (int i = 0; i < 100; ++i) {
        inner += "<Item name=\"inner" + QByteArray::number(i) + "\">" + QByteArray::number(i) + "</Item>";
        innerText += QString::number(i);
    }
    writeLanguage(NLanguage::English, "<root><Item name=\"outer\">A<List name=\"l\" id=\"3\">B</List>" + inner
                                          + "<![CDATA[<C>]]></Item></root>");
    NLanguage language(NLanguage::English);
    // One outer item and 100 inner ones; the list entry goes to its own table. With "outer" at
    // index 0, "inner99" stands at 100.
    ASSERT_EQ(language.Items().size(), 101);
    EXPECT_EQ(language.Items()[0].name, "outer");
    EXPECT_EQ(language.GetParam("outer"), "AB" + innerText + "<C>");
    EXPECT_EQ(language.Items()[100].name, "inner99");
    EXPECT_EQ(language.GetParam("inner42"), "42");
    EXPECT_EQ(language.GetListParam("l", 3), "B");
}

// Name and identifier must both match, and the name matches by case. The identifier -1 is an
// ordinary one, and an entry without an id is found under 0.
TEST_F(NLanguageTest, looksUpListEntriesByNameAndIdentifier)
{
    writeLanguage(NLanguage::English, kEnglish);
    NLanguage language(NLanguage::English);
    EXPECT_EQ(language.GetListParam("color", 1), "Green");
    EXPECT_EQ(language.GetListParam("Directions", -1), "Left");
    EXPECT_EQ(language.GetListParam("NoId", 0), "zero");
    EXPECT_EQ(language.GetListParam("color", 7), "");
    EXPECT_EQ(language.GetListParam("Color", 0), "");
}

TEST_F(NLanguageTest, switchingLanguageReplacesAllTexts)
{
    writeLanguage(NLanguage::English, kEnglish);
    writeLanguage(NLanguage::SimplifiedChinese, kChinese);
    NLanguage language(NLanguage::English);

    ASSERT_TRUE(language.ReplaceLanguage(NLanguage::SimplifiedChinese));
    EXPECT_EQ(language.Language(), NLanguage::SimplifiedChinese);
    EXPECT_EQ(language.GetParam("PleaseSelectAFile"), QString::fromUtf8("请先选择一个显示屏"));
    // "Deep" and colour 1 exist only in the English file. They must come back empty, because a
    // switch does not fall back on the former language.
    EXPECT_EQ(language.GetParam("Deep"), "");
    EXPECT_EQ(language.GetListParam("color", 1), "");
    EXPECT_EQ(language.GetListParam("color", 0), QString::fromUtf8("红色"));
}

TEST_F(NLanguageTest, failedSwitchKeepsTheCurrentTextsAndSaysWhyAboutTheFile)
{
    writeLanguage(NLanguage::English, kEnglish);
    // The closing root tag is left out, so the XML is malformed and the word "broken" must not
    // reach the tables.
    writeLanguage(NLanguage::Japanese, "<root><Item name=\"PleaseSelectAFile\">broken</Item>");
    QDir(home.path()).mkpath("language/Turkce.dll"); // a folder where the file should be
    NLanguage language(NLanguage::English);
    EXPECT_TRUE(language.LastError().isEmpty());

    const QString japanese = home.path() + "/" + NLanguage::RelativePath(NLanguage::Japanese);
    const QString russian = home.path() + "/" + NLanguage::RelativePath(NLanguage::Russian);
    const QString turkish = home.path() + "/" + NLanguage::RelativePath(NLanguage::Turkce);
    // Three ways a file can fail, then two numbers outside 0 to 8. Russian has no file at all,
    // while Turkce has something at its path that cannot be read as a file, and the two get
    // different keys. An unknown number has no file to name, so the number goes into the arguments
    // instead.
    const struct {
        int type;
        const char* key;
        QString file;
        qsizetype arguments;
    } cases[] = {
        {NLanguage::Japanese, "LanguageFileDamaged", japanese, 3},
        {NLanguage::Russian, "LanguageFileMissing", russian, 0},
        {NLanguage::Turkce, "LanguageFileUnreadable", turkish, 1},
        {9, "LanguageUnknown", {}, 1},
        {-1, "LanguageUnknown", {}, 1},
    };
    // One object goes through all cases in turn, so each failure must leave the English texts
    // whole for the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_FALSE(language.ReplaceLanguage(NLanguage::NLangType(c.type)));
        EXPECT_EQ(language.LastError().key(), c.key);
        EXPECT_EQ(language.LastError().file(), c.file);
        EXPECT_EQ(language.LastError().arguments().size(), c.arguments)
            << QDebug::toString(language.LastError()).toStdString();
        EXPECT_EQ(language.Language(), NLanguage::English);
        EXPECT_EQ(language.GetParam("PleaseSelectAFile"), "Please select a screen first.");
        EXPECT_EQ(language.GetListParam("color", 1), "Green");
    }
    // The last case was -1, and its argument must have replaced those of the earlier failures.
    EXPECT_EQ(language.LastError().arguments(), QStringList{"-1"});
    ASSERT_TRUE(language.ReplaceLanguage(NLanguage::English));
    EXPECT_TRUE(language.LastError().isEmpty()) << "a success clears the last failure";
}

TEST_F(NLanguageTest, missingFileAtStartGivesEmptyTablesAndSaysSo)
{
    // No file is written for this test. The object stays usable: it reports -1 instead of the
    // language asked for, and lookups give empty strings.
    NLanguage language(NLanguage::Polish);
    EXPECT_EQ(language.Language(), -1);
    EXPECT_EQ(language.LastError().key(), "LanguageFileMissing");
    EXPECT_EQ(language.LastError().file(), home.path() + "/" + NLanguage::RelativePath(NLanguage::Polish));
    EXPECT_EQ(language.GetParam("PleaseSelectAFile"), "");
    EXPECT_TRUE(language.Items().isEmpty());
    EXPECT_TRUE(language.Lists().isEmpty());
}

// The position is the language number, which config.xml also stores: 2 is English there. Changing
// the order would give saved settings another language. Numbers outside the range give an empty
// name.
TEST(NLanguageFiles, nineFilesInTypeOrder)
{
    const char* expected[] = {"SimplifiedChinese.dll", "TraditionalChinese.dll", "English.dll",
                              "Japanese.dll", "Russian.dll", "Turkce.dll", "Iran.dll",
                              "Spanish.dll", "Polish.dll"};
    for (int type = 0; type < NLanguage::LanguageCount; ++type) {
        EXPECT_EQ(NLanguage::FileName(type), expected[type]);
        EXPECT_EQ(NLanguage::RelativePath(type), QString("language/") + expected[type]);
    }
    EXPECT_EQ(NLanguage::FileName(9), "");
    EXPECT_EQ(NLanguage::FileName(-1), "");
}

// A message is worded from the file: its arguments fill the placeholders in
// one pass, its file comes first, and a key the file lacks still says all.
TEST_F(NLanguageTest, wordsAMessageWithItsArgumentsAndFile)
{
    writeLanguage(NLanguage::English, R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <Item name="Two">%2 before %1, 100%</Item>
  <Item name="None">No arguments.</Item>
</root>
)");
    NLanguage language(NLanguage::English);
    // In the first case %1 becomes "a%2" and %2 becomes "7". Filling one marker after the other
    // would also replace the %2 that came in with the argument. The "%" after 100 has no digit and
    // stays. A marker without an argument stays visible, and a key without a text is followed by
    // its arguments, parted by commas.
    const struct {
        LanguageMessage message;
        const char* text;
    } cases[] = {
        {LanguageMessage("Two", "a%2", 7), "7 before a%2, 100%"},
        {LanguageMessage("None"), "No arguments."},
        {LanguageMessage("None").about(QStringLiteral("/x/y.rtf")), "/x/y.rtf: No arguments."},
        {LanguageMessage("Missing", 3, "b"), "Missing 3, b"},
        {LanguageMessage("Two", 1), "%2 before 1, 100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(language.Message(c.message).toStdString(), c.text);
}
