#include "NLanguage.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QXmlStreamReader>

#include "AppFolder.h"

Q_LOGGING_CATEGORY(lcLanguage, "velmora.model.language")

namespace {

constexpr const char* kFileNames[NLanguage::LanguageCount] = {
    "SimplifiedChinese.dll", "TraditionalChinese.dll", "English.dll",
    "Japanese.dll",          "Russian.dll",            "Turkce.dll",
    "Iran.dll",              "Spanish.dll",            "Polish.dll",
};

// Why a language file did not load must be told even when no language file
// loads at all: the loader's own reasons, as English.dll words them.
QString LoaderText(const QString& key)
{
    static const QHash<QString, QString> texts = {
        {QStringLiteral("LanguageFileMissing"), QStringLiteral("The file was not found.")},
        {QStringLiteral("LanguageFileUnreadable"), QStringLiteral("The file could not be opened: %1")},
        {QStringLiteral("LanguageFileDamaged"),
         QStringLiteral("The file is not well-formed XML (line %1, column %2: %3).")},
        {QStringLiteral("LanguageUnknown"), QStringLiteral("There is no language number %1.")},
    };
    return texts.value(key);
}

} // namespace

NLanguage::NLanguage(NLangType type)
{
    ReplaceLanguage(type);
}

QString NLanguage::FileName(int type)
{
    if (type < 0 || type >= LanguageCount)
        return {};
    return QString::fromLatin1(kFileNames[type]);
}

QString NLanguage::LocaleName(int type)
{
    static const char* const names[LanguageCount] = {"zh_CN", "zh_TW", "en", "ja", "ru", "tr", "fa", "es", "pl"};
    if (type < 0 || type >= LanguageCount)
        return {};
    return QString::fromLatin1(names[type]);
}

Qt::LayoutDirection NLanguage::Direction(int type)
{
    const QString locale = LocaleName(type);
    return locale.isEmpty() ? Qt::LeftToRight : QLocale(locale).textDirection();
}

QString NLanguage::RelativePath(int type)
{
    const QString name = FileName(type);
    return name.isEmpty() ? QString() : QStringLiteral("language/") + name;
}

bool NLanguage::ReplaceLanguage(NLangType type)
{
    const QString relative = RelativePath(type);
    if (relative.isEmpty())
        return Fail(LanguageMessage("LanguageUnknown", int(type)));
    const QString path = AppFolder::resource(relative);
    if (path.isEmpty())
        return Fail(LanguageMessage("LanguageFileMissing").about(AppFolder::file(relative)));
    if (!Load(path))
        return false;
    m_language = type;
    return true;
}

bool NLanguage::LoadFile(const QString& path)
{
    return Load(path);
}

// Parses into fresh tables and swaps them in only when the whole file was
// read, so a damaged file never leaves the program half translated.
bool NLanguage::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(LanguageMessage("LanguageFileUnreadable", file.errorString()).about(path));
    QXmlStreamReader reader(&file);
    Tables tables;
    ReadTables(reader, tables);
    if (reader.hasError()) {
        return Fail(LanguageMessage("LanguageFileDamaged", reader.lineNumber(), reader.columnNumber(),
                                    reader.errorString())
                        .about(path));
    }
    m_items = std::move(tables.items);
    m_lists = std::move(tables.lists);
    m_firstItem.clear();
    // Duplicate keys are all kept; a lookup finds the first in file order.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (!m_firstItem.contains(m_items[i].name))
            m_firstItem.insert(m_items[i].name, i);
    }
    m_lastError = LanguageMessage();
    return true;
}

bool NLanguage::Fail(const LanguageMessage& error)
{
    m_lastError = error;
    qCWarning(lcLanguage) << "language file not loaded:" << error;
    return false;
}

// Every "Item" and "List" element with a name counts, at any depth, in the
// order it opens. Its text is all the text inside it, that of entries nested
// in it included; blanks alone between elements are not text.
void NLanguage::ReadTables(QXmlStreamReader& reader, Tables& into)
{
    // The elements open at the reader's place, each with the entry it began.
    QList<OpenEntry> open;
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            open.append(Begin(reader, into));
            break;
        case QXmlStreamReader::EndElement:
            open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isWhitespace())
                break;
            for (const OpenEntry& entry : std::as_const(open)) {
                if (entry.index < 0)
                    continue;
                QString& text = entry.item ? into.items[entry.index].text : into.lists[entry.index].text;
                text += reader.text();
            }
            break;
        default:
            break;
        }
    }
}

// The entry the element at the reader's place begins, added to the tables;
// none when the element is not one.
NLanguage::OpenEntry NLanguage::Begin(const QXmlStreamReader& reader, Tables& into)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    if (!attributes.hasAttribute(QStringLiteral("name")))
        return {};
    const QString name = attributes.value(QStringLiteral("name")).toString();
    const QStringView tag = reader.qualifiedName();
    if (tag == QLatin1String("Item")) {
        into.items.append({name, {}});
        return {true, into.items.size() - 1};
    }
    if (tag == QLatin1String("List")) {
        bool ok = false;
        int id = attributes.value(QStringLiteral("id")).toInt(&ok);
        if (!ok)
            id = 0;
        into.lists.append({name, {}, id});
        return {false, into.lists.size() - 1};
    }
    return {};
}

QString NLanguage::GetParam(const QString& key) const
{
    const auto found = m_firstItem.constFind(key);
    return found == m_firstItem.constEnd() ? QString() : m_items[*found].text;
}

QString NLanguage::GetListParam(const QString& name, int id) const
{
    for (const NListParam& entry : m_lists) {
        if (entry.id == id && entry.name == name)
            return entry.text;
    }
    return {};
}

QString NLanguage::Message(const LanguageMessage& message) const
{
    const QString file = message.file().isEmpty()
        ? QString()
        : QDir::toNativeSeparators(message.file()) + QStringLiteral(": ");
    QString text = GetParam(message.key());
    if (text.isEmpty())
        text = LoaderText(message.key());
    const QStringList& arguments = message.arguments();
    if (text.isEmpty())
        return file + message.key() + (arguments.isEmpty() ? QString() : QStringLiteral(" ") + arguments.join(QStringLiteral(", ")));
    // One pass, so that an argument holding "%2" stays as it is.
    QString out = file;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int n = i + 1 < text.size() && text[i] == u'%' ? text[i + 1].digitValue() : -1;
        if (n >= 1 && n <= arguments.size()) {
            out += arguments[n - 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

