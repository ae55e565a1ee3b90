/*
 * Converts byte arrays to Base64 text and back with Qt's codec.
 */
#include "Base64.h"

QString Base64Encode(const QByteArray& stream)
{
    return QString::fromLatin1(stream.toBase64());
}

void Base64Decode(QByteArray& stream, const QString& text)
{
    stream = QByteArray::fromBase64(text.toLatin1());
}
