#pragma once

#include <QByteArray>

// Where pattern borders come from: the border-pattern library's widths,
// lengths and data, by kind (0 purity, 1 motley) and index, and the same for
// a custom pattern picture. A missing pattern gives 0 and empty data.
class BorderPatternSource
{
public:
    static constexpr int KindPurity = 0;
    static constexpr int KindMotley = 1;

    virtual ~BorderPatternSource() = default;
    virtual int Width(int kind, int index) = 0;
    virtual int Length(int kind, int index) = 0;
    // One plane for purity, red then green plane for motley.
    virtual QByteArray Data(int kind, int index) = 0;
    // Red then green plane of a custom pattern picture.
    virtual QByteArray DataFromBmp(const QByteArray& picture) = 0;
    virtual int WidthFromBmp(const QByteArray& picture) = 0;
    virtual int LengthFromBmp(const QByteArray& picture) = 0;
};
