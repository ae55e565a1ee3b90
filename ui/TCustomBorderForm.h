#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>

class NLanguage;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

// The custom border editor: the user paints a border pattern cell by cell.
// The pattern is a small picture `heightEdit` cells high (the border's
// thickness, row 0 the outer edge) and `widthEdit` cells long (its repeat
// period along the edge), each cell red, green, yellow or black. OK writes
// it as a BMP into the picture stream the form was opened on; closing any
// other way leaves the stream as it was.
class TCustomBorderForm : public QDialog
{
    Q_OBJECT

public:
    // Screen pixels per pattern cell; the last row and column stay grey as
    // the grid lines.
    static constexpr int CellSize = 18;
    static constexpr quint32 GridGrey = 0x555555;
    // Pen colours as Windows colours (0x00BBGGRR).
    static constexpr quint32 PenRed = 0x0000FF;
    static constexpr quint32 PenGreen = 0x00FF00;
    static constexpr quint32 PenYellow = 0x00FFFF;
    static constexpr quint32 PenBlack = 0x000000;

    // `picture` is not owned and must outlive the form.
    TCustomBorderForm(QWidget* owner, QByteArray& picture, const NLanguage& language);

    // The program's widest allowed border: the thickness never goes above it.
    void SetMaxHeight(int maximum);

    // --- components, named as the handlers know them ---
    QSpinBox *widthEdit = nullptr, *heightEdit = nullptr;
    QLabel *widthLabel = nullptr, *heightLabel = nullptr;
    QToolButton *btnRed = nullptr, *btnGreen = nullptr, *btnYellow = nullptr, *btnBlack = nullptr;
    QPushButton* btnOK = nullptr;
    QWidget* gridPanel = nullptr;
    QLabel* borderImage = nullptr;

public slots:
    void widthEditChange();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void DrawGrid(const QByteArray* picture);
    void FitToGrid();
    void PaintCellAt(const QPoint& position);
    QToolButton* ColourButton(quint32 windowsColour, int tag);
    QColor PenColour() const;

    QByteArray& m_picture;
    const NLanguage& m_language;
    QButtonGroup* m_pens = nullptr;
    QImage m_grid;
    bool m_painting = false;
    bool m_loading = false;
};
