#pragma once

#include <QByteArray>

// A firmware file with its 20-byte header (version text, date, a zero byte
// and two header bytes) and `bodySize` bytes of a pattern after it.
inline QByteArray firmwareFile(qsizetype bodySize)
{
    QByteArray file = "QZV3.002012/03/04";
    file.append('\0').append(char(20)).append(char(7));
    for (qsizetype i = 0; i < bodySize; ++i)
        file.append(char(i % 251));
    return file;
}
