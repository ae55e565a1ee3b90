/*
 * Turns region content into LED pages. RenderRegion picks a renderer by region kind; for text, the
 * region's geometry is stored first, a document is handed to the shared report, and
 * RenderLoadedText lays it out as separate pages, one wide line or one tall column. Each layout
 * paints black page bitmaps, which BitmapToPlanes converts to bit planes that are appended to the
 * output. The output, scratch page and report are shared state, so a render replaces the result of
 * the one before.
 */
#include "NDispData.h"

#include "AnsiCodec.h"
#include "LedPlanes.h"
#include "NqzRegion.h"
#include "RenderLog.h"
#include "RichTextFormat.h"
#include "RichTextReport.h"

#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace {

// 96 / 0.0254 = 3779.5, rounded up.
constexpr int kDotsPerMeter96Dpi = 3780;

bool isBetween(quint32 value, quint32 first, quint32 last)
{
    return value >= first && value <= last;
}

// The region's plain text in the editor's normal text style (Arial, 10
// points, red), one paragraph per line.
std::unique_ptr<QTextDocument> plainTextDocument(const QByteArray& plainText)
{
    auto doc = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    doc->setDefaultFont(font);
    QString text = AnsiCodec::system().decode(plainText);
    // A CR LF pair becomes a single line feed, so each stored line gives one paragraph.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    doc->setPlainText(text);
    return doc;
}

} // namespace

// The report is held by reference and must outlive this object.
NDispData::NDispData(RichTextReport& report, SettingsSource settings)
    : m_report(report), m_settings(std::move(settings))
{
}

void NDispData::SetSettingsSource(SettingsSource settings)
{
    m_settings = std::move(settings);
}

// Without a source, default-constructed settings apply.
RenderSettings NDispData::Settings() const
{
    return m_settings ? m_settings() : RenderSettings{};
}

void NDispData::SetClockSource(ClockSource clock)
{
    m_clock = std::move(clock);
}

QDateTime NDispData::Now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

int NDispData::RenderRegion(const NqzRegion& region, bool dualColor)
{
    switch (region.Type) {
    case NqzRegion::KindText:
        return RenderText(region, dualColor);
    case NqzRegion::KindHypertext: {
        const int index = region.GetCurrentItemIndex();
        if (index < 0 || !region.GetItem(index)) {
            // No renderer runs here, so the previous render's pages and error have to be dropped
            // by hand; otherwise the output would not match the returned 0.
            m_output.clear();
            m_lastError = {};
            return 0;
        }
        // A missing file is reported as -1, which is no page count, so it becomes 0 here.
        return std::max(0, RenderHypertextItem(region, index, dualColor));
    }
    case NqzRegion::KindTime:
        return RenderTime(region, dualColor);
    case NqzRegion::KindClock:
        return RenderClock(region, dualColor, nullptr, true);
    case NqzRegion::KindCountdown:
        return RenderCountdown(region, dualColor, nullptr, true);
    case NqzRegion::KindTemperature:
        return RenderTemperature(region, dualColor, nullptr, true);
    default:
        m_output.clear();
        m_lastError = {};
        return 0;
    }
}

int NDispData::GetTextScanRange() const { return Settings().TextScanRange; }
WinColor NDispData::GetTextFilterColor() const { return WinColor(Settings().TextFilterColor); }
int NDispData::GetPicScanRange() const { return Settings().PicScanRange; }
WinColor NDispData::GetPicFilterColor() const { return WinColor(Settings().PicFilterColor); }

// The effect sets at most one of the two flags: 203 gives a continuous line, 204 a continuous
// column, and anything outside 202 to 205 separate pages. Pages already in the output are not
// touched and keep the geometry they were made with.
void NDispData::SetRegion(const QRect& rect, int vAlign, quint32 dispEffect, bool dualColor)
{
    m_rect = rect;
    m_vAlign = vAlign;
    m_continuousHorizontal = isBetween(dispEffect, EffectLineFirst, EffectLineLast);
    m_continuousVertical = isBetween(dispEffect, EffectColumnFirst, EffectColumnLast);
    m_dualColor = dualColor;
}

void NDispData::SetRegion(const NqzRegion& region, bool dualColor)
{
    SetRegion(QRect(int(region.RegionX), int(region.RegionY), int(region.RegionW), int(region.RegionH)),
              int(region.VAlign), region.DispEffect, dualColor);
}

int NDispData::GetPaddedWidth() const
{
    return LedPlanes::paddedWidth(m_rect.left(), m_rect.width());
}

// For left 4, width 64 and height 16 a row is padded to 72 LEDs, or 9 bytes, so a page is 144
// bytes, or 288 on a dual-colour screen.
int NDispData::GetPageSize() const
{
    return LedPlanes::pageSize(m_rect.left(), m_rect.width(), m_rect.height(), m_dualColor);
}

// The values hold red in the lowest byte, then green, then blue.
WinColor NDispData::ColorOf(int index)
{
    switch (index) {
    case 0: return WinColor(0x0000FF);
    case 1: return WinColor(0x00FF00);
    default: return WinColor(0x00FFFF);
    }
}

// Page layout: plane size = BW * BH / 8; the red plane first, then on
// dual-colour screens the green plane. Byte y * BW/8 + x/8 of a plane holds
// pixel x of row y at bit 7 - (x mod 8).
bool NDispData::BitmapToPlanes(const QImage& bitmap, QByteArray& page, int threshold, WinColor keyColor) const
{
    const int width = bitmap.width();
    const int height = bitmap.height();
    // Rows must fill whole bytes. Page bitmaps are padded to a multiple of 8 in width but not in
    // height, so a region under 8 rows high fails here and yields no pages.
    if (width % 8 != 0 || width < 8 || height < 8)
        return false;
    // The loop reads each scan line as an array of QRgb, which needs this 32-bit format.
    const QImage rgb = bitmap.format() == QImage::Format_RGB32 ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);
    const qsizetype planeSize = qsizetype(width) * height / 8;
    // A reused buffer may hold an older page; that does no harm, as the loops write every byte of
    // each plane.
    page.resize(m_dualColor ? 2 * planeSize : planeSize);
    auto* red = reinterpret_cast<std::uint8_t*>(page.data());
    std::uint8_t* green = m_dualColor ? red + planeSize : nullptr;
    const std::uint32_t key = keyColor.value();
    const int rowBytes = width / 8;

    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int byte = 0; byte < rowBytes; ++byte) {
            std::uint8_t r = 0;
            std::uint8_t g = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const QRgb pixel = line[byte * 8 + bit];
                const int pr = qRed(pixel);
                const int pg = qGreen(pixel);
                // A pixel of exactly the key colour stays dark, however bright it is.
                if (WinColor::fromRgb(pr, pg, qBlue(pixel)).value() == key)
                    continue;
                const std::uint8_t mask = std::uint8_t(0x80u >> bit);
                // With threshold 128, (200, 100, 0) lights red only and (255, 255, 0) lights both,
                // which shows as yellow. Blue counts only in the key comparison. On a
                // single-colour screen the green bits are dropped, so pure green stays dark.
                if (pr >= threshold)
                    r |= mask;
                if (pg >= threshold)
                    g |= mask;
            }
            red[qsizetype(y) * rowBytes + byte] = r;
            if (green)
                green[qsizetype(y) * rowBytes + byte] = g;
        }
    }
    return true;
}

// The bitmap has the padded width, so the region starts at its leading columns and the rest stays
// black. The fixed resolution makes point sizes independent of the PC's display: 10 points are
// always 10 * 96 / 72 = 13.3 pixels.
QImage NDispData::NewPageBitmap() const
{
    QImage bitmap(GetPaddedWidth(), m_rect.height(), QImage::Format_RGB32);
    bitmap.setDotsPerMeterX(kDotsPerMeter96Dpi);
    bitmap.setDotsPerMeterY(kDotsPerMeter96Dpi);
    bitmap.fill(Qt::black);
    return bitmap;
}

// On failure nothing is appended and the callers do not count the page, which keeps the page count
// equal to the pages in the output.
bool NDispData::AppendTextPage(const QImage& bitmap)
{
    if (!BitmapToPlanes(bitmap, m_page, GetTextScanRange(), GetTextFilterColor()))
        return false;
    m_output.append(m_page);
    return true;
}

// Most slices of a long continuous line are black; they all convert alike.
bool NDispData::AppendBlankTextPage()
{
    // Converted on first use and then repeated. The result depends on the region and the settings,
    // so RenderLoadedText resets the flag for each render; a failed conversion is remembered too.
    if (!m_blankConverted) {
        m_blankOk = BitmapToPlanes(NewPageBitmap(), m_blankPage, GetTextScanRange(), GetTextFilterColor());
        m_blankConverted = true;
    }
    if (m_blankOk)
        m_output.append(m_blankPage);
    return m_blankOk;
}

// For a 16-row page and 11 rows of text, bottom gives 5 and centre 2. Taller text gives a negative
// offset: 21 rows give -5 at the bottom, cutting the first five rows, and -2 centred.
int NDispData::AlignmentOffset(int pageHeight, int textHeight) const
{
    switch (m_vAlign) {
    case 0: return 0;
    case 1: return pageHeight - textHeight;
    default: return (pageHeight - textHeight) / 2; // toward zero
    }
}

// Uses the geometry of the last SetRegion call. Empty input sets a null document instead of being
// parsed.
int NDispData::RenderText(const QByteArray& richText)
{
    m_input = richText;
    if (m_input.isEmpty())
        m_report.setDocument(nullptr);
    else
        m_report.load(m_input);
    return RenderLoadedText();
}

int NDispData::RenderText(std::unique_ptr<QTextDocument> document)
{
    // A document from memory has no stored bytes, so those of an earlier render are cleared.
    m_input.clear();
    m_report.setDocument(std::move(document));
    return RenderLoadedText();
}

int NDispData::RenderText(const NqzRegion& region, bool dualColor)
{
    SetRegion(region, dualColor);
    // Empty content counts as an empty document, not an unreadable one, so the plain text fallback
    // is not used for it.
    if (region.content.isEmpty())
        return RenderText(region.content);
    RichTextFormat::ReadResult loaded = RichTextFormat::read(region.content);
    if (!loaded.ok()) {
        qCInfo(lcRender) << "region" << region.name << "shown from its plain text:" << loaded.error;
        return RenderText(plainTextDocument(region.plainText));
    }
    m_input = region.content;
    m_report.setDocument(std::move(loaded.document));
    return RenderLoadedText();
}

// The common end of the RenderText overloads. It needs the region and the report's document in
// place, and clears the report afterwards, so each render must supply its document again.
int NDispData::RenderLoadedText()
{
    m_output.clear();
    m_lastError = {};
    m_blankConverted = false;
    int pages = 0;
    // The layouts divide by the region's width or height, so an empty region must stop here with 0
    // pages.
    if (m_rect.width() > 0 && m_rect.height() > 0) {
        if (m_continuousHorizontal)
            pages = RenderLine();
        else if (m_continuousVertical)
            pages = RenderColumn();
        else
            pages = RenderPages();
    }
    m_report.clear();
    m_blankPage.clear();
    return pages;
}

int NDispData::RenderPages()
{
    const int width = m_rect.width();
    const int height = m_rect.height();
    const int left = LedPlanes::leadingColumns(m_rect.left());
    m_report.format(width);
    // Only an estimate to avoid regrowing: a document 40 high on 16-row pages reserves 40 / 16 + 1
    // = 3 pages.
    m_output.reserve(qsizetype(GetPageSize()) * std::max(1, m_report.documentHeight() / height + 1));
    int pageCounter = 1;
    while (m_report.formatNextPage(height)) {
        QImage bitmap = NewPageBitmap();
        QPainter painter(&bitmap);
        // Each page is aligned by its own text height, so a short last page is placed
        // independently of the full ones.
        const int textHeight = m_report.lastPageTextHeight();
        m_report.drawPage(pageCounter, painter, QPoint(left, AlignmentOffset(height, textHeight)), textHeight);
        painter.end();
        if (AppendTextPage(bitmap))
            ++pageCounter;
    }
    // The counter starts at 1 and ends one past the pages appended.
    return pageCounter - 1;
}

// One wide line: the narrowest whole number of region widths (at most
// MaxLineWidths) at which the document fits one region height. Text that does
// not fit even then is cut after the first page of that widest layout.
int NDispData::RenderLine()
{
    const int width = m_rect.width();
    const int height = m_rect.height();
    int widthSum = 0;
    for (;;) {
        // A 64-wide region whose text needs 150 pixels is laid out at 64, 128 and then 192, where
        // it fits, giving three slices. Each try formats the document afresh.
        widthSum += width;
        m_report.format(widthSum);
        m_report.formatNextPage(height);
        if (widthSum / width >= MaxLineWidths || !m_report.hasMoreText())
            break;
    }
    const int textHeight = m_report.lastPageTextHeight();
    return SliceHorizontal(widthSum, AlignmentOffset(height, textHeight), textHeight);
}

// One tall column: the lowest whole number of region heights that holds the
// whole document at the region's width.
int NDispData::RenderColumn()
{
    const int height = m_rect.height();
    m_report.format(m_rect.width());
    // Rounds up: 40 rows of text in a 16-row region take (40 + 15) / 16 = 3 heights. An empty
    // document still gets one.
    const int count = std::max(1, (m_report.documentHeight() + height - 1) / height);
    const int heightSum = count * height;
    // Formatted as a single page of the full column height, so alignment applies to the column as
    // a whole: bottom alignment puts the free rows in the first slices.
    m_report.formatNextPage(heightSum);
    const int textHeight = m_report.lastPageTextHeight();
    return SliceVertical(heightSum, AlignmentOffset(heightSum, textHeight), textHeight);
}

// The line is drawn slice by slice straight into region-sized page bitmaps,
// never as one bitmap of the whole width: the same pixels in bounded memory.
int NDispData::SliceHorizontal(int renderedWidth, int top, int textHeight)
{
    const int width = m_rect.width();
    const int height = m_rect.height();
    const int left = LedPlanes::leadingColumns(m_rect.left());
    // In line coordinates, like the slices below; the leading columns are added only when
    // painting.
    const QRect content = m_report.contentRect(1).translated(0, top);
    m_output.reserve(qsizetype(GetPageSize()) * (renderedWidth / width));
    int count = 0;
    for (int offset = 0; offset < renderedWidth; offset += width) {
        const QRect slice(offset, 0, width, height);
        bool appended = false;
        if (content.intersects(slice)) {
            QImage bitmap = NewPageBitmap();
            QPainter painter(&bitmap);
            // Keeps text of the neighbouring slices out of the padding columns: with left 4 and
            // width 64, columns 0 to 3 and 68 to 71 stay black.
            painter.setClipRect(QRect(left, 0, width, height));
            // Shifts the line left by the slice's offset: with left 4, the slice at 128 is drawn
            // from x = -124.
            m_report.drawPage(1, painter, QPoint(left - offset, top), textHeight);
            painter.end();
            appended = AppendTextPage(bitmap);
        } else {
            appended = AppendBlankTextPage();
        }
        if (appended)
            ++count;
    }
    return count;
}

// The same slicing downwards: page 1 is drawn again for each slice, moved up by the offset, and
// clipped to the region's columns. The rendered height must be a whole number of region heights.
int NDispData::SliceVertical(int renderedHeight, int top, int textHeight)
{
    const int width = m_rect.width();
    const int height = m_rect.height();
    const int left = LedPlanes::leadingColumns(m_rect.left());
    m_output.reserve(qsizetype(GetPageSize()) * (renderedHeight / height));
    int count = 0;
    for (int offset = 0; offset < renderedHeight; offset += height) {
        QImage bitmap = NewPageBitmap();
        QPainter painter(&bitmap);
        painter.setClipRect(QRect(left, 0, width, height));
        m_report.drawPage(1, painter, QPoint(left, top - offset), textHeight);
        painter.end();
        if (AppendTextPage(bitmap))
            ++count;
    }
    return count;
}
