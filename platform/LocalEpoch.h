#pragma once

#include <QDateTime>

// Seconds from 1970-01-01 00:00 to a moment, both read as local wall-clock
// time: what controllers keep, since they know no time zone. Rounded to the
// nearest whole second.
class LocalEpoch
{
public:
    static qint64 seconds(const QDateTime& when);
};
