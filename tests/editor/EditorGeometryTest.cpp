/*
 * Exercises region geometry in LEDs: clamping in the setters, snapping, overlap checks, pattern
 * borders and preview data. Each test first makes a screen and a program; boxes are then placed
 * through the region's own setters, so one that does not fit the program area would be altered on
 * the way in. The snap tests run one body over a table of cases. Results are read from the model
 * and, in some tests, from the widgets, where positions are scaled by the zoom.
 */
#include "EditorTestSupport.h"

#include "NPanel.h"
#include "NSetting.h"
#include "NSnap.h"
#include "TG_NWindow.h"

#include <QTest>
#include <QToolButton>

namespace {

struct Box {
    int x, y, w, h;
};

// Size goes in before position, because SetX clamps against the current width: in an area of 128 a
// region 16 wide can start no later than 112.
void Place(NRegion& region, const Box& box)
{
    region.SetWidth(box.w);
    region.SetHeight(box.h);
    region.SetX(box.x);
    region.SetY(box.y);
}

Box BoxOf(const NRegion& region)
{
    return {region.GetX(), region.GetY(), region.GetWidth(), region.GetHeight()};
}

bool operator==(const Box& a, const Box& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

void PrintTo(const Box& b, std::ostream* os)
{
    *os << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
}

} // namespace

// A screen with one program on a model that allows five regions.
class EditorGeometry : public EditorFixture
{
protected:
    NProgram* Program(int width = 128, int height = 32, int border = 0)
    {
        NewScreen(ModelFiveRegions, width, height);
        NProgram* program = AddProgram();
        // Set before Layout places any box, so that the setters clamp against this border.
        program->Document().BorderWidth = quint8(border);
        return program;
    }
    // Regions in the order given; the first one is made current.
    NRegion* Layout(const std::vector<Box>& boxes)
    {
        // Needs at least one box, as front() on an empty vector is undefined. Index 0 counts
        // within the current program, so the returned region is the current one only if that
        // program had no regions before.
        std::vector<NRegion*> regions;
        for (const Box& box : boxes) {
            NRegion* region = AddRegion(NRegion::Text);
            Place(*region, box);
            regions.push_back(region);
        }
        control->GetCurrentProgram()->SetCurrentRegion(0);
        return regions.front();
    }
};

TEST_F(EditorGeometry, settersClampIntoTheProgramArea)
{
    NProgram* program = Program();
    NRegion* region = Layout({{0, 0, 16, 16}});
    region->SetX(120);
    EXPECT_EQ(region->GetX(), 112);
    region->SetWidth(4);
    EXPECT_EQ(region->GetWidth(), 8);
    // From x 100 only 128 - 100 = 28 LEDs are left; the width gives way, not the position.
    region->SetX(100);
    region->SetWidth(200);
    EXPECT_EQ(region->GetWidth(), 28);
    EXPECT_EQ(region->Control()->geometry(), QRect(300, 0, 84, 48)); // zoom 3

    program->Document().BorderWidth = 2;
    region->SetY(0);
    EXPECT_EQ(region->GetY(), 2);
    region->SetX(-5);
    EXPECT_EQ(region->GetX(), 2);
}

// The region would end at 140 on a screen 128 wide. It does not slide back just far enough, to 88,
// but restarts at 0 with its 40 LEDs.
TEST_F(EditorGeometry, clampAfterTheScreenShrankMovesToTheAreaStartKeepingTheWidth)
{
    Program(256, 32);
    NRegion* region = Layout({{100, 0, 40, 16}});
    NFile* file = control->GetCurrentFile();
    file->Document().SetWidth(128);
    file->ApplyScreenSettings();
    EXPECT_EQ(BoxOf(*region), (Box{0, 0, 40, 16}));
    EXPECT_EQ(region->Control()->geometry(), QRect(0, 0, 120, 48));
    EXPECT_EQ(file->Window()->LedWidth(), 128);
}

struct SnapCase {
    const char* name;
    int border;
    std::vector<Box> layout; // the first is the region moved
    // Acts on the current region, which Layout leaves at the first box.
    void (NProgram::*move)();
    int first;               // x (or y) after one move
    int second;              // after a second move
    bool vertical;
};

// Keeps the listed test names stable: gtest would otherwise print the raw bytes.
void PrintTo(const SnapCase& c, std::ostream* os)
{
    *os << c.name;
}

class SnapMoves : public EditorGeometry, public ::testing::WithParamInterface<SnapCase>
{
};

// The second move shows whether a neighbour already touched still holds the region back. A snap
// may change the position only, so the size is checked too.
TEST_P(SnapMoves, moveAgainstTheNearestNeighbourOrTheAreaEdge)
{
    const SnapCase& c = GetParam();
    NProgram* program = Program(128, 32, c.border);
    NRegion* moved = Layout(c.layout);
    (program->*c.move)();
    EXPECT_EQ(c.vertical ? moved->GetY() : moved->GetX(), c.first);
    (program->*c.move)();
    EXPECT_EQ(c.vertical ? moved->GetY() : moved->GetX(), c.second);
    EXPECT_EQ(moved->GetWidth(), c.layout.front().w);
    EXPECT_EQ(moved->GetHeight(), c.layout.front().h);
}

// In the first case the region at 40 stops at 30, where the box at 20 with width 10 ends; now
// touching it, the next move passes it and stops at 16. Neighbours count only if they share a row
// with a sideways move, or a column with a vertical one. One that already overlaps is no stop: the
// box at 30 ends at 46, beyond the start at 40. Moves right or down allow for border and size, as
// in 128 - 2 - 24 = 102.
INSTANTIATE_TEST_SUITE_P(
    Table, SnapMoves,
    ::testing::Values(
        SnapCase{"leftToNearestThenPastTheTouchingOne", 0, {{40, 0, 16, 16}, {0, 0, 16, 16}, {20, 0, 10, 16}},
                 &NProgram::SnapRegionLeft, 30, 16, false},
        SnapCase{"leftWithoutNeighbourToAreaEdge", 2, {{40, 8, 16, 16}}, &NProgram::SnapRegionLeft, 2, 2, false},
        SnapCase{"leftIgnoresRegionsOnOtherRows", 0, {{40, 16, 16, 16}, {0, 0, 16, 8}},
                 &NProgram::SnapRegionLeft, 0, 0, false},
        SnapCase{"leftPassesAnOverlappingNeighbour", 0, {{40, 0, 16, 16}, {30, 0, 16, 16}},
                 &NProgram::SnapRegionLeft, 0, 0, false},
        SnapCase{"rightWithoutNeighbourToAreaEdge", 2, {{10, 4, 24, 8}}, &NProgram::SnapRegionRight, 102, 102,
                 false},
        SnapCase{"rightToNeighbourThenEdge", 0, {{0, 0, 16, 16}, {64, 8, 16, 16}}, &NProgram::SnapRegionRight, 48,
                 112, false},
        SnapCase{"upToNeighbourThenEdge", 0, {{0, 20, 16, 8}, {8, 0, 16, 8}}, &NProgram::SnapRegionUp, 8, 0, true},
        SnapCase{"downToNeighbourThenEdge", 0, {{0, 0, 16, 8}, {4, 20, 8, 8}}, &NProgram::SnapRegionDown, 12, 24,
                 true},
        SnapCase{"downIgnoresRegionsInOtherColumns", 1, {{0, 1, 16, 8}, {40, 20, 8, 8}},
                 &NProgram::SnapRegionDown, 23, 23, true}),
    [](const ::testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

TEST_F(EditorGeometry, windowArrowButtonsMoveTheCurrentRegion)
{
    Program();
    NRegion* region = Layout({{40, 0, 16, 16}});
    TG_NWindow* window = control->GetCurrentFile()->Window();
    Click(0, 0, 0);
    QTest::mouseClick(window->findChild<QToolButton*>("leftBtn"), Qt::LeftButton);
    EXPECT_EQ(region->GetX(), 0);
    QTest::mouseClick(window->findChild<QToolButton*>("downBtn"), Qt::LeftButton);
    EXPECT_EQ(region->GetY(), 16);
    Click(0); // the screen shows no program: the buttons do nothing
    QTest::mouseClick(window->findChild<QToolButton*>("rightBtn"), Qt::LeftButton);
    EXPECT_EQ(region->GetX(), 0);
}

// A box at 0 with width 32 covers LEDs 0 to 31, so one at 32 only touches it. In the cross neither
// box has a corner inside the other, which a check of corners alone would miss.
TEST_F(EditorGeometry, regionsOverlapWhenTheyShareAnLed)
{
    struct Case {
        const char* name;
        Box a;
        Box b;
        bool overlap;
    };
    const Case cases[] = {
        {"sideBySide", {0, 0, 32, 16}, {32, 0, 32, 16}, false},
        {"oneLedOver", {0, 0, 32, 16}, {31, 0, 32, 16}, true},
        {"stackedTouching", {0, 0, 32, 16}, {0, 16, 32, 16}, false},
        {"crossWithoutCorners", {20, 0, 8, 32}, {0, 10, 64, 8}, true},
        {"inside", {0, 0, 64, 32}, {8, 8, 8, 8}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control = std::make_unique<NControl>(&tree, host);
        NProgram* program = Program();
        Layout({c.a, c.b});
        // Stops here if clamping altered the box, as the result would then belong to another
        // layout.
        ASSERT_EQ(BoxOf(*program->GetRegion(1)), c.b);
        EXPECT_EQ(program->HasOverlappingRegions(), c.overlap);
    }
}

// The second and third programs overlap, so the expected number 1 counts from zero and names only
// the first of them.
TEST_F(EditorGeometry, sendDataIsRefusedNamingTheFirstProgramWithOverlaps)
{
    Program();
    Layout({{0, 0, 32, 16}, {32, 0, 32, 16}});
    AddProgram();
    Layout({{20, 0, 8, 32}, {0, 10, 64, 8}});
    AddProgram();
    Layout({{0, 0, 16, 16}, {8, 0, 16, 16}});
    NFile* file = control->GetCurrentFile();

    QByteArray stream;
    QString error;
    EXPECT_FALSE(file->BuildSendData(stream, &error));
    EXPECT_EQ(error, "[program] 1 : [ContainOverlappingRegions]");
    EXPECT_TRUE(stream.isEmpty());

    // Cleared so that the list holds just the tip from CheckOverlaps, which reports through the
    // host when given no error string.
    host.tips.clear();
    EXPECT_FALSE(file->CheckOverlaps(nullptr));
    EXPECT_EQ(host.tips, QStringList({"[program] 1 : [ContainOverlappingRegions]"}));

    // The higher index goes first, since deleting program 1 would shift program 2 into its place.
    Click(0, 2);
    control->DeleteCurrentProgram();
    Click(0, 1);
    control->DeleteCurrentProgram();
    EXPECT_TRUE(file->BuildSendData(stream, &error));
    EXPECT_TRUE(stream.startsWith("QS"));
    EXPECT_TRUE(stream.endsWith("QS"));
}

TEST_F(EditorGeometry, aPatternBorderIsDrawnOnTheScreenWindowOfTheShownProgram)
{
    NewScreen(ModelFiveRegions, 16, 16, 1);
    NProgram* program = AddProgram();
    NqzProgram& doc = program->Document();
    doc.BorderMode = 2;
    doc.magic_mode = 0;
    doc.magic_purity_id = 0;
    doc.magic_purity_color = 1; // red
    doc.BorderWidth = 1;
    Click(0, 0);
    // One pixel is one LED here, so image positions are LED positions.
    const QImage shown = program->AreaPanel()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The step of 8 starts afresh at each corner, going clockwise, so the bottom side is lit at x
    // 7. A single run around the ring would light (15, 1) instead of (15, 0).
    for (QPoint led : {QPoint(0, 0), QPoint(8, 0), QPoint(15, 0), QPoint(15, 8), QPoint(7, 15), QPoint(0, 15)})
        EXPECT_EQ(shown.pixel(led), 0xFFFF0000u) << led.x() << "," << led.y();
    EXPECT_EQ(shown.pixel(1, 0), TG_NWindow::LedOffColour);

    doc.BorderMode = 1; // the plain ring border is the preview's; the window shows the plain field
    program->ShowBorderAndRegions();
    EXPECT_EQ(program->AreaPanel()->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(0, 0),
              TG_NWindow::LedOffColour);
}

// Pattern 1 is 3 wide, more than the 2 that fit, so pattern 0 takes over with its width of 1. The
// region keeps x 3 and width 26, which still fit, and is cut to the 12 - 2 = 10 rows left.
TEST_F(EditorGeometry, aPatternTooWideForTheShrunkScreenFallsBackToPatternZero)
{
    NFile* file = NewScreen(ModelFiveRegions, 32, 32);
    NProgram* program = AddProgram();
    NqzProgram& doc = program->Document();
    doc.BorderMode = 2;
    doc.magic_purity_id = 1;
    doc.BorderWidth = 3;
    NRegion* region = AddRegion(NRegion::Text);
    region->ClampToArea();
    file->Document().height = 12; // a damaged file's size: room for a border of 2
    file->ApplyScreenSettings();
    EXPECT_EQ(doc.magic_purity_id, 0);
    EXPECT_EQ(doc.BorderWidth, 1);
    EXPECT_EQ(BoxOf(*region), (Box{3, 1, 26, 10}));
}

TEST_F(EditorGeometry, previewDataIsBuiltForEveryRegionAndTheTextControlShowsItsPages)
{
    Program();
    NRegion* text = Layout({{0, 0, 64, 16}});
    text->Document().plainText = "LED";
    // A marker, so that data left unbuilt can be told from fresh data.
    text->Document().regionData = "stale";
    NRegion* time = AddRegion(NRegion::Time);
    Place(*time, {64, 0, 64, 16});

    control->GetCurrentProgram()->BuildSendData();

    EXPECT_NE(text->Document().regionData, "stale");
    EXPECT_EQ(text->Control()->Pages(), text->Document().regionData);
    EXPECT_EQ(time->Document().regionData.size(), 20);
}
