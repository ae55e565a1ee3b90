#include "FontSubstitutes.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>

#include <array>
#include <utility>

namespace {

// "宋体" is SimSun's own name; Chinese documents carry either spelling.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 4> kSubstitutes{{
    {u"SimSun", u"AR PL UMing CN"},
    {u"宋体", u"AR PL UMing CN"},
    {u"Arial", u"Liberation Sans"},
    {u"Times New Roman", u"Liberation Serif"},
}};

// Chinese Windows draws Chinese text set in a Latin font in SimSun. Left to
// fontconfig, the Japanese Gothic that covers the kanji SimSun's stand-in
// lacks would draw every Han character instead.
constexpr const char16_t* kHanStandIn = u"AR PL UMing CN";

} // namespace

void FontSubstitutes::install()
{
    // QFont keeps each substitute once, so installing again changes nothing.
    for (const auto& [windows, standIn] : kSubstitutes) {
        QFont::insertSubstitution(QString::fromUtf16(windows), QString::fromUtf16(standIn));
        QFont::insertSubstitution(QString::fromUtf16(windows), QString::fromUtf16(kHanStandIn));
    }
}

// The application font names a generic family, which Qt does not find by
// that name: the family it resolves to leads the list.
void FontSubstitutes::installInterfaceFont()
{
    QFont font = QGuiApplication::font();
    const QString family = QFontInfo(font).family();
    const QString han = QString::fromUtf16(kHanStandIn);
    if (font.families() == QStringList{family, han})
        return;
    font.setFamilies({family, han});
    QGuiApplication::setFont(font);
}

QStringList FontSubstitutes::windowsFamilies()
{
    QStringList families;
    for (const auto& entry : kSubstitutes)
        families << QString::fromUtf16(entry.first);
    return families;
}

QString FontSubstitutes::standInFor(const QString& windowsFamily)
{
    for (const auto& [windows, standIn] : kSubstitutes) {
        if (windowsFamily.compare(QString::fromUtf16(windows), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(standIn);
    }
    return {};
}
