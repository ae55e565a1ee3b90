#pragma once

#include "LedPlanes.h"

#include <QByteArray>
#include <QRect>

#include <algorithm>
#include <string>
#include <vector>

// Small renders as ASCII grids: the region's own LEDs of one page, '.' off,
// 'R' red, 'G' green, 'Y' yellow.
using Grid = std::vector<std::string>;

inline Grid ledGrid(const QByteArray& pages, int page, const QRect& rect, bool dual)
{
    const std::vector<LedColor> colors =
        LedPlanes::decodePage(pages, page, rect.left(), rect.width(), rect.height(), dual);
    Grid rows;
    for (int y = 0; y < rect.height() && !colors.empty(); ++y) {
        std::string row;
        for (int x = 0; x < rect.width(); ++x)
            row += ".RGY"[int(colors[size_t(y * rect.width() + x)])];
        rows.push_back(row);
    }
    return rows;
}

inline int countOf(const Grid& grid, char c)
{
    int n = 0;
    for (const std::string& row : grid)
        n += int(std::count(row.begin(), row.end(), c));
    return n;
}

inline int litCount(const Grid& grid)
{
    int n = 0;
    for (const std::string& row : grid)
        n += int(row.size()) - int(std::count(row.begin(), row.end(), '.'));
    return n;
}

// The smallest rectangle holding every lit LED; empty when none is lit.
inline QRect litBounds(const Grid& grid)
{
    QRect bounds;
    for (int y = 0; y < int(grid.size()); ++y)
        for (int x = 0; x < int(grid[size_t(y)].size()); ++x)
            if (grid[size_t(y)][size_t(x)] != '.')
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A part of a grid.
inline Grid subGrid(const Grid& grid, const QRect& part)
{
    Grid rows;
    for (int y = part.top(); y <= part.bottom(); ++y)
        rows.push_back(grid[size_t(y)].substr(size_t(part.left()), size_t(part.width())));
    return rows;
}
