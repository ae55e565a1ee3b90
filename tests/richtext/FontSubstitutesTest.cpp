#include "FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

// The LED pages depend on these exact fonts; a missing package must fail
// here, not show up as slightly different pages elsewhere.
TEST(FontSubstitutes, windowsFamiliesResolveToTheirStandIns)
{
    FontSubstitutes::install();
    const QStringList installed = QFontDatabase::families();
    for (const QString& windows : FontSubstitutes::windowsFamilies()) {
        const QString standIn = FontSubstitutes::standInFor(windows);
        ASSERT_TRUE(installed.contains(standIn))
            << standIn.toStdString() << " is not installed (scripts/setup installs fonts-arphic-uming and "
            << "fonts-liberation2); it stands in for " << windows.toStdString();
        QFont font(windows);
        font.setPixelSize(16);
        EXPECT_EQ(QFontInfo(font).family(), standIn) << "for " << windows.toStdString();
    }
}

TEST(FontSubstitutes, namesTheStandInsOfTheDesign)
{
    EXPECT_EQ(FontSubstitutes::standInFor(QStringLiteral("SimSun")), QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(FontSubstitutes::standInFor(QStringLiteral("宋体")), QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(FontSubstitutes::standInFor(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(FontSubstitutes::standInFor(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(FontSubstitutes::standInFor(QStringLiteral("Comic Sans MS")).isEmpty());
}

TEST(FontSubstitutes, installingTwiceAddsNothing)
{
    FontSubstitutes::install();
    FontSubstitutes::install();
    const QStringList substitutes = QFont::substitutes(QStringLiteral("Arial"));
    EXPECT_EQ(substitutes.filter(QStringLiteral("Liberation Sans"), Qt::CaseInsensitive).size(), 1);
}
