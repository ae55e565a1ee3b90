#pragma once

#include <QByteArray>

// The preview's own built-in font, in three sizes, for the live values of
// time, clock, countdown and temperature regions. Each size has a narrow
// cell n (digits, signs and Latin letters), a wide cell wd (one Chinese
// character or unit sign) and a height g:
//   size 0: n 6, wd 12, g 12;  size 1: n 9, wd 17, g 16;  size 2: n 11, wd 21, g 20.
// Glyph codes, the same in every size:
//   0-9 digits, 10 minus, 11 slash, 12 colon, 13 comma, 14 space   (n wide)
//   15 年 16 月 17 日 18 星 19 期 20 时 21 分 22 秒 23-29 日一二三四五六
//   30 時 31 天 32 ℃ 33 ℉                                          (wd wide)
//   80-91 Jan to Dec, 92-98 Sun to Sat                             (3n wide)
//   99 Day, 100 Hour, 101 Min, 102 Sec                             (3n, 4n, 3n, 3n)
//   160-166 Sunday to Saturday                                     (letters x n)
class PreviewFont
{
public:
    struct Cells
    {
        int narrow;
        int wide;
        int height;
    };

    enum Code : int {
        Minus = 10,
        Slash = 11,
        Colon = 12,
        Comma = 13,
        Space = 14,
        Year = 15,
        Month = 16,
        DayOfMonth = 17,
        WeekFirst = 18,
        WeekSecond = 19,
        Hour = 20,
        Minute = 21,
        Second = 22,
        Weekday = 23, // + weekday, Sunday 0
        HourTraditional = 30,
        Days = 31,
        Celsius = 32,
        Fahrenheit = 33,
        MonthName = 79, // + month 1 to 12
        WeekdayShort = 92,
        WordDay = 99,
        WordHour = 100,
        WordMin = 101,
        WordSec = 102,
        WeekdayName = 160,
    };

    // Sizes below 0 count as 0, above 2 as 2.
    static Cells CellsOf(int size);

    // The glyph record: width in pixels, height in rows, bytes per row, then
    // the rows, top row first, leftmost pixel in the most significant bit.
    // Empty for a code that has no glyph.
    static const QByteArray& GlyphLookup(int size, int code);
    static int GlyphWidth(int size, int code);
};
