// Time regions: date, week and time lines from the PC's local time, with the
// Chinese words drawn from the built-in glyphs.

#include "GlyphTables.h"
#include "LedFont.h"
#include "NDispData.h"
#include "NqzRegion.h"
#include "TimeCells.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace {

constexpr int kDotsPerMeter96Dpi = 3780;

const std::array<const char*, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Weekday tables run Sunday to Saturday.
const std::array<const char*, 7> kWeekShort = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::array<const char*, 7> kWeekEnglish = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
const std::array<const char*, 7> kWeekTurkish = {"Pazar",    "Pazartesi", "Sali",     "Carsamba",
                                                  "Persembe", "Cuma",      "Cumartesi"};
const std::array<const char*, 7> kWeekPersian = {"یکشنبه",  "دوشنبه", "سه شنبه", "چهارشنبه",
                                                  "پنج شنبه", "جمعه",   "شنبه"};
// Widths in narrow cells of the English and Turkish names.
constexpr std::array<int, 7> kEnglishCells = {6, 6, 7, 9, 8, 6, 8};
constexpr std::array<int, 7> kTurkishCells = {5, 9, 4, 8, 8, 4, 9};
// Widths in pixels of the Persian names, by size.
constexpr std::array<std::array<int, 7>, 3> kPersianPixels = {{{18, 19, 22, 27, 23, 16, 12},
                                                               {26, 27, 33, 39, 34, 22, 18},
                                                               {33, 34, 42, 48, 43, 26, 23}}};

// 0 for Sunday to 6 for Saturday.
int weekdayIndex(const QDate& date)
{
    return date.dayOfWeek() % 7;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString fourDigits(int value)
{
    return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
}

int sizeIndex(int size)
{
    return std::clamp(size, 0, 2);
}

struct TimeAttributes
{
    int display, size, space;
    bool showDate, showWeek, showTime;
    int dateStyle, weekStyle, timeStyle;
    int dateColor, weekColor, timeColor;
    bool replaceLocation;

    explicit TimeAttributes(const NqzRegion& r)
        : display(r.GetAttribute(QStringLiteral("display"))), size(r.GetAttribute(QStringLiteral("size"))),
          space(r.GetAttribute(QStringLiteral("space"))), showDate(r.GetAttribute(QStringLiteral("showDate")) != 0),
          showWeek(r.GetAttribute(QStringLiteral("showWeek")) != 0),
          showTime(r.GetAttribute(QStringLiteral("showTime")) != 0),
          dateStyle(r.GetAttribute(QStringLiteral("dateStyle"))), weekStyle(r.GetAttribute(QStringLiteral("weekStyle"))),
          timeStyle(r.GetAttribute(QStringLiteral("timeStyle"))), dateColor(r.GetAttribute(QStringLiteral("dateColor"))),
          weekColor(r.GetAttribute(QStringLiteral("weekColor"))), timeColor(r.GetAttribute(QStringLiteral("timeColor"))),
          replaceLocation(r.GetAttribute(QStringLiteral("replaceLocation")) != 0)
    {
    }

    bool shown(NDispData::TimePart part) const
    {
        switch (part) {
        case NDispData::TimePart::Date: return showDate;
        case NDispData::TimePart::Week: return showWeek;
        case NDispData::TimePart::Time: return showTime;
        }
        return false;
    }

    // The parts in drawing order.
    std::array<NDispData::TimePart, 3> order() const
    {
        using P = NDispData::TimePart;
        if (replaceLocation)
            return {P::Week, P::Date, P::Time};
        return {P::Date, P::Week, P::Time};
    }
};

} // namespace

int NDispData::TimeLineWidth(const NqzRegion& region, TimePart part) const
{
    const TimeAttributes a(region);
    const TimeCells cells = TimeCells::Of(a.size);
    const int n = cells.narrow;
    const int w = cells.wide;
    const int day = weekdayIndex(Now().date());
    switch (part) {
    case TimePart::Date:
        switch (a.dateStyle) {
        case 0: case 1: case 2: return 10 * n;
        case 3: case 4: return 11 * n;
        case 5: return 8 * n + 3 * w;
        case 6: return 4 * n + 2 * w;
        default: return 0;
        }
    case TimePart::Week:
        switch (a.weekStyle) {
        case 0: return 3 * w;
        case 1: return 3 * n;
        case 2: return kEnglishCells[size_t(day)] * n;
        case 3: return kTurkishCells[size_t(day)] * n;
        case 4: return kPersianPixels[size_t(sizeIndex(a.size))][size_t(day)];
        default: return 0;
        }
    case TimePart::Time:
        switch (a.timeStyle) {
        case 0: return 8 * n;
        case 1: return 5 * n;
        case 2: case 4: return 6 * n + 3 * w;
        case 3: case 5: return 4 * n + 2 * w;
        default: return 0;
        }
    }
    return 0;
}

QString NDispData::TimeLineText(const NqzRegion& region, TimePart part) const
{
    const TimeAttributes a(region);
    const QDateTime now = Now();
    const QDate date = now.date();
    const QTime time = now.time();
    const QString yyyy = fourDigits(date.year());
    const QString mm = twoDigits(date.month());
    const QString dd = twoDigits(date.day());
    const QString month = QString::fromLatin1(kMonthAbbreviations[size_t(date.month() - 1)]);
    const int day = weekdayIndex(date);
    const QString hh = twoDigits(time.hour());
    const QString nn = twoDigits(time.minute());
    const QString ss = twoDigits(time.second());
    const QString two = QStringLiteral("  ");
    switch (part) {
    case TimePart::Date:
        switch (a.dateStyle) {
        case 0: return yyyy + u'/' + mm + u'/' + dd;
        case 1: return mm + u'/' + dd + u'/' + yyyy;
        case 2: return dd + u'/' + mm + u'/' + yyyy;
        case 3: return month + u' ' + dd + u',' + yyyy;
        case 4: return dd + u' ' + month + u',' + yyyy;
        case 5: return yyyy + two + mm + two + dd + two;
        default: return {};
        }
    case TimePart::Week:
        switch (a.weekStyle) {
        case 1: return QString::fromLatin1(kWeekShort[size_t(day)]);
        case 2: return QString::fromLatin1(kWeekEnglish[size_t(day)]);
        case 3: return QString::fromLatin1(kWeekTurkish[size_t(day)]);
        case 4: return QString::fromUtf8(kWeekPersian[size_t(day)]);
        default: return {};
        }
    case TimePart::Time:
        switch (a.timeStyle) {
        case 0: return hh + u':' + nn + u':' + ss;
        case 1: return hh + u':' + nn;
        case 2: case 4: return hh + two + nn + two + ss + two;
        case 3: case 5: return hh + two + nn + two;
        default: return {};
        }
    }
    return {};
}

void NDispData::DrawGlyph(QPainter& painter, int index, WinColor colour, int size, int left, int top)
{
    const GlyphTables::Record glyph = GlyphTables::Get(size, index);
    if (!glyph.rows)
        return;
    painter.fillRect(QRect(left, top, glyph.width, glyph.height), Qt::black);
    const QColor lit = colour.toQColor();
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (glyph.bit(x, y))
                painter.fillRect(QRect(left + x, top + y, 1, 1), lit);
        }
    }
}

// One part at (x, y): its text in the font, or numbers and glyphs where the
// style asks for Chinese words.
void NDispData::DrawTimePart(QPainter& painter, const NqzRegion& region, TimePart part, int x, int y) const
{
    const TimeAttributes a(region);
    const TimeCells cells = TimeCells::Of(a.size);
    const int n = cells.narrow;
    const int w = cells.wide;
    const QFont font = LedFont::Make(QStringLiteral("SimSun"), cells.pixelSize);
    const QDateTime now = Now();
    auto text = [&](const QString& s, int left, int colour) { LedFont::Draw(painter, font, s, left, y, ColorOf(colour)); };
    auto glyph = [&](int index, int left, int colour) { DrawGlyph(painter, index, ColorOf(colour), a.size, left, y); };

    switch (part) {
    case TimePart::Date: {
        const QDate date = now.date();
        const int c = a.dateColor;
        if (a.dateStyle == 5) {
            text(fourDigits(date.year()), x, c);
            glyph(GlyphTables::Year, x + 4 * n, c);
            text(twoDigits(date.month()), x + 4 * n + w, c);
            glyph(GlyphTables::Month, x + 6 * n + w, c);
            text(twoDigits(date.day()), x + 6 * n + 2 * w, c);
            glyph(GlyphTables::Day, x + 8 * n + 2 * w, c);
        } else if (a.dateStyle == 6) {
            text(twoDigits(date.month()), x, c);
            glyph(GlyphTables::Month, x + 2 * n, c);
            text(twoDigits(date.day()), x + 2 * n + w, c);
            glyph(GlyphTables::Day, x + 4 * n + w, c);
        } else {
            text(TimeLineText(region, part), x, c);
        }
        break;
    }
    case TimePart::Week: {
        const int c = a.weekColor;
        text(TimeLineText(region, part), x, c);
        if (a.weekStyle == 0) {
            glyph(GlyphTables::WeekFirst, x, c);
            glyph(GlyphTables::WeekSecond, x + w, c);
            glyph(GlyphTables::HourTraditional + weekdayIndex(now.date()) + 1, x + 2 * w, c);
        }
        break;
    }
    case TimePart::Time: {
        const QTime time = now.time();
        const int c = a.timeColor;
        const int style = a.timeStyle;
        if (style >= 2 && style <= 5) {
            const int hourGlyph = style >= 4 ? GlyphTables::HourTraditional : GlyphTables::Hour;
            text(twoDigits(time.hour()), x, c);
            glyph(hourGlyph, x + 2 * n, c);
            text(twoDigits(time.minute()), x + 2 * n + w, c);
            glyph(GlyphTables::Minute, x + 4 * n + w, c);
            if (style == 2 || style == 4) {
                text(twoDigits(time.second()), x + 4 * n + 2 * w, c);
                glyph(GlyphTables::Second, x + 6 * n + 2 * w, c);
            }
        } else {
            text(TimeLineText(region, part), x, c);
        }
        break;
    }
    }
}

int NDispData::RenderTime(const NqzRegion& region, bool dualColor, QImage* content)
{
    const TimeAttributes a(region);
    const TimeCells cells = TimeCells::Of(a.size);
    const int lineHeight = cells.lineHeight;

    int width = 0;
    int height = 0;
    if (a.display != 0) {
        for (TimePart part : {TimePart::Date, TimePart::Week, TimePart::Time}) {
            if (!a.shown(part))
                continue;
            width = std::max(width, TimeLineWidth(region, part));
            height += lineHeight + (part == TimePart::Time ? 0 : a.space);
        }
    } else {
        for (TimePart part : {TimePart::Date, TimePart::Week, TimePart::Time}) {
            if (a.shown(part))
                width += TimeLineWidth(region, part) + (part == TimePart::Time ? 0 : a.space);
        }
        height = width > 0 ? lineHeight : 0;
    }

    QImage drawn;
    if (width > 0 && height > 0) {
        drawn = QImage(width, height, QImage::Format_RGB32);
        drawn.setDotsPerMeterX(kDotsPerMeter96Dpi);
        drawn.setDotsPerMeterY(kDotsPerMeter96Dpi);
        drawn.fill(Qt::black);
        QPainter painter(&drawn);
        int x = 0;
        int y = 0;
        for (TimePart part : a.order()) {
            if (!a.shown(part))
                continue;
            if (a.display != 0) {
                DrawTimePart(painter, region, part, (width - TimeLineWidth(region, part)) / 2, y);
                y += lineHeight + a.space;
            } else {
                DrawTimePart(painter, region, part, x, 0);
                x += TimeLineWidth(region, part) + (part == TimePart::Time ? 0 : a.space);
            }
        }
    }

    // The content centred in the region without scaling: a larger content
    // shows its middle.
    QImage bitmap = NewRegionBitmap(region);
    if (!drawn.isNull() && !bitmap.isNull()) {
        auto place = [](int regionSize, int contentSize, int& to, int& from, int& length) {
            if (contentSize < regionSize) {
                to = (regionSize - contentSize) / 2;
                from = 0;
                length = contentSize;
            } else {
                to = 0;
                from = (contentSize - regionSize) / 2;
                length = regionSize;
            }
        };
        int toX, fromX, lengthX, toY, fromY, lengthY;
        place(bitmap.width(), drawn.width(), toX, fromX, lengthX);
        place(bitmap.height(), drawn.height(), toY, fromY, lengthY);
        QPainter painter(&bitmap);
        painter.drawImage(QPoint(toX, toY), drawn, QRect(fromX, fromY, lengthX, lengthY));
    }
    if (content)
        *content = drawn;
    return FinishDrawn(region, dualColor, bitmap);
}
