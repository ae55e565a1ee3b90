// Live values of the region player: the time region's date, week and time,
// the clock's hands, the countdown and the temperature, drawn on every pass.
#include "NRegionThread.h"

#include "ByteReader.h"
#include "LocalEpoch.h"
#include "NqzRegion.h"
#include "PreviewFont.h"
#include "RegionData.h"

#include <QtMath>

#include <cmath>

namespace {

constexpr int NotShown = 255;
constexpr int Centred = 0xFFFF;
constexpr double Pi = 3.1415925;

// Division rounded down, also for negative a: a text 5 columns too wide gives FloorDiv(-5, 2) =
// -3, where plain division gives -2. b must be positive.
int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// v + 0.5 cut toward zero.
int RoundHalf(double v)
{
    // The cut goes toward zero, so 2.6 gives 3 but -1.2 gives 0.
    return int(v + 0.5);
}

// Must add up the same glyphs DrawTime draws for the style. Styles 0 to 2 have eight digits and
// two slashes, 10 narrow cells; styles 3 and 4 have a three-letter month, a space, a comma and six
// digits, 11 cells. An unknown style has no width.
int DateWidth(int style, const PreviewFont::Cells& c)
{
    switch (style) {
    case 0: case 1: case 2: return 10 * c.narrow;
    case 3: case 4: return 11 * c.narrow;
    case 5: return 8 * c.narrow + 3 * c.wide;
    case 6: return 4 * c.narrow + 2 * c.wide;
    default: return 0;
    }
}

// The full name (style 2) is one glyph as wide as its letters: at size 0 Sunday takes 36 columns
// and Wednesday 54, which is why the weekday is needed here.
int WeekWidth(int style, const PreviewFont::Cells& c, int size, int weekday)
{
    switch (style) {
    case 0: return 3 * c.wide;
    case 1: return 3 * c.narrow;
    case 2: return PreviewFont::GlyphWidth(size, PreviewFont::WeekdayName + weekday);
    default: return 0;
    }
}

// Even styles carry seconds, odd ones stop at the minutes; DrawTime splits them the same way.
// Style 0 is six digits and two colons, 8 narrow cells.
int TimeWidth(int style, const PreviewFont::Cells& c)
{
    switch (style) {
    case 0: return 8 * c.narrow;
    case 1: return 5 * c.narrow;
    case 2: case 4: return 6 * c.narrow + 3 * c.wide;
    case 3: case 5: return 4 * c.narrow + 2 * c.wide;
    default: return 0;
    }
}

int ShownUnits(int units, int mask) { return units & mask; }

} // namespace

// Prepares the header values that the Draw methods then use on each pass. The kinds that break out
// of the switch also load a page from the data behind the header; the time kind returns early with
// its layout alone.
void NRegionThread::SetUpLive()
{
    switch (m_kind) {
    case quint8(NqzRegion::KindTime):
        // Qt counts Monday 1 to Sunday 7, so the remainder by 7 makes Sunday 0. The weekday is
        // taken once here: the layout keeps the width of that day's name until it is computed
        // again.
        m_time = ComputeTimeLayout(m_data.left(RegionData::HeaderSize), m_planes.Width(), m_planes.Height(),
                                   m_planes.DualColor(), m_clock.now().date().dayOfWeek() % 7);
        return;
    case quint8(NqzRegion::KindClock):
        SetUpClock();
        break;
    case quint8(NqzRegion::KindCountdown):
        SetUpCountdown();
        break;
    case quint8(NqzRegion::KindTemperature):
        SetUpTemperature();
        break;
    default:
        return;
    }
    // The setup methods read the header through a reader of their own, so the read position still
    // has to be moved past it before a page is loaded.
    m_readPos = RegionData::HeaderSize;
    LoadNextPage();
}

// Copies a packed glyph record, three size bytes and then the rows with the leftmost dot in the
// highest bit, into the work planes. Because callers chain the returned column, a glyph cut at the
// right edge puts the next one at the region width, where nothing more is drawn.
int NRegionThread::DrawGlyph(int x, int y, int colour, int code, int size)
{
    const QByteArray& glyph = PreviewFont::GlyphLookup(size, code);
    // An unknown code takes no room: x comes back unchanged, and PreviewFont::GlyphWidth gives 0
    // for it too, so measured and drawn widths agree.
    if (glyph.isEmpty())
        return x;
    const int width = quint8(glyph[0]);
    const int height = quint8(glyph[1]);
    const int rowBytes = quint8(glyph[2]);
    const int w = m_planes.Width();
    for (int row = 0; row < height; ++row) {
        const int ry = y + row;
        if (ry < 0 || ry >= m_planes.Height())
            continue;
        for (int col = 0; col < width; ++col) {
            const int rx = x + col;
            if (rx < 0 || rx >= w)
                continue;
            // Unset dots are written as well, so the cell replaces the value drawn there before
            // instead of mixing with it.
            const bool on = quint8(glyph[3 + row * rowBytes + col / 8]) & (0x80u >> (col % 8));
            const int bit = m_planes.Lead() + rx;
            // Colour 0 leaves the green plane as it is and colour 1 the red one, so a background
            // in the other plane stays visible in the cell.
            if (colour == 0 || colour == 2)
                RegionPlanes::SetBit(m_planes.Row(RegionPlanes::WorkRed, ry), bit, on);
            if (colour == 1 || colour == 2)
                RegionPlanes::SetBit(m_planes.Row(RegionPlanes::WorkGreen, ry), bit, on);
        }
    }
    return x + width > w ? w : x + width;
}

// Zero has no digits by this count and relies on the minimum: DigitCount(0, 2) = 2, DigitCount(7,
// 2) = 2, DigitCount(1234, 3) = 4.
int NRegionThread::DigitCount(qint64 value, int minimum)
{
    int digits = 0;
    for (qint64 v = value; v > 0; v /= 10)
        ++digits;
    return qMax(digits, minimum);
}

// Digit k counted from the right, starting at 0: DigitAt(61, 1) = 6. Beyond the number's length it
// gives 0, which DrawNumber uses for leading zeros.
int NRegionThread::DigitAt(qint64 value, int k)
{
    for (int i = 0; i < k; ++i)
        value /= 10;
    return int(value % 10);
}

// Draws from the highest digit down; 7 with a minimum of two digits becomes 0, 7. A digit is
// passed as the glyph code itself, since codes 0 to 9 are the digits. Returns the column after the
// last digit.
int NRegionThread::DrawNumber(int x, int y, int colour, qint64 value, int minimumDigits, int size)
{
    for (int k = DigitCount(value, minimumDigits) - 1; k >= 0; --k)
        x = DrawGlyph(x, y, colour, DigitAt(value, k), size);
    return x;
}

// Time header:
//   0 display mode (0 one line)   1 size   2 space
//   3 date style   4 week style   5 time style (255: not shown)
//   6 date colour  7 week colour  8 time colour   9 week before date
NRegionThread::TimeLayout NRegionThread::ComputeTimeLayout(const QByteArray& header, int w, int h, bool dualColor,
                                                           int weekday)
{
    ByteReader r(header);
    const int display = r.u8();
    TimeLayout t;
    t.size = r.u8();
    const int space = r.u8();
    t.date.style = r.u8();
    t.week.style = r.u8();
    t.time.style = r.u8();
    // The three colours follow each other in the header in this same order, so the order of the
    // list matters. A single-colour screen ignores them and uses 0, red.
    for (TimePart* part : {&t.date, &t.week, &t.time}) {
        const int colour = r.u8();
        part->colour = dualColor ? colour : 0;
    }
    const bool replace = r.u8() != 0;

    const PreviewFont::Cells cells = PreviewFont::CellsOf(t.size);
    t.date.width = DateWidth(t.date.style, cells);
    t.week.width = WeekWidth(t.week.style, cells, t.size, weekday);
    t.time.width = TimeWidth(t.time.style, cells);
    int shown = 0;
    for (TimePart* part : {&t.date, &t.week, &t.time}) {
        // A hidden part keeps width and height 0 and adds no gap, so the sums and maxima below
        // need no special case for it. An unknown style is not hidden: it has no width but still
        // counts for height and spacing.
        if (part->style == NotShown) {
            part->width = 0;
            continue;
        }
        part->height = cells.height;
        ++shown;
    }
    const bool date = t.date.style != NotShown;
    const bool week = t.week.style != NotShown;
    // The lower limit keeps the gap total at 0 instead of a negative space when nothing is shown.
    const int gaps = qMax(0, shown - 1) * space;
    // One line, worked through at size 0 with date, week and time styles 0 and space 4: the widths
    // 60, 36 and 48 plus two gaps make 152. Date starts at 0, week at 64 and time at 60 + 4 + 36 +
    // 4 = 104. On a region 160 wide the block's origin is then column 4.
    if (display == 0) {
        t.width = t.date.width + t.week.width + t.time.width + gaps;
        t.height = qMax(t.date.height, qMax(t.week.height, t.time.height));
        for (TimePart* part : {&t.date, &t.week, &t.time})
            part->y = (t.height - part->height) / 2;
        t.date.x = 0;
        t.week.x = date ? t.date.width + space : 0;
        t.time.x = (date ? space : 0) + t.date.width + (week ? space : 0) + t.week.width;
        if (replace && date && week) {
            t.date.x = t.week.x;
            t.week.x = 0;
        }
    } else {
        // Stacked: the widest part sets the block's width and the others are centred in it, while
        // heights and gaps add up downwards.
        t.width = qMax(t.date.width, qMax(t.week.width, t.time.width));
        t.height = t.date.height + t.week.height + t.time.height + gaps;
        for (TimePart* part : {&t.date, &t.week, &t.time})
            part->x = (t.width - part->width) / 2;
        t.date.y = 0;
        t.week.y = date ? t.date.height + space : 0;
        t.time.y = (date ? space : 0) + t.date.height + (week ? space : 0) + t.week.height;
        // Date and week have the same cell height, so exchanging their rows leaves the time's row
        // correct.
        if (replace && date && week) {
            t.date.y = t.week.y;
            t.week.y = 0;
        }
    }
    // A block larger than the region gets a negative origin, so it is cut on both sides by
    // DrawGlyph and stays centred.
    t.x0 = FloorDiv(w - t.width, 2);
    t.y0 = FloorDiv(h - t.height, 2);
    return t;
}

// Draws each shown part from its place in m_time, so ComputeTimeLayout must have run first. The
// glyph sequences here and the width functions above must change together, or the parts overlap or
// sit off centre.
void NRegionThread::DrawTime()
{
    // The clock is read once, so date, weekday and time belong to the same moment even around
    // midnight.
    const QDateTime now = m_clock.now();
    const QDate day = now.date();
    const QTime time = now.time();
    const int size = m_time.size;
    const int weekday = day.dayOfWeek() % 7;
    // Both helpers move x past what they drew, and the comma operator runs them from left to
    // right; the order of the calls is therefore the order on the screen.
    const auto number = [&](int& x, int y, int colour, int value, int digits) {
        x = DrawNumber(x, y, colour, value, digits, size);
    };
    const auto glyph = [&](int& x, int y, int colour, int code) { x = DrawGlyph(x, y, colour, code, size); };

    if (m_time.date.style != NotShown) {
        int x = m_time.x0 + m_time.date.x;
        const int y = m_time.y0 + m_time.date.y;
        const int c = m_time.date.colour;
        switch (m_time.date.style) {
        case 0:
            number(x, y, c, day.year(), 4), glyph(x, y, c, PreviewFont::Slash), number(x, y, c, day.month(), 2);
            glyph(x, y, c, PreviewFont::Slash), number(x, y, c, day.day(), 2);
            break;
        case 1:
            number(x, y, c, day.month(), 2), glyph(x, y, c, PreviewFont::Slash), number(x, y, c, day.day(), 2);
            glyph(x, y, c, PreviewFont::Slash), number(x, y, c, day.year(), 4);
            break;
        case 2:
            number(x, y, c, day.day(), 2), glyph(x, y, c, PreviewFont::Slash), number(x, y, c, day.month(), 2);
            glyph(x, y, c, PreviewFont::Slash), number(x, y, c, day.year(), 4);
            break;
        case 3:
            // month() counts from 1, so the MonthName base has to lie one below January's code.
            glyph(x, y, c, PreviewFont::MonthName + day.month()), glyph(x, y, c, PreviewFont::Space);
            number(x, y, c, day.day(), 2), glyph(x, y, c, PreviewFont::Comma), number(x, y, c, day.year(), 4);
            break;
        case 4:
            number(x, y, c, day.day(), 2), glyph(x, y, c, PreviewFont::Space);
            glyph(x, y, c, PreviewFont::MonthName + day.month()), glyph(x, y, c, PreviewFont::Comma);
            number(x, y, c, day.year(), 4);
            break;
        case 5:
            number(x, y, c, day.year(), 4), glyph(x, y, c, PreviewFont::Year), number(x, y, c, day.month(), 2);
            glyph(x, y, c, PreviewFont::Month), number(x, y, c, day.day(), 2), glyph(x, y, c, PreviewFont::DayOfMonth);
            break;
        case 6:
            number(x, y, c, day.month(), 2), glyph(x, y, c, PreviewFont::Month), number(x, y, c, day.day(), 2);
            glyph(x, y, c, PreviewFont::DayOfMonth);
            break;
        default:
            break;
        }
    }
    if (m_time.week.style != NotShown) {
        int x = m_time.x0 + m_time.week.x;
        const int y = m_time.y0 + m_time.week.y;
        const int c = m_time.week.colour;
        switch (m_time.week.style) {
        case 0:
            glyph(x, y, c, PreviewFont::WeekFirst), glyph(x, y, c, PreviewFont::WeekSecond);
            glyph(x, y, c, PreviewFont::Weekday + weekday);
            break;
        case 1:
            glyph(x, y, c, PreviewFont::WeekdayShort + weekday);
            break;
        case 2:
            glyph(x, y, c, PreviewFont::WeekdayName + weekday);
            break;
        default:
            break;
        }
    }
    // The upper limit is needed because the else branch below would otherwise draw an unknown
    // style as signs, though the layout gave it no width.
    if (m_time.time.style != NotShown && m_time.time.style <= 5) {
        int x = m_time.x0 + m_time.time.x;
        const int y = m_time.y0 + m_time.time.y;
        const int c = m_time.time.colour;
        const int style = m_time.time.style;
        const bool withSeconds = style == 0 || style == 2 || style == 4;
        if (style <= 1) {
            number(x, y, c, time.hour(), 2), glyph(x, y, c, PreviewFont::Colon), number(x, y, c, time.minute(), 2);
            if (withSeconds)
                glyph(x, y, c, PreviewFont::Colon), number(x, y, c, time.second(), 2);
        } else {
            // Styles 2 and 3 use one hour sign, 4 and 5 the other; the minute and second signs are
            // the same for both.
            const int hourSign = style <= 3 ? PreviewFont::Hour : PreviewFont::HourTraditional;
            number(x, y, c, time.hour(), 2), glyph(x, y, c, hourSign), number(x, y, c, time.minute(), 2);
            glyph(x, y, c, PreviewFont::Minute);
            if (withSeconds)
                number(x, y, c, time.second(), 2), glyph(x, y, c, PreviewFont::Second);
        }
    }
}

// Clock header: 0-1 dial radius; hand widths at 2, 4, 6 and colours at 3,
// 5, 7 (hour, minute, second).
void NRegionThread::SetUpClock()
{
    // The reader advances with each call, so the loop takes width and colour in pairs for hour,
    // minute and second.
    ByteReader r(m_data);
    const int radius = r.u16();
    // With an even size the centre is the left or upper of the two middle dots: width 64 gives
    // column 31.
    m_centreX = (m_planes.Width() - 1) / 2;
    m_centreY = (m_planes.Height() - 1) / 2;
    const int percent[3] = {60, 75, 90};
    for (int hand = 0; hand < 3; ++hand) {
        m_hands[hand].width = r.u8();
        // Hands are drawn with colour values 1 to 3, one above the text colours 0 to 2. A
        // single-colour screen always gets 1.
        m_hands[hand].colour = TextColour(r.u8()) + 1;
        // Percent of the radius, rounded to the nearest dot: radius 30 gives 18, 23 (from 22.5)
        // and 27.
        m_hands[hand].length = (radius * percent[hand] + 50) / 100;
    }
}

// Turns the current time into a line or a tapered triangle around the dial's centre. DrawLine
// takes row before column, while QPoint holds x first, hence the swapped order in the calls.
void NRegionThread::DrawHand(int hand)
{
    const QTime now = m_clock.now().time();
    // The hour hand jumps from hour to hour: minutes do not move it. Hours past 12 need no
    // reduction, as 15 gives 2.5 pi, which points the same way as 3.
    const double angle = hand == 0 ? now.hour() * Pi / 6 : (hand == 1 ? now.minute() : now.second()) * Pi / 30;
    const Hand& h = m_hands[hand];
    const double cx = m_centreX;
    const double cy = m_centreY;
    // Rows grow downwards, so 1.5 pi points straight up and makes angle 0 twelve o'clock; larger
    // angles turn clockwise.
    const QPoint tip(RoundHalf(cx + h.length * std::cos(1.5 * Pi + angle)),
                     RoundHalf(cy + h.length * std::sin(1.5 * Pi + angle)));
    if (h.width == 0) {
        m_planes.DrawLine(m_centreY, m_centreX, tip.y(), tip.x(), h.colour);
        return;
    }
    // The base corners lie at right angles to the hand, h.width to each side of the centre. At
    // twelve o'clock they are (cx - width, cy) and (cx + width, cy). The disc then rounds off the
    // hand's end at the pivot.
    const QPoint left(RoundHalf(cx + h.width * std::cos(Pi + angle)), RoundHalf(cy + h.width * std::sin(Pi + angle)));
    const QPoint right(RoundHalf(cx + h.width * std::cos(2 * Pi + angle)),
                       RoundHalf(cy + h.width * std::sin(2 * Pi + angle)));
    FillTriangle(tip, left, right, h.colour);
    FillDisc(m_centreX, m_centreY, h.width, h.colour);
}

// Sorts the corners by row so that a is the top and c the bottom, fills row by row between the
// long edge a-c and the two short ones, then draws the outline.
void NRegionThread::FillTriangle(QPoint a, QPoint b, QPoint c, int colour)
{
    if (c.y() < b.y())
        std::swap(b, c);
    if (c.y() < a.y())
        std::swap(a, c);
    if (b.y() < a.y())
        std::swap(a, b);
    const int left = qMin(a.x(), qMin(b.x(), c.x()));
    const int right = qMax(a.x(), qMax(b.x(), c.x()));
    // The column where the edge p-q crosses `row`, to the nearest column.
    const auto cross = [](QPoint p, QPoint q, int row) {
        // Answers vertical edges directly and keeps the divisor below from being zero.
        if (p.x() == q.x() || p.y() == q.y())
            return p.x();
        // Example: the edge from (10, 0) to (16, 4) crosses row 3 at 10 + 3 * 6 / 4 = 14.5, which
        // lround takes to 15.
        return int(std::lround(p.x() + double(row - p.y()) * (q.x() - p.x()) / (q.y() - p.y())));
    };
    const auto span = [&](int row, int x1, int x2) {
        m_planes.DrawLine(row, qBound(left, x1, right), row, qBound(left, x2, right), colour);
    };
    // Both loops stop before their last row: b's row belongs to this one and c's row is left to
    // the outline.
    for (int row = b.y(); row < c.y(); ++row)
        span(row, cross(b, c, row), cross(a, c, row));
    for (int row = a.y(); row < b.y(); ++row)
        span(row, cross(a, b, row), cross(a, c, row));
    // The outline closes the bottom row and is all that gets drawn when the three corners share
    // one row, since both loops are then empty.
    m_planes.DrawLine(a.y(), a.x(), b.y(), b.x(), colour);
    m_planes.DrawLine(b.y(), b.x(), c.y(), c.x(), colour);
    m_planes.DrawLine(a.y(), a.x(), c.y(), c.x(), colour);
}

// The midpoint circle, filled with vertical lines.
void NRegionThread::FillDisc(int cx, int cy, int radius, int colour)
{
    // i runs outwards from the centre column while c, the half height there, shrinks; d decides
    // when. Swapping i and c gives the outer columns. For radius 3 the half heights of columns 0
    // to 3 come out as 3, 3, 2 and 1.
    int i = 0;
    int c = radius;
    int d = 1 - radius;
    for (;;) {
        m_planes.DrawLine(cy - c, cx + i, cy + c, cx + i, colour);
        m_planes.DrawLine(cy - c, cx - i, cy + c, cx - i, colour);
        m_planes.DrawLine(cy - i, cx + c, cy + i, cx + c, colour);
        m_planes.DrawLine(cy - i, cx - c, cy + i, cx - c, colour);
        // Tested after drawing, so the diagonal step is included and radius 0 still gives one dot.
        if (i >= c)
            break;
        if (d < 0) {
            d += 2 * i + 3;
        } else {
            d += 2 * i + 5 - 2 * c;
            --c;
        }
        ++i;
    }
}

// Countdown header:
//   0 units (8 days, 4 hours, 2 minutes, 1 seconds)   1 font size
//   2 number colour   3 unit colour   4-7 target (local epoch seconds)
//   8-9 x, 10-11 y (0xFFFF: centred)   12 unit language   13 mode (0 down)
void NRegionThread::SetUpCountdown()
{
    // The fields are read one after another, so these lines must stay in header order.
    ByteReader r(m_data);
    CountdownState& s = m_countdown;
    s.units = r.u8();
    s.size = r.u8();
    s.numberColour = TextColour(r.u8());
    s.unitColour = TextColour(r.u8());
    s.target = r.u32();
    s.x = r.u16();
    s.y = r.u16();
    s.language = r.u8();
    s.mode = r.u8();
}

// Splits the seconds to or since the target into the chosen units, measures the whole row, then
// draws it. With no unit chosen there are no groups and nothing is drawn.
void NRegionThread::DrawCountdown()
{
    const CountdownState& s = m_countdown;
    const qint64 now = LocalEpoch::seconds(m_clock.now());
    qint64 v = 0;
    // Both directions stop at 0: counting down after the target is reached, counting up before it.
    if (s.mode == 0)
        v = s.target > now ? s.target - now : 0;
    else
        v = now > s.target ? now - s.target : 0;
    const PreviewFont::Cells cells = PreviewFont::CellsOf(s.size);
    const int n = cells.narrow;

    struct Group
    {
        qint64 value;
        int digits;
        int unit;
    };
    std::vector<Group> groups;
    // Used as long as no larger unit has been shown; it leaves smaller values of v whole, so hours
    // without days can pass 24.
    qint64 modulus = 2147483647;
    qint64 last = 0;
    const bool english = s.language == 2;
    const auto add = [&](int bit, qint64 unit, int lowerBits, int minimum, int glyph) {
        if (!(s.units & bit))
            return;
        // From the second group on, a unit counts what the previous shown unit left over. A
        // skipped unit thus flows into the next one: days and minutes without hours let the
        // minutes pass 60.
        if (!groups.empty())
            modulus = last;
        last = unit;
        qint64 value = (bit == 8 ? v : v % modulus) / unit;
        // The smallest shown unit rounds up, so a countdown reaches 0 only at the target. Example:
        // 93784 s (1 day, 2 h, 3 min, 4 s) in days and hours: 93784 % 86400 = 7384, / 3600 = 2,
        // with a rest, so 3 hours.
        if (v % unit != 0 && !ShownUnits(s.units, lowerBits))
            ++value;
        groups.push_back({value, DigitCount(value, minimum), glyph});
    };
    // The calls must run from the largest unit to the smallest, because each takes its modulus
    // from the one before. The third argument holds the bits of the units below it.
    add(8, 86400, 7, 3, english ? PreviewFont::WordDay : PreviewFont::Days);
    add(4, 3600, 3, 2,
        english ? PreviewFont::WordHour : (s.language == 1 ? PreviewFont::HourTraditional : PreviewFont::Hour));
    add(2, 60, 1, 2, english ? PreviewFont::WordMin : PreviewFont::Minute);
    add(1, 1, 0, 2, english ? PreviewFont::WordSec : PreviewFont::Second);

    // Must match the drawing loop: half a cell before the unit sign and half between groups, none
    // after the last. At size 0, minutes and seconds with signs take 2 * 30 - 3 = 57 columns.
    int width = 0;
    for (const Group& g : groups)
        width += g.digits * n + n / 2 + PreviewFont::GlyphWidth(s.size, g.unit) + n / 2;
    if (!groups.empty())
        width -= n / 2;
    // x and y are centred separately, so one may be fixed while the other is centred.
    int x = s.x == Centred ? (m_planes.Width() - width) / 2 : s.x;
    const int y = s.y == Centred ? m_planes.Height() / 2 - cells.height / 2 : s.y;
    bool first = true;
    for (const Group& g : groups) {
        if (!first)
            x += n / 2;
        first = false;
        x = DrawNumber(x, y, s.numberColour, g.value, g.digits, s.size);
        // The half-cell gaps are skipped, not drawn, so the background shows through them.
        x += n / 2;
        x = DrawGlyph(x, y, s.unitColour, g.unit, s.size);
    }
}

// Temperature header:
//   0 unit (0 Celsius, 1 Fahrenheit)   1 font size   2 number colour
//   3 unit colour   4-5 x, 6-7 y (0xFFFF: centred)
void NRegionThread::SetUpTemperature()
{
    // Same scheme as the countdown: fields in header order, colours reduced to red on a
    // single-colour screen.
    ByteReader r(m_data);
    TemperatureState& s = m_temperature;
    s.unit = r.u8();
    s.size = r.u8();
    s.numberColour = TextColour(r.u8());
    s.unitColour = TextColour(r.u8());
    s.x = r.u16();
    s.y = r.u16();
}

// The preview has no sensor: it shows 16 degrees Celsius or 61 Fahrenheit.
void NRegionThread::DrawTemperature()
{
    const TemperatureState& s = m_temperature;
    const PreviewFont::Cells cells = PreviewFont::CellsOf(s.size);
    // Two digits and one wide unit sign, matching the two draw calls below; 36 columns at size 0.
    const int width = 2 * cells.narrow + cells.wide;
    int x = s.x == Centred ? FloorDiv(m_planes.Width() - width, 2) : s.x;
    const int y = s.y == Centred ? m_planes.Height() / 2 - cells.height / 2 : s.y;
    x = DrawNumber(x, y, s.numberColour, s.unit == 0 ? 16 : 61, 2, s.size);
    DrawGlyph(x, y, s.unitColour, s.unit == 0 ? PreviewFont::Celsius : PreviewFont::Fahrenheit, s.size);
}
