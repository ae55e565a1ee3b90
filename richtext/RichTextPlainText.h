#pragma once

#include <QByteArray>
#include <QString>

class AnsiCodec;
class QTextDocument;

// The text-only export that goes to controllers: every paragraph (table cells
// included, in document order) on a line of its own, lines separated by CR LF,
// pictures left out, a horizontal line written as one "-".
class RichTextPlainText
{
public:
    static QString toText(const QTextDocument& document);
    // The same text as 8-bit text in `codec`'s code page.
    static QByteArray toAnsi(const QTextDocument& document, const AnsiCodec& codec);
};
