#pragma once

#include <QtGlobal>

#include <vector>

// What a countdown region shows for a number of seconds: the shown units
// (by the "Unit" bits 8 days, 4 hours, 2 minutes, 1 seconds), largest first,
// each with its value, digit count and label, and the width of the whole
// count in pixels.
class CountdownLayout
{
public:
    enum Unit { Days = 0, Hours = 1, Minutes = 2, Seconds = 3 };

    struct Shown
    {
        Unit unit = Days;
        qint64 value = 0;
        int digits = 0;       // value digits, at least the unit's minimum
        int labelAdvance = 0; // pixels
    };

    // The largest shown unit takes all of `seconds`, every further one what
    // the previous shown unit leaves; the smallest shown unit rounds up.
    // Labels are English words for `language` 2 and glyphs otherwise.
    static CountdownLayout Compute(qint64 seconds, int unitBits, int language, int fontSize);

    // Seconds to show: left until `target` when counting down (mode 0),
    // passed since it when counting up; 0 once the target has passed (down)
    // or while it lies ahead (up). Both times in local-time epoch seconds.
    static qint64 CountSeconds(qint64 target, qint64 now, int countMode);

    static qint64 UnitSeconds(Unit unit);
    static int MinimumDigits(Unit unit);
    static const char* EnglishLabel(Unit unit);

    std::vector<Shown> units;
    int gap = 0;   // half a narrow cell between value and label and between units
    int width = 0; // 0 when no unit is shown
};
