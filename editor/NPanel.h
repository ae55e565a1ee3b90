#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QWidget>

class NRegion;

// The on-screen control of one region: placed at the region's geometry times
// the screen's zoom on the program's area panel, it shows one page of the
// region's rendered LED pages as LED dots, pages through them, reports the
// page to the screen window's label and colours its frame by hover and
// current state. A mouse press makes the region current and lets it fill the
// program's area; the control is never dragged.
class NPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int HitBorder = 3;

    explicit NPanel(NRegion& region);

    int GetZoom() const;
    void UpdateBounds();
    void UpdateFrameColours(bool hovered);
    void LoadPages(const QByteArray& pages);
    void ShowPage(int page);
    void PreviousPage();
    void NextPage();
    // Size in bytes of one page at the control's geometry.
    int GetPageSize() const;

    int PageCount() const { return m_pageCount; }
    int CurrentPage() const { return m_currentPage; }
    const QByteArray& Pages() const { return m_pages; }
    QColor FrameColour() const { return m_frameColour; }
    QColor BodyColour() const { return m_bodyColour; }
    // The LED picture of the page shown now; null before the first page.
    const QImage& Picture() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The region's geometry in LEDs as the control's pixels give it.
    int LedX() const;
    int LedWidth() const;
    int LedHeight() const;
    void UpdateCursor(int x, int y);

    NRegion& m_region;
    QByteArray m_pages;
    QImage m_bitmap;
    QColor m_frameColour;
    QColor m_bodyColour;
    int m_currentPage = 0;
    int m_pageCount = 0;
};
