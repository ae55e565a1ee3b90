#pragma once

#include "LanguageMessage.h"

// The outcome of reading or writing a document file: success, or a message
// for the user that names the file and what went wrong. The message is a key
// of the language files with its details, so that the forms word it in the
// interface language (NLanguage::Message).
class FileResult
{
public:
    static FileResult success() { return FileResult(); }
    static FileResult failure(const LanguageMessage& message) { return FileResult(message); }

    // A failure stays one even when its message is empty, so that nothing
    // that went wrong is ever taken for a success.
    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const LanguageMessage& message() const { return m_message; }

private:
    FileResult() = default;
    explicit FileResult(const LanguageMessage& message) : m_failed(true), m_message(message) {}

    bool m_failed = false;
    LanguageMessage m_message;
};
