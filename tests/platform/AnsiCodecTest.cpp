#include <gtest/gtest.h>

#include "AnsiCodec.h"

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
