#pragma once

#include "LanguageMessage.h"

#include <QByteArray>
#include <QList>

#include <optional>

class NDispData;
class NqzRegion;
struct NQZITEM;

// A region's rendered data for the preview, by kind: a 20-byte parameter
// header (one per item for hypertext) followed by LED pages of what does not
// change while the program plays. Live values (time, hands, count,
// temperature) are only described by the header; the preview draws them.
class RegionData
{
public:
    static constexpr int HeaderSize = 20;

    // The region data of `region` (text: pages only; hypertext: each item's
    // header and pages; time: the header only; clock, countdown,
    // temperature: header and background page). Nothing for a kind that has
    // no region data. A text region's pages stay in the renderer's output
    // stream for the region's control. What the renderer could not read
    // (pictures, documents) is added to `unreadable` when given.
    static std::optional<QByteArray> Build(NDispData& renderer, const NqzRegion& region, bool dualColor,
                                           QList<LanguageMessage>* unreadable = nullptr);

    // The headers, each exactly HeaderSize bytes.
    static QByteArray HypertextItemHeader(const NQZITEM& item, int pageCount);
    static QByteArray TimeHeader(const NqzRegion& region);
    static QByteArray ClockHeader(const NqzRegion& region);
    static QByteArray CountdownHeader(const NqzRegion& region);
    static QByteArray TemperatureHeader(const NqzRegion& region);
};
