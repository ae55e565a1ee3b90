/*
 * Draws a region's rendered pages as LED dots and turns mouse and focus events into region
 * changes. Page bytes arrive through LoadPages, ShowPage decodes one page into m_bitmap, and
 * paintEvent only copies that picture and adds the frame. The LED geometry is read back from the
 * widget's own pixels divided by the zoom, so the widget must have its new size before a page is
 * measured or decoded.
 */
#include "NPanel.h"

#include "NControl.h"
#include "NEditorHost.h"
#include "NFile.h"
#include "NProgram.h"
#include "NRegion.h"
#include "LedPlanes.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "TG_NWindow.h"

#include <QMouseEvent>
#include <QPainter>

#include <optional>

namespace {

const QColor Body(34, 34, 34);
const QColor HoveredBody(68, 68, 68);
constexpr QRgb LedRed = 0xFFFF0000;
constexpr QRgb LedGreen = 0xFF00FF00;
constexpr QRgb LedYellow = 0xFFFFFF00;

QRgb DotColour(LedColor led)
{
    switch (led) {
    case LedColor::Red: return LedRed;
    case LedColor::Green: return LedGreen;
    case LedColor::Yellow: return LedYellow;
    case LedColor::Off: break;
    }
    return TG_NWindow::LedOffColour;
}

QColor FrameColourFor(bool current, bool hovered)
{
    if (current)
        return hovered ? QColor(255, 255, 255) : QColor(204, 204, 204);
    return hovered ? QColor(136, 136, 136) : QColor(102, 102, 102);
}

} // namespace

NPanel::NPanel(NRegion& region)
    : QWidget(region.Owner().AreaPanel()), m_region(region), m_frameColour(FrameColourFor(false, false)),
      m_bodyColour(Body)
{
    // Without tracking, move events come only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateBounds();
    show();
}

int NPanel::GetZoom() const
{
    return m_region.GetZoom();
}

int NPanel::LedX() const { return x() / GetZoom(); }
int NPanel::LedWidth() const { return width() / GetZoom(); }
int NPanel::LedHeight() const { return height() / GetZoom(); }

void NPanel::UpdateBounds()
{
    m_frameColour = FrameColourFor(false, false);
    const int zoom = GetZoom();
    // A region at 10, 0 of 20 by 16 LEDs lies at 20, 0 with 40 by 32 pixels at zoom 2. ShowPage
    // comes after this because it measures the widget.
    setGeometry(m_region.GetX() * zoom, m_region.GetY() * zoom, m_region.GetWidth() * zoom,
                m_region.GetHeight() * zoom);
    ShowPage(m_currentPage);
    update();
}

void NPanel::UpdateFrameColours(bool hovered)
{
    const QColor frame = FrameColourFor(m_region.IsCurrent(), hovered);
    if (frame != m_frameColour)
        m_frameColour = frame;
    if (m_pages.isEmpty())
        m_bodyColour = hovered ? HoveredBody : Body;
    update();
}

int NPanel::GetPageSize() const
{
    return LedPlanes::pageSize(LedX(), LedWidth(), LedHeight(), m_region.IsDualColor());
}

void NPanel::LoadPages(const QByteArray& pages)
{
    m_pages = pages;
    const int pageSize = GetPageSize();
    // The division drops an incomplete page at the end: 1000 bytes at 256 a page count as 3 pages.
    m_pageCount = pageSize > 0 ? int(m_pages.size() / pageSize) : 0;
    const NSetting& settings = m_region.Owner().Owner().Owner().Host().Settings();
    m_currentPage = settings.PreviewPos != 0 ? m_pageCount - 1 : 0;
    ShowPage(m_currentPage);
}

void NPanel::ShowPage(int page)
{
    TG_NWindow::PostPageLabel(m_region.Owner().Owner().Window(), m_pageCount, page);
    const qint64 pageSize = GetPageSize();
    // The label is posted before this test, so it also follows when there is nothing to draw. With
    // 768 bytes and 256 a page, page 2 ends at 768 and passes, page 3 would end at 1024 and is
    // refused. m_currentPage is left to the callers.
    if (page < 0 || pageSize <= 0 || (page + 1) * pageSize > m_pages.size())
        return;

    const int zoom = GetZoom();
    const int ledWidth = LedWidth();
    const std::vector<LedColor> leds =
        LedPlanes::decodePage(m_pages, page, LedX(), ledWidth, LedHeight(), m_region.IsDualColor());
    m_bitmap = QImage(size(), QImage::Format_RGB32);
    m_bitmap.fill(Body);
    // The dots come row by row: with 32 LEDs a row, index 70 is column 6 of row 2.
    for (std::size_t i = 0; i < leds.size(); ++i)
        TG_NWindow::DrawLedDot(m_bitmap, zoom, int(i % ledWidth), int(i / ledWidth), DotColour(leds[i]));
    update();
}

void NPanel::PreviousPage()
{
    if (m_currentPage > 0)
        ShowPage(--m_currentPage);
}

void NPanel::NextPage()
{
    if (m_currentPage < m_pageCount - 1)
        ShowPage(++m_currentPage);
}

void NPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_bitmap.isNull() && !m_pages.isEmpty())
        painter.drawImage(0, 0, m_bitmap);
    else
        painter.fillRect(rect(), m_bodyColour);
    painter.setPen(m_frameColour);
    // A one pixel pen draws one pixel beyond the rectangle's size, so without the -1 the right and
    // bottom lines would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void NPanel::mousePressEvent(QMouseEvent* event)
{
    NProgram& program = m_region.Owner();
    program.SetCurrentRegion(m_region.GetIndex());
    setFocus(Qt::MouseFocusReason);
    const NqzFile& screen = program.Owner().Document();
    // The position goes first because SetWidth and SetHeight cut the size at the area's far edge:
    // from x 40 in an area ending at 64, a width of 64 would shrink to 24.
    m_region.SetX(0);
    m_region.SetY(0);
    m_region.SetWidth(screen.width);
    m_region.SetHeight(screen.height);
    event->accept();
}

void NPanel::mouseMoveEvent(QMouseEvent* event)
{
    UpdateFrameColours(true);
    const QPoint at = event->position().toPoint();
    UpdateCursor(at.x(), at.y());
}

// The shapes announce moving and sizing that the control does not do; they
// mark the edge bands as the user knows them from other editors.
void NPanel::UpdateCursor(int x, int y)
{
    const int b = HitBorder;
    const int w = width();
    const int h = height();
    // Stays empty on the seam between band and inside: in a control 40 pixels wide, x 3 and x 37
    // match no test and the cursor keeps its shape.
    std::optional<Qt::CursorShape> shape;
    if (b < x && x < w - b && b < y && y < h - b)
        shape = Qt::SizeAllCursor;
    if ((x < b || x > w - b) && b < y && y < h - b)
        shape = Qt::SizeHorCursor;
    if ((y < b || y > h - b) && b < x && x < w - b)
        shape = Qt::SizeVerCursor;
    if ((x < b && y < b) || (x > w - b && y > h - b))
        shape = Qt::SizeFDiagCursor;
    if ((x < b && y > h - b) || (y < b && x > w - b))
        shape = Qt::SizeBDiagCursor;
    if (shape)
        setCursor(*shape);
}

void NPanel::mouseReleaseEvent(QMouseEvent* event)
{
    setCursor(Qt::ArrowCursor);
    // The press changed the geometry through setters that do not render, so the pages are made for
    // the new size here.
    m_region.Render();
    event->accept();
}

void NPanel::leaveEvent(QEvent* event)
{
    UpdateFrameColours(false);
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void NPanel::focusInEvent(QFocusEvent* event)
{
    UpdateFrameColours(true);
    QWidget::focusInEvent(event);
}

void NPanel::focusOutEvent(QFocusEvent* event)
{
    UpdateFrameColours(false);
    QWidget::focusOutEvent(event);
}
