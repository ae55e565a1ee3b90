#include "IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

#include "AnsiCodec.h"

namespace {

// Bigger files are not advertisement files; reading stops there.
constexpr qint64 MaxIniBytes = 1 << 20;

bool isComment(QStringView line)
{
    return line.startsWith(u';') || line.startsWith(u'#');
}

// "[name]" gives name; anything else a null view.
QStringView sectionHeader(QStringView line)
{
    if (line.size() < 2 || !line.startsWith(u'[') || !line.endsWith(u']'))
        return {};
    return line.sliced(1, line.size() - 2).trimmed();
}

// Hands `take` each "key=value" line of `section`, in file order, until it
// says it has had enough. One pass over the text, with views into it: the
// program reads the file again on every call, so this runs often. Rows end at
// any '\r' or '\n'; the empty row that a split inside "\r\n" leaves falls
// away with the blank lines.
template <typename Take>
void forEachLine(QStringView text, QStringView section, Take take)
{
    bool inSection = false;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QStringView row = text.sliced(start, end - start).trimmed();
        start = end + 1;
        if (row.isEmpty() || isComment(row))
            continue;
        const QStringView header = sectionHeader(row);
        if (!header.isNull()) {
            inSection = header.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = row.indexOf(u'=');
        if (!inSection || eq <= 0)
            continue;
        if (!take(row.first(eq).trimmed(), row.sliced(eq + 1).trimmed()))
            return;
    }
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
    // Asked for the whole limit at once, QFile makes a buffer that size on
    // every read, however small the file.
    const QByteArray bytes = file.read(std::min(file.size(), MaxIniBytes));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return AnsiCodec::system().decode(bytes);
    return text;
}

QStringList IniFile::sectionLinesOf(const QString& text, const QString& section)
{
    QStringList lines;
    forEachLine(text, section, [&lines](QStringView key, QStringView value) {
        QString line;
        line.reserve(key.size() + 1 + value.size());
        line.append(key).append(u'=').append(value);
        lines << line;
        return true;
    });
    return lines;
}

QStringList IniFile::sectionLines(const QString& section) const
{
    return sectionLinesOf(readText(), section);
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    QString found = fallback;
    forEachLine(readText(), section, [&](QStringView lineKey, QStringView value) {
        if (lineKey.compare(key, Qt::CaseInsensitive) != 0)
            return true;
        found = value.toString();
        return false;
    });
    return found;
}

int IniFile::intValue(const QString& section, const QString& key, int fallback) const
{
    bool ok = false;
    const int v = value(section, key).toInt(&ok);
    return ok ? v : fallback;
}
