/*
 * Turns the outcome of a subclass's parse() into a result: a finished document is moved out, a
 * partial one stays behind.
 */
#include "RichTextReader.h"

#include <QTextDocument>

RichTextFormat::ReadResult RichTextReader::run(const QByteArray& bytes)
{
    RichTextFormat::ReadResult result;
    if (parse(bytes))
        result.document = std::move(m_document);
    else
        result.error = m_error;
    return result;
}

bool RichTextReader::fail(const LanguageMessage& message)
{
    if (m_error.isEmpty())
        m_error = message;
    return false;
}
