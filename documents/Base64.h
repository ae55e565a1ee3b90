#pragma once

#include <QByteArray>
#include <QString>

// Streams in project files are Base64 text (RFC 4648 alphabet, "=" padding,
// no line breaks). An empty stream gives an empty text.
QString Base64Encode(const QByteArray& stream);
// Empties `stream`, then fills it from `text`; characters outside the
// alphabet are passed over.
void Base64Decode(QByteArray& stream, const QString& text);
