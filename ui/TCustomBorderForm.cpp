/*
 * Builds the border editor and keeps what the user paints in one image, m_grid, in which each
 * pattern pixel is an 18-pixel square cell. DrawGrid renders that image from a stored picture or
 * as black cells, PaintCellAt changes single cells as the event filter reports mouse strokes, and
 * btnOKClick samples the cells back into a small picture. The size boxes decide the number of
 * cells, so a change to either one rebuilds the image and the form's size. The caller's byte array
 * is written only after OK has encoded the pattern successfully.
 */
#include "TCustomBorderForm.h"

#include "CaptionRoom.h"
#include "NLanguage.h"
#include "NumberSpinBox.h"
#include "UiLog.h"
#include "WinColor.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int MinLength = 1, MaxLength = 64, DefaultLength = 32;
constexpr int MinThickness = 1, MaxThickness = 16, DefaultThickness = 4;
constexpr int TopBarHeight = 30;
constexpr int MinFormWidth = 500;
constexpr int MinFormHeight = 150;
constexpr int CellFill = TCustomBorderForm::CellSize - 1;

// The values serve both as button group ids and as indexes into the names array in ColourButton,
// so the two orders must agree.
enum PenTag { RedTag = 0, GreenTag = 1, YellowTag = 2, BlackTag = 3 };

// The red byte is the lowest one: 0x0000FF gives red here, where QColor's own QRgb order would
// give blue.
QColor Colour(quint32 windowsColour)
{
    return WinColor(windowsColour).toQColor();
}

// A null pointer, an empty array and data that does not load all give a null image; only the last
// is logged. DrawGrid relies on this, since a null image has no valid pixel.
QImage PictureOf(const QByteArray* picture)
{
    QImage source;
    if (picture && !picture->isEmpty() && !source.loadFromData(*picture))
        qCWarning(lcUi) << "custom border picture does not load; the grid starts black";
    return source;
}

QSpinBox* SizeEdit(QWidget* parent, int minimum, int maximum, int value)
{
    auto* edit = new NumberSpinBox(parent, minimum, maximum);
    edit->setValue(value);
    return edit;
}

} // namespace

TCustomBorderForm::TCustomBorderForm(QWidget* owner, QByteArray& picture, const NLanguage& language)
    : QDialog(owner), m_picture(picture), m_language(language)
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TCustomBorderForm"));
    auto* topBar = new QWidget(this);
    topBar->setFixedHeight(TopBarHeight);
    widthLabel = new QLabel(topBar);
    widthEdit = SizeEdit(topBar, MinLength, MaxLength, DefaultLength);
    widthEdit->setObjectName(QStringLiteral("widthEdit"));
    heightLabel = new QLabel(topBar);
    heightEdit = SizeEdit(topBar, MinThickness, MaxThickness, DefaultThickness);
    heightEdit->setObjectName(QStringLiteral("heightEdit"));
    // Must exist before the first ColourButton call, which adds each button to it.
    m_pens = new QButtonGroup(this);
    btnRed = ColourButton(PenRed, RedTag);
    btnGreen = ColourButton(PenGreen, GreenTag);
    btnYellow = ColourButton(PenYellow, YellowTag);
    btnBlack = ColourButton(PenBlack, BlackTag);
    btnRed->setChecked(true);
    btnOK = new QPushButton(topBar);
    btnOK->setObjectName(QStringLiteral("btnOK"));

    auto* bar = new QHBoxLayout(topBar);
    bar->setContentsMargins(4, 2, 4, 2);
    // The colour buttons were made as children of the form; adding them to this layout moves them
    // into topBar.
    for (QWidget* widget : std::initializer_list<QWidget*>{widthLabel, widthEdit, heightLabel, heightEdit, btnRed,
                                                          btnGreen, btnYellow, btnBlack})
        bar->addWidget(widget);
    bar->addStretch();
    bar->addWidget(btnOK);

    gridPanel = new QWidget(this);
    gridPanel->setObjectName(QStringLiteral("gridPanel"));
    gridPanel->setAutoFillBackground(true);
    QPalette grey = gridPanel->palette();
    grey.setColor(QPalette::Window, Colour(GridGrey));
    gridPanel->setPalette(grey);
    gridPanel->setFocusPolicy(Qt::StrongFocus);
    borderImage = new QLabel(gridPanel);
    borderImage->setObjectName(QStringLiteral("borderImage"));
    // Together with the fixed size set in DrawGrid, this keeps a mouse position in the label equal
    // to the pixel position in m_grid.
    borderImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    borderImage->setMouseTracking(false);
    borderImage->installEventFilter(this);
    auto* centre = new QGridLayout(gridPanel);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(borderImage, 0, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar);
    column->addWidget(gridPanel, 1);

    if (!m_picture.isEmpty()) {
        const QImage stored = PictureOf(&m_picture);
        if (!stored.isNull()) {
            m_loading = true;
            // The boxes hold their value within their range, so a stored picture 100 pixels long
            // opens with 64 columns.
            widthEdit->setValue(stored.width());
            heightEdit->setValue(stored.height());
            m_loading = false;
        }
    }
    // Connected after the stored size is set, so the initial values cause no redraw; the DrawGrid
    // call below makes the first grid, still black. The stored picture appears when the form is
    // shown.
    connect(widthEdit, &QSpinBox::valueChanged, this, &TCustomBorderForm::widthEditChange);
    connect(heightEdit, &QSpinBox::valueChanged, this, &TCustomBorderForm::widthEditChange);
    connect(btnOK, &QPushButton::clicked, this, &TCustomBorderForm::btnOKClick);
    DrawGrid(nullptr);
}

QToolButton* TCustomBorderForm::ColourButton(quint32 windowsColour, int tag)
{
    auto* button = new QToolButton(this);
    static const char* const names[] = {"btnRed", "btnGreen", "btnYellow", "btnBlack"};
    button->setObjectName(QLatin1String(names[tag]));
    button->setCheckable(true);
    QPixmap swatch(16, 16);
    swatch.fill(Colour(windowsColour));
    button->setIcon(swatch);
    m_pens->addButton(button, tag); // the group keeps exactly one pen down
    return button;
}

// Example: a maximum of 3 lowers the default thickness of 4 to 3, and a maximum of 0 gives a limit
// of 1. Lowering the value redraws the grid in black through widthEditChange, so call this before
// the form is shown to keep the stored picture's cells.
void TCustomBorderForm::SetMaxHeight(int maximum)
{
    // A screen too small for any border still leaves a one-row pattern to
    // draw; the program drops a border that does not fit when it re-lays.
    const int limit = std::max(maximum, MinThickness);
    if (heightEdit->value() > limit)
        heightEdit->setValue(limit);
    heightEdit->setMaximum(limit);
}

void TCustomBorderForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TCustomBorderForm::FormShow()
{
    setWindowTitle(m_language.GetParam(QStringLiteral("Custom")));
    widthLabel->setText(m_language.GetParam(QStringLiteral("Width")));
    heightLabel->setText(m_language.GetParam(QStringLiteral("Height")));
    btnOK->setText(m_language.GetParam(QStringLiteral("OK")));
    DrawGrid(&m_picture);
    gridPanel->setFocus();
}

// A new size starts an all-black grid: cells painted so far are not carried over.
void TCustomBorderForm::widthEditChange()
{
    if (m_loading)
        return;
    DrawGrid(nullptr);
}

// Cell (j, i) shows the stored picture's pixel (j, i); cells the picture
// does not cover, and every cell without a picture, are black.
void TCustomBorderForm::DrawGrid(const QByteArray* picture)
{
    const QImage source = PictureOf(picture);
    const int columns = widthEdit->value();
    const int rows = heightEdit->value();
    m_grid = QImage(CellSize * columns, CellSize * rows, QImage::Format_RGB32);
    m_grid.fill(Colour(GridGrey));
    QPainter painter(&m_grid);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const QColor cell = source.valid(j, i) ? source.pixelColor(j, i) : Colour(PenBlack);
            // Fills 17 of the cell's 18 pixels each way, leaving the grey background visible as
            // the grid line.
            painter.fillRect(CellSize * j, CellSize * i, CellFill, CellFill, cell);
        }
    painter.end();
    borderImage->setPixmap(QPixmap::fromImage(m_grid));
    borderImage->setFixedSize(m_grid.size());
    FitToGrid();
}

// The form grows with the grid, never below its smallest size, and the
// user does not resize it.
void TCustomBorderForm::FitToGrid()
{
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The smallest size counts the frame, so it is subtracted here. With a frame width of 1, the
    // default 32 by 4 cells make a grid of 576 by 72: the width stays 576, while 72 + 30 = 102 is
    // raised to 148.
    setFixedSize(std::max(m_grid.width(), MinFormWidth - frame),
                 std::max(m_grid.height() + TopBarHeight, MinFormHeight - frame));
}

QColor TCustomBorderForm::PenColour() const
{
    if (btnRed->isChecked())
        return Colour(PenRed);
    if (btnGreen->isChecked())
        return Colour(PenGreen);
    if (btnYellow->isChecked())
        return Colour(PenYellow);
    return Colour(PenBlack);
}

void TCustomBorderForm::PaintCellAt(const QPoint& position)
{
    // Also keeps out negative positions, which the division below would round towards zero and so
    // count as the first cell.
    if (!m_grid.rect().contains(position))
        return; // a drag that left the grid
    // Integer division snaps to the cell's left edge: 40 / 18 * 18 = 36. A click on a grid line
    // paints the cell to its left or above.
    const int x = position.x() / CellSize * CellSize;
    const int y = position.y() / CellSize * CellSize;
    QPainter painter(&m_grid);
    painter.fillRect(x, y, CellFill, CellFill, PenColour());
    painter.end();
    borderImage->setPixmap(QPixmap::fromImage(m_grid));
}

bool TCustomBorderForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != borderImage)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_painting = true;
        PaintCellAt(mouse->position().toPoint());
        return true;
    }
    // With mouse tracking off, moves arrive only while a button is held; m_painting tells a stroke
    // begun with the left button from a drag with another.
    case QEvent::MouseMove:
        if (m_painting)
            PaintCellAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        return m_painting;
    case QEvent::MouseButtonRelease:
        m_painting = false;
        return false;
    default:
        return false;
    }
}

// Each pattern pixel takes its cell's colour, read at the cell's top-left
// corner.
void TCustomBorderForm::btnOKClick()
{
    const int columns = widthEdit->value();
    const int rows = heightEdit->value();
    QImage pattern(columns, rows, QImage::Format_RGB888);
    // Reads the painted image rather than m_picture: pixel (3, 1) comes from (54, 18), which lies
    // inside the filled part of its cell and never on a grid line.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            pattern.setPixelColor(j, i, m_grid.pixelColor(CellSize * j, CellSize * i));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!pattern.save(&buffer, "BMP")) {
        qCWarning(lcUi) << "custom border picture could not be written; the stored one stays";
        reject();
        return;
    }
    // Assigned only once the encoding has succeeded, so a failure above leaves the caller's
    // picture unchanged.
    m_picture = bytes;
    accept();
}
