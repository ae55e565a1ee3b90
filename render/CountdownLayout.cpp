/*
 * Splits a span of seconds into the shown units and measures the line that displays them.
 * CountSeconds yields the span; Compute first picks the units from one table, then shares out the
 * seconds and adds up pixel widths. The small accessors read the same table.
 */
#include "CountdownLayout.h"

#include "NDispData.h"
#include "TimeCells.h"

#include <algorithm>
#include <array>

namespace {

struct UnitTable
{
    qint64 seconds;
    int bit;
    int minimumDigits;
    const char* englishLabel;
    int englishCells;
};

// Indexed by the Unit enum, so the rows must keep its order. Compute also relies on largest first.
constexpr std::array<UnitTable, 4> kUnits = {{{86400, 8, 3, "Day", 3},
                                              {3600, 4, 2, "Hour", 4},
                                              {60, 2, 2, "Min", 3},
                                              {1, 1, 2, "Sec", 3}}};

} // namespace

qint64 CountdownLayout::CountSeconds(qint64 target, qint64 now, int countMode)
{
    return std::max<qint64>(0, countMode == 0 ? target - now : now - target);
}

qint64 CountdownLayout::UnitSeconds(Unit unit) { return kUnits[size_t(unit)].seconds; }
int CountdownLayout::MinimumDigits(Unit unit) { return kUnits[size_t(unit)].minimumDigits; }
const char* CountdownLayout::EnglishLabel(Unit unit) { return kUnits[size_t(unit)].englishLabel; }

CountdownLayout CountdownLayout::Compute(qint64 seconds, int unitBits, int language, int fontSize)
{
    const TimeCells cells = TimeCells::Of(fontSize);
    CountdownLayout layout;
    layout.gap = cells.narrow / 2;
    for (size_t u = 0; u < kUnits.size(); ++u) {
        if (unitBits & kUnits[u].bit)
            layout.units.push_back(
                {Unit(u), 0, 0, language == 2 ? kUnits[u].englishCells * cells.narrow : cells.wide});
    }
    // Without this return the gap term below would make the width -gap.
    if (layout.units.empty())
        return layout;
    for (size_t i = 0; i < layout.units.size(); ++i) {
        Shown& shown = layout.units[i];
        const qint64 size = UnitSeconds(shown.unit);
        // With days and minutes shown, 90061 seconds give 1 day and leave 3661 seconds, which are
        // 61 minutes, rounded up to 62.
        const qint64 amount = i == 0 ? seconds : seconds % UnitSeconds(layout.units[i - 1].unit);
        shown.value = amount / size;
        if (i + 1 == layout.units.size() && amount % size != 0)
            ++shown.value;
        shown.digits = NDispData::DigitCount(shown.value, MinimumDigits(shown.unit));
        layout.width += shown.digits * cells.narrow + shown.labelAdvance;
    }
    // Two units take 3 gaps: one before each label, one between the units.
    layout.width += (2 * int(layout.units.size()) - 1) * layout.gap;
    return layout;
}
