/*
 * Checks how AssignList fills a combo box from a named list in a language file: texts become
 * items, identifiers their data, and the wanted identifier the selection. The fixture writes a
 * small English file first, which each NLanguage built in a test then looks for.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>

#include "LanguageList.h"
#include "NLanguage.h"
#include "TempAppFolder.h"

namespace {

class LanguageListTest : public ::testing::Test
{
protected:
    LanguageListTest()
    {
        QDir(home.path()).mkpath("language");
        // Only English gets a file. The "Directions" entry stands between the colours, so entries
        // must be picked by name, not by position.
        QFile file(home.path() + "/" + NLanguage::RelativePath(NLanguage::English));
        if (file.open(QIODevice::WriteOnly))
            file.write(R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <List name="color" id="0">Red</List>
  <List name="color" id="1">Green</List>
  <List name="Directions" id="-1">Left</List>
  <List name="color" id="2">Yellow</List>
</root>
)");
    }

    TempAppFolder home;
};

} // namespace

TEST_F(LanguageListTest, fillsTextsAndIdentifiersAndSelects)
{
    NLanguage language(NLanguage::English);
    ASSERT_EQ(language.Language(), NLanguage::English) << QDebug::toString(language.LastError()).toStdString();
    QComboBox box;
    box.addItem("stale");

    // Three items prove that the stale one was removed.
    AssignList(language, &box, "color", 2);
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), "Red");
    EXPECT_EQ(box.itemData(1).toInt(), 1);
    EXPECT_EQ(box.itemText(2), "Yellow");
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(box.currentData().toInt(), 2);

    // An unknown identifier still fills the list but selects nothing.
    AssignList(language, &box, "color", 42);
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.currentIndex(), -1);

    AssignList(language, &box, "NoSuchList", 0);
    EXPECT_EQ(box.count(), 0);
}

TEST_F(LanguageListTest, aLanguageThatDidNotLoadFillsNothing)
{
    // No Polish file was written, so there is nothing to load, yet the old item must still go.
    NLanguage language(NLanguage::Polish);
    QComboBox box;
    box.addItem("stale");
    AssignList(language, &box, "color", 0);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.currentIndex(), -1);
}
