#pragma once

#include "BorderPatternSource.h"

// Pattern borders from the border-pattern library, through the program's
// binding (which loads the library on first use and gives 0 and empty data
// while it is missing).
class VantileBorderSource : public BorderPatternSource
{
public:
    int Width(int kind, int index) override;
    int Length(int kind, int index) override;
    QByteArray Data(int kind, int index) override;
    QByteArray DataFromBmp(const QByteArray& picture) override;
    int WidthFromBmp(const QByteArray& picture) override;
    int LengthFromBmp(const QByteArray& picture) override;
};
