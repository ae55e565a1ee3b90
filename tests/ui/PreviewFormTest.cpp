#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "DispBuffer.h"
#include "LogCapture.h"
#include "NLanguage.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "TNPreviewForm.h"
#include "TempAppFolder.h"

namespace {

// A language whose "Preview" text the caption must show.
struct PreviewLanguage
{
    TempAppFolder home;
    std::unique_ptr<NLanguage> language;

    PreviewLanguage()
    {
        QDir(home.path()).mkpath("language");
        QFile f(home.path() + "/language/English.dll");
        f.open(QIODevice::WriteOnly);
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n  <Item name=\"Preview\">Play preview</Item>\n"
                "</root>\n");
        f.close();
        language = std::make_unique<NLanguage>(NLanguage::English);
    }
};

// One bit per LED, most significant first, for a region at column x.
QByteArray planeOf(std::initializer_list<const char*> rows, int x)
{
    QByteArray out;
    for (const char* row : rows) {
        const int width = int(qstrlen(row));
        const int bytes = ((x % 8) + width + 7) / 8;
        QByteArray line(bytes, '\0');
        for (int c = 0; c < width; ++c)
            if (row[c] == '#')
                line[(x % 8 + c) / 8] = char(line[(x % 8 + c) / 8] | (0x80 >> ((x % 8 + c) % 8)));
        out += line;
    }
    return out;
}

// A single-colour 16 x 8 screen whose one text region at (2, 3) lights two
// LEDs and dwells for four minutes.
PreviewParams oneRegion(int zoom)
{
    NqzFile screen;
    screen.type = 1;
    NqzProgram* program = screen.AddProgram();
    program->BorderMode = 0;
    NqzRegion* region = program->AddRegion(NqzRegion::KindText);
    region->RegionX = 2;
    region->RegionY = 3;
    region->RegionW = 8;
    region->RegionH = 2;
    region->DispEffect = 49;
    region->ClearEffect = 201;
    region->DwellTime = 240;
    region->regionData = planeOf({"#.......", ".......#"}, 2);
    PreviewParams params;
    params.zoom = zoom;
    params.width = 16;
    params.height = 8;
    program->WriteBlock(params.programBlock, 0);
    return params;
}

bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 3000)
        QTest::qWait(10);
    return done();
}

QColor pixelAt(QWidget* box, int x, int y)
{
    return box->grab().toImage().pixelColor(x, y);
}

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The picture the screen planes give as they are now.
QImage pictureOf(DispBuffer& screen, int zoom)
{
    std::lock_guard guard(screen.Lock());
    return DispBuffer::Convert(screen.Red(), screen.Green(), screen.Width(), screen.Height(), screen.RowBytes(),
                               screen.DualColor(), zoom);
}

QImage shownPicture(QWidget* box)
{
    return box->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(PreviewForm, showsLitLedsAtTheZoomAndStopsOnClose)
{
    PreviewLanguage lang;
    TNPreviewForm form(nullptr, *lang.language);
    form.Start(oneRegion(3));
    EXPECT_EQ(form.DispBox->size(), QSize(49, 25));
    EXPECT_EQ(form.DispBox->pos(), QPoint(5, 5));
    EXPECT_EQ(form.Panel->size(), QSize(59, 35));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "Play preview");

    // LED (2, 3) covers pixels 7-8 of rows 10-11 at zoom 3; LED (9, 4)
    // pixels 28-29 of rows 13-14.
    const QColor red(255, 0, 0);
    EXPECT_TRUE(waitFor([&] { return pixelAt(form.DispBox, 7, 10) == red; }));
    EXPECT_EQ(pixelAt(form.DispBox, 8, 11), red);
    EXPECT_EQ(pixelAt(form.DispBox, 29, 14), red);
    EXPECT_EQ(pixelAt(form.DispBox, 9, 10), QColor(Qt::black)); // the separator column
    EXPECT_EQ(pixelAt(form.DispBox, 4, 10), QColor(0x33, 0x33, 0x33)); // an unlit LED
    EXPECT_EQ(pixelAt(form.DispBox, 0, 0), QColor(Qt::black));

    // Closing during the four-minute dwell ends the threads at once.
    QElapsedTimer timer;
    timer.start();
    form.close();
    EXPECT_FALSE(form.IsPlaying());
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_FALSE(form.isVisible());
}

// The players may change the screen far more often than the screen can show
// it: the paint box follows at most once per refresh, and when the changes
// stop it shows exactly the planes as the last one left them.
TEST(PreviewForm, aBurstOfChangesIsPaintedOncePerRefreshEndingOnTheLatestPlanes)
{
    PreviewLanguage lang;
    TNPreviewForm form(nullptr, *lang.language);
    form.Start(oneRegion(3));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(waitFor([&] { return pixelAt(form.DispBox, 7, 10) == QColor(255, 0, 0); }));

    DispBuffer& screen = *form.Buffer();
    PaintCounter counter;
    form.DispBox->installEventFilter(&counter);
    QElapsedTimer burst;
    burst.start();
    constexpr int Changes = 150;
    for (int change = 1; change <= Changes; ++change) {
        {
            // Rows 0 to 2, above the dwelling region, which leaves them alone.
            std::lock_guard guard(screen.Lock());
            const int rowsAbove = 3 * screen.RowBytes();
            screen.Red()[change % rowsAbove] = std::uint8_t(change * 37);
            screen.Changed();
        }
        QTest::qWait(2);
    }
    const auto elapsed = std::chrono::milliseconds(burst.elapsed());
    form.DispBox->removeEventFilter(&counter);

    const QImage latest = pictureOf(screen, 3);
    EXPECT_TRUE(waitFor([&] { return shownPicture(form.DispBox) == latest; }));
    // One paint at the start of the burst, one per refresh after it, and one
    // for a refresh the burst ended in.
    EXPECT_LE(counter.paints, elapsed / form.FrameInterval() + 2)
        << Changes << " changes in " << elapsed.count() << " ms";
    EXPECT_GT(counter.paints, 0);
    form.close();
}

TEST(PreviewForm, isReusedAndEscapeStopsItToo)
{
    PreviewLanguage lang;
    TNPreviewForm form(nullptr, *lang.language);
    form.Start(oneRegion(1));
    EXPECT_EQ(form.DispBox->size(), QSize(16, 8));
    // Starting again replaces the running preview.
    form.Start(oneRegion(2));
    EXPECT_EQ(form.DispBox->size(), QSize(33, 17));
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(waitFor([&] { return pixelAt(form.DispBox, 5, 7) == QColor(255, 0, 0); }));
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    form.exec();
    EXPECT_FALSE(form.IsPlaying());
    // Zoom 2: LED (2, 3) is pixel (5, 7).
    EXPECT_EQ(pixelAt(form.DispBox, 5, 7), QColor(255, 0, 0));
}

// Another thread holds the screen lock, so the preview's threads cannot get
// past their next pass to see the stop: closing must still return after its
// limit, say so, and let them end once the lock is free.
TEST(PreviewForm, threadsThatDoNotStopInTimeAreLeftToEndOnTheirOwn)
{
    using namespace std::chrono_literals;
    PreviewLanguage lang;
    LogCapture log("velmora.preview");
    auto form = std::make_unique<TNPreviewForm>(nullptr, *lang.language);
    form->Start(oneRegion(1));
    std::mutex& screenLock = form->Buffer()->Lock();
    // The region's first page on the screen shows that the display thread
    // has started its players and is stepping: a thread that has not begun
    // yet would see the stop without ever waiting for the lock.
    const auto regionShown = [&] {
        std::lock_guard guard(screenLock);
        DispBuffer& screen = *form->Buffer();
        const std::uint8_t* red = screen.Red();
        return std::any_of(red, red + screen.RowBytes() * screen.Height(), [](std::uint8_t b) { return b != 0; });
    };
    QElapsedTimer starting;
    starting.start();
    while (!regionShown() && starting.elapsed() < 20000)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(regionShown()) << "the preview never drew its region";
    std::atomic<bool> held{false}, release{false}, released{false};
    std::thread holder([&] {
        std::lock_guard guard(screenLock);
        held = true;
        QElapsedTimer limit;
        limit.start();
        while (!release && limit.elapsed() < 30000)
            std::this_thread::sleep_for(5ms);
        released = true;
    });
    while (!held)
        std::this_thread::sleep_for(1ms);
    // The display thread looks at the screen every millisecond or so: well
    // within this it is waiting for the held lock.
    std::this_thread::sleep_for(100ms);

    form->FormClose();
    EXPECT_FALSE(released) << "closing waited for the threads without a limit";
    EXPECT_FALSE(form->IsPlaying());
    EXPECT_EQ(log.Count(QStringLiteral("did not stop within 3000 ms")), 1);
    EXPECT_EQ(TNPreviewForm::StillEnding(), 1);
    // The late threads no longer reach the form.
    form.reset();

    release = true;
    holder.join();
    QElapsedTimer ending;
    ending.start();
    while (TNPreviewForm::StillEnding() != 0 && ending.elapsed() < 20000)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(TNPreviewForm::StillEnding(), 0);
}
