#include "IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include "AnsiCodec.h"

namespace {

// Bigger files are not advertisement files; reading stops there.
constexpr qint64 MaxIniBytes = 1 << 20;

bool isComment(QStringView line)
{
    return line.startsWith(u';') || line.startsWith(u'#');
}

// "[name]" gives name; anything else a null string.
QString sectionHeader(QStringView line)
{
    if (line.size() < 2 || !line.startsWith(u'[') || !line.endsWith(u']'))
        return {};
    return line.mid(1, line.size() - 2).trimmed().toString();
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QString IniFile::readText() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(MaxIniBytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return AnsiCodec::system().decode(bytes);
    return text;
}

QStringList IniFile::sectionLinesOf(const QString& text, const QString& section)
{
    QStringList lines;
    bool inSection = false;
    const QStringList rows = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& raw : rows) {
        const QString row = raw.trimmed();
        if (row.isEmpty() || isComment(row))
            continue;
        const QString header = sectionHeader(row);
        if (!header.isNull()) {
            inSection = header.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = row.indexOf(u'=');
        if (!inSection || eq <= 0)
            continue;
        lines << row.left(eq).trimmed() + u'=' + row.mid(eq + 1).trimmed();
    }
    return lines;
}

QStringList IniFile::sectionLines(const QString& section) const
{
    return sectionLinesOf(readText(), section);
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    for (const QString& line : sectionLines(section)) {
        const qsizetype eq = line.indexOf(u'=');
        if (line.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return fallback;
}

int IniFile::intValue(const QString& section, const QString& key, int fallback) const
{
    bool ok = false;
    const int v = value(section, key).toInt(&ok);
    return ok ? v : fallback;
}
