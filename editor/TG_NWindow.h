#pragma once

#include <QByteArray>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <utility>

class QLabel;
class QMdiArea;
class QResizeEvent;
class QToolBar;
class QToolButton;

// The window in which one open screen is drawn as a field of LED dots at zoom
// 1, 2 or 3. It hosts the area panel of the program being shown, draws the
// pattern border into the LED field, shows the current region's page label
// and reports its tool buttons and activation through signals; it knows
// nothing of the model.
class TG_NWindow : public QMdiSubWindow
{
    Q_OBJECT

public:
    // Looks a user-interface text up by language key ("Page").
    using TextLookup = std::function<QString(const QString& key)>;

    // The page label's message: page count and current page index of the
    // current region's control. Posted, so it is shown once the event loop
    // runs, after the selection that caused it has finished.
    class PageLabelEvent : public QEvent
    {
    public:
        PageLabelEvent(int pageCount, int pageIndex);
        static QEvent::Type EventType();
        int PageCount() const { return m_pageCount; }
        int PageIndex() const { return m_pageIndex; }

    private:
        int m_pageCount;
        int m_pageIndex;
    };

    // One LED of a pattern border and the colours its pattern bits light.
    struct BorderLed {
        int column;
        int row;
        bool red;
        bool green;
    };

    // The work area a window is kept in, as the window finds it: the room
    // its viewport has without scroll bars, the room each scroll bar takes
    // (the vertical one's width, the horizontal one's height), the width the
    // viewport has now, what the other windows cover (empty when there are
    // none) and the interface's direction.
    struct WorkArea {
        QSize room;
        QSize scrollBars;
        int width = 0;
        QRect others;
        Qt::LayoutDirection direction = Qt::LeftToRight;
    };

    static constexpr QRgb BackgroundColour = 0xFF222222; // 34, 34, 34
    static constexpr QRgb LedOffColour = 0xFF444444;     // 68, 68, 68

    TG_NWindow(const QString& caption, TextLookup text, QWidget* parent = nullptr);
    ~TG_NWindow() override;

    // Posts the page label message to `window`; nothing when it is gone.
    static void PostPageLabel(TG_NWindow* window, int pageCount, int pageIndex);

    void SetScreenSize(int zoom, int width, int height);
    void SetProgramPanel(QWidget* programPanel);
    void RefreshPanelImage();
    // Draws the pattern border of `borderWidth` rings into a fresh LED field
    // and makes it the hosted panel's background. `pattern` holds the red
    // rows, then the green rows, each (length - 1) / 8 + 1 bytes.
    void DrawBorderBackground(const QByteArray& pattern, int length, bool dualColour, int borderWidth);
    // Moves the window, just placed in its work area, to PositionInArea:
    // the area's own placement puts a window larger than the area flush with
    // its far edge (right, left in right-to-left) or its bottom edge, title
    // bar and zoom buttons out of view.
    void KeepInArea();
    // Activates this window among its siblings without reporting it as a
    // focus change: the model brings a screen forward itself, already in line.
    void BringToFront();

    int Zoom() const { return m_zoom; }
    int LedWidth() const { return m_ledWidth; }
    int LedHeight() const { return m_ledHeight; }
    int GetPixelWidth() const { return PixelSize(m_zoom, m_ledWidth); }
    int GetPixelHeight() const { return PixelSize(m_zoom, m_ledHeight); }
    QWidget* HostedPanel() const { return m_hostedPanel; }
    QString PageLabelText() const;
    // Every tool button, in tool-bar order, with the language key of its tip.
    const QList<std::pair<QToolButton*, QString>>& ToolButtons() const { return m_buttonTips; }
    // Shows the page label and the buttons' tips again in the language now
    // loaded.
    void ReplaceLanguage();
    // The plain LED field that the hosted panel shows behind its regions.
    const QImage& FieldImage() const { return m_field; }

    // Disconnects everything from the four move and the two page signals.
    void ClearMoveAndPageEvents();

    // Pure geometry. An LED at column c, row r of the field (or of a region
    // control) is the pixel (c, r) at zoom 1, the pixel (2c+1, 2r+1) at zoom 2
    // and the square (3c+1, 3r+1)-(3c+2, 3r+2) at zoom 3; the region controls
    // draw with the same function, so their dots fall on the field's.
    static int PixelSize(int zoom, int leds);
    static QRect LedDotRect(int zoom, int column, int row);
    static void DrawLedDot(QImage& image, int zoom, int column, int row, QRgb colour);
    static QImage DrawField(int zoom, int width, int height);
    // Where a window of `frame` goes in `area`: where it is, moved in as far
    // as it reaches out of the part of the area left in view once the scroll
    // bars that it and the other windows need have appeared, but never past
    // the area's leading top corner (top-left, top-right in right-to-left),
    // so that a window larger than the area starts there, its title bar and
    // tool bar in view, and the scroll bars lead to the rest. Right to left,
    // windows keep their distance from the area's right edge whatever its
    // width (see FollowAreaEdge), so the rule works on those distances.
    static QPoint PositionInArea(const QRect& frame, const WorkArea& area);
    // The part of `area` left in view beside the scroll bars it shows for
    // windows that cover `windows`.
    static QSize VisibleRoom(const WorkArea& area, const QRect& windows);
    // The LEDs of a pattern border in drawing order: ring by ring from the
    // outer edge, each ring clockwise from the top-left corner.
    static QList<BorderLed> BorderLeds(const QByteArray& pattern, int length, bool dualColour, int borderWidth,
                                       int width, int height);

signals:
    void onZoom(int zoom);
    void onFocus();
    // The close box was pressed. The window stays: whoever owns the screen
    // decides whether it closes, and then destroys the window.
    void onClose();
    void onMoveLeft();
    void onMoveRight();
    void onMoveUp();
    void onMoveDown();
    void onPreviousPage();
    void onNextPage();

public slots:
    void zoomInClick();
    void zoomOutClick();
    void leftBtnClick();
    void rightBtnClick();
    void upBtnClick();
    void downBtnClick();
    void previewPrevClick();
    void previewNextClick();

protected:
    // Reports the close box through onClose; the window is never closed
    // without its screen.
    void closeEvent(QCloseEvent* event) override;
    // The frame and caption are known only once the window sits in a work
    // area; the window then grows to keep the whole field in view.
    bool event(QEvent* event) override;
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A tool button whose tip is the language text of `tipKey`.
    void AddButton(const QIcon& icon, const QString& name, const char* tipKey, void (TG_NWindow::*handler)());
    void ShowButtonTips();
    void FormResize();
    void FitWindowToField(bool exactly);
    WorkArea AreaAround(const QMdiArea& area) const;
    void FollowAreaEdge(const QResizeEvent& areaResize);
    void ChangeZoom(int zoom);
    void SetPanelPicture(QWidget* target, const QImage& image);
    void OnWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    int GetOuterWidth() const;
    int GetOuterHeight() const;
    void ShowPageLabel(int pageCount, int pageIndex);
    void WritePageLabel();

    TextLookup m_text;
    QWidget* m_clientPanel = nullptr;
    QWidget* m_bkPanel = nullptr;
    QWidget* m_panel = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_pagePanel = nullptr;
    QList<std::pair<QToolButton*, QString>> m_buttonTips; // each button and its tip's key
    int m_pageCount = 0; // no region shown
    int m_pageIndex = -1;
    QPointer<QWidget> m_hostedPanel;
    QImage m_field;
    int m_zoom = 1;
    int m_ledWidth = 0;
    int m_ledHeight = 0;
    bool m_bringingToFront = false;
};
