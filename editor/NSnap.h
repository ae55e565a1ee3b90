#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

// Where the screen window's arrow buttons move a region: against the nearest
// edge of a neighbour in the direction of the move, or to the program area's
// edge when no neighbour lies that way. Pure geometry in LEDs.
class NSnap
{
public:
    struct Rect {
        qint64 x = 0;
        qint64 y = 0;
        qint64 w = 0;
        qint64 h = 0;
        bool Contains(qint64 px, qint64 py) const { return x <= px && px < x + w && y <= py && py < y + h; }
    };
    // The program's area inside its border; right and bottom exclusive.
    struct Area {
        qint64 left = 0;
        qint64 top = 0;
        qint64 right = 0;
        qint64 bottom = 0;
    };

    // Each gives the value to hand to the region's x (or y) setter, which
    // clamps it into the area; none when the region stays where it is.
    static std::optional<qint64> Left(const Rect& region, const QList<Rect>& others, const Area& area);
    static std::optional<qint64> Right(const Rect& region, const QList<Rect>& others, const Area& area);
    static std::optional<qint64> Up(const Rect& region, const QList<Rect>& others, const Area& area);
    static std::optional<qint64> Down(const Rect& region, const QList<Rect>& others, const Area& area);

    // True when the two rectangles share at least one LED.
    static bool Intersects(const Rect& a, const Rect& b);

private:
    static bool SharesRows(const Rect& region, const Rect& other);
    static bool SharesColumns(const Rect& region, const Rect& other);
};
