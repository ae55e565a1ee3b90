#pragma once

#include "RegionPlanes.h"

#include <QByteArray>

#include <string>
#include <vector>

// Region planes as ASCII grids: '.' unlit, 'R' red, 'G' green, 'Y' both.
using PlaneGrid = std::vector<std::string>;

inline int colourOf(char c)
{
    return c == 'R' ? 1 : c == 'G' ? 2 : c == 'Y' ? 3 : 0;
}

// One page of region data for `grid` at screen column `x`: the red plane,
// then the green plane on dual-colour screens.
inline QByteArray pageBytes(const PlaneGrid& grid, int x, bool dual)
{
    const int h = int(grid.size());
    const int w = h ? int(grid[0].size()) : 0;
    RegionPlanes scratch(x, w, h, true);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            scratch.SetPixel(c, r, colourOf(grid[size_t(r)][size_t(c)]));
    const auto& red = scratch.Bytes(RegionPlanes::WorkRed);
    const auto& green = scratch.Bytes(RegionPlanes::WorkGreen);
    QByteArray out(reinterpret_cast<const char*>(red.data()), qsizetype(red.size()));
    if (dual)
        out.append(reinterpret_cast<const char*>(green.data()), qsizetype(green.size()));
    return out;
}

// Sets the page planes to `grid`.
inline void setPage(RegionPlanes& planes, const PlaneGrid& grid)
{
    const QByteArray bytes = pageBytes(grid, planes.X(), true);
    planes.ReadPlane(RegionPlanes::PageRed, bytes, 0);
    planes.ReadPlane(RegionPlanes::PageGreen, bytes, planes.PlaneSize());
}

inline PlaneGrid gridOf(const RegionPlanes& planes, RegionPlanes::Source source = RegionPlanes::Work)
{
    PlaneGrid rows;
    for (int r = 0; r < planes.Height(); ++r) {
        std::string row;
        for (int c = 0; c < planes.Width(); ++c)
            row += ".RGY"[planes.GetPixel(source, c, r)];
        rows.push_back(row);
    }
    return rows;
}
