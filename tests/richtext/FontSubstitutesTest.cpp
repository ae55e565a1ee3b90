#include "FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// The families that draw `text` in `font`, falling back as Qt does.
QStringList DrawingFamilies(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
        families << run.rawFont().familyName();
    families.removeDuplicates();
    return families;
}

} // namespace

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
    EXPECT_EQ(substitutes.filter(QStringLiteral("AR PL UMing CN"), Qt::CaseInsensitive).size(), 1);
}

// Chinese text in a Latin font, on LEDs and in the windows, is drawn in
// SimSun's stand-in even where another installed CJK font ranks first with
// fontconfig; a kanji that font lacks still finds one that has it.
TEST(FontSubstitutes, hanCharactersAreDrawnInSimSunsStandInFirst)
{
    const QFont before = QGuiApplication::font();
    FontSubstitutes::install();
    FontSubstitutes::installInterfaceFont();
    const QString chinese = QStringLiteral("设置屏幕字幕");
    for (const QFont& font : {QFont(QStringLiteral("Arial"), 12), QFont(QStringLiteral("Times New Roman"), 12),
                              QGuiApplication::font()}) {
        EXPECT_EQ(DrawingFamilies(font, chinese).join(u',').toStdString(), "AR PL UMing CN")
            << "in " << font.families().join(u',').toStdString();
        EXPECT_TRUE(QFontMetrics(font).inFontUcs4(U'黒')) << "in " << font.families().join(u',').toStdString();
    }
    EXPECT_NE(DrawingFamilies(QGuiApplication::font(), QStringLiteral("Abc")).join(u',').toStdString(),
              "AR PL UMing CN")
        << "Latin keeps the interface family";
    QGuiApplication::setFont(before);
}
