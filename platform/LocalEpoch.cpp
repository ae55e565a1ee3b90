#include "LocalEpoch.h"

qint64 LocalEpoch::seconds(const QDateTime& when)
{
    const QTime time = when.time();
    // The wall-clock reading, taken as if it were UTC, has no offset to undo.
    const qint64 whole = QDateTime(when.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC)
                             .toSecsSinceEpoch();
    return whole + (time.msec() >= 500 ? 1 : 0);
}
