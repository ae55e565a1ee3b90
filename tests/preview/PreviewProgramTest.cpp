/*
 * Writes a small program into a byte block, reads it back, plays it on display threads, and checks
 * how LED planes become pictures. The block from WriteBlock is the input both for
 * PreviewBlockReader and, inside PreviewParams, for NDispThread, whose players draw into a shared
 * DispBuffer. Since that happens on other threads, the tests poll for results instead of expecting
 * them at once. Where a test lights an LED itself, it writes the plane bytes under the screen's
 * lock and then calls Changed.
 */
#include <gtest/gtest.h>

#include "DispBuffer.h"
#include "LedPlanes.h"
#include "NDispThread.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "PreviewBlockReader.h"
#include "PreviewGrid.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A dual-colour 32 x 16 screen with one program of two text regions.
struct TwoRegions
{
    NqzFile screen;
    // Kept so that a test can alter the program after construction; `params.programBlock` does not
    // follow such changes until it is cleared and written again.
    NqzProgram* program;
    PreviewParams params;

    TwoRegions()
    {
        screen.type = 1;
        program = screen.AddProgram();
        program->BorderMode = 1;
        program->classic_effect = '2';
        program->classic_speed = 7;
        program->classic_direction = 1;
        program->classic_color = 2;
        NqzRegion* left = program->AddRegion(NqzRegion::KindText);
        left->RegionX = 1;
        left->RegionY = 1;
        left->RegionW = 8;
        left->RegionH = 2;
        // Effect 49 has a single step, so the page is complete at once, and the long dwell keeps
        // it on the screen for as long as a test looks at it.
        left->DispEffect = 49;
        left->ClearEffect = 201;
        left->DwellTime = 255;
        // The 1 repeats RegionX: the layout of the page bytes depends on the screen column where
        // the region starts, so both must change together. The same holds for the 12 of the right
        // region.
        left->regionData = pageBytes({"RRRRRRRR", "GGGGGGGG"}, 1, true);
        NqzRegion* right = program->AddRegion(NqzRegion::KindText);
        right->RegionX = 12;
        right->RegionY = 4;
        right->RegionW = 4;
        right->RegionH = 2;
        right->DispEffect = 50;
        right->DispSpeed = 300;
        right->ClearEffect = 56;
        right->ClearSpeed = 20;
        right->DwellTime = 9;
        right->regionData = pageBytes({"Y..Y", ".YY."}, 12, true);
        params.dualColor = true;
        params.zoom = 2;
        params.width = 32;
        params.height = 16;
        // Comes last because the block is a copy of the fields as they are now; a value set after
        // this would not be in it.
        program->WriteBlock(params.programBlock, 0);
    }
};

PreviewClock systemClock() { return PreviewClock::System(); }

// Polls `condition` for up to two seconds.
template<typename Condition>
bool eventually(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 2000) {
        if (condition())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    // One more check after the time is up, so that a condition that came true during the last
    // sleep still counts.
    return condition();
}

} // namespace

TEST(PreviewBlockReader, readsWhatTheProgramWrote)
{
    TwoRegions f;
    const BorderParams border = PreviewBlockReader::ReadBorderParams(f.params);
    EXPECT_EQ(border.borderMode, 1);
    EXPECT_EQ(border.ringEffect, '2');
    EXPECT_EQ(border.ringSpeed, 7);
    EXPECT_EQ(border.ringDirection, 1);
    EXPECT_EQ(border.ringColor, 2);
    EXPECT_EQ(border.screenWidth, 32);
    EXPECT_TRUE(border.patternData.isEmpty());

    const QList<quint32> offsets = PreviewBlockReader::RegionOffsets(f.params.programBlock);
    // Eight slots of 4 bytes take up bytes 48 to 79 of the program header, which is why the first
    // region starts at 80. A slot without a region holds 0.
    ASSERT_EQ(offsets.size(), 8);
    EXPECT_EQ(offsets[0], 80u);
    EXPECT_EQ(offsets[2], 0u);
    const std::optional<RegionBlockInfo> right = PreviewBlockReader::ReadRegion(f.params.programBlock, offsets[1]);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->kind, '0');
    EXPECT_EQ(right->x, 12);
    EXPECT_EQ(right->y, 4);
    EXPECT_EQ(right->width, 4);
    EXPECT_EQ(right->height, 2);
    EXPECT_EQ(right->entryEffect, 50);
    // 300 does not fit in one byte, so a reader that took only the low byte would give 44 here.
    EXPECT_EQ(right->entryDelay, 300);
    EXPECT_EQ(right->exitEffect, 56);
    EXPECT_EQ(right->exitDelay, 20);
    EXPECT_EQ(right->dwell, 9);
    EXPECT_EQ(right->data, f.program->GetRegion(1)->regionData);
}

TEST(PreviewBlockReader, singleColourForcesTheRingColourAndPatternDataIsKept)
{
    TwoRegions f;
    // The block still holds ring colour 2; only the parameter changes, so the 0 expected below
    // comes from the reader and not from the stored data.
    f.params.dualColor = false;
    EXPECT_EQ(PreviewBlockReader::ReadBorderParams(f.params).ringColor, 0);

    f.program->BorderMode = 2;
    f.program->BorderWidth = 1;
    f.program->magic_length = 8;
    f.program->borderData = QByteArray("\xA5\x0F", 2);
    // The block is emptied first so that the new one again starts at offset 0, where the reader
    // expects the header.
    f.params.programBlock.clear();
    f.program->WriteBlock(f.params.programBlock, 0);
    const BorderParams border = PreviewBlockReader::ReadBorderParams(f.params);
    // `classic_effect` is still '2', which is 50, so this also shows that border mode 2 does not
    // take its effect from that field.
    EXPECT_EQ(border.ringEffect, 201);
    EXPECT_EQ(border.patternLength, 8);
    EXPECT_EQ(border.borderDataLength, 2);
    EXPECT_EQ(border.patternData, f.program->borderData);
}

TEST(PreviewBlockReader, blocksOutsideTheProgramAreRefused)
{
    TwoRegions f;
    const QByteArray cut = f.params.programBlock.left(100);
    // A region header is 40 bytes long, so this one would need bytes 80 to 119, but the cut block
    // ends after byte 99.
    EXPECT_FALSE(PreviewBlockReader::ReadRegion(cut, 80));
    // An offset near the top of the 32-bit range: adding the 40 header bytes in 32 bits would wrap
    // round to 24, which would look as if it lay inside the block.
    EXPECT_FALSE(PreviewBlockReader::ReadRegion(cut, 0xFFFFFFF0u));
    // A region whose data are cut off keeps what there is.
    const std::optional<RegionBlockInfo> left = PreviewBlockReader::ReadRegion(f.params.programBlock.left(125), 80);
    ASSERT_TRUE(left);
    // The header at 80 ends at 120, which leaves 125 - 120 = 5 bytes of data.
    EXPECT_EQ(left->data.size(), 5);
    // A header shorter than 80 bytes reads as zeros.
    EXPECT_EQ(PreviewBlockReader::RegionOffsets(QByteArray(10, '\1')), QList<quint32>(8, 0));
}

TEST(DispThread, playsTheRegionsAndStopsMidDwell)
{
    TwoRegions f;
    DispBuffer screen(32, 16, true);
    std::atomic<int> frames{0};
    NDispThread display(screen, f.params, systemClock(), [&] { ++frames; });
    display.Start();
    // The left region shows at once and dwells 255 s.
    EXPECT_TRUE(eventually([&] { return screen.RedAt(1, 1) && screen.GreenAt(8, 2) && !screen.RedAt(8, 2); }));
    // The ring border is lit on the screen's outermost frame.
    EXPECT_TRUE(eventually([&] { return screen.RedAt(0, 0) && screen.GreenAt(31, 15); }));
    // The display thread reports what the players wrote, a moment later.
    EXPECT_TRUE(eventually([&] { return frames.load() > 0; }));

    QElapsedTimer timer;
    timer.start();
    // Most of the left region's 255 s dwell is still to come, so a join within a second proves
    // that the stop interrupts the wait. The timer starts before Stop so that time spent in Stop
    // itself counts too.
    display.Stop();
    EXPECT_TRUE(display.JoinFor(1000ms));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(display.RegionPlayerCount(), 2);
    EXPECT_TRUE(display.HasBorderPlayer());
}

TEST(DispThread, emptySlotsAreSkippedAndAnEarlyStopIsKept)
{
    TwoRegions f;
    // Empty the first slot; the second still plays.
    for (int i = 48; i < 52; ++i)
        f.params.programBlock[i] = 0;
    DispBuffer screen(32, 16, true);
    NDispThread display(screen, f.params, systemClock(), {});
    // Start must not reset this request: if it did, the thread would go on playing the second
    // region and the join below would time out.
    display.Stop(); // before the thread runs
    display.Start();
    EXPECT_TRUE(display.JoinFor(1000ms));
    // The player is created even though the stop was requested first; the zeroed slot adds none.
    EXPECT_EQ(display.RegionPlayerCount(), 1);
}

// A program without regions or border: after its first report the display
// thread sleeps until the screen changes, and a stop wakes it.
TEST(DispThread, sleepsUntilTheScreenChangesAndWakesForTheStop)
{
    NqzFile file;
    file.AddProgram()->BorderMode = 0;
    PreviewParams params;
    params.width = 16;
    params.height = 8;
    file.GetProgram(0)->WriteBlock(params.programBlock, 0);
    DispBuffer screen(16, 8, false);
    std::atomic<int> frames{0};
    NDispThread display(screen, params, systemClock(), [&] { ++frames; });
    display.Start();
    EXPECT_TRUE(eventually([&] { return frames.load() == 1; }));
    {
        // The inner braces give the lock back before the polling below, so that no other thread is
        // held up by it meanwhile.
        std::lock_guard guard(screen.Lock());
        screen.Red()[0] = 0x80;
        // The planes are plain memory, so a write to them goes unnoticed by itself; this call is
        // what announces it.
        screen.Changed();
    }
    EXPECT_TRUE(eventually([&] { return frames.load() == 2; }));
    display.Stop();
    EXPECT_TRUE(display.JoinFor(1000ms));
    // Read after the join, when no further report can arrive: waking for the stop must not count
    // as a frame.
    EXPECT_EQ(frames.load(), 2);
}

TEST(DispBuffer, convertsPlanesToDotsByZoom)
{
    // LED (1, 0) red, (0, 1) green, (1, 1) both; 2 x 2 screen in 1-byte rows.
    const std::uint8_t red[] = {0x40, 0x40};
    const std::uint8_t green[] = {0x00, 0xC0};
    const QRgb unlit = DispBuffer::Unlit;
    const QRgb black = qRgb(0, 0, 0);

    const QImage one = DispBuffer::Convert(red, green, 2, 2, 1, true, 1);
    ASSERT_EQ(one.size(), QSize(2, 2));
    EXPECT_EQ(one.pixel(0, 0), unlit);
    EXPECT_EQ(one.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(one.pixel(0, 1), qRgb(0, 255, 0));
    EXPECT_EQ(one.pixel(1, 1), qRgb(255, 255, 0));

    const QImage two = DispBuffer::Convert(red, green, 2, 2, 1, true, 2);
    // Each LED takes 2 pixels, its dot and a black separator, after one black pixel at the edge: 2
    // x 2 + 1 = 5. LED 1 therefore has its dot at 1 + 1 x 2 = 3.
    ASSERT_EQ(two.size(), QSize(5, 5));
    EXPECT_EQ(two.pixel(0, 1), black);
    EXPECT_EQ(two.pixel(1, 1), unlit);
    EXPECT_EQ(two.pixel(2, 1), black);
    EXPECT_EQ(two.pixel(3, 1), qRgb(255, 0, 0));
    EXPECT_EQ(two.pixel(3, 2), black);
    EXPECT_EQ(two.pixel(3, 3), qRgb(255, 255, 0));

    const QImage three = DispBuffer::Convert(red, green, 2, 2, 1, true, 3);
    // Dots are now 2 pixels wide, so LED 1 covers pixels 4 and 5, and pixel 6 is its separator.
    ASSERT_EQ(three.size(), QSize(7, 7));
    for (const QPoint p : {QPoint(4, 1), QPoint(5, 1), QPoint(4, 2), QPoint(5, 2)})
        EXPECT_EQ(three.pixel(p), qRgb(255, 0, 0));
    EXPECT_EQ(three.pixel(6, 1), black);
    EXPECT_EQ(three.pixel(4, 3), black);

    // Single colour: green bits never show.
    const QImage single = DispBuffer::Convert(red, green, 2, 2, 1, false, 1);
    EXPECT_EQ(single.pixel(0, 1), unlit);
    EXPECT_EQ(single.pixel(1, 1), qRgb(255, 0, 0));

    // A zoom outside 1 to 3: black at width x zoom + 1.
    const QImage four = DispBuffer::Convert(red, green, 2, 2, 1, true, 4);
    EXPECT_EQ(four.size(), QSize(9, 9));
    // LED (1, 0) is red and would start at pixel 1 + 1 x 4 = 5, so black here means that no dots
    // are drawn at all.
    EXPECT_EQ(four.pixel(5, 1), black);
}

namespace {

// Every LED of the screen shows in its colour on its pixels of the picture,
// with black separators at zoom 2 and 3.
void expectShowsTheScreen(const QImage& picture, DispBuffer& screen, int zoom)
{
    // Beyond zoom 1 a black edge moves the dots by one pixel, and the last pixel of every cell is
    // separator. At zoom 3, LED 5 fills pixels 16 and 17 and leaves 18 black.
    const int first = zoom == 1 ? 0 : 1;
    const int dot = zoom == 1 ? 1 : zoom - 1;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            const bool red = screen.RedAt(x, y);
            const bool green = screen.DualColor() && screen.GreenAt(x, y);
            const QRgb colour = green ? (red ? qRgb(255, 255, 0) : qRgb(0, 255, 0))
                                      : (red ? qRgb(255, 0, 0) : DispBuffer::Unlit);
            for (int i = 0; i < zoom; ++i)
                for (int j = 0; j < zoom; ++j) {
                    const bool lit = i < dot && j < dot;
                    // ASSERT leaves this function at the first wrong pixel, so a bad picture gives
                    // one message and not one for each pixel.
                    ASSERT_EQ(picture.pixel(first + x * zoom + i, first + y * zoom + j), lit ? colour : qRgb(0, 0, 0))
                        << "LED " << x << ", " << y << " pixel " << i << ", " << j;
                }
        }
    }
}

} // namespace

// The kept picture: after every refresh it shows the planes as a fresh
// conversion does, only the changed part is reported, and the image is kept.
TEST(DispBuffer, refreshConvertsOnlyWhatChangedIntoTheKeptPicture)
{
    DispBuffer screen(20, 3, true);
    // Sets or clears the LED's bit in both planes, so its former colour does not matter. The lock
    // is held only until the lambda returns, and Refresh is called without it.
    const auto setLed = [&](int x, int y, bool red, bool green) {
        std::lock_guard guard(screen.Lock());
        const qsizetype at = LedPlanes::byteIndex(x, y, screen.RowBytes());
        screen.Red()[at] = red ? screen.Red()[at] | LedPlanes::bitMask(x) : screen.Red()[at] & ~LedPlanes::bitMask(x);
        screen.Green()[at] =
            green ? screen.Green()[at] | LedPlanes::bitMask(x) : screen.Green()[at] & ~LedPlanes::bitMask(x);
        screen.Changed();
    };
    // The reference picture, converted from the whole planes; the lock is needed because Convert
    // reads them through bare pointers.
    const auto fresh = [&](int zoom) {
        std::lock_guard guard(screen.Lock());
        return DispBuffer::Convert(screen.Red(), screen.Green(), 20, 3, screen.RowBytes(), true, zoom);
    };
    for (int zoom = 1; zoom <= 3; ++zoom) {
        SCOPED_TRACE(zoom);
        {
            std::lock_guard guard(screen.Lock());
            // Removes what the previous zoom left lit. Changed is not called here because setLed
            // does so right after.
            std::fill_n(screen.Red(), 3 * screen.RowBytes(), 0);
            std::fill_n(screen.Green(), 3 * screen.RowBytes(), 0);
        }
        setLed(0, 0, true, false);
        // Only one LED was set, but the first refresh at another zoom needs a picture of another
        // size, so all of it is reported: 61 x 10 pixels at zoom 3.
        EXPECT_EQ(screen.Refresh(zoom), QRect(QPoint(0, 0), DispBuffer::BitmapSize(20, 3, zoom)));
        EXPECT_EQ(screen.Picture(), fresh(zoom));
        // Only the address is kept, not a QImage: a second QImage would share the pixels, and
        // writing to the picture would then detach it into a new buffer and break the comparison
        // at the end of the loop.
        const uchar* bits = screen.Picture().constBits();

        EXPECT_TRUE(screen.Refresh(zoom).isEmpty());

        // LED (13, 1) lies in byte 1 of row 1: LEDs 8 to 15 are converted.
        setLed(13, 1, true, true);
        const int first = zoom == 1 ? 0 : 1;
        // At zoom 3 this is x 25, y 4, 24 wide and 3 high: whole cells with their separators, but
        // without the black edge.
        EXPECT_EQ(screen.Refresh(zoom), QRect(first + 8 * zoom, first + zoom, 8 * zoom, zoom));
        EXPECT_EQ(screen.Picture(), fresh(zoom));

        // The last byte of a row holds only LEDs 16 to 19; a change in row 0
        // and one in row 2 are reported together.
        setLed(19, 2, false, true);
        setLed(2, 0, true, true);
        // One rectangle encloses both changes, so the untouched row 1 is inside it. Its width
        // stops at the 20 real LEDs and not at the 24 bits of the row: at zoom 2 it is 40 x 6
        // pixels from (1, 1).
        EXPECT_EQ(screen.Refresh(zoom), QRect(first, first, 20 * zoom, 3 * zoom));
        EXPECT_EQ(screen.Picture(), fresh(zoom));
        expectShowsTheScreen(screen.Picture(), screen, zoom);
        EXPECT_EQ(screen.Picture().constBits(), bits);
    }
}
