/*
 * Checks the panel that draws a region: how big a page is, how pages are counted and stepped
 * through, which pixels a lit LED colours, and how a mouse press or a rendering changes what is
 * shown. Most tests load raw page bytes into a region without items, while the later ones let the
 * renderer produce them. The page label arrives through the event queue, so it is read with a
 * helper that runs the queue first.
 */
#include "EditorTestSupport.h"

#include "NPanel.h"
#include "NSetting.h"
#include "RichTextFormat.h"
#include "TG_NWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

namespace {

QString Label(const TG_NWindow& window)
{
    QCoreApplication::processEvents(); // the label message is posted
    return window.PageLabelText();
}

// The page number here counts from 1 while the panel's index counts from 0, so index 4 of 5 pages
// reads 5/5.
QString LabelFor(int page, int count)
{
    return QStringLiteral("<P align=\"center\">%1/%2[Page]</P>").arg(page).arg(count);
}

} // namespace

// Hypertext regions without items render nothing, so the pages a test loads
// stay in the control across selections.
class RegionControl : public EditorFixture
{
protected:
    // Colour mode and geometry decide the page size, so they are set before the bounds are
    // updated, and tests load their bytes after that.
    NRegion* Region(int x, int width, int height, bool dual = false, int zoom = 3)
    {
        NFile* file = NewScreen(ModelFiveRegions, 128, 32, zoom);
        file->Document().color = dual;
        AddProgram();
        NRegion* region = AddRegion(NRegion::Hypertext);
        region->SetWidth(width);
        region->SetHeight(height);
        region->SetX(x);
        region->Control()->UpdateBounds();
        return region;
    }
};

TEST_F(RegionControl, pageSizeCoversTheRegionWidenedToTheEightLedGrid)
{
    // A region at x 3 and 10 wide covers columns 3 to 12, which widen to 0 to 15. That is 2 bytes
    // a row, times 16 rows gives 32, and a dual-colour page doubles it to 64.
    struct Case {
        int x, width, height;
        bool dual;
        int pageSize;
    };
    for (const Case& c : {Case{3, 10, 16, false, 32}, Case{3, 10, 16, true, 64}, Case{8, 16, 8, false, 16},
                          Case{5, 11, 8, false, 16}, Case{0, 9, 8, false, 16}}) {
        // The new control is built on the shared tree before the assignment destroys the previous
        // one, so for a moment both exist.
        control = std::make_unique<NControl>(&tree, host);
        NRegion* region = Region(c.x, c.width, c.height, c.dual);
        EXPECT_EQ(region->Control()->GetPageSize(), c.pageSize) << c.x << " " << c.width << " " << c.dual;
    }
}

TEST_F(RegionControl, pagingShowsTheLabelAndStopsAtBothEnds)
{
    // With this setting at 1 a load ends on the last page, and with 0 on the first. A 16 x 8
    // region takes 2 bytes times 8 rows, so 80 bytes make 5 pages and the index starts at 4.
    host.Settings().PreviewPos = 1;
    NRegion* region = Region(0, 16, 8);
    NPanel* panel = region->Control();
    TG_NWindow& window = *control->GetCurrentFile()->Window();
    panel->LoadPages(QByteArray(5 * 16, '\0'));
    EXPECT_EQ(panel->PageCount(), 5);
    EXPECT_EQ(panel->CurrentPage(), 4);
    EXPECT_EQ(Label(window), LabelFor(5, 5));
    panel->NextPage();
    EXPECT_EQ(panel->CurrentPage(), 4);
    panel->PreviousPage();
    EXPECT_EQ(panel->CurrentPage(), 3);
    EXPECT_EQ(Label(window), LabelFor(4, 5));

    host.Settings().PreviewPos = 0;
    // 53 bytes hold three pages of 16, and the 5 left over are dropped.
    panel->LoadPages(QByteArray(3 * 16 + 5, '\0')); // a partial page does not count
    EXPECT_EQ(panel->PageCount(), 3);
    EXPECT_EQ(panel->CurrentPage(), 0);
    panel->PreviousPage();
    EXPECT_EQ(panel->CurrentPage(), 0);

    // The window's page buttons page the current region.
    Click(0, 0, 0);
    // Two clicks lead from index 0 to index 2, the last of three pages.
    QTest::mouseClick(window.findChild<QToolButton*>("previewNext"), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QToolButton*>("previewNext"), Qt::LeftButton);
    EXPECT_EQ(panel->CurrentPage(), 2);
    EXPECT_EQ(Label(window), LabelFor(3, 3));
}

TEST_F(RegionControl, anEmptyRenderingShowsNoPage)
{
    host.Settings().PreviewPos = 1;
    NRegion* region = Region(0, 16, 8);
    TG_NWindow& window = *control->GetCurrentFile()->Window();
    // Showing the last page first gives index -1 when there are no pages, and the label turns that
    // into 0/0.
    region->Control()->LoadPages(QByteArray());
    EXPECT_EQ(region->Control()->PageCount(), 0);
    EXPECT_EQ(region->Control()->CurrentPage(), -1);
    EXPECT_EQ(Label(window), LabelFor(0, 0));
}

TEST_F(RegionControl, aDamagedZeroWidthRegionHasNoPages)
{
    NRegion* region = Region(0, 16, 8);
    // The width is written straight into the document, past the region's setter, as a damaged file
    // would deliver it. A page size of 0 must give no pages instead of being used as a divisor.
    region->Document().RegionW = 0;
    region->Control()->UpdateBounds();
    region->Control()->LoadPages(QByteArray(64, '\xff'));
    EXPECT_EQ(region->Control()->GetPageSize(), 0);
    EXPECT_EQ(region->Control()->PageCount(), 0);
}

TEST_F(RegionControl, litLedsLandOnTheScreenWindowsDotPositions)
{
    struct Case {
        bool dual;
        QByteArray page;
        QRgb colour;
    };
    // Region at x 0, 16 x 8: two bytes a row; LED (2, 1) is byte 2, mask 0x20.
    QByteArray red(16, '\0');
    // Row 1 starts at byte 2, and the highest bit is the leftmost LED, so 0x20 is column 2. In
    // dual colour the red plane fills bytes 0 to 15 and the green plane bytes 16 to 31; an LED set
    // in both shows yellow.
    red[2] = char(0x20);
    QByteArray green(32, '\0');
    green[16 + 2] = char(0x20);
    QByteArray yellow = green;
    yellow[2] = char(0x20);
    for (const Case& c : {Case{false, red, 0xFFFF0000}, Case{true, green, 0xFF00FF00}, Case{true, yellow, 0xFFFFFF00}}) {
        control = std::make_unique<NControl>(&tree, host);
        NRegion* region = Region(0, 16, 8, c.dual, 3);
        NPanel* panel = region->Control();
        panel->LoadPages(c.page);
        const QImage shown = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // At zoom 3 LED n starts at pixel 3n + 1 and is two pixels wide, so column 2 covers pixels
        // 7 and 8 and row 1 covers 4 and 5.
        for (QPoint p : {QPoint(7, 4), QPoint(8, 4), QPoint(7, 5), QPoint(8, 5)})
            EXPECT_EQ(shown.pixel(p), c.colour) << p.x() << "," << p.y();
        EXPECT_EQ(shown.pixel(6, 4), 0xFF222222u);  // between dots
        EXPECT_EQ(shown.pixel(10, 4), 0xFF444444u); // LED (3, 1), off
        EXPECT_EQ(shown.pixel(0, 0), panel->FrameColour().rgb());
    }
}

TEST_F(RegionControl, framesShowCurrentAndHoveredStates)
{
    NRegion* first = Region(0, 16, 8);
    NRegion* second = AddRegion(NRegion::Text);
    // The region added last is current and has the lighter frame. Hovering brightens either frame,
    // from 102 to 136 and from 204 to 255, so the two states stay distinguishable.
    EXPECT_EQ(second->Control()->FrameColour(), QColor(204, 204, 204));
    EXPECT_EQ(first->Control()->FrameColour(), QColor(102, 102, 102));
    first->Control()->UpdateFrameColours(true);
    EXPECT_EQ(first->Control()->FrameColour(), QColor(136, 136, 136));
    EXPECT_EQ(first->Control()->BodyColour(), QColor(68, 68, 68));
    second->Control()->UpdateFrameColours(true);
    EXPECT_EQ(second->Control()->FrameColour(), QColor(255, 255, 255));
}

TEST_F(RegionControl, aMousePressMakesTheRegionCurrentAndFillTheArea)
{
    NewScreen(ModelFiveRegions, 64, 32, 2);
    AddProgram();
    NRegion* pressed = AddRegion(NRegion::Text);
    pressed->SetWidth(20);
    pressed->SetX(10);
    pressed->SetHeight(8);
    NRegion* other = AddRegion(NRegion::Text);
    other->SetWidth(8);
    other->SetHeight(8);
    other->SetY(24);
    ASSERT_EQ(control->GetCurrentRegion(), other);

    // The click position is relative to the pressed panel, not to the screen.
    QTest::mouseClick(pressed->Control(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(control->GetCurrentRegion(), pressed);
    EXPECT_EQ(tree.currentItem(), pressed->Node());
    EXPECT_EQ(pressed->GetX(), 0);
    EXPECT_EQ(pressed->GetY(), 0);
    EXPECT_EQ(pressed->GetWidth(), 64);
    EXPECT_EQ(pressed->GetHeight(), 32);
    // The panel measures 64 x 2 by 32 x 2 pixels at the origin.
    EXPECT_EQ(pressed->Control()->geometry(), QRect(0, 0, 128, 64));
}

TEST_F(RegionControl, selectingARegionPostsItsPageLabel)
{
    NRegion* region = Region(0, 16, 8);
    region->Control()->LoadPages(QByteArray(2 * 16, '\0'));
    TG_NWindow& window = *control->GetCurrentFile()->Window();
    region->Control()->NextPage();
    Click(0);
    // Called to empty the event queue, so the label read below must come from the click that
    // follows.
    Label(window);
    Click(0, 0, 0);
    EXPECT_EQ(Label(window), LabelFor(2, 2));
}

TEST_F(RegionControl, aTextRegionShowsWhatTheRendererMadeOfItsContent)
{
    NewScreen(ModelFiveRegions, 128, 32);
    AddProgram();
    NRegion* region = AddRegion(NRegion::Text);
    QTextDocument document;
    // Eight lines in a region 8 LEDs high cannot fit on one page, which gives the page count
    // something to prove.
    document.setPlainText(QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix\nseven\neight"));
    region->Document().content = RichTextFormat::write(document);
    region->SetHeight(8);
    region->Render();
    const NPanel* panel = region->Control();
    EXPECT_EQ(panel->Pages(), host.renderer.OutputStream());
    EXPECT_GT(panel->PageCount(), 1);
    // The stream has to be a whole number of pages, otherwise the panel would drop the remainder.
    EXPECT_EQ(panel->PageCount() * panel->GetPageSize(), host.renderer.OutputStream().size());
}

TEST_F(RegionControl, everyDrawnKindShowsTheRendererPagesForTheEditorView)
{
    NewScreen(ModelFiveRegions, 128, 32);
    AddProgram();
    for (int kind : {NRegion::Time, NRegion::Clock, NRegion::Countdown, NRegion::Temperature}) {
        NRegion* region = AddRegion(kind);
        ASSERT_NE(region, nullptr) << kind;
        region->SetWidth(32);
        // The four kinds are placed side by side at x 0, 32, 64 and 96, filling the 128 columns.
        // This relies on their values being consecutive from Time on.
        region->SetX((kind - NRegion::Time) * 32);
        region->Render();
        // The renderer's stream is compared right after each rendering, before the next region
        // replaces it.
        EXPECT_EQ(region->Control()->Pages(), host.renderer.OutputStream()) << kind;
        EXPECT_EQ(region->Control()->PageCount(), 1) << kind;
    }
}

TEST_F(RegionControl, aHypertextRegionWithoutItemsKeepsWhatItShows)
{
    NRegion* region = Region(0, 16, 8);
    region->Control()->LoadPages(QByteArray(2 * 16, '\x0f'));
    region->Render();
    EXPECT_EQ(region->Control()->PageCount(), 2);
    // One item is enough to make the region render for real. The missing file yields nothing, so
    // the two loaded pages are replaced by none.
    region->Document().AddItem(host.folder.filePath("missing.png"), 1);
    region->Render();
    EXPECT_EQ(region->Control()->PageCount(), 0);
}

TEST_F(RegionControl, anUnreadablePictureOrDocumentIsReportedInATip)
{
    const struct
    {
        const char* name;
        const char* says; // the key of the reason, in the interface language after the file's name
    } cases[] = {
        {"broken.png", "PictureNotReadable"},
        {"broken.hf", "DocNotDocument"},
    };
    for (const auto& c : cases) {
        NRegion* region = Region(0, 16, 8);
        const QString path = host.folder.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not what the name says");
        // Closing flushes the bytes to disk before the renderer opens the file by its path.
        file.close();
        region->Document().AddItem(path, 1);
        host.tips.clear();

        region->Render();
        ASSERT_EQ(host.tips.size(), 1) << c.name;
        // A tip is a heading line followed by the file's path, a colon and the reason.
        EXPECT_TRUE(host.tips[0].startsWith(EditorTestHost::TextOf("FileNotReadable") + "\n")) << c.name;
        EXPECT_TRUE(host.tips[0].contains(path + ": " + EditorTestHost::TextOf(c.says))) << host.tips[0].toStdString();
        EXPECT_EQ(region->Control()->PageCount(), 0);

        // Preparing the data to send reads the item again and adds a second tip, so the problem is
        // also reported to someone who sends without looking at the preview.
        region->BuildSendData();
        ASSERT_EQ(host.tips.size(), 2) << c.name;
        EXPECT_TRUE(host.tips[1].contains(path)) << host.tips[1].toStdString();
    }
}
