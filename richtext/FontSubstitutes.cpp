#include "FontSubstitutes.h"

#include <QFont>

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

} // namespace

void FontSubstitutes::install()
{
    // QFont keeps each substitute once, so installing again changes nothing.
    for (const auto& [windows, standIn] : kSubstitutes)
        QFont::insertSubstitution(QString::fromUtf16(windows), QString::fromUtf16(standIn));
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
