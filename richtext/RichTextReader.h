#pragma once

#include "RichTextFormat.h"

#include <QByteArray>

#include <memory>

class QTextDocument;

// What the readers of the stored form and of RTF have in common: the
// document being made, the first failure, and the result that carries one
// or the other. Only the first failure is kept; what goes wrong after it
// follows from it and would hide the cause.
class RichTextReader
{
public:
    virtual ~RichTextReader() = default;

    RichTextFormat::ReadResult run(const QByteArray& bytes);

protected:
    // Reads `bytes` into m_document; false once fail() has been called.
    virtual bool parse(const QByteArray& bytes) = 0;

    bool fail(const LanguageMessage& message);
    bool failed() const { return !m_error.isEmpty(); }

    std::unique_ptr<QTextDocument> m_document;

private:
    LanguageMessage m_error;
};
