#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <functional>

// Where the preview takes the local date and time and its random effect
// picks from. Tests put in fixed ones.
struct PreviewClock
{
    std::function<QDateTime()> now;
    // A number from 0 to bound - 1.
    std::function<int(int bound)> random;

    // The PC's local clock and the system's random generator.
    static PreviewClock System();
};
