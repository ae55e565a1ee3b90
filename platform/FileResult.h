#pragma once

#include <QString>

// The outcome of reading or writing a document file: success, or a message
// for the user that names the file and what went wrong.
class FileResult
{
public:
    static FileResult success() { return FileResult(); }
    static FileResult failure(const QString& message) { return FileResult(message); }

    bool ok() const { return m_message.isEmpty(); }
    explicit operator bool() const { return ok(); }
    const QString& message() const { return m_message; }

private:
    FileResult() = default;
    explicit FileResult(const QString& message)
        : m_message(message.isEmpty() ? QStringLiteral("Unknown error") : message) {}

    QString m_message;
};
