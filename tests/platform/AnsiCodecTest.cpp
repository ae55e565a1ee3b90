#include <gtest/gtest.h>

#include "AnsiCodec.h"

#include <QLocale>

TEST(AnsiCodec, picksTheCodePageWindowsPicksForTheLocale)
{
    const struct { const char* locale; int codePage; } cases[] = {
        {"zh_CN", 936}, {"zh_SG", 936}, {"zh_TW", 950}, {"zh_HK", 950}, {"ja_JP", 932},
        {"ko_KR", 949}, {"ru_RU", 1251}, {"uk_UA", 1251}, {"tr_TR", 1254}, {"fa_IR", 1256},
        {"pl_PL", 1250}, {"cs_CZ", 1250}, {"en_US", 1252}, {"es_ES", 1252}, {"C", 1252},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiCodec::codePageForLocale(c.locale), c.codePage) << c.locale;
}

TEST(AnsiCodec, aLocaleWithoutALanguageTakesTheInterfaceLanguagesCodePage)
{
    const struct
    {
        int fromEnvironment;
        const char* locale;
        int interfaceCodePage;
        int chosen;
    } cases[] = {
        {0, "C", 936, 936},       // C.UTF-8: the interface language decides
        {0, "POSIX", 950, 950},
        {0, "C", 0, 1252},        // nothing known yet
        {0, "zh_CN", 1252, 936},  // a locale with a language decides
        {0, "en_US", 936, 1252},
        {1251, "C", 936, 1251},   // the environment wins over both
        {932, "zh_CN", 936, 932},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiCodec::chooseCodePage(c.fromEnvironment, QLocale(QLatin1String(c.locale)), c.interfaceCodePage),
                  c.chosen)
            << c.locale << " " << c.interfaceCodePage;
}

TEST(AnsiCodec, saysWhetherATextFitsTheCodePage)
{
    const struct
    {
        int codePage;
        const char* text;
        bool fits;
    } cases[] = {
        {1252, "café", true}, {1252, "LED屏", false}, {936, "LED屏", true}, {936, "😀", false}, {1252, "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiCodec(c.codePage).canEncode(QString::fromUtf8(c.text)), c.fits) << c.codePage << " " << c.text;
}

TEST(AnsiCodec, encodesAndDecodesDoubleByteText)
{
    const AnsiCodec gbk(936);
    const QByteArray bytes = gbk.encode(QString::fromUtf8("LED屏"));
    EXPECT_EQ(bytes, QByteArray("LED\xC6\xC1"));
    EXPECT_EQ(gbk.decode(bytes), QString::fromUtf8("LED屏"));
}

TEST(AnsiCodec, charactersTheCodePageLacksBecomeQuestionMarks)
{
    const AnsiCodec western(1252);
    EXPECT_EQ(western.encode(QString::fromUtf8("a屏b😀c")), "a?b?c");
    EXPECT_EQ(western.encode(QString::fromUtf8("café")), "caf\xE9");
}

TEST(AnsiCodec, prefixNeverCutsADoubleByteCharacter)
{
    const AnsiCodec gbk(936);
    const QByteArray text = "a\xC6\xC1\xC6\xC1";
    EXPECT_EQ(gbk.prefixLength(text, 2), 1);
    EXPECT_EQ(gbk.prefixLength(text, 3), 3);
    EXPECT_EQ(gbk.prefixLength(text, 4), 3);
    EXPECT_EQ(gbk.prefixLength(text, 100), 5);
    EXPECT_EQ(AnsiCodec(1252).prefixLength(text, 2), 2);
}

// Whatever the locale: once text has been encoded, neither a later interface
// language nor a changed environment moves this run to another code page.
// The environment is changed as well because it wins under every locale, so a
// codec chosen afresh at each use shows here even where the locale names a
// language and would ignore the interface language.
TEST(AnsiCodec, theCodePageOfARunStaysAsFirstUsed)
{
    const QByteArray savedEnvironment = qgetenv("VELMORA_CODEPAGE");
    const bool hadEnvironment = qEnvironmentVariableIsSet("VELMORA_CODEPAGE");
    const int first = AnsiCodec::system().codePage();
    for (int later : {936, 1251, 932, 1252}) {
        if (later == first)
            continue;
        qputenv("VELMORA_CODEPAGE", QByteArray::number(later));
        AnsiCodec::setInterfaceCodePage(later);
        EXPECT_EQ(AnsiCodec::system().codePage(), first) << later;
    }
    if (hadEnvironment)
        qputenv("VELMORA_CODEPAGE", savedEnvironment);
    else
        qunsetenv("VELMORA_CODEPAGE");
}
