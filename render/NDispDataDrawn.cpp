// The drawn kinds: analogue clock, countdown and temperature, each one page
// on the background of the region's rich-text content.

#include "CountdownLayout.h"
#include "GlyphTables.h"
#include "LedFont.h"
#include "LocalEpoch.h"
#include "NDispData.h"
#include "NqzRegion.h"
#include "RenderLog.h"
#include "RichTextFormat.h"
#include "RichTextReport.h"
#include "TimeCells.h"

#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kDotsPerMeter96Dpi = 3780;
// The dial is laid out with pi in single precision, as the clock always was.
constexpr double kPi = double(3.1415925f);

int attribute(const NqzRegion& region, const char* name)
{
    return region.GetAttribute(QLatin1String(name));
}

// trunc(v + 0.5), the rounding the dial and the hands use.
int roundHalfUp(double v)
{
    return int(std::trunc(v + 0.5));
}

QPoint onCircle(double angle, double radius, QPoint centre)
{
    return QPoint(roundHalfUp(std::cos(angle) * radius + centre.x()), roundHalfUp(std::sin(angle) * radius + centre.y()));
}

void drawLine(QPainter& painter, QPoint from, QPoint to, const QColor& colour)
{
    painter.setPen(QPen(colour, 0));
    painter.drawLine(from, to);
}

// A column of pixels from row y1 to row y2, both included, in either order.
void drawColumn(QPainter& painter, int x, int y1, int y2, const QColor& colour)
{
    painter.fillRect(QRect(x, std::min(y1, y2), 1, std::abs(y2 - y1) + 1), colour);
}

// Where an edge from `a` to `b` crosses row y, in fixed point with 7
// fractional bits.
int edgeX(QPoint a, QPoint b, int y)
{
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    if (dx == 0)
        return a.x();
    const int slope = (dy * 128) / dx;
    if (slope == 0) // an edge too flat for the fixed point: exact division
        return a.x() + int(std::lround(double(y - a.y()) * dx / dy));
    const int intercept = a.y() * 128 - slope * a.x();
    return ((y * 128 - intercept) * 128 / slope + 64) >> 7;
}

} // namespace

int NDispData::ClockRadius(int width, int height, int hourRadius)
{
    const int d = std::min(width, height) - 2 * hourRadius;
    return d / 2 - (d % 2 == 0 ? 1 : 0);
}

int NDispData::DigitCount(qint64 value, int minimum)
{
    int digits = 0;
    for (qint64 v = value < 0 ? -value : value; v != 0; v /= 10)
        ++digits;
    return std::max(digits, minimum);
}

// Midpoint circle filled with vertical lines.
void NDispData::FillCircle(QPainter& painter, QPoint centre, int radius, WinColor colour)
{
    const QColor c = colour.toQColor();
    const int cx = centre.x();
    const int cy = centre.y();
    int x = 0;
    int y = radius;
    int d = 1 - radius;
    for (;;) {
        drawColumn(painter, cx + x, cy - y, cy + y, c);
        drawColumn(painter, cx - x, cy - y, cy + y, c);
        drawColumn(painter, cx + y, cy - x, cy + x, c);
        drawColumn(painter, cx - y, cy - x, cy + x, c);
        if (x >= y)
            break;
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * x + 5 - 2 * y;
            --y;
        }
        ++x;
    }
}

void NDispData::FillTriangle(QPainter& painter, QPoint a, QPoint b, QPoint c, WinColor colour)
{
    const QColor pen = colour.toQColor();
    std::array<QPoint, 3> p = {a, b, c};
    std::sort(p.begin(), p.end(), [](QPoint l, QPoint r) { return l.y() < r.y(); });
    const int minX = std::min({a.x(), b.x(), c.x()});
    const int maxX = std::max({a.x(), b.x(), c.x()});
    for (int y = p[0].y(); y < p[2].y(); ++y) {
        const int longEdge = edgeX(p[0], p[2], y);
        const int shortEdge = y < p[1].y() ? edgeX(p[0], p[1], y) : edgeX(p[1], p[2], y);
        const int x1 = std::clamp(std::min(longEdge, shortEdge), minX, maxX);
        const int x2 = std::clamp(std::max(longEdge, shortEdge), minX, maxX);
        painter.fillRect(QRect(x1, y, x2 - x1 + 1, 1), pen);
    }
    drawLine(painter, p[0], p[1], pen);
    drawLine(painter, p[1], p[2], pen);
    drawLine(painter, p[2], p[0], pen);
}

void NDispData::DrawHand(QPainter& painter, QPoint centre, int dialRadius, int halfWidth, Hand hand,
                         WinColor colour) const
{
    const QTime now = Now().time();
    int value = 0;
    double step = kPi / 30;
    double share = 0;
    switch (hand) {
    case Hand::Hour: value = now.hour(); step = kPi / 6; share = 0.6; break;
    case Hand::Minute: value = now.minute(); share = 0.75; break;
    case Hand::Second: value = now.second(); share = 0.9; break;
    }
    const int length = roundHalfUp(share * dialRadius);
    const double turned = value * step;
    const QPoint tip = onCircle(1.5 * kPi + turned, length, centre);
    if (halfWidth == 0) {
        drawLine(painter, tip, centre, colour.toQColor());
        return;
    }
    FillCircle(painter, centre, halfWidth, colour);
    FillTriangle(painter, tip, onCircle(kPi + turned, halfWidth, centre), onCircle(2 * kPi + turned, halfWidth, centre),
                 colour);
}

QImage NDispData::NewRegionBitmap(const NqzRegion& region) const
{
    const int width = int(region.RegionW);
    const int height = int(region.RegionH);
    if (width <= 0 || height <= 0)
        return {};
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.setDotsPerMeterX(kDotsPerMeter96Dpi);
    bitmap.setDotsPerMeterY(kDotsPerMeter96Dpi);
    bitmap.fill(Qt::black);
    return bitmap;
}

// The first page of the region's rich-text content at `origin`; with
// `aligned` moved down by the region's vertical alignment (1 bottom, 2
// centre, anything else top).
void NDispData::DrawBackground(QPainter& painter, const NqzRegion& region, QPoint origin, bool aligned)
{
    if (region.content.isEmpty())
        return;
    RichTextFormat::ReadResult loaded = RichTextFormat::read(region.content);
    if (!loaded.ok()) {
        qCInfo(lcRender) << "background of region" << region.name << "not shown:" << loaded.error;
        return;
    }
    const int width = int(region.RegionW);
    const int height = int(region.RegionH);
    m_report.setDocument(std::move(loaded.document));
    m_report.format(width);
    if (m_report.formatNextPage(height)) {
        const int textHeight = m_report.lastPageTextHeight();
        int top = origin.y();
        if (aligned && region.VAlign == 1)
            top += height - textHeight;
        else if (aligned && region.VAlign == 2)
            top += (height - textHeight) / 2;
        m_report.drawPage(1, painter, QPoint(origin.x(), top), textHeight);
    }
    m_report.clear();
}

int NDispData::FinishDrawn(const NqzRegion& region, bool dualColor, const QImage& bitmap)
{
    SetRegion(region, dualColor);
    if (bitmap.isNull()) {
        m_output.clear();
        return 0;
    }
    return RenderPicture(QString(), &bitmap);
}

int NDispData::RenderClock(const NqzRegion& region, bool dualColor, QImage* bitmapOut, bool drawHands)
{
    QImage bitmap = NewRegionBitmap(region);
    if (!bitmap.isNull()) {
        const int width = bitmap.width();
        const int height = bitmap.height();
        const int radius = ClockRadius(width, height, attribute(region, "HourRadius"));
        const QPoint centre(width / 2 - (width % 2 == 0 ? 1 : 0), height / 2 - (height % 2 == 0 ? 1 : 0));
        QPainter painter(&bitmap);
        DrawBackground(painter, region, QPoint(attribute(region, "bkOffsetX"), attribute(region, "bkOffsetY")), false);
        for (int i = 0; i < 60; ++i)
            FillCircle(painter, onCircle(i * kPi / 30, radius, centre), attribute(region, "SecondRadius"),
                       ColorOf(attribute(region, "secondColor")));
        for (int i = 0; i < 12; ++i)
            FillCircle(painter, onCircle(i * kPi / 6, radius, centre), attribute(region, "HourRadius"),
                       ColorOf(attribute(region, "hourColor")));
        if (drawHands) {
            DrawHand(painter, centre, radius, attribute(region, "HourHand"), Hand::Hour,
                     ColorOf(attribute(region, "hourHandColor")));
            DrawHand(painter, centre, radius, attribute(region, "MinuteHand"), Hand::Minute,
                     ColorOf(attribute(region, "minuteHandColor")));
            DrawHand(painter, centre, radius, attribute(region, "SecondHand"), Hand::Second,
                     ColorOf(attribute(region, "secondHandColor")));
        }
    }
    if (bitmapOut)
        *bitmapOut = bitmap;
    return FinishDrawn(region, dualColor, bitmap);
}

namespace {

int unitGlyph(CountdownLayout::Unit unit, int language)
{
    switch (unit) {
    case CountdownLayout::Days: return GlyphTables::Days;
    case CountdownLayout::Hours: return language == 1 ? GlyphTables::HourTraditional : GlyphTables::Hour;
    case CountdownLayout::Minutes: return GlyphTables::Minute;
    case CountdownLayout::Seconds: return GlyphTables::Second;
    }
    return GlyphTables::Second;
}

} // namespace

int NDispData::RenderCountdown(const NqzRegion& region, bool dualColor, QImage* bitmapOut, bool drawCount)
{
    QImage bitmap = NewRegionBitmap(region);
    if (!bitmap.isNull()) {
        QPainter painter(&bitmap);
        DrawBackground(painter, region, QPoint(attribute(region, "bgX"), attribute(region, "bgY")), true);
        const int fontSize = attribute(region, "FontSize");
        const int language = attribute(region, "dispLang");
        const TimeCells cells = TimeCells::Of(fontSize);
        const qint64 target = qint64(quint32(attribute(region, "TargetTime")));
        const qint64 now = LocalEpoch::seconds(Now());
        const qint64 seconds = CountdownLayout::CountSeconds(target, now, attribute(region, "CountMode"));
        const CountdownLayout layout = CountdownLayout::Compute(seconds, attribute(region, "Unit"), language, fontSize);
        if (drawCount && layout.width > 0) {
            const int x = attribute(region, "PosHMiddle") ? (bitmap.width() - layout.width) / 2 : attribute(region, "PosH");
            const int y = attribute(region, "PosVMiddle") ? (bitmap.height() - cells.lineHeight) / 2
                                                          : attribute(region, "PosV");
            QImage count(layout.width, cells.lineHeight, QImage::Format_RGB32);
            count.setDotsPerMeterX(kDotsPerMeter96Dpi);
            count.setDotsPerMeterY(kDotsPerMeter96Dpi);
            count.fill(Qt::black);
            {
                QPainter countPainter(&count);
                const QFont font = LedFont::Make(QStringLiteral("simsun"), cells.pixelSize);
                const WinColor countColour = ColorOf(attribute(region, "CountColor"));
                const WinColor unitColour = ColorOf(attribute(region, "UnitColor"));
                int cx = 0;
                for (size_t i = 0; i < layout.units.size(); ++i) {
                    const CountdownLayout::Shown& shown = layout.units[i];
                    if (i > 0)
                        cx += layout.gap;
                    const QString digits = QString::number(shown.value)
                                               .rightJustified(CountdownLayout::MinimumDigits(shown.unit), QLatin1Char('0'));
                    LedFont::Draw(countPainter, font, digits, cx, 0, countColour);
                    cx += shown.digits * cells.narrow + layout.gap;
                    if (language == 2)
                        LedFont::Draw(countPainter, font, QLatin1String(CountdownLayout::EnglishLabel(shown.unit)), cx, 0,
                                      unitColour);
                    else
                        DrawGlyph(countPainter, unitGlyph(shown.unit, language), unitColour, fontSize, cx, 0);
                    cx += shown.labelAdvance;
                }
            }
            painter.drawImage(QPoint(x, y), count);
        }
    }
    if (bitmapOut)
        *bitmapOut = bitmap;
    return FinishDrawn(region, dualColor, bitmap);
}

int NDispData::RenderTemperature(const NqzRegion& region, bool dualColor, QImage* bitmapOut, bool drawValue)
{
    QImage bitmap = NewRegionBitmap(region);
    if (!bitmap.isNull()) {
        QPainter painter(&bitmap);
        DrawBackground(painter, region, QPoint(attribute(region, "bgX"), attribute(region, "bgY")), true);
        if (drawValue) {
            const int fontSize = attribute(region, "FontSize");
            const TimeCells cells = TimeCells::Of(fontSize);
            const int boxWidth = 2 * cells.narrow + cells.wide;
            const int x = attribute(region, "PosHMiddle") ? (bitmap.width() - boxWidth) / 2 : attribute(region, "PosH");
            const int y = attribute(region, "PosVMiddle") ? (bitmap.height() - cells.lineHeight) / 2
                                                          : attribute(region, "PosV");
            const bool celsius = attribute(region, "TempUnit") == 0;
            const int value = (celsius ? 16 : 61) + attribute(region, "TempAdjust");

            QImage box(boxWidth, cells.lineHeight, QImage::Format_RGB32);
            box.setDotsPerMeterX(kDotsPerMeter96Dpi);
            box.setDotsPerMeterY(kDotsPerMeter96Dpi);
            box.fill(Qt::black);
            {
                QPainter boxPainter(&box);
                LedFont::Draw(boxPainter, LedFont::Make(QStringLiteral("SimSun"), cells.pixelSize), QString::number(value),
                              0, 0, ColorOf(attribute(region, "CountColor")));
                DrawGlyph(boxPainter, celsius ? GlyphTables::Celsius : GlyphTables::Fahrenheit,
                          ColorOf(attribute(region, "UnitColor")), fontSize, 2 * cells.narrow, 0);
            }
            painter.drawImage(QPoint(x, y), box);
        }
    }
    if (bitmapOut)
        *bitmapOut = bitmap;
    return FinishDrawn(region, dualColor, bitmap);
}
