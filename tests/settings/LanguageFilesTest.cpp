/*
 * Checks the language files in the source folder against keys.txt and against each other.
 * readKeyList turns keys.txt into wanted items and lists. The parameterised tests then load one
 * language file per run into an NLanguage and compare its tables with those keys, with the English
 * text or with fixed names. The last test compares the source file with its copy in the build
 * folder byte by byte. No test depends on another, since each reads its files anew.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "NLanguage.h"

// Every key and list the program looks up must be in each of the nine
// language files, as keys.txt names them.
namespace {

const QString kSourceDir = QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR);
const QString kBuildDir = QStringLiteral(VELMORA_LANGUAGE_BUILD_DIR);

// Comes from a line such as "list color indexed 0 1". The ids are a minimum: a language file may
// hold further entries.
struct WantedList {
    QString name;
    bool indexed = false;
    QList<int> ids;
};

struct KeyList {
    QStringList items;
    QList<WantedList> lists;
};

// Returns empty lists when keys.txt cannot be opened. The loops over the keys would then pass
// without checking anything, so isReadable has to catch that case.
KeyList readKeyList()
{
    KeyList keys;
    QFile file(kSourceDir + "/keys.txt");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    while (!file.atEnd()) {
        // Only blanks separate words and the line end stays on the last one, so "item Foo" yields
        // "item" and "Foo" plus a newline. That is why each word is trimmed below.
        const QStringList words =
            QString::fromUtf8(file.readLine()).split(' ', Qt::SkipEmptyParts);
        if (words.size() < 2)
            continue;
        const QString kind = words[0].trimmed();
        if (kind == "item") {
            keys.items.append(words[1].trimmed());
        } else if (kind == "list") {
            WantedList list{words[1].trimmed(), false, {}};
            // The word "indexed" may stand anywhere after the name; the other words are read as
            // identifiers.
            for (const QString& word : words.mid(2)) {
                if (word.trimmed() == "indexed")
                    list.indexed = true;
                else
                    list.ids.append(word.trimmed().toInt());
            }
            keys.lists.append(list);
        }
    }
    return keys;
}

// Keeps repeated identifiers and the order of Lists(). The checks for duplicates and for position
// need both, and a lookup through GetListParam would show neither.
QList<NLanguage::NListParam> entriesOf(const NLanguage& language, const QString& name)
{
    QList<NLanguage::NListParam> entries;
    for (const auto& entry : language.Lists()) {
        if (entry.name == name)
            entries.append(entry);
    }
    return entries;
}

class LanguageFile : public ::testing::TestWithParam<int>
{
protected:
    QString path() const { return kSourceDir + "/" + NLanguage::FileName(GetParam()); }
};

} // namespace

// The floors make a missing or badly shortened keys.txt fail: 301 items and 16 lists are the least
// that pass.
TEST(LanguageKeyList, isReadable)
{
    const KeyList keys = readKeyList();
    EXPECT_GT(keys.items.size(), 300);
    EXPECT_GT(keys.lists.size(), 15);
}

TEST_P(LanguageFile, holdsEveryKeyWithAText)
{
    // The number -1 names no language file; the texts tested here are those LoadFile takes from
    // the source folder.
    NLanguage language(NLanguage::NLangType(-1));
    ASSERT_TRUE(language.LoadFile(path())) << QDebug::toString(language.LastError()).toStdString();
    // GetParam gives an empty string for an absent key as well as for an empty text, so one check
    // covers both.
    for (const QString& key : readKeyList().items)
        EXPECT_FALSE(language.GetParam(key).isEmpty()) << key.toStdString();
}

// A translation that drops or invents a "%1" shows the user a raw marker, or
// leaves out the file or value the message is about.
TEST_P(LanguageFile, fillsInTheSameValuesAsTheEnglishText)
{
    NLanguage english(NLanguage::NLangType(-1));
    ASSERT_TRUE(english.LoadFile(kSourceDir + "/" + NLanguage::FileName(NLanguage::English)));
    NLanguage language(NLanguage::NLangType(-1));
    ASSERT_TRUE(language.LoadFile(path())) << QDebug::toString(language.LastError()).toStdString();
    const QRegularExpression marker(QStringLiteral("%[1-9]"));
    const auto markers = [&](const QString& text) {
        QStringList found;
        for (const QRegularExpressionMatch& m : marker.globalMatch(text))
            found.append(m.captured());
        // Sorting and removing repeats leaves a set, so word order is free: "%2 of %1, %2" and
        // "%1: %2" both give %1 and %2.
        found.sort();
        found.removeDuplicates();
        return found;
    };
    for (const QString& key : readKeyList().items)
        EXPECT_EQ(markers(language.GetParam(key)), markers(english.GetParam(key))) << key.toStdString();
}

TEST_P(LanguageFile, holdsEveryListWithSoundIdentifiers)
{
    NLanguage language(NLanguage::NLangType(-1));
    ASSERT_TRUE(language.LoadFile(path())) << QDebug::toString(language.LastError()).toStdString();
    for (const WantedList& wanted : readKeyList().lists) {
        const auto entries = entriesOf(language, wanted.name);
        const std::string name = wanted.name.toStdString();
        // A missing list ends the test for this language, while the checks on single entries below
        // go on and report each fault.
        ASSERT_FALSE(entries.isEmpty()) << name;
        QSet<int> ids;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const auto& entry = entries[i];
            EXPECT_FALSE(entry.text.isEmpty()) << name << " " << entry.id;
            EXPECT_FALSE(ids.contains(entry.id)) << name << " repeats " << entry.id;
            ids.insert(entry.id);
            // The documents keep identifiers in a byte.
            EXPECT_TRUE(entry.id >= 0 && entry.id <= 255) << name << " " << entry.id;
            if (wanted.indexed) {
                // Entry i must have identifier i: identifiers 0, 2, 1 are unique but fail at
                // position 1.
                EXPECT_EQ(entry.id, i) << name << ": read back by position";
            }
        }
        for (int id : wanted.ids)
            EXPECT_TRUE(ids.contains(id)) << name << " lacks " << id;
    }
}

TEST_P(LanguageFile, digitGroupTypesAreTheFixedTypeNames)
{
    NLanguage language(NLanguage::NLangType(-1));
    ASSERT_TRUE(language.LoadFile(path()));
    // The position in the array is the identifier, 0 to 10. The same Chinese names are expected
    // from each language file, so these entries must stay untranslated.
    const char* names[] = {"普通数码管", "日期 - 年月日", "日期 - 星期", "时间 - 时分",
                           "时间 - 秒",  "时间 - 冒号",   "计时 - 天",   "计时 - 时",
                           "计时 - 分",  "计时 - 秒",     "温度"};
    for (int id = 0; id < int(std::size(names)); ++id)
        EXPECT_EQ(language.GetListParam("SetDigitalMode", id), QString::fromUtf8(names[id]));
}

// Both files are opened without text mode, so a difference in line ends alone counts as a
// difference.
TEST_P(LanguageFile, buildCopyBesideTheProgramEqualsTheSource)
{
    QFile source(path());
    QFile copy(kBuildDir + "/" + NLanguage::FileName(GetParam()));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << copy.fileName().toStdString();
    EXPECT_EQ(source.readAll(), copy.readAll());
}

INSTANTIATE_TEST_SUITE_P(AllNine, LanguageFile, ::testing::Range(0, NLanguage::LanguageCount),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // ending is cut: "Polish.dll" becomes "Polish".
                             return NLanguage::FileName(info.param).chopped(4).toStdString();
                         });
