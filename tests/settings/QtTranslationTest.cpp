/*
 * Checks that a QtTranslation object makes Qt's own button texts appear in a chosen interface
 * language and withdraws them when it is destroyed. The parameterized test builds one object per
 * language and compares the translated "Cancel" with the expected word, inside and after the
 * object's scope. The last test keeps a single object and switches it between languages. Both skip
 * when the .qm files they need are absent.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <ostream>

#include "NLanguage.h"
#include "QtTranslation.h"

namespace {

// The text Qt's standard Cancel button shows.
QString cancelText()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

bool shipped(int language)
{
    // FileName() carries no suffix, so ".qm" is added here. A missing file makes the tests skip
    // instead of fail, because the translations come from a separate system package.
    return QFileInfo::exists(QtTranslation::Folder() + QLatin1Char('/') + QtTranslation::FileName(language)
                             + QStringLiteral(".qm"));
}

struct Expected {
    int language;
    const char* cancel;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Expected. Without it a failing case would print the struct as raw bytes.
void PrintTo(const Expected& expected, std::ostream* out)
{
    *out << NLanguage::FileName(expected.language).toStdString();
}

class QtTranslationOf : public ::testing::TestWithParam<Expected>
{
};

} // namespace

// Each interface language reaches its own file of Qt's: Traditional Chinese
// is not given the Simplified one, nor Persian Arabic.
TEST_P(QtTranslationOf, standardButtonsSpeakTheInterfaceLanguage)
{
    const Expected expected = GetParam();
    if (!shipped(expected.language))
        GTEST_SKIP() << QtTranslation::FileName(expected.language).toStdString() << ".qm is not installed in "
                     << QtTranslation::Folder().toStdString() << " (scripts/setup installs qt6-translations-l10n)";
    {
        // The inner block ends this object's life before the last check, which expects the English
        // source text back.
        QtTranslation translation(expected.language);
        EXPECT_TRUE(translation.Installed());
        EXPECT_EQ(cancelText(), QString::fromUtf8(expected.cancel));
    }
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel")) << "gone with its owner";
}

INSTANTIATE_TEST_SUITE_P(NineLanguages, QtTranslationOf,
                         ::testing::Values(Expected{NLanguage::SimplifiedChinese, "取消"},
                                           Expected{NLanguage::TraditionalChinese, "取消"},
                                           Expected{NLanguage::English, "Cancel"},
                                           Expected{NLanguage::Japanese, "キャンセル"},
                                           Expected{NLanguage::Russian, "Отмена"},
                                           Expected{NLanguage::Turkce, "İptal"},
                                           Expected{NLanguage::Iran, "انصراف"},
                                           Expected{NLanguage::Spanish, "Cancelar"},
                                           Expected{NLanguage::Polish, "Anuluj"}),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, so the file name is cut at its first dot: "abc.xyz" would
                             // give "abc".
                             return NLanguage::FileName(info.param.language).section(QLatin1Char('.'), 0, 0).toStdString();
                         });

TEST(QtTranslation, aSwitchReplacesTheTranslationAndALanguageWithoutOneLeavesEnglish)
{
    if (!shipped(NLanguage::Japanese) || !shipped(NLanguage::Russian))
        GTEST_SKIP() << "Qt's Japanese and Russian translations are not installed in "
                     << QtTranslation::Folder().toStdString() << " (scripts/setup installs qt6-translations-l10n)";
    QtTranslation translation(NLanguage::Japanese);
    EXPECT_TRUE(translation.Switch(NLanguage::Russian));
    EXPECT_EQ(cancelText(), QString::fromUtf8("Отмена")) << "the Japanese one is no longer asked";

    // Neither value names a language. Each must give an empty file name and a failed switch that
    // also drops the translation installed before it, so the button reads English again.
    for (const int unknown : {-1, NLanguage::LanguageCount}) {
        EXPECT_TRUE(QtTranslation::FileName(unknown).isEmpty());
        EXPECT_FALSE(translation.Switch(unknown)) << unknown;
        EXPECT_FALSE(translation.Installed());
        EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
    }
    // A failed switch must leave the object usable, so a valid language installs again afterwards.
    EXPECT_TRUE(translation.Switch(NLanguage::Japanese));
    EXPECT_EQ(cancelText(), QString::fromUtf8("キャンセル"));
}
