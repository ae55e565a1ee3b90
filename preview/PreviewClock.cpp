/*
 * Builds the real clock; a random bound below 1 counts as 1, giving 0.
 */
#include "PreviewClock.h"

#include <QRandomGenerator>

PreviewClock PreviewClock::System()
{
    return {[] { return QDateTime::currentDateTime(); },
            [](int bound) { return int(QRandomGenerator::global()->bounded(quint32(qMax(1, bound)))); }};
}
