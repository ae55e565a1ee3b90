/*
 * Checks the window that shows one screen: the LED field at each zoom, the size and place of the
 * window in a work area, the border pattern, the hosted program panel, and the signals its buttons
 * raise. Each test builds its own window, and its parts are found by object name. Layout changes
 * and page labels take effect through the event queue, so tests run the queue before they measure.
 * Placement, visible room and border LEDs are computed by static functions, which are tested with
 * plain numbers and no window.
 */
#include "TG_NWindow.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "CloseBox.h"

namespace {

// Both colours carry full alpha, because a pixel read from an RGB32 image is reported as opaque.
constexpr QRgb Background = 0xFF222222;
constexpr QRgb Off = 0xFF444444;

std::unique_ptr<TG_NWindow> Window(int zoom, int width, int height)
{
    // The translator returns the key in brackets, so expected texts show which key was asked for
    // and depend on no language file.
    auto window = std::make_unique<TG_NWindow>("screen-1.qzl", [](const QString& key) { return "[" + key + "]"; });
    window->SetScreenSize(zoom, width, height);
    window->show();
    return window;
}

QImage Grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QWidget* Child(TG_NWindow& window, const char* name)
{
    // A name that is not found gives null, and the tests use the result unchecked, so renaming a
    // part of the window crashes them here.
    return window.findChild<QWidget*>(name);
}

void Click(TG_NWindow& window, const char* button)
{
    QTest::mouseClick(window.findChild<QToolButton*>(button), Qt::LeftButton);
}

} // namespace

// At zoom 1 an LED is one pixel and there are no gaps. Above that the field is n * zoom + 1 pixels
// and LED n starts at n * zoom + 1 with zoom - 1 lit pixels. For 128 columns at zoom 3 that gives
// 385, with LED 127 on pixels 382 and 383.
struct FieldCase {
    int zoom;
    QSize field;
    std::vector<QPoint> lit;  // pixels of LEDs (0, 0) and (127, 31)
    std::vector<QPoint> dark; // background pixels between them
};

// Keeps the listed test names stable: gtest would otherwise print the raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << "zoom " << c.zoom;
}

class ScreenWindowField : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(ScreenWindowField, ledDotsSitWhereTheZoomPutsThem)
{
    const FieldCase& c = GetParam();
    auto window = Window(c.zoom, 128, 32);
    EXPECT_EQ(QSize(window->GetPixelWidth(), window->GetPixelHeight()), c.field);
    QWidget* panel = Child(*window, "panel");
    EXPECT_EQ(panel->size(), c.field);
    // The backing panel leaves a margin of 5 pixels on every side of the field.
    EXPECT_EQ(Child(*window, "bkPanel")->size(), c.field + QSize(10, 10));
    EXPECT_EQ(panel->pos(), QPoint(5, 5));
    const QImage field = Grab(panel);
    for (QPoint p : c.lit)
        EXPECT_EQ(field.pixel(p), Off) << p.x() << "," << p.y();
    for (QPoint p : c.dark)
        EXPECT_EQ(field.pixel(p), Background) << p.x() << "," << p.y();
}

// The suffix of each test name is its zoom, so a second case with the same zoom would need another
// naming scheme. Zoom 1 lists no dark pixels because its dots touch.
INSTANTIATE_TEST_SUITE_P(
    Zooms, ScreenWindowField,
    ::testing::Values(FieldCase{1, {128, 32}, {{0, 0}, {127, 31}}, {}},
                      FieldCase{2, {257, 65}, {{1, 1}, {255, 63}}, {{0, 0}, {2, 2}, {256, 64}, {2, 1}}},
                      FieldCase{3, {385, 97}, {{1, 1}, {2, 2}, {1, 2}, {382, 94}, {383, 95}},
                                {{0, 0}, {3, 3}, {3, 1}, {384, 96}}}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return "zoom" + std::to_string(info.param.zoom); });

TEST(ScreenWindow, aNarrowFieldIsCentredInAWindowAtLeast300Wide)
{
    auto window = Window(1, 64, 16);
    QCoreApplication::processEvents();
    EXPECT_GE(window->width(), 300);
    QWidget* client = Child(*window, "clientPanel");
    QWidget* bk = Child(*window, "bkPanel");
    // 64 x 16 LEDs at zoom 1 plus the margins give 74 x 26, far below the minimum width, so there
    // is spare room to centre in.
    EXPECT_EQ(bk->size(), QSize(74, 26));
    EXPECT_EQ(bk->x(), (client->width() - bk->width()) / 2);
    EXPECT_EQ(bk->y(), (client->height() - bk->height()) / 2);
    EXPECT_GE(client->height(), bk->height());

    // The odd amount changes the parity of the spare width, so the rounding of the halved value is
    // covered as well.
    window->resize(window->width() + 101, window->height() + 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(bk->x(), (client->width() - bk->width()) / 2);
    EXPECT_EQ(bk->y(), (client->height() - bk->height()) / 2);
}

TEST(ScreenWindow, aWideFieldSizesTheWindowToFitIt)
{
    auto window = Window(3, 128, 32);
    QCoreApplication::processEvents();
    QWidget* client = Child(*window, "clientPanel");
    // 385 + 10 by 97 + 10 pixels. The field needs more than the minimum width, so nothing is left
    // over and the backing panel sits at the origin.
    EXPECT_EQ(client->size(), QSize(395, 107));
    EXPECT_EQ(Child(*window, "bkPanel")->pos(), QPoint(0, 0));
}

TEST(ScreenWindow, inAWorkAreaTheFrameIsAddedAroundTheWholeField)
{
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    auto window = Window(3, 128, 32);
    area.addSubWindow(window.get());
    window->show();
    QCoreApplication::processEvents();
    QWidget* client = Child(*window, "clientPanel");
    EXPECT_EQ(client->size(), QSize(395, 107));
    EXPECT_EQ(Child(*window, "bkPanel")->pos(), QPoint(0, 0));
    // Inside a work area the window draws its own frame, whose thickness is its contents margins.
    // These must be added to the field's 395 pixels and not taken out of them.
    const QMargins frame = window->contentsMargins();
    EXPECT_EQ(window->width(), frame.left() + frame.right() + 395);
    // The window cannot be made smaller than the whole field.
    EXPECT_EQ(window->minimumSize(), window->size());
    // The area became the window's parent when it was added. Removing it leaves the unique_ptr as
    // the only owner.
    area.removeSubWindow(window.get());
}

// The work area's own placement put a window wider than the area flush with
// its right edge, the title bar and the zoom buttons out of view; in a
// right-to-left language at its left edge, where the title bar and the tool
// bar end; and beside other windows it was kept in the room the area had
// before the scroll bar it needed appeared, which then covered its tool bar.
TEST(ScreenWindow, aWindowIsMovedIntoTheAreaInViewAndALargerOneToItsLeadingCorner)
{
    // The frame is the window's geometry before the move, others is the space taken by the
    // remaining windows, and kept is the expected top-left corner.
    struct Case {
        const char* what;
        Qt::LayoutDirection direction;
        QRect frame;
        QRect others;
        QPoint kept;
        int width = 702; // the viewport's now
    };
    constexpr Qt::LayoutDirection Ltr = Qt::LeftToRight;
    constexpr Qt::LayoutDirection Rtl = Qt::RightToLeft;
    const QRect none;
    // A window that fits is moved just far enough: 702 - 300 gives x 402 and 348 - 100 gives y
    // 248. One that is too wide goes to x 0 or, right to left, to 702 - 787 = -85. A width of 6163
    // also brings up the horizontal bar, which leaves 334 rows, so a height of 270 ends at y 64.
    // With the vertical bar shown, 688 - 787 gives -99.
    const Case cases[] = {
        {"inside", Ltr, {10, 20, 300, 100}, none, {10, 20}},
        {"out at the bottom-right", Ltr, {500, 300, 300, 100}, none, {402, 248}},
        {"out at the top-left", Ltr, {-20, -5, 300, 100}, none, {0, 0}},
        {"wider, flush right", Ltr, {-85, 0, 787, 126}, none, {0, 0}},
        {"much wider, below another", Ltr, {-5461, 78, 6163, 270}, {0, 0, 369, 174}, {0, 64}},
        {"taller", Ltr, {100, 500, 300, 400}, none, {100, 0}},
        {"inside, right to left", Rtl, {10, 20, 300, 100}, none, {10, 20}},
        {"out at the left, right to left", Rtl, {-20, 10, 300, 100}, none, {0, 10}},
        {"out at the right, right to left", Rtl, {600, 10, 300, 100}, none, {402, 10}},
        {"wider, flush left, right to left", Rtl, {0, 0, 787, 126}, none, {-85, 0}},
        {"much wider, below another, right to left", Rtl, {0, 78, 6163, 270}, {333, 0, 369, 174}, {-5461, 64}},
        {"wider, the vertical bar shown, right to left", Rtl, {0, 0, 787, 126}, {0, 0, 300, 500}, {-99, 0}, 688},
    };
    for (const Case& c : cases) {
        // The area is given as its full size without scroll bars, the thickness of the two bars,
        // the width in view at present, the other windows and the reading direction.
        const TG_NWindow::WorkArea area{QSize(702, 348), QSize(14, 14), c.width, c.others, c.direction};
        const QPoint kept = TG_NWindow::PositionInArea(c.frame, area);
        EXPECT_EQ(kept, c.kept) << c.what << ": went to " << kept.x() << "," << kept.y();
    }
}

// Which scroll bars the area shows, and so how much of it stays in view.
TEST(ScreenWindow, theRoomInViewIsWhatTheScrollBarsLeave)
{
    // An exact fit needs no bar, while one pixel too many, or a window starting at -1, brings one
    // up. One bar can force the other: at 703 x 340 the horizontal bar leaves 334 rows, too few
    // for 340, so the vertical bar appears and the room is 688 x 334. At 680 x 349 the vertical
    // bar leaves 688 columns, which is enough.
    struct Case {
        QRect windows;
        QSize visible;
    };
    const TG_NWindow::WorkArea area{QSize(702, 348), QSize(14, 14), 702, QRect(), Qt::LeftToRight};
    for (const Case& c : {Case{QRect(), {702, 348}}, Case{{0, 0, 702, 348}, {702, 348}},
                          Case{{0, 0, 703, 100}, {702, 334}}, Case{{-1, 0, 300, 100}, {702, 334}},
                          Case{{0, 0, 703, 340}, {688, 334}}, Case{{0, 0, 680, 349}, {688, 348}},
                          Case{{0, 0, 690, 349}, {688, 334}}}) {
        EXPECT_EQ(TG_NWindow::VisibleRoom(area, c.windows), c.visible)
            << c.windows.x() << "," << c.windows.y() << " " << c.windows.width() << "x" << c.windows.height();
    }
}

TEST(ScreenWindow, pageLabelShowsThePostedPageAndCount)
{
    auto window = Window(1, 64, 16);
    // A new window showed no counter at all until a node was selected.
    EXPECT_EQ(window->PageLabelText().toStdString(), "<P align=\"center\">0/0[Page]</P>") << "before any post";
    // The label shows index + 1, except that a count of 0 always reads 0/0.
    struct Case {
        int count, index;
        const char* text;
    };
    // A region without pages stands on page 0 when the first page shows first.
    for (const Case& c : {Case{5, 0, "1/5[Page]"}, Case{0, -1, "0/0[Page]"}, Case{12, 11, "12/12[Page]"},
                          Case{0, 0, "0/0[Page]"}}) {
        TG_NWindow::PostPageLabel(window.get(), c.count, c.index);
        // The text must not change before the queue runs, which proves that the label is posted
        // and not set directly. This works only while neighbouring cases expect different texts,
        // so the two 0/0 cases are kept apart.
        EXPECT_NE(window->PageLabelText(), QStringLiteral("<P align=\"center\">%1</P>").arg(c.text));
        QCoreApplication::processEvents();
        EXPECT_EQ(window->PageLabelText(), QStringLiteral("<P align=\"center\">%1</P>").arg(c.text));
    }
}

TEST(ScreenWindow, borderPatternRunsClockwiseFromEachCorner)
{
    QByteArray pattern(1, char(0x80));
    QList<QPoint> red;
    // One set bit in a pattern of length 8 lights every eighth LED, and the count restarts at each
    // corner. The top row therefore lights columns 0 and 8, the bottom row runs leftwards through
    // 15 and 7, and the sides are too short for a second hit.
    for (const TG_NWindow::BorderLed& led : TG_NWindow::BorderLeds(pattern, 8, false, 1, 16, 8)) {
        EXPECT_FALSE(led.green);
        if (led.red)
            red.append(QPoint(led.column, led.row));
    }
    EXPECT_EQ(red, QList<QPoint>({{0, 0}, {8, 0}, {15, 0}, {15, 7}, {7, 7}, {0, 7}}));
    // Each LED of the ring is listed once, lit or not: both rows and both columns less the four
    // corners counted twice, 44 in all.
    EXPECT_EQ(TG_NWindow::BorderLeds(pattern, 8, false, 1, 16, 8).size(), 2 * 16 + 2 * 8 - 4);
}

TEST(ScreenWindow, borderPatternColoursTheHostedPanelOnly)
{
    auto window = Window(2, 16, 8);
    QWidget area;
    window->SetProgramPanel(&area);
    QCoreApplication::processEvents();
    // Two rings, length 4: red row 0 = 1000, red row 1 = 0000, green row 0 =
    // 1000, green row 1 = 0100.
    const QByteArray pattern = QByteArray::fromHex("80008040");
    window->DrawBorderBackground(pattern, 4, true, 2);
    const QImage hosted = Grab(&area);
    EXPECT_EQ(hosted.pixel(1, 1), 0xFFFFFF00u);  // LED (0, 0): red and green
    // At zoom 2 LED n is pixel 2n + 1. Position 4 wraps round to 0 in a pattern of length 4, so
    // LED 4 looks like LED 0.
    EXPECT_EQ(hosted.pixel(9, 1), 0xFFFFFF00u);  // LED (4, 0)
    EXPECT_EQ(hosted.pixel(3, 1), Off);          // LED (1, 0)
    EXPECT_EQ(hosted.pixel(3, 3), 0xFF00FF00u);  // LED (1, 1): ring 1, position 1
    EXPECT_EQ(hosted.pixel(11, 3), 0xFF00FF00u); // LED (5, 1): position 5, the pattern repeated
    EXPECT_EQ(hosted.pixel(5, 3), Off);          // LED (2, 1)
    EXPECT_EQ(hosted.pixel(0, 0), Background);
    EXPECT_EQ(window->FieldImage().pixel(1, 1), Off); // the plain field stays plain

    // Refreshing puts the plain field back on the hosted panel, which removes the border drawing.
    window->RefreshPanelImage();
    EXPECT_EQ(Grab(&area).pixel(1, 1), Off);
    // The panel lives on the test's stack and is destroyed before the window, so the window lets
    // go of it first.
    window->SetProgramPanel(nullptr);
    EXPECT_EQ(area.parentWidget(), nullptr);
    EXPECT_EQ(window->HostedPanel(), nullptr);
}

TEST(ScreenWindow, hostingAPanelFillsTheFieldWithTheLedBackground)
{
    auto window = Window(3, 32, 16);
    QWidget first;
    QWidget second;
    window->SetProgramPanel(&first);
    QCoreApplication::processEvents();
    EXPECT_EQ(first.parentWidget(), Child(*window, "panel"));
    // The hosted panel takes the size of the field, 32 * 3 + 1 by 16 * 3 + 1, and pixel (4, 4) is
    // the first one of LED (1, 1).
    EXPECT_EQ(first.size(), QSize(97, 49));
    EXPECT_EQ(Grab(&first).pixel(4, 4), Off);
    // Hosting another panel releases the previous one without a parent, so its owner is
    // responsible for it again.
    window->SetProgramPanel(&second);
    EXPECT_EQ(first.parentWidget(), nullptr);
    EXPECT_EQ(window->HostedPanel(), &second);
    window->SetProgramPanel(nullptr);
}

TEST(ScreenWindow, zoomButtonsNeedABoundZoomEventAndStayWithinOneToThree)
{
    auto window = Window(3, 64, 16);
    Click(*window, "zoomOut");
    EXPECT_EQ(window->Zoom(), 3); // nobody listens: nothing happens

    // The spy connects to the signal, and that alone makes the window treat its zoom buttons as
    // bound.
    QSignalSpy zooms(window.get(), &TG_NWindow::onZoom);
    Click(*window, "zoomIn");
    EXPECT_EQ(window->Zoom(), 3);
    Click(*window, "zoomOut");
    Click(*window, "zoomOut");
    Click(*window, "zoomOut");
    EXPECT_EQ(window->Zoom(), 1);
    // Of the four clicks only the steps to 2 and to 1 raise the signal. The clicks at either limit
    // stay silent, and the signal carries the new zoom.
    ASSERT_EQ(zooms.size(), 2);
    EXPECT_EQ(zooms[0][0].toInt(), 2);
    EXPECT_EQ(zooms[1][0].toInt(), 1);
    EXPECT_EQ(Child(*window, "panel")->size(), QSize(64, 16));
    Click(*window, "zoomIn");
    EXPECT_EQ(Child(*window, "panel")->size(), QSize(129, 33));
}

TEST(ScreenWindow, moveAndPageButtonsRaiseTheirEventsUntilCleared)
{
    auto window = Window(1, 64, 16);
    const std::pair<const char*, void (TG_NWindow::*)()> buttons[] = {
        {"leftBtn", &TG_NWindow::onMoveLeft},          {"rightBtn", &TG_NWindow::onMoveRight},
        {"upBtn", &TG_NWindow::onMoveUp},              {"downBtn", &TG_NWindow::onMoveDown},
        {"previewPrev", &TG_NWindow::onPreviousPage}, {"previewNext", &TG_NWindow::onNextPage}};
    for (const auto& [name, signal] : buttons) {
        int raised = 0;
        // The slot refers to a counter that ends with this pass of the loop. Clearing the events
        // below drops the connection while the counter still exists.
        QObject::connect(window.get(), signal, [&raised] { ++raised; });
        Click(*window, name);
        EXPECT_EQ(raised, 1) << name;
        window->ClearMoveAndPageEvents();
        Click(*window, name);
        EXPECT_EQ(raised, 1) << name;
    }
}

// The arrow buttons had no tips, so nothing told the two zoom buttons from
// the move buttons that share their arrows. The buttons are the window's own
// list, so a button added later is checked too.
TEST(ScreenWindow, everyToolButtonHasATipInTheLanguageLoadedNow)
{
    QString language = "en";
    // The translator reads the variable by reference, so assigning another language changes what
    // it returns from then on. Tips already set keep their text until the window replaces its
    // language.
    TG_NWindow window("screen-1.qzl", [&language](const QString& key) { return language + ":" + key; });
    const auto& buttons = window.ToolButtons();
    auto* toolBar = window.findChild<QToolBar*>("toolBar");
    ASSERT_NE(toolBar, nullptr);
    QSet<QToolButton*> listed;
    QSet<QString> keys;
    for (const auto& [button, key] : buttons) {
        listed.insert(button);
        EXPECT_FALSE(keys.contains(key)) << key.toStdString() << " is the tip of two buttons";
        keys.insert(key);
    }
    // The tool bar's overflow button comes and goes with the window's width.
    for (QToolButton* shown : toolBar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (shown->objectName() != QLatin1String("qt_toolbar_ext_button")) {
            EXPECT_TRUE(listed.contains(shown)) << shown->objectName().toStdString() << " is not listed";
        }
    }
    // A fatal assertion inside the lambda leaves only the lambda, so a null button ends this round
    // of checks and not the whole test.
    const auto expectTips = [&] {
        for (const auto& [button, key] : buttons) {
            const std::string name = key.toStdString();
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(button->parentWidget(), toolBar) << name;
            EXPECT_EQ(button->toolTip().toStdString(), (language + ":" + key).toStdString()) << name;
        }
    };
    expectTips();
    language = "fa";
    window.ReplaceLanguage();
    expectTips();
}

TEST(ScreenWindow, activationByTheUserIsAFocusEventBringingToFrontIsNot)
{
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    auto first = Window(1, 64, 16);
    auto second = Window(1, 64, 16);
    area.addSubWindow(first.get());
    area.addSubWindow(second.get());
    first->show();
    second->show();
    QCoreApplication::processEvents();
    // The spy starts after both windows are shown, so activations during the set-up are not
    // counted.
    QSignalSpy firstFocus(first.get(), &TG_NWindow::onFocus);
    area.setActiveSubWindow(second.get());
    area.setActiveSubWindow(first.get());
    EXPECT_EQ(firstFocus.size(), 1);
    // The second window is made active first, otherwise bringing the first one to the front would
    // change nothing and prove nothing.
    area.setActiveSubWindow(second.get());
    first->BringToFront();
    EXPECT_EQ(area.activeSubWindow(), first.get());
    EXPECT_EQ(firstFocus.size(), 1);
    area.removeSubWindow(first.get());
    area.removeSubWindow(second.get());
}

// A right-to-left area measures from its right edge: when a scroll bar or
// the tree beside it narrowed it, its windows' right ends, where their title
// bars and tool bars start, went out of view.
TEST(ScreenWindow, windowsKeepTheirDistanceFromTheAreasLeadingEdgeWhenItsWidthChanges)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QMdiArea area;
        area.setLayoutDirection(direction);
        area.resize(800, 600);
        area.show();
        auto window = Window(1, 64, 16);
        area.addSubWindow(window.get());
        window->show();
        window->move(100, 50);
        // The right edge of a QRect lies one pixel inside its true end. The same formula is used
        // before and after the change, so that pixel cancels out.
        const int fromRight = area.viewport()->width() - window->geometry().right();
        area.resize(700, 600);
        QCoreApplication::processEvents();
        if (direction == Qt::RightToLeft) {
            EXPECT_EQ(area.viewport()->width() - window->geometry().right(), fromRight) << "right to left";
        } else {
            // Left to right, the leading edge is the area's origin, so the position itself has to
            // stay the same.
            EXPECT_EQ(window->pos(), QPoint(100, 50)) << "left to right";
        }
        area.removeSubWindow(window.get());
    }
}

// Whether the screen closes is for its owner to decide; the window only says
// that its close box was pressed.
TEST(ScreenWindow, theCloseBoxIsReportedAndTheWindowStays)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto window = Window(1, 64, 16);
    area.addSubWindow(window.get());
    window->show();
    // The area must really be on the screen before the press, and the test stops here if it does
    // not get there.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QSignalSpy closeAsked(window.get(), &TG_NWindow::onClose);
    clickCloseBox(window.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(closeAsked.size(), 1);
    // The press must neither hide nor minimise the window; it results in one signal and nothing
    // more.
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    area.removeSubWindow(window.get());
}
