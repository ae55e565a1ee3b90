/*
 * Judges a dialog's position one axis at a time and puts the faults found into one message with
 * all three rectangles. An empty string means no fault on either axis, so a test can compare the
 * result with an empty text.
 */
#include "PlacementCheck.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

// The fault along one axis: `start` and `length` of the frame, the owner's
// centre and the free area's start and length on that axis, and how far the
// frame may be from its centred place.
QString AxisFault(const char* axis, int start, int length, int ownerCentre, int areaStart, int areaLength,
                  int centreSlack)
{
    // This case must return first: std::clamp below needs its upper bound, areaStart + areaLength
    // - length, not to be under areaStart.
    if (length > areaLength)
        return start == areaStart ? QString() : QStringLiteral("larger than the area along %1 but not at its edge").arg(axis);
    if (start < areaStart || start + length > areaStart + areaLength)
        return QStringLiteral("outside the area along %1").arg(axis);
    const int centred = ownerCentre - length / 2;
    // With owner centre 50, length 200 and an area from 0 to 1000, centred is -50 and expected
    // becomes 0.
    const int expected = std::clamp(centred, areaStart, areaStart + areaLength - length);
    if (std::abs(start - expected) > centreSlack)
        return QStringLiteral("%1 %2 where %3 centres it on its owner within the area").arg(axis).arg(start).arg(expected);
    return {};
}

} // namespace

QString Describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString PlacementFault(const QRect& frame, const QRect& owner, const QRect& available, int centreSlack)
{
    QStringList faults;
    // QRect::center() would round down: for x 0 and width 100 it gives 49, QRectF gives 50.
    const QPointF centre = QRectF(owner).center();
    for (const QString& fault : {AxisFault("x", frame.x(), frame.width(), qRound(centre.x()), available.x(), available.width(),
                                           centreSlack),
                                 AxisFault("y", frame.y(), frame.height(), qRound(centre.y()), available.y(), available.height(),
                                           centreSlack)}) {
        if (!fault.isEmpty())
            faults << fault;
    }
    if (faults.isEmpty())
        return {};
    return QStringLiteral("frame %1, owner %2, free area %3: %4")
        .arg(Describe(frame), Describe(owner), Describe(available), faults.join(QStringLiteral("; ")));
}
