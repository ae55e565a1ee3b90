#include "TG_NWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMetaMethod>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QRgb BorderRed = 0xFFFF0000;
constexpr QRgb BorderGreen = 0xFF00FF00;
constexpr QRgb BorderYellow = 0xFFFFFF00;
constexpr int FieldMargin = 5;
constexpr int MinimumOuterWidth = 300;

bool PatternBit(const QByteArray& pattern, qsizetype rowStart, int length, int position)
{
    const int bit = position % length;
    const qsizetype index = rowStart + bit / 8;
    if (index < 0 || index >= pattern.size())
        return false;
    return (quint8(pattern.at(index)) & (0x80 >> (bit % 8))) != 0;
}

// Whether a work area needs a scroll bar for windows from `start` and
// `length` long, with `room` for them: as the area decides it.
bool OutOfRoom(int start, int length, int room)
{
    return length > room || start < 0 || start + length > room;
}

// Where a window from `start` and `length` long goes in `room`: moved in as
// far as it reaches out, past the far edge first, so that a window longer
// than the room keeps its near edge in view.
int KeptIn(int start, int length, int room)
{
    return std::max(std::min(start, room - length), 0);
}

// `r` mirrored in a width of `width`: its distance from the right edge for
// its distance from the left one, and back.
QRect Mirrored(const QRect& r, int width)
{
    return r.isNull() ? r : QRect(width - r.x() - r.width(), r.y(), r.width(), r.height());
}

} // namespace

TG_NWindow::PageLabelEvent::PageLabelEvent(int pageCount, int pageIndex)
    : QEvent(EventType()), m_pageCount(pageCount), m_pageIndex(pageIndex)
{
}

QEvent::Type TG_NWindow::PageLabelEvent::EventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

TG_NWindow::TG_NWindow(const QString& caption, TextLookup text, QWidget* parent)
    : QMdiSubWindow(parent), m_text(std::move(text))
{
    setWindowTitle(caption);

    auto* form = new QWidget;
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);

    m_clientPanel = new QWidget(form);
    m_clientPanel->setObjectName("clientPanel");
    m_clientPanel->installEventFilter(this);
    formLayout->addWidget(m_clientPanel, 1);

    m_bkPanel = new QWidget(m_clientPanel);
    m_bkPanel->setObjectName("bkPanel");
    m_bkPanel->setAutoFillBackground(true);
    QPalette workspace = m_bkPanel->palette();
    workspace.setColor(QPalette::Window, workspace.color(QPalette::Dark));
    m_bkPanel->setPalette(workspace);

    m_panel = new QWidget(m_bkPanel);
    m_panel->setObjectName("panel");
    m_panel->move(FieldMargin, FieldMargin);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);

    m_toolBar = new QToolBar(form);
    m_toolBar->setObjectName("toolBar");
    m_toolBar->setIconSize(QSize(24, 24));
    formLayout->addWidget(m_toolBar);

    QStyle* st = style();
    AddButton(st->standardIcon(QStyle::SP_ArrowUp), "zoomIn", "WindowZoomIn", &TG_NWindow::zoomInClick);
    AddButton(st->standardIcon(QStyle::SP_ArrowDown), "zoomOut", "WindowZoomOut", &TG_NWindow::zoomOutClick);
    m_toolBar->addSeparator();
    AddButton(st->standardIcon(QStyle::SP_ArrowLeft), "leftBtn", "WindowMoveLeft", &TG_NWindow::leftBtnClick);
    AddButton(st->standardIcon(QStyle::SP_ArrowRight), "rightBtn", "WindowMoveRight", &TG_NWindow::rightBtnClick);
    AddButton(st->standardIcon(QStyle::SP_ArrowUp), "upBtn", "WindowMoveUp", &TG_NWindow::upBtnClick);
    AddButton(st->standardIcon(QStyle::SP_ArrowDown), "downBtn", "WindowMoveDown", &TG_NWindow::downBtnClick);
    m_toolBar->addSeparator();
    AddButton(st->standardIcon(QStyle::SP_MediaSeekBackward), "previewPrev", "WindowPreviousPage",
              &TG_NWindow::previewPrevClick);

    m_pagePanel = new QLabel(m_toolBar);
    m_pagePanel->setObjectName("PagePanel");
    m_pagePanel->setMinimumSize(65, 22);
    m_pagePanel->setTextFormat(Qt::RichText);
    m_pagePanel->setAlignment(Qt::AlignCenter);
    QFont pageFont = m_pagePanel->font();
    pageFont.setPixelSize(13);
    m_pagePanel->setFont(pageFont);
    QPalette red = m_pagePanel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_pagePanel->setPalette(red);
    // Counted from the start: a new screen shows no region, so no page.
    WritePageLabel();
    m_toolBar->addWidget(m_pagePanel);

    AddButton(st->standardIcon(QStyle::SP_MediaSeekForward), "previewNext", "WindowNextPage",
              &TG_NWindow::previewNextClick);
    ShowButtonTips();

    setWidget(form);
    connect(this, &QMdiSubWindow::windowStateChanged, this, &TG_NWindow::OnWindowStateChanged);
}

// QMdiSubWindow's own destructor still reports a state change, after this
// part of the object is gone: the handler must not run then.
TG_NWindow::~TG_NWindow()
{
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, &TG_NWindow::OnWindowStateChanged);
}

void TG_NWindow::AddButton(const QIcon& icon, const QString& name, const char* tipKey, void (TG_NWindow::*handler)())
{
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, handler);
    m_toolBar->addWidget(button);
    m_buttonTips.append({button, QString::fromLatin1(tipKey)});
}

// Both zoom buttons show the same arrows as two of the move buttons: only
// their tips tell them apart.
void TG_NWindow::ShowButtonTips()
{
    for (const auto& [button, key] : std::as_const(m_buttonTips))
        button->setToolTip(m_text ? m_text(key) : QString());
}

void TG_NWindow::PostPageLabel(TG_NWindow* window, int pageCount, int pageIndex)
{
    if (window)
        QCoreApplication::postEvent(window, new PageLabelEvent(pageCount, pageIndex));
}

int TG_NWindow::PixelSize(int zoom, int leds)
{
    return zoom * leds + (zoom >= 2 ? 1 : 0);
}

QRect TG_NWindow::LedDotRect(int zoom, int column, int row)
{
    if (zoom <= 1)
        return QRect(column, row, 1, 1);
    const int size = zoom == 2 ? 1 : 2;
    return QRect(zoom * column + 1, zoom * row + 1, size, size);
}

void TG_NWindow::DrawLedDot(QImage& image, int zoom, int column, int row, QRgb colour)
{
    const QRect dot = LedDotRect(zoom, column, row).intersected(image.rect());
    for (int y = dot.top(); y <= dot.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = dot.left(); x <= dot.right(); ++x)
            line[x] = colour;
    }
}

QImage TG_NWindow::DrawField(int zoom, int width, int height)
{
    QImage field(std::max(PixelSize(zoom, width), 1), std::max(PixelSize(zoom, height), 1), QImage::Format_RGB32);
    field.fill(BackgroundColour);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            DrawLedDot(field, zoom, column, row, LedOffColour);
    return field;
}

QSize TG_NWindow::VisibleRoom(const WorkArea& area, const QRect& windows)
{
    const QSize& room = area.room;
    const QSize& bars = area.scrollBars;
    bool across = OutOfRoom(windows.left(), windows.width(), room.width());
    bool down = OutOfRoom(windows.top(), windows.height(), room.height());
    // Each scroll bar takes room the other direction may then lack.
    if (across && !down)
        down = OutOfRoom(windows.top(), windows.height(), room.height() - bars.height());
    if (down && !across)
        across = OutOfRoom(windows.left(), windows.width(), room.width() - bars.width());
    return room - QSize(down ? bars.width() : 0, across ? bars.height() : 0);
}

QPoint TG_NWindow::PositionInArea(const QRect& frame, const WorkArea& area)
{
    // From the leading edge; which scroll bars a window needs does not change
    // with the side it is measured from.
    const bool mirrored = area.direction == Qt::RightToLeft;
    const auto fromLead = [&](const QRect& r) { return mirrored ? Mirrored(r, area.width) : r; };
    const QRect start = fromLead(frame);
    const auto keptIn = [&](const QSize& visible) {
        return QRect(KeptIn(start.x(), start.width(), visible.width()),
                     KeptIn(start.y(), start.height(), visible.height()), start.width(), start.height());
    };
    // The window's place decides which scroll bars the area shows, and they
    // how much of it stays in view: a few rounds settle both.
    QSize visible = area.room;
    for (int round = 0; round < 3; ++round) {
        const QSize next = VisibleRoom(area, fromLead(area.others) | keptIn(visible));
        if (next == visible)
            break;
        visible = next;
    }
    return fromLead(keptIn(visible)).topLeft();
}

void TG_NWindow::SetScreenSize(int zoom, int width, int height)
{
    m_zoom = std::clamp(zoom, 1, 3);
    m_ledWidth = std::max(width, 0);
    m_ledHeight = std::max(height, 0);

    m_field = DrawField(m_zoom, m_ledWidth, m_ledHeight);
    SetPanelPicture(m_panel, m_field);
    m_panel->setFixedSize(GetPixelWidth(), GetPixelHeight());
    m_bkPanel->setFixedSize(GetPixelWidth() + 2 * FieldMargin, GetPixelHeight() + 2 * FieldMargin);

    FitWindowToField(true);
    FormResize();
}

void TG_NWindow::FitWindowToField(bool exactly)
{
    const QRect before = geometry();
    const QSize outer(GetOuterWidth(), GetOuterHeight());
    setMinimumSize(outer);
    resize(exactly ? outer : size().expandedTo(outer));
    if (size() == before.size() || !mdiArea())
        return;
    // A zoom or a longer page label resizes the window from its leading
    // edge, where its title and tool bar start, and it is kept in its work
    // area as a new window is.
    if (isRightToLeft())
        move(before.x() + before.width() - width(), y());
    KeepInArea();
}

bool TG_NWindow::event(QEvent* event)
{
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    const bool handled = QMdiSubWindow::event(event);
    if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    if (event->type() == QEvent::ContentsRectChange && !isMinimized() && !isMaximized())
        FitWindowToField(false);
    return handled;
}

// The tool bar counts as well: narrower, it would hide its last buttons and
// the page counter behind its overflow button.
int TG_NWindow::GetOuterWidth() const
{
    const QMargins frame = contentsMargins();
    const int width = frame.left() + frame.right() + std::max(m_bkPanel->width(), m_toolBar->sizeHint().width());
    return width <= MinimumOuterWidth ? MinimumOuterWidth : width;
}

int TG_NWindow::GetOuterHeight() const
{
    const QMargins frame = contentsMargins();
    return frame.top() + frame.bottom() + m_bkPanel->height() + m_toolBar->sizeHint().height();
}

void TG_NWindow::FormResize()
{
    // Truncating division: a window smaller than the field gives negative offsets.
    m_bkPanel->move((m_clientPanel->width() - m_bkPanel->width()) / 2,
                    (m_clientPanel->height() - m_bkPanel->height()) / 2);
}

bool TG_NWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_clientPanel && event->type() == QEvent::Resize)
        FormResize();
    else if (watched == parentWidget() && event->type() == QEvent::Resize)
        FollowAreaEdge(*static_cast<QResizeEvent*>(event));
    return QMdiSubWindow::eventFilter(watched, event);
}

void TG_NWindow::SetPanelPicture(QWidget* target, const QImage& image)
{
    QPalette palette = target->palette();
    palette.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(image)));
    target->setPalette(palette);
    target->setAutoFillBackground(true);
}

void TG_NWindow::SetProgramPanel(QWidget* programPanel)
{
    if (programPanel == m_hostedPanel)
        return;
    if (m_hostedPanel) {
        m_hostedPanel->hide();
        m_hostedPanel->setParent(nullptr);
    }
    m_hostedPanel = programPanel;
    if (!programPanel)
        return;
    programPanel->setParent(m_panel);
    m_panel->layout()->addWidget(programPanel);
    SetPanelPicture(programPanel, m_field);
    programPanel->show();
}

void TG_NWindow::RefreshPanelImage()
{
    if (m_hostedPanel)
        SetPanelPicture(m_hostedPanel, m_field);
}

QList<TG_NWindow::BorderLed> TG_NWindow::BorderLeds(const QByteArray& pattern, int length, bool dualColour,
                                                  int borderWidth, int width, int height)
{
    QList<BorderLed> leds;
    if (length <= 0 || borderWidth <= 0)
        return leds;
    const qsizetype rowBytes = (length - 1) / 8 + 1;
    for (int ring = 0; ring < borderWidth; ++ring) {
        const qsizetype redRow = ring * rowBytes;
        const qsizetype greenRow = (borderWidth + ring) * rowBytes;
        auto add = [&](int column, int row, int position) {
            const bool red = PatternBit(pattern, redRow, length, position);
            const bool green = dualColour && PatternBit(pattern, greenRow, length, position);
            leds.append({column, row, red, green});
        };
        for (int column = ring; column <= width - ring - 2; ++column)
            add(column, ring, column);
        for (int row = ring; row <= height - ring - 2; ++row)
            add(width - 1 - ring, row, row);
        for (int column = width - ring - 1; column >= ring + 1; --column)
            add(column, height - 1 - ring, width - 1 - column);
        for (int row = height - ring - 1; row >= ring + 1; --row)
            add(ring, row, height - 1 - row);
    }
    return leds;
}

void TG_NWindow::DrawBorderBackground(const QByteArray& pattern, int length, bool dualColour, int borderWidth)
{
    QImage field = DrawField(m_zoom, m_ledWidth, m_ledHeight);
    for (const BorderLed& led : BorderLeds(pattern, length, dualColour, borderWidth, m_ledWidth, m_ledHeight)) {
        if (led.red || led.green) {
            const QRgb colour = led.red && led.green ? BorderYellow : led.red ? BorderRed : BorderGreen;
            DrawLedDot(field, m_zoom, led.column, led.row, colour);
        }
    }
    if (m_hostedPanel)
        SetPanelPicture(m_hostedPanel, field);
}

void TG_NWindow::KeepInArea()
{
    const QMdiArea* area = mdiArea();
    if (area && !isMinimized() && !isMaximized())
        move(PositionInArea(geometry(), AreaAround(*area)));
}

// The area shows or hides its scroll bars a moment after its windows have
// changed: the bars it shows now may not be those it will show, so the room
// counts without them, and PositionInArea works out which it will need.
TG_NWindow::WorkArea TG_NWindow::AreaAround(const QMdiArea& area) const
{
    const QScrollBar* across = area.horizontalScrollBar();
    const QScrollBar* down = area.verticalScrollBar();
    const QSize bars(down->sizeHint().width(), across->sizeHint().height());
    const QSize shownBars(down->isVisibleTo(&area) ? bars.width() : 0, across->isVisibleTo(&area) ? bars.height() : 0);
    const QSize room = area.viewport()->size() + shownBars;
    QRect others;
    for (const QMdiSubWindow* window : area.subWindowList()) {
        if (window != this && window->isVisible())
            others |= window->geometry();
    }
    return {room, bars, area.viewport()->width(), others, area.layoutDirection()};
}

// A right-to-left work area measures from its right edge: its windows keep
// their distance from that edge when the area's width changes, as a scroll
// bar comes or goes or the tree beside it takes more room, as they keep
// theirs from the left edge left to right.
void TG_NWindow::FollowAreaEdge(const QResizeEvent& areaResize)
{
    const int grown = areaResize.size().width() - areaResize.oldSize().width();
    if (grown != 0 && areaResize.oldSize().isValid() && mdiArea() && isRightToLeft() && !isMinimized()
        && !isMaximized())
        move(x() + grown, y());
}

void TG_NWindow::BringToFront()
{
    m_bringingToFront = true;
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    else
        raise();
    m_bringingToFront = false;
}

void TG_NWindow::OnWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    const bool activated = !(oldState & Qt::WindowActive) && (newState & Qt::WindowActive);
    if (activated && !m_bringingToFront)
        emit onFocus();
}

void TG_NWindow::ClearMoveAndPageEvents()
{
    disconnect(this, &TG_NWindow::onMoveLeft, nullptr, nullptr);
    disconnect(this, &TG_NWindow::onMoveRight, nullptr, nullptr);
    disconnect(this, &TG_NWindow::onMoveUp, nullptr, nullptr);
    disconnect(this, &TG_NWindow::onMoveDown, nullptr, nullptr);
    disconnect(this, &TG_NWindow::onPreviousPage, nullptr, nullptr);
    disconnect(this, &TG_NWindow::onNextPage, nullptr, nullptr);
}

void TG_NWindow::ChangeZoom(int zoom)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&TG_NWindow::onZoom)) || zoom < 1 || zoom > 3)
        return;
    SetScreenSize(zoom, m_ledWidth, m_ledHeight);
    emit onZoom(zoom);
}

void TG_NWindow::zoomInClick() { ChangeZoom(m_zoom + 1); }
void TG_NWindow::zoomOutClick() { ChangeZoom(m_zoom - 1); }
void TG_NWindow::leftBtnClick() { emit onMoveLeft(); }
void TG_NWindow::rightBtnClick() { emit onMoveRight(); }
void TG_NWindow::upBtnClick() { emit onMoveUp(); }
void TG_NWindow::downBtnClick() { emit onMoveDown(); }
void TG_NWindow::previewPrevClick() { emit onPreviousPage(); }
void TG_NWindow::previewNextClick() { emit onNextPage(); }

void TG_NWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit onClose();
}

void TG_NWindow::customEvent(QEvent* event)
{
    if (event->type() == PageLabelEvent::EventType()) {
        const auto* label = static_cast<PageLabelEvent*>(event);
        ShowPageLabel(label->PageCount(), label->PageIndex());
        return;
    }
    QMdiSubWindow::customEvent(event);
}

void TG_NWindow::ShowPageLabel(int pageCount, int pageIndex)
{
    m_pageCount = pageCount;
    m_pageIndex = pageIndex;
    WritePageLabel();
    // A longer count or page word widens the tool bar.
    if (!isMinimized() && !isMaximized())
        FitWindowToField(false);
}

void TG_NWindow::WritePageLabel()
{
    const QString page = m_text ? m_text(QStringLiteral("Page")) : QString();
    // A region without pages reads 0/0 whichever page its control stands
    // on; with the first page chosen to show first it stands on page 0.
    m_pagePanel->setText(QStringLiteral("<P align=\"center\">%1/%2%3</P>")
                             .arg(m_pageCount > 0 ? m_pageIndex + 1 : 0)
                             .arg(m_pageCount)
                             .arg(page.toHtmlEscaped()));
}

void TG_NWindow::ReplaceLanguage()
{
    ShowButtonTips();
    ShowPageLabel(m_pageCount, m_pageIndex);
}

QString TG_NWindow::PageLabelText() const
{
    return m_pagePanel->text();
}
