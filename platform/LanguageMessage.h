#pragma once

#include <QDebug>
#include <QString>
#include <QStringList>

#include <type_traits>

// A message for the user from code that cannot word it itself, being below
// the language tables: the key of its text in the language files, the values
// for the text's %1, %2... and the file it is about, where there is one. The
// forms word it in the interface language (NLanguage::Message).
class LanguageMessage
{
public:
    LanguageMessage() = default;
    template <typename... Args>
    explicit LanguageMessage(const char* key, const Args&... arguments)
        : m_key(QString::fromLatin1(key)), m_arguments{argument(arguments)...}
    {
    }

    // The same message about `file`.
    LanguageMessage about(const QString& file) const
    {
        LanguageMessage message = *this;
        message.m_file = file;
        return message;
    }

    bool isEmpty() const { return m_key.isEmpty(); }
    const QString& key() const { return m_key; }
    const QStringList& arguments() const { return m_arguments; }
    const QString& file() const { return m_file; }
    bool operator==(const LanguageMessage&) const = default;

private:
    template <typename T>
    static QString argument(const T& value)
    {
        if constexpr (std::is_arithmetic_v<T>)
            return QString::number(value);
        else
            return QString(value);
    }

    QString m_key;
    QStringList m_arguments;
    QString m_file;
};

// For logs: the file, the key and its arguments, "file: Key(1, 2)".
inline QDebug operator<<(QDebug debug, const LanguageMessage& message)
{
    QDebugStateSaver saver(debug);
    debug.nospace().noquote();
    if (!message.file().isEmpty())
        debug << message.file() << ": ";
    debug << message.key() << '(' << message.arguments().join(QStringLiteral(", ")) << ')';
    return debug;
}
