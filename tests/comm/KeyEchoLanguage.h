#pragma once

#include "NLanguage.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>

// A language loaded from a file of its own in which every key given reads
// "t(<key>)", so a test can tell a looked-up text from a fixed one. Each
// named list gets the entries given, each reading its name and id, or the
// text given for it.
class KeyEchoLanguage
{
public:
    struct List {
        const char* name;
        QList<int> ids;
        QStringList texts = {};
    };

    explicit KeyEchoLanguage(const QStringList& keys, std::initializer_list<List> lists = {})
        : m_language(NLanguage::English)
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Language>\n";
        for (const QString& key : keys)
            xml += "  <Item name=\"" + key.toUtf8() + "\">" + T(key).toUtf8() + "</Item>\n";
        for (const List& list : lists) {
            for (qsizetype i = 0; i < list.ids.size(); ++i) {
                const QByteArray id = QByteArray::number(list.ids[i]);
                const QByteArray text = i < list.texts.size() ? list.texts[i].toUtf8() : list.name + id;
                xml += QByteArray("  <List name=\"") + list.name + "\" id=\"" + id + "\">" + text + "</List>\n";
            }
        }
        xml += "</Language>\n";
        QFile file(m_dir.filePath("English.dll"));
        if (file.open(QIODevice::WriteOnly))
            file.write(xml);
        file.close();
        m_loaded = m_language.LoadFile(file.fileName());
    }

    bool loaded() const { return m_loaded; }
    const NLanguage& get() const { return m_language; }

    static QString T(const QString& key) { return "t(" + key + ")"; }

private:
    QTemporaryDir m_dir;
    NLanguage m_language;
    bool m_loaded = false;
};
