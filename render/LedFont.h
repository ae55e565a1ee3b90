#pragma once

#include "WinColor.h"

#include <QFont>
#include <QString>

class QPainter;

// Text that becomes LEDs: whole pixel sizes, no anti-aliasing, drawn with
// the top of its cell at the given point, like the drawn kinds expect.
class LedFont
{
public:
    static QFont Make(const QString& family, int pixelSize);
    static void Draw(QPainter& painter, const QFont& font, const QString& text, int left, int top, WinColor colour);
};
