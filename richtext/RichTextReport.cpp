/*
 * Lays a rich-text document out at 96 dpi, divides it into pages and paints them as unsmoothed
 * text on black. Setting a document first rewrites its fonts and root frame; format() then fixes
 * the width and gathers the extents of lines and frames. From these come the clean cuts at which
 * formatNextPage() ends its pages. Measuring and drawing work on pages made so far, so format()
 * has to run again after a document is loaded and before pages are taken.
 */
#include "RichTextReport.h"

#include "RichTextFormat.h"
#include "RichTextLog.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEpsilon = 0.01;
// 96 dots per inch divided by 0.0254 metres per inch is 3779.5, rounded up.
constexpr int kDotsPerMeter96Dpi = 3780; // 96 dpi

// A Windows-style point-to-pixel conversion at 96 dpi, rounded as the GDI does.
int pixelsForPoints(double points)
{
    // 10 points give 13.33 and so 13 pixels; the lower bound of 1 keeps tiny sizes valid, as QFont
    // refuses a pixel size of 0.
    return std::max(1, int(std::lround(points * 96.0 / 72.0)));
}

// A pixel size already in the format wins. Otherwise the format's own point size is converted, or
// the default font's if it has none; when that font is sized in pixels its point size is -1 and
// the run goes on inheriting it.
QTextCharFormat ledCharFormat(const QTextCharFormat& format, const QFont& defaultFont)
{
    QTextCharFormat result = format;
    if (!format.hasProperty(QTextFormat::FontPixelSize)) {
        const double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                              : defaultFont.pointSizeF();
        if (points > 0) {
            result.clearProperty(QTextFormat::FontPointSize);
            result.setProperty(QTextFormat::FontPixelSize, pixelsForPoints(points));
        }
    }
    const int strategy = format.hasProperty(QTextFormat::FontStyleStrategy)
        ? format.intProperty(QTextFormat::FontStyleStrategy) : int(defaultFont.styleStrategy());
    // The flag is added to the strategy bits, so other preferences of the run or default font
    // survive.
    result.setProperty(QTextFormat::FontStyleStrategy, strategy | QFont::NoAntialias);
    return result;
}

QFont ledFont(QFont font)
{
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0)
        font.setPixelSize(pixelsForPoints(font.pointSizeF()));
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    return font;
}

// Depth first, tables included, since a QTextTable is a QTextFrame; the starting frame itself is
// not added.
void collectFrames(QTextFrame* frame, std::vector<QTextFrame*>& out)
{
    for (QTextFrame* child : frame->childFrames()) {
        out.push_back(child);
        collectFrames(child, out);
    }
}

} // namespace

// The one-pixel image only lends its resolution to the layout; nothing is painted on it.
RichTextReport::RichTextReport()
    : m_document(std::make_unique<QTextDocument>()), m_device(1, 1, QImage::Format_RGB32)
{
    m_device.setDotsPerMeterX(kDotsPerMeter96Dpi);
    m_device.setDotsPerMeterY(kDotsPerMeter96Dpi);
    prepareForLeds();
}

RichTextReport::~RichTextReport() = default;

bool RichTextReport::load(const QByteArray& bytes)
{
    RichTextFormat::ReadResult result = RichTextFormat::read(bytes);
    m_error = result.error;
    if (!result.ok())
        qCWarning(lcRichText) << "document not shown:" << m_error;
    // After a failed read the pointer is null, so an empty document replaces the earlier one.
    setDocument(std::move(result.document));
    return m_error.isEmpty();
}

void RichTextReport::setDocument(std::unique_ptr<QTextDocument> document)
{
    m_document = document ? std::move(document) : std::make_unique<QTextDocument>();
    m_pages.clear();
    m_lines.clear();
    m_areas.clear();
    m_cleanCuts.clear();
    prepareForLeds();
}

void RichTextReport::clear()
{
    m_error = {};
    setDocument(nullptr);
    m_pageWidth = 0;
    m_height = 0;
}

void RichTextReport::prepareForLeds()
{
    QTextDocument& doc = *m_document;
    doc.setUndoRedoEnabled(false);
    // Font metrics depend on the paint device, so layout is tied to the 96 dpi image and not to
    // the screen.
    doc.documentLayout()->setPaintDevice(&m_device);
    doc.setDocumentMargin(0);
    QTextFrameFormat root = doc.rootFrame()->frameFormat();
    root.setMargin(0);
    root.setTopMargin(0);
    root.setBottomMargin(0);
    root.setLeftMargin(0);
    root.setRightMargin(0);
    root.setBorder(0);
    root.setPadding(0);
    root.clearProperty(QTextFormat::BackgroundBrush); // the report's background is black
    doc.rootFrame()->setFrameFormat(root);

    // Kept from before the change: once ledFont() has set a pixel size, the point size that runs
    // fall back on is gone.
    const QFont defaultFont = doc.defaultFont();
    doc.setDefaultFont(ledFont(defaultFont));
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        // An empty paragraph has no fragments, and its height comes from this format.
        cursor.setBlockCharFormat(ledCharFormat(block.charFormat(), defaultFont));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(ledCharFormat(fragment.charFormat(), defaultFont));
        }
    }
}

void RichTextReport::format(int pageWidth)
{
    // QTextDocument takes a width of -1 as "no wrapping", so nothing below 1 is passed on.
    m_pageWidth = std::max(1, pageWidth);
    m_pages.clear();
    m_document->setTextWidth(m_pageWidth);
    m_height = m_document->documentLayout()->documentSize().height();
    collectExtents();
}

void RichTextReport::collectExtents()
{
    m_lines.clear();
    m_areas.clear();
    QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    std::vector<double> cuts{m_height};
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* textLayout = block.layout();
        const QRectF blockRect = layout->blockBoundingRect(block);
        // Line positions are relative to the block's own layout; this offset moves them into
        // document coordinates.
        const QPointF origin = blockRect.topLeft() - textLayout->boundingRect().topLeft();
        for (int i = 0; i < textLayout->lineCount(); ++i) {
            const QTextLine line = textLayout->lineAt(i);
            const QRectF r = line.naturalTextRect().translated(origin);
            // Italic overhang and underlines may reach a little past the
            // natural text; a line height either side covers them.
            const double slack = line.height();
            m_lines.push_back({r.top(), r.top() + line.height(), r.left() - slack, r.right() + slack});
            cuts.push_back(r.top() + line.height());
        }
        if (block.blockFormat().background().style() != Qt::NoBrush)
            m_areas.push_back({blockRect.top(), blockRect.bottom(), 0, double(m_pageWidth)});
    }
    std::vector<QTextFrame*> frames;
    collectFrames(m_document->rootFrame(), frames);
    for (QTextFrame* frame : frames) {
        const QRectF r = layout->frameBoundingRect(frame);
        m_areas.push_back({r.top(), r.bottom(), r.left(), r.right()});
        // Lets a page end below a frame's border and padding, not just below its last line.
        cuts.push_back(r.bottom());
    }

    // Cells side by side give lines out of vertical order, while the single pass below needs them
    // by rising top.
    std::sort(m_lines.begin(), m_lines.end(), [](const Extent& a, const Extent& b) { return a.top < b.top; });
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // A cut is clean when every line that starts above it also ends above it.
    m_cleanCuts.clear();
    // Example: one cell has a line from 0 to 20, its neighbour lines from 0 to 15 and 15 to 30.
    // The cut at 15 goes through the first line and the cut at 20 through the third, so only 30 is
    // clean.
    double lowestBottom = 0;
    size_t next = 0;
    for (double cut : cuts) {
        while (next < m_lines.size() && m_lines[next].top < cut - kEpsilon)
            lowestBottom = std::max(lowestBottom, m_lines[next++].bottom);
        if (lowestBottom <= cut + kEpsilon)
            m_cleanCuts.push_back(cut);
    }
}

// Picks the last clean cut that still fits. With cuts at 20, 40 and 60, a page from 0 with limit
// 50 ends at 40. The cut must also lie beyond the start, or the page would be empty and paging
// would never advance.
double RichTextReport::nextCut(double start, double limit) const
{
    auto it = std::upper_bound(m_cleanCuts.begin(), m_cleanCuts.end(), limit + kEpsilon);
    if (it != m_cleanCuts.begin() && *std::prev(it) > start + kEpsilon)
        return *std::prev(it);
    return std::min(limit, m_height); // a line taller than the page is cut
}

bool RichTextReport::formatNextPage(int pageHeight)
{
    // Pages join without gap or overlap, and each may be given a different height.
    const double start = m_pages.empty() ? 0.0 : m_pages.back().bottom;
    if (pageHeight <= 0 || !hasMoreText())
        return false;
    m_pages.push_back({start, nextCut(start, start + pageHeight)});
    return true;
}

bool RichTextReport::hasMoreText() const
{
    const double formatted = m_pages.empty() ? 0.0 : m_pages.back().bottom;
    // The tolerance keeps a rounding remainder from producing an extra, empty page.
    return formatted < m_height - kEpsilon;
}

int RichTextReport::documentHeight() const
{
    // Subtracting the tolerance first makes 40.005 come out as 40, not 41.
    return int(std::ceil(m_height - kEpsilon));
}

int RichTextReport::textHeight(int page) const
{
    if (page < 1 || page > pageCount())
        return 0;
    const Page& p = m_pages[size_t(page - 1)];
    return int(std::ceil(p.bottom - p.top - kEpsilon));
}

// The result is relative to the page's top and rounded outwards. Extents that merely touch a page
// edge don't count; those crossing it are united whole, so the rectangle can reach beyond the
// page.
QRect RichTextReport::contentRect(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    const Page& p = m_pages[size_t(page - 1)];
    QRectF united;
    auto add = [&](const Extent& e) {
        if (e.bottom > p.top && e.top < p.bottom)
            united |= QRectF(QPointF(e.left, e.top - p.top), QPointF(e.right, e.bottom - p.top));
    };
    std::for_each(m_lines.begin(), m_lines.end(), add);
    std::for_each(m_areas.begin(), m_areas.end(), add);
    return united.toAlignedRect();
}

void RichTextReport::drawPage(int page, QPainter& painter, QPoint origin, int height) const
{
    if (page < 1 || page > pageCount() || height <= 0)
        return;
    const Page& p = m_pages[size_t(page - 1)];
    const QRect area(origin, QSize(m_pageWidth, height));
    painter.save();
    // Intersecting keeps any clip the caller has already set.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, Qt::black);
    // Puts the page's top at the origin: with origin y 10 and page top 40 the shift is -30, so
    // document y 40 lands on 10.
    painter.translate(QPointF(origin.x(), origin.y() - p.top));
    QAbstractTextDocumentLayout::PaintContext context;
    // Only what the painter can still reach is laid out for drawing, so a
    // slice of a long line or column costs no more than the slice.
    context.clip = QRectF(0, p.top, m_pageWidth, height) & painter.clipBoundingRect();
    // Applies to text without a colour of its own.
    context.palette.setColor(QPalette::Text, QColor(255, 0, 0));
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}
