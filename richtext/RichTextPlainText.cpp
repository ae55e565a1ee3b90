/*
 * Walks the document block by block and joins the pieces into one string, which toAnsi() then
 * passes through the codec.
 */
#include "RichTextPlainText.h"

#include "AnsiCodec.h"

#include <QTextBlock>
#include <QTextDocument>

QString RichTextPlainText::toText(const QTextDocument& document)
{
    static const QString kLineBreak = QStringLiteral("\r\n");
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            lines << QStringLiteral("-");
            continue;
        }
        QString text = block.text();
        text.remove(QChar::ObjectReplacementCharacter);
        // A soft line break inside a paragraph becomes CR LF as well, so one block can give
        // several lines.
        text.replace(QChar::LineSeparator, kLineBreak);
        lines << text;
    }
    return lines.join(kLineBreak);
}

QByteArray RichTextPlainText::toAnsi(const QTextDocument& document, const AnsiCodec& codec)
{
    return codec.encode(toText(document));
}
