#include "RegionData.h"

#include "ByteWriter.h"
#include "NDispData.h"
#include "NqzRegion.h"

namespace {

int attribute(const NqzRegion& region, const char* name)
{
    return region.GetAttribute(QLatin1String(name));
}

std::uint8_t low8(qint64 value)
{
    return std::uint8_t(value & 0xFF);
}

std::uint16_t low16(qint64 value)
{
    return std::uint16_t(value & 0xFFFF);
}

// A position, or 0xFFFF when it is centred instead.
std::uint16_t positionOrMiddle(const NqzRegion& region, const char* position, const char* middle)
{
    return attribute(region, middle) != 0 ? 0xFFFF : low16(attribute(region, position));
}

QByteArray padded(QByteArray header)
{
    header.resize(RegionData::HeaderSize, '\0');
    return header;
}

bool isGifPath(const QString& path)
{
    return path.toLower().endsWith(QLatin1String(".gif"));
}

} // namespace

// Hypertext item header:
//   0     display (entry) effect
//   1     clear (exit) effect
//   2-3   display speed
//   4-5   clear speed
//   6     dwell time
//   7-8   page count; 0xFFFF when the item's file is missing
//   9     1 for an animated GIF (more than one page, path ending ".gif")
//   10-19 0
QByteArray RegionData::HypertextItemHeader(const NQZITEM& item, int pageCount)
{
    QByteArray header;
    ByteWriter(header)
        .u8(low8(item.dispEffect))
        .u8(low8(item.clearEffect))
        .u16(low16(item.dispSpeed))
        .u16(low16(item.clearSpeed))
        .u8(low8(item.dwellTime))
        .u16(low16(pageCount))
        .u8(pageCount > 1 && isGifPath(item.text) ? 1 : 0);
    return padded(header);
}

// Time header (no pages follow):
//   0  "display"      1  "size"      2  "space"
//   3  "dateStyle", 255 when the date is hidden
//   4  "weekStyle", 255 when the week is hidden
//   5  "timeStyle", 255 when the time is hidden
//   6  "dateColor", 0 when hidden   7  "weekColor", 0 when hidden
//   8  "timeColor", 0 when hidden   9  "replaceLocation"
//   10-19 0
QByteArray RegionData::TimeHeader(const NqzRegion& region)
{
    const bool date = attribute(region, "showDate") != 0;
    const bool week = attribute(region, "showWeek") != 0;
    const bool time = attribute(region, "showTime") != 0;
    QByteArray header;
    ByteWriter(header)
        .u8(low8(attribute(region, "display")))
        .u8(low8(attribute(region, "size")))
        .u8(low8(attribute(region, "space")))
        .u8(date ? low8(attribute(region, "dateStyle")) : 255)
        .u8(week ? low8(attribute(region, "weekStyle")) : 255)
        .u8(time ? low8(attribute(region, "timeStyle")) : 255)
        .u8(date ? low8(attribute(region, "dateColor")) : 0)
        .u8(week ? low8(attribute(region, "weekColor")) : 0)
        .u8(time ? low8(attribute(region, "timeColor")) : 0)
        .u8(low8(attribute(region, "replaceLocation")));
    return padded(header);
}

// Clock header (the dial page follows):
//   0-1  dial radius (NDispData::ClockRadius)
//   2    "HourHand"     3  "hourHandColor"
//   4    "MinuteHand"   5  "minuteHandColor"
//   6    "SecondHand"   7  "secondHandColor"
//   8-19 0
QByteArray RegionData::ClockHeader(const NqzRegion& region)
{
    const int radius = NDispData::ClockRadius(int(region.RegionW), int(region.RegionH), attribute(region, "HourRadius"));
    QByteArray header;
    ByteWriter(header)
        .u16(low16(radius))
        .u8(low8(attribute(region, "HourHand")))
        .u8(low8(attribute(region, "hourHandColor")))
        .u8(low8(attribute(region, "MinuteHand")))
        .u8(low8(attribute(region, "minuteHandColor")))
        .u8(low8(attribute(region, "SecondHand")))
        .u8(low8(attribute(region, "secondHandColor")));
    return padded(header);
}

// Countdown header (the background page follows):
//   0      "Unit" (8 days, 4 hours, 2 minutes, 1 seconds)
//   1      "FontSize"    2  "CountColor"    3  "UnitColor"
//   4-7    "TargetTime", seconds since 1970 in local time
//   8-9    "PosH", 0xFFFF when "PosHMiddle"
//   10-11  "PosV", 0xFFFF when "PosVMiddle"
//   12     "dispLang"    13 "CountMode"
//   14-19  0
QByteArray RegionData::CountdownHeader(const NqzRegion& region)
{
    QByteArray header;
    ByteWriter(header)
        .u8(low8(attribute(region, "Unit")))
        .u8(low8(attribute(region, "FontSize")))
        .u8(low8(attribute(region, "CountColor")))
        .u8(low8(attribute(region, "UnitColor")))
        .u32(std::uint32_t(attribute(region, "TargetTime")))
        .u16(positionOrMiddle(region, "PosH", "PosHMiddle"))
        .u16(positionOrMiddle(region, "PosV", "PosVMiddle"))
        .u8(low8(attribute(region, "dispLang")))
        .u8(low8(attribute(region, "CountMode")));
    return padded(header);
}

// Temperature header (the background page follows):
//   0    "TempUnit"    1  "FontSize"    2  "CountColor"    3  "UnitColor"
//   4-5  "PosH", 0xFFFF when "PosHMiddle"
//   6-7  "PosV", 0xFFFF when "PosVMiddle"
//   8    "TempAdjust", sign and magnitude: 0x80 + magnitude when negative
//   9-19 0
QByteArray RegionData::TemperatureHeader(const NqzRegion& region)
{
    const int adjust = attribute(region, "TempAdjust");
    QByteArray header;
    ByteWriter(header)
        .u8(low8(attribute(region, "TempUnit")))
        .u8(low8(attribute(region, "FontSize")))
        .u8(low8(attribute(region, "CountColor")))
        .u8(low8(attribute(region, "UnitColor")))
        .u16(positionOrMiddle(region, "PosH", "PosHMiddle"))
        .u16(positionOrMiddle(region, "PosV", "PosVMiddle"))
        .u8(adjust >= 0 ? low8(adjust) : low8(0x80 + qint64(-qint64(adjust))));
    return padded(header);
}

std::optional<QByteArray> RegionData::Build(NDispData& renderer, const NqzRegion& region, bool dualColor,
                                            QList<LanguageMessage>* unreadable)
{
    const auto note = [&renderer, unreadable] {
        if (unreadable && !renderer.LastError().isEmpty())
            unreadable->append(renderer.LastError());
    };
    switch (region.Type) {
    case NqzRegion::KindText:
        renderer.RenderText(region, dualColor);
        return renderer.OutputStream();
    case NqzRegion::KindHypertext: {
        QByteArray data;
        for (int i = 0; i < region.GetItemCount(); ++i) {
            const int pages = renderer.RenderHypertextItem(region, i, dualColor);
            note();
            data += HypertextItemHeader(*region.GetItem(i), pages);
            if (pages > 0)
                data += renderer.OutputStream();
        }
        return data;
    }
    case NqzRegion::KindTime:
        return TimeHeader(region);
    case NqzRegion::KindClock:
        renderer.RenderClock(region, dualColor, nullptr, false);
        return ClockHeader(region) + renderer.OutputStream();
    case NqzRegion::KindCountdown:
        renderer.RenderCountdown(region, dualColor, nullptr, false);
        return CountdownHeader(region) + renderer.OutputStream();
    case NqzRegion::KindTemperature:
        renderer.RenderTemperature(region, dualColor, nullptr, false);
        return TemperatureHeader(region) + renderer.OutputStream();
    default:
        return std::nullopt;
    }
}
