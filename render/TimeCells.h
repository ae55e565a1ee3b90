#pragma once

// Cell sizes of the drawn kinds by their size setting (time "size",
// countdown and temperature "FontSize"): a narrow cell holds a digit or a
// Latin letter, a wide cell one glyph. The font is "SimSun" at 9, 12 or 15
// points, which at 96 dpi are 12, 16 and 20 pixels.
struct TimeCells
{
    int narrow = 6;
    int wide = 12;
    int lineHeight = 12;
    int pixelSize = 12;

    // Sizes below 0 count as 0 and above 2 as 2, like the glyph tables.
    static constexpr TimeCells Of(int size)
    {
        if (size <= 0)
            return {6, 12, 12, 12};
        if (size == 1)
            return {8, 16, 16, 16};
        return {10, 20, 20, 20};
    }
};
