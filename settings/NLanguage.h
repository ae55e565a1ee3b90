#pragma once

#include "LanguageMessage.h"

#include <QHash>
#include <QList>
#include <QString>

class QXmlStreamReader;

// The user-interface texts of one language: `Item` entries (key -> text) and
// `List` entries (list name, identifier, text), read from one of the nine
// language files in language/ beside the program.
class NLanguage
{
public:
    enum NLangType : int {
        SimplifiedChinese = 0,
        TraditionalChinese = 1,
        English = 2,
        Japanese = 3,
        Russian = 4,
        Turkce = 5,
        Iran = 6,
        Spanish = 7,
        Polish = 8,
    };
    static constexpr int LanguageCount = 9;

    struct NLangParam {
        QString name;
        QString text;
    };
    struct NListParam {
        QString name;
        QString text;
        int id = 0;
    };

    explicit NLanguage(NLangType type);

    // Loads the file of another language. False, with the texts loaded before
    // left in place, when the file is missing or is not a language file;
    // LastError() then says why, about the file.
    bool ReplaceLanguage(NLangType type);
    // The same for a file given by path (the language stays what it was).
    bool LoadFile(const QString& path);

    // Text of the first `Item` named exactly `key`; empty when there is none.
    QString GetParam(const QString& key) const;
    // Text of the first entry of list `name` with identifier `id`; empty when
    // there is none.
    QString GetListParam(const QString& name, int id) const;
    // The text of `message`, its %1, %2... replaced by the message's
    // arguments, after the name of its file when it has one ("file: text").
    // A key this file lacks shows as the key with its arguments, so that
    // nothing the message says is lost.
    QString Message(const LanguageMessage& message) const;

    // The language whose file was last loaded; -1 before the first success.
    int Language() const { return m_language; }
    // Why the last load failed, for Message() to word in the language still
    // loaded; empty after a load that succeeded.
    const LanguageMessage& LastError() const { return m_lastError; }

    const QList<NLangParam>& Items() const { return m_items; }
    const QList<NListParam>& Lists() const { return m_lists; }

    // "English.dll" and so on; empty outside 0 to 8.
    static QString FileName(int type);
    // The locale of the language's texts ("zh_CN", "en"...), whose code page
    // goes with them; empty outside 0 to 8.
    static QString LocaleName(int type);
    // Right to left for a language written so (Farsi), else left to right.
    static Qt::LayoutDirection Direction(int type);
    // "language/English.dll", relative to the program folder; empty outside 0 to 8.
    static QString RelativePath(int type);

private:
    struct Tables {
        QList<NLangParam> items;
        QList<NListParam> lists;
    };
    // An element being read: the table and place of the entry it began, or
    // no place when it is not an entry.
    struct OpenEntry {
        bool item = false;
        qsizetype index = -1;
    };
    static void ReadTables(QXmlStreamReader& reader, Tables& into);
    static OpenEntry Begin(const QXmlStreamReader& reader, Tables& into);
    bool Load(const QString& path);
    bool Fail(const LanguageMessage& error);

    QList<NLangParam> m_items;
    QList<NListParam> m_lists;
    QHash<QString, qsizetype> m_firstItem;
    int m_language = -1;
    LanguageMessage m_lastError;
};
