/*
 * Finds the coordinate a region jumps to for a one-direction move, as stateless arithmetic on
 * rectangles. Each of the four directions first keeps the neighbours that overlap the region
 * across the line of travel, then takes the smallest gap ahead, and falls back to the area's edge
 * when there is none.
 */
#include "NSnap.h"

namespace {

// Larger than any gap on a real screen.
constexpr qint64 NoGap = 0x0FFFFFFF;

// The smallest positive distance among the neighbours that pass `meets`;
// touching (0) and overlapping (negative) neighbours are passed over.
template <typename Meets, typename Distance>
qint64 SmallestGap(const QList<NSnap::Rect>& others, Meets meets, Distance distance)
{
    qint64 gap = NoGap;
    for (const NSnap::Rect& other : others) {
        if (!meets(other))
            continue;
        const qint64 d = distance(other);
        if (d > 0 && d < gap)
            gap = d;
    }
    return gap;
}

} // namespace

bool NSnap::SharesRows(const Rect& r, const Rect& p)
{
    // Each rectangle is probed at its own x, so for non-empty ones only the rows decide. Testing
    // both ways catches a short rectangle lying wholly within a taller one's rows.
    return p.Contains(p.x, r.y) || p.Contains(p.x, r.y + r.h - 1) || r.Contains(r.x, p.y)
           || r.Contains(r.x, p.y + p.h - 1);
}

bool NSnap::SharesColumns(const Rect& r, const Rect& p)
{
    return p.Contains(r.x, p.y) || p.Contains(r.x + r.w - 1, p.y) || r.Contains(p.x, r.y)
           || r.Contains(p.x + p.w - 1, r.y);
}

std::optional<qint64> NSnap::Left(const Rect& r, const QList<Rect>& others, const Area& area)
{
    // With r.x 50 and a neighbour at x 10, 20 wide, the gap is 20 and the result 30, flush with
    // its right edge.
    const qint64 gap = SmallestGap(others, [&](const Rect& p) { return SharesRows(r, p); },
                                   [&](const Rect& p) { return r.x - (p.x + p.w); });
    if (gap != NoGap)
        return r.x - gap;
    if (r.x != area.left)
        return area.left;
    return std::nullopt;
}

std::optional<qint64> NSnap::Right(const Rect& r, const QList<Rect>& others, const Area& area)
{
    const qint64 gap = SmallestGap(others, [&](const Rect& p) { return SharesRows(r, p); },
                                   [&](const Rect& p) { return p.x - (r.x + r.w); });
    if (gap != NoGap)
        return r.x + gap;
    // This exclusive edge lies past any valid x, so the caller's setter must clamp it by the
    // region's width.
    return area.right;
}

std::optional<qint64> NSnap::Up(const Rect& r, const QList<Rect>& others, const Area& area)
{
    const qint64 gap = SmallestGap(others, [&](const Rect& p) { return SharesColumns(r, p); },
                                   [&](const Rect& p) { return r.y - (p.y + p.h); });
    if (gap != NoGap)
        return r.y - gap;
    if (r.y != area.top)
        return area.top;
    return std::nullopt;
}

std::optional<qint64> NSnap::Down(const Rect& r, const QList<Rect>& others, const Area& area)
{
    const qint64 gap = SmallestGap(others, [&](const Rect& p) { return SharesColumns(r, p); },
                                   [&](const Rect& p) { return p.y - (r.y + r.h); });
    if (gap != NoGap)
        return r.y + gap;
    return area.bottom;
}

bool NSnap::Intersects(const Rect& a, const Rect& b)
{
    // Strict comparisons keep edge-to-edge rectangles apart; the size tests reject an empty one
    // lying inside the other.
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h
           && b.y < a.y + a.h;
}
