/*
 * Drives NDispData::RenderText with documents built in memory and checks the LED pages that come
 * back. A test writes a QTextDocument through RichTextFormat, renders the bytes into a region and
 * reads the pages as character grids. Many expectations compare one render with another, and
 * region heights are multiples of a measured line, so they do not depend on the exact shapes of
 * the font. For plain bytes SetRegion has to come before RenderText; the overload taking an
 * NqzRegion brings its own geometry. Rendered keeps a copy of the stream, so several results can
 * be held side by side.
 */
#include "FontSubstitutes.h"
#include "LedPlanes.h"
#include "NDispData.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "RichTextFormat.h"
#include "RichTextReport.h"
#include "RichTextTable.h"

#include <QFontMetrics>
#include <QImage>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

#include "LedGrid.h"

#include <string>
#include <vector>

namespace {

// In pixels rather than points, so the layout does not vary with the screen resolution. The
// continuous line test measures its text with the same size and relies on the two agreeing.
constexpr int kPixelSize = 16;

QByteArray textDocument(const QStringList& paragraphs, const QColor& colour = QColor(255, 0, 0))
{
    QTextDocument doc;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kPixelSize);
    doc.setDefaultFont(font);
    QTextCursor c(&doc);
    QTextCharFormat format;
    format.setForeground(colour);
    for (int i = 0; i < paragraphs.size(); ++i) {
        // A new document already holds one empty block, which takes the first paragraph. Inserting
        // a block for it as well would put a blank line on top and shift every page.
        if (i > 0)
            c.insertBlock();
        c.insertText(paragraphs[i], format);
    }
    return RichTextFormat::write(doc);
}

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

// Keeps the stream together with the rectangle and colour mode it was rendered with, because
// ledGrid needs both to decode it and disp moves on to the next render.
struct Rendered
{
    int pages = 0;
    QByteArray data;
    QRect rect;
    bool dual = false;

    // The region's own LEDs of one page: '.' off, 'R', 'G', 'Y'.
    Grid page(int index) const { return ledGrid(data, index, rect, dual); }

    // Every page laid side by side, or one under the other.
    Grid pagesSideBySide() const
    {
        // Starts with one empty string per LED row and appends each page's row to it, so two pages
        // 90 wide give rows of 180.
        Grid rows(size_t(rect.height()));
        for (int p = 0; p < pages; ++p) {
            const Grid g = page(p);
            for (size_t y = 0; y < rows.size(); ++y)
                rows[y] += g[y];
        }
        return rows;
    }
    Grid pagesStacked() const
    {
        Grid rows;
        for (int p = 0; p < pages; ++p) {
            const Grid g = page(p);
            // Row y of page p ends up at index p * height + y.
            rows.insert(rows.end(), g.begin(), g.end());
        }
        return rows;
    }
};

Grid blank(int width, int height)
{
    return Grid(size_t(height), std::string(size_t(width), '.'));
}

// Moves the grid down, filling the top with dark rows and dropping what passes the bottom: with 4
// rows and a shift of 1, rows 0 to 2 land on 1 to 3 and row 3 is lost. The grid needs at least one
// row, as its width is read from the first.
Grid shiftedDown(const Grid& grid, int rows)
{
    Grid out = blank(int(grid[0].size()), int(grid.size()));
    for (size_t y = 0; y + size_t(rows) < grid.size(); ++y)
        out[y + size_t(rows)] = grid[y];
    return out;
}

class RenderText : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so the line height probe and the rendered
    // documents are laid out with the same substitutions.
    static void SetUpTestSuite() { FontSubstitutes::install(); }

    Rendered render(const QByteArray& doc, const QRect& rect, quint32 effect = 0, bool dual = false, int vAlign = 0)
    {
        // SetRegion takes the alignment before the effect, the reverse of this helper's
        // parameters.
        disp.SetRegion(rect, vAlign, effect, dual);
        Rendered r;
        r.pages = disp.RenderText(doc);
        r.data = disp.OutputStream();
        r.rect = rect;
        r.dual = dual;
        EXPECT_EQ(r.data.size(), qsizetype(r.pages) * LedPlanes::pageSize(rect.left(), rect.width(), rect.height(), dual));
        return r;
    }

    // One line of the test font as the report lays it out.
    int lineHeight()
    {
        // A separate report, so that measuring does not disturb the one disp works with. The width
        // of 100 leaves ample room for a single "x", which makes the document height that of one
        // line.
        RichTextReport probe;
        probe.load(textDocument({QStringLiteral("x")}));
        probe.format(100);
        return probe.documentHeight();
    }

    RichTextReport report;
    NDispData disp{report};
};

} // namespace

TEST_F(RenderText, aShortTextIsOnePageInItsColours)
{
    const int line = lineHeight();
    // A single-colour display shows only the red part of a colour: yellow appears as red and pure
    // green stays dark.
    const struct
    {
        QColor colour;
        bool dual;
        char lit;
    } cases[] = {
        {QColor(255, 0, 0), false, 'R'},
        {QColor(255, 0, 0), true, 'R'},
        {QColor(0, 255, 0), true, 'G'},
        {QColor(255, 255, 0), true, 'Y'},
        {QColor(255, 255, 0), false, 'R'},
        {QColor(0, 255, 0), false, '.'},
    };
    for (const auto& c : cases) {
        const Rendered r = render(textDocument({QStringLiteral("Hi LED")}, c.colour), QRect(0, 0, 64, line + 4), 0, c.dual);
        ASSERT_EQ(r.pages, 1);
        const Grid page = r.page(0);
        // Counts everything that is not off. Comparing this with the count of the expected letter
        // below proves that no LED is lit in another colour.
        const int lit = 64 * (line + 4) - countOf(page, '.');
        // For the dark case countOf(page, '.') would count the unlit LEDs, so the comparison below
        // does not apply.
        if (c.lit == '.') {
            EXPECT_EQ(lit, 0);
            continue;
        }
        // Without a lower bound a blank page would pass the next check with 0 equal to 0.
        EXPECT_GT(lit, 30) << c.colour.name().toStdString();
        EXPECT_EQ(countOf(page, c.lit), lit) << c.colour.name().toStdString() << (c.dual ? " dual" : " single");
    }
}

TEST_F(RenderText, aLongTextBreaksIntoPagesOfWholeLines)
{
    const int line = lineHeight();
    // Two and a half lines high: the half line must stay empty instead of showing a cut line, so
    // five lines break into 2 + 2 + 1.
    const QRect region(0, 0, 64, 2 * line + line / 2);
    for (bool dual : {false, true}) {
        const Rendered all = render(textDocument(numberedLines(5)), region, 0, dual);
        ASSERT_EQ(all.pages, 3);
        // Each page shows its own two lines (the last one line) at the top.
        const Rendered first = render(textDocument({QStringLiteral("line 1"), QStringLiteral("line 2")}), region, 0, dual);
        const Rendered second = render(textDocument({QStringLiteral("line 3"), QStringLiteral("line 4")}), region, 0, dual);
        const Rendered last = render(textDocument({QStringLiteral("line 5")}), region, 0, dual);
        EXPECT_EQ(all.page(0), first.page(0));
        EXPECT_EQ(all.page(1), second.page(0));
        EXPECT_EQ(all.page(2), last.page(0));
    }
}

TEST_F(RenderText, verticalAlignmentPlacesAOnePageText)
{
    const int line = lineHeight();
    // A one-line text leaves line + 1 rows free. Alignment 0 puts them all below the text, 1 all
    // above it, and 2 half above, rounded down: with a line of 18 rows, 19 are free and the text
    // moves down by 9.
    const QRect region(0, 0, 64, 2 * line + 1);
    const QByteArray doc = textDocument({QStringLiteral("Hi")});
    const Grid top = render(doc, region, 0, false, 0).page(0);
    ASSERT_GT(countOf(top, 'R'), 0);
    EXPECT_EQ(render(doc, region, 0, false, 1).page(0), shiftedDown(top, line + 1));
    EXPECT_EQ(render(doc, region, 0, false, 2).page(0), shiftedDown(top, (line + 1) / 2)); // toward zero
    // An alignment outside 0 to 2 behaves like 2.
    EXPECT_EQ(render(doc, region, 0, false, 7).page(0), shiftedDown(top, (line + 1) / 2));
}

TEST_F(RenderText, aRegionOffTheGridKeepsItsPaddingDark)
{
    // A red picture wider than the region: what overflows must not reach
    // the padding columns.
    QTextDocument picture;
    QImage red(30, 12, QImage::Format_RGB32);
    red.fill(Qt::red);
    picture.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("red")), red);
    QTextImageFormat image;
    image.setName(QStringLiteral("red"));
    QTextCursor(&picture).insertImage(image);
    const QByteArray doc = RichTextFormat::write(picture);

    const int height = 16;
    // The same region on a byte boundary is the reference; moving it to column 3 may change the
    // padding but not the region's own LEDs.
    const Rendered onGrid = render(doc, QRect(0, 0, 20, height), 0, true);
    const Rendered offGrid = render(doc, QRect(3, 0, 20, height), 0, true);
    ASSERT_EQ(offGrid.pages, 1);
    EXPECT_EQ(offGrid.page(0), onGrid.page(0));
    EXPECT_EQ(offGrid.page(0)[0], std::string(20, 'R'));
    // Padded row: 3 columns in front, 1 behind (24 LEDs, 3 bytes a row).
    const int rowBytes = LedPlanes::bytesPerRow(3, 20);
    // 3 columns in front plus 20 of the region make 23, rounded up to 24 LEDs. The masks below are
    // only valid for this layout, hence the assertion before any byte is read.
    ASSERT_EQ(rowBytes, 3);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(offGrid.data.constData());
    for (int y = 0; y < height; ++y) {
        // The highest bit is the leftmost LED, so 0xE0 covers the three columns in front and 0x01
        // in the third byte the one behind.
        EXPECT_EQ(bytes[y * rowBytes] & 0xE0, 0) << "row " << y;
        EXPECT_EQ(bytes[y * rowBytes + 2] & 0x01, 0) << "row " << y;
    }
    // Binary 00011111: three dark padding columns, then the first five red LEDs. It also shows
    // that a set bit means a lit LED.
    EXPECT_EQ(bytes[0], 0x1F);
}

TEST_F(RenderText, aContinuousLineIsCutIntoRegionWideSlices)
{
    const int line = lineHeight();
    const QString text = QStringLiteral("Scrolling text on LEDs");
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kPixelSize);
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    // With a natural width of 150 this gives 90: the text wraps at 90, which is too high for a
    // region of one line, and fits on one line at 180. That makes two slices.
    const int width = natural * 3 / 5; // wraps at one width, fits in two
    const QByteArray doc = textDocument({text});
    for (quint32 effect : {202u, 203u}) {
        for (bool dual : {false, true}) {
            const Rendered line1 = render(doc, QRect(0, 0, width, line), effect, dual);
            ASSERT_EQ(line1.pages, 2) << effect;
            // The slices side by side are the line drawn two widths wide.
            const Rendered wide = render(doc, QRect(0, 0, 2 * width, line), 0, dual);
            // Effect 0 at double width draws the line in a single page, so equality here means
            // that no column is lost, repeated or moved at the cut.
            EXPECT_EQ(line1.pagesSideBySide(), wide.page(0));
            // Two lines high, the wrapped text fits one region: one slice.
            EXPECT_EQ(render(doc, QRect(0, 0, width, 2 * line), effect, dual).pages, 1);
        }
    }
}

TEST_F(RenderText, aLineThatNeverFitsStopsAtTheWidestLayout)
{
    const int line = lineHeight();
    const QRect region(0, 0, 64, line);
    // A paragraph break stays however wide the layout gets, so two paragraphs never fit a region
    // one line high. The widening has to end at MaxLineWidths, and the number of slices equals
    // that limit.
    const Rendered r = render(textDocument({QStringLiteral("first"), QStringLiteral("second")}), region, 202, true);
    ASSERT_EQ(r.pages, NDispData::MaxLineWidths);
    // Only the first page of that layout is shown: "first", then darkness.
    EXPECT_EQ(r.page(0), render(textDocument({QStringLiteral("first")}), region, 0, true).page(0));
    // Only every hundredth slice is decoded. The step can miss the final one, which is why it is
    // checked after the loop.
    for (int p = 1; p < r.pages; p += 100)
        EXPECT_EQ(r.page(p), blank(64, line)) << "slice " << p;
    EXPECT_EQ(r.page(r.pages - 1), blank(64, line));
}

TEST_F(RenderText, aContinuousColumnIsCutIntoRegionHighSlices)
{
    const int line = lineHeight();
    const QByteArray doc = textDocument(numberedLines(5));
    for (quint32 effect : {204u, 205u}) {
        for (int vAlign : {0, 2}) {
            for (bool dual : {false, true}) {
                // Five lines in regions two lines high: three slices, the last partly dark.
                const Rendered column = render(doc, QRect(0, 0, 64, 2 * line), effect, dual, vAlign);
                ASSERT_EQ(column.pages, 3);
                // Three slices of two lines equal one region of six. For alignment 2 the spare
                // line is therefore shared out over the whole column, not within the last slice.
                const Rendered tall = render(doc, QRect(0, 0, 64, 6 * line), 0, dual, vAlign);
                ASSERT_EQ(tall.pages, 1);
                EXPECT_EQ(column.pagesStacked(), tall.page(0)) << effect << " align " << vAlign;
            }
        }
    }
    // A column that fits one region height is one slice.
    EXPECT_EQ(render(doc, QRect(0, 0, 64, 5 * line), 205).pages, 1);
}

TEST_F(RenderText, conversionFollowsTheTextSettings)
{
    const int line = lineHeight();
    const QByteArray doc = textDocument({QStringLiteral("Hi")});
    RenderSettings settings;
    // The lambda reads the local variable by reference, so the assignments below reach disp
    // without setting the source again. The variable has to outlive the last render that uses it.
    disp.SetSettingsSource([&settings] { return settings; });
    settings.TextFilterColor = 0x0000FF; // red is the key colour now
    EXPECT_EQ(countOf(render(doc, QRect(0, 0, 32, line)).page(0), 'R'), 0);
    settings.TextFilterColor = 0;
    // Colour channels end at 255, so no pixel can reach a threshold of 256 and the text goes dark
    // although the key colour no longer matches it.
    settings.TextScanRange = 256;
    EXPECT_EQ(countOf(render(doc, QRect(0, 0, 32, line)).page(0), 'R'), 0);
    // Lit LEDs at 30 confirm that the dark pages above came from the settings and not from the
    // document.
    settings.TextScanRange = 30;
    EXPECT_GT(countOf(render(doc, QRect(0, 0, 32, line)).page(0), 'R'), 0);
}

TEST_F(RenderText, contentThatCannotBeReadRendersAsOneDarkPage)
{
    const int line = lineHeight();
    // Bytes passed directly come without a plain text to fall back on, so unreadable content
    // yields one dark page instead of zero pages. Empty content is treated the same way.
    const Rendered r = render(QByteArray("{\\rtf1 from elsewhere}"), QRect(0, 0, 32, 2 * line));
    ASSERT_EQ(r.pages, 1);
    EXPECT_EQ(r.page(0), blank(32, 2 * line));
    EXPECT_EQ(render(QByteArray(), QRect(0, 0, 32, 2 * line)).pages, 1);
}

TEST_F(RenderText, regionsBelowEightLedsHighGiveNoPages)
{
    // The helper also requires the stream to be empty when the page count is zero.
    EXPECT_EQ(render(textDocument({QStringLiteral("Hi")}), QRect(0, 0, 32, 7)).pages, 0);
}

TEST_F(RenderText, aTextRegionDocumentRendersWithItsOwnGeometryAndEffect)
{
    const int line = lineHeight();
    NqzFile screen;
    NqzProgram* program = screen.AddProgram();
    ASSERT_NE(program, nullptr);
    NqzRegion* region = program->AddRegion(NqzRegion::KindText);
    ASSERT_NE(region, nullptr);
    region->RegionX = 3;
    region->RegionY = 0;
    region->RegionW = 64;
    region->RegionH = 2 * line;
    region->VAlign = 2;
    region->DispEffect = 205;
    region->content = textDocument(numberedLines(5));

    disp.SetRegion(QRect(3, 0, 64, 2 * line), 2, 205, true);
    const int expectedPages = disp.RenderText(region->content);
    // Copied before the second render replaces the stream. The overload taking the region must
    // reproduce these bytes from the region's own fields.
    const QByteArray expected = disp.OutputStream();
    ASSERT_EQ(expectedPages, 3);

    EXPECT_EQ(disp.RenderText(*region, true), 3);
    EXPECT_EQ(disp.OutputStream(), expected);
    EXPECT_TRUE(disp.IsContinuousVertical());
    EXPECT_EQ(disp.GetRect(), QRect(3, 0, 64, 2 * line));
}

TEST_F(RenderText, foreignOrDamagedContentIsShownFromThePlainText)
{
    const int line = lineHeight();
    NqzFile screen;
    NqzRegion* region = screen.AddProgram()->AddRegion(NqzRegion::KindText);
    region->RegionX = 0;
    region->RegionY = 0;
    region->RegionW = 64;
    region->RegionH = 2 * line;
    region->DispEffect = 0;
    // CR LF has to count as one line break: the region holds exactly two lines, and one page is
    // expected.
    region->plainText = QByteArray("Hello\r\nLED");
    // The first 20 bytes of a valid document, so it begins like one of ours but cannot be read to
    // the end.
    const QByteArray damaged = textDocument({QStringLiteral("ours")}).left(20);
    for (const QByteArray& content : {QByteArray("{\\rtf1\\ansi Hello}"), damaged}) {
        region->content = content;
        ASSERT_EQ(disp.RenderText(*region, false), 1);
        // The rectangle is read back from disp, because the overload taken here sets it from the
        // region.
        const Rendered r{1, disp.OutputStream(), disp.GetRect(), false};
        const Grid page = r.page(0);
        // Two lines of red text: lit LEDs in the upper and the lower half.
        EXPECT_GT(countOf(Grid(page.begin(), page.begin() + line), 'R'), 0);
        // Splitting the page at one line height shows that both lines were drawn, one in each
        // half.
        EXPECT_GT(countOf(Grid(page.begin() + line, page.end()), 'R'), 0);
    }
}

TEST_F(RenderText, aTableDrawsItsBorderLinesAsLeds)
{
    // Two rows of three empty cells 4 pixels wide, every line 3 pixels high so
    // that the grid does not depend on a font's metrics: the borders of
    // neighbouring cells fall on one line.
    const auto table = [](int border, WinColor colour) {
        QTextDocument doc;
        QTextCursor c(&doc);
        RichTextTable::NewTable made;
        made.rows = 2;
        made.columns = 3;
        made.border = border;
        made.borderColor = colour;
        made.cellWidth = 4;
        RichTextTable::insert(c, made);
        QTextBlockFormat line;
        line.setLineHeight(3, QTextBlockFormat::FixedHeight);
        // Walks all blocks of the document, those in the cells as well as those around the table,
        // so that no line keeps a height taken from the font.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            QTextCursor(b).setBlockFormat(line);
        return RichTextFormat::write(doc);
    };
    // Shared borders give a width of 3 cells * 4 + 4 borders and a height of 2 rows * 3 + 3
    // borders. Border 1 makes 16 x 9 and border 2 makes 20 x 12; everything beyond that must be
    // dark.
    const struct
    {
        int border;
        // Red is in the lowest byte: 255 is full red, and 32768 is 0x8000, green at 128, which is
        // still enough to light the LED.
        WinColor colour;
        bool dual;
        Grid page;
    } cases[] = {
        {1, WinColor(255), false, {
            "RRRRRRRRRRRRRRRR",
            "R....R....R....R",
            "R....R....R....R",
            "R....R....R....R",
            "RRRRRRRRRRRRRRRR",
            "R....R....R....R",
            "R....R....R....R",
            "R....R....R....R",
            "RRRRRRRRRRRRRRRR",
            "................",
            "................",
            "................",
            "................",
            "................",
            "................",
            "................",
        }},
        {2, WinColor(32768), true, {
            "GGGGGGGGGGGGGGGGGGGG....",
            "GGGGGGGGGGGGGGGGGGGG....",
            "GG....GG....GG....GG....",
            "GG....GG....GG....GG....",
            "GG....GG....GG....GG....",
            "GGGGGGGGGGGGGGGGGGGG....",
            "GGGGGGGGGGGGGGGGGGGG....",
            "GG....GG....GG....GG....",
            "GG....GG....GG....GG....",
            "GG....GG....GG....GG....",
            "GGGGGGGGGGGGGGGGGGGG....",
            "GGGGGGGGGGGGGGGGGGGG....",
            "........................",
            "........................",
            "........................",
            "........................",
        }},
    };
    for (const auto& c : cases) {
        // The region takes its size from the expected picture, so the dark rows and columns are
        // compared too.
        const Rendered r = render(table(c.border, c.colour), QRect(0, 0, int(c.page[0].size()), int(c.page.size())), 0, c.dual);
        ASSERT_EQ(r.pages, 1);
        EXPECT_EQ(r.page(0), c.page) << "border " << c.border;
    }
}
