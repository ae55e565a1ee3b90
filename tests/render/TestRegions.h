#pragma once

#include "GlyphTables.h"
#include "LedGrid.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"

#include <QDateTime>
#include <QImage>

#include <initializer_list>
#include <memory>
#include <utility>

// A screen with one program whose only region is of the given kind,
// geometry and attributes.
struct TestRegion
{
    TestRegion(quint32 kind, const QRect& rect, std::initializer_list<std::pair<const char*, int>> attributes = {})
    {
        region = screen.AddProgram()->AddRegion(kind);
        region->RegionX = quint32(rect.x());
        region->RegionY = quint32(rect.y());
        region->RegionW = quint32(rect.width());
        region->RegionH = quint32(rect.height());
        for (const auto& [name, value] : attributes)
            region->SetAttribute(QLatin1String(name), value);
    }
    QRect rect() const { return QRect(int(region->RegionX), int(region->RegionY), int(region->RegionW), int(region->RegionH)); }

    NqzFile screen;
    NqzRegion* region = nullptr;
};

// Wednesday 7 March 2012, 08:05:09.
inline QDateTime fixedNow()
{
    return QDateTime(QDate(2012, 3, 7), QTime(8, 5, 9));
}

// A built-in glyph as a grid, its set pixels as `lit`.
inline Grid glyphGrid(int index, int size, char lit = 'R')
{
    const GlyphTables::Record g = GlyphTables::Get(size, index);
    Grid rows;
    for (int y = 0; y < g.height; ++y) {
        std::string row;
        for (int x = 0; x < g.width; ++x)
            row += g.bit(x, y) ? lit : '.';
        rows.push_back(row);
    }
    return rows;
}
