#pragma once

#include <cstdint>

// The built-in glyphs that date, time, countdown and temperature regions draw
// instead of text: 19 glyphs in each of three sizes (12, 16 and 20 pixels).
// A record is width, height, bytes per row, then the rows top first, the
// leftmost pixel in the most significant bit of a row's first byte.
class GlyphTables
{
public:
    // Glyph indexes, the same in every table.
    enum Glyph : int {
        Year = 0,        // 年
        Month = 1,       // 月
        Day = 2,         // 日
        WeekFirst = 3,   // 星
        WeekSecond = 4,  // 期
        Hour = 5,        // 时
        Minute = 6,      // 分
        Second = 7,      // 秒
        HourTraditional = 8, // 時
        // 9 to 15: the weekdays Sunday to Saturday, at 8 + weekday (Sunday 1)
        Days = 16,       // 天
        Celsius = 17,    // ℃
        Fahrenheit = 18, // ℉
    };
    static constexpr int GlyphCount = 19;

    struct Record
    {
        int width = 0;
        int height = 0;
        int bytesPerRow = 0;
        const std::uint8_t* rows = nullptr;

        bool bit(int x, int y) const { return (rows[y * bytesPerRow + x / 8] & (0x80u >> (x % 8))) != 0; }
    };

    // The record of glyph `index` in the table of `size`: 0 or less the
    // 12-pixel table, 1 the 16-pixel one, 2 or more the 20-pixel one. An
    // index outside the table gives an empty record.
    static Record Get(int size, int index);
    // Bytes of one record in the table of `size`: 27, 35 or 63.
    static int RecordSize(int size);
};
