/*
 * Checks how NDispData::RenderPicture turns image files into pages of LED data. Each test writes
 * its input into a temporary directory, sets a region, renders the path and decodes the output
 * stream back into a character grid. The fixture shares one display object between the renders of
 * a test, so the stream and the last error belong to the latest render and must be read before the
 * next one.
 */
#include "GifBytes.h"
#include "LedGrid.h"
#include "NDispData.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "RichTextReport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Left half red, right half green.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 0));
    // The painter is a temporary that ends with this statement, so it has let go of the image
    // before the return.
    QPainter(&image).fillRect(0, 0, width / 2, height, QColor(255, 0, 0));
    return image;
}

class RenderPicture : public ::testing::Test
{
protected:
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // Closing happens when out leaves scope, so the bytes are flushed to disk before the
        // caller renders the path.
        out.write(bytes);
        return path;
    }
    QString picture(const QString& name, const QImage& image, const char* format)
    {
        const QString path = dir.filePath(name);
        // The format is given explicitly, so the suffix of the name and its case do not influence
        // what is written.
        EXPECT_TRUE(image.save(path, format, 100));
        return path;
    }
    int render(const QString& path, const QRect& rect, bool dual)
    {
        disp.SetRegion(rect, 0, 0, dual);
        const int pages = disp.RenderPicture(path);
        // Holds for failures too: zero pages demand an empty stream.
        EXPECT_EQ(disp.OutputStream().size(),
                  qsizetype(pages) * LedPlanes::pageSize(rect.left(), rect.width(), rect.height(), dual));
        return pages;
    }

    QTemporaryDir dir;
    // Must stay above disp, whose initialiser uses it; members are constructed in declaration
    // order.
    RichTextReport report;
    NDispData disp{report};
};

} // namespace

TEST_F(RenderPicture, aPictureIsStretchedIntoTheRegionsColumns)
{
    // The 16 x 24 source fills 8 x 8 LEDs without keeping its proportions: 8 red columns of 16
    // become 4 of 8. In single-colour mode the green half has no LED to light and stays dark.
    const struct
    {
        const char* name;
        const char* format;
        bool dual;
        Grid expected;
    } cases[] = {
        {"a.png", "PNG", true, Grid(8, "RRRRGGGG")},
        {"a.png", "PNG", false, Grid(8, "RRRR....")},
        {"b.bmp", "BMP", true, Grid(8, "RRRRGGGG")},
        {"C.PNG", "PNG", true, Grid(8, "RRRRGGGG")},
    };
    for (const auto& c : cases) {
        const QString path = picture(QString::fromLatin1(c.name), halves(16, 24), c.format);
        // Starting at column 3 puts the region off the 8-LED byte grid; ledGrid returns the
        // region's own columns only.
        const QRect region(3, 0, 8, 8);
        ASSERT_EQ(render(path, region, c.dual), 1) << c.name;
        EXPECT_EQ(ledGrid(disp.OutputStream(), 0, region, c.dual), c.expected) << c.name;
        EXPECT_TRUE(disp.LastError().isEmpty());
    }
}

TEST_F(RenderPicture, aLargeJpegIsSqueezedToOnePage)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    const QString path = picture(QStringLiteral("big.jpg"), image, "JPEG");
    const QRect region(0, 0, 64, 32);
    ASSERT_EQ(render(path, region, true), 1);
    EXPECT_EQ(countOf(ledGrid(disp.OutputStream(), 0, region, true), 'R'), 64 * 32);
}

TEST_F(RenderPicture, whiteIsTheKeyColourAndStaysDark)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(2, 2, 3, 2, Qt::yellow);
    const QRect region(0, 0, 8, 8);
    ASSERT_EQ(render(picture(QStringLiteral("w.png"), image, "PNG"), region, true), 1);
    const Grid expected = {"........", "........", "..YYY...", "..YYY...",
                           "........", "........", "........", "........"};
    EXPECT_EQ(ledGrid(disp.OutputStream(), 0, region, true), expected);

    // Black lights nothing and white is the key colour, so black ink on white paper gives an
    // entirely dark page.
    QImage ink(8, 8, QImage::Format_RGB32);
    ink.fill(Qt::white);
    QPainter(&ink).fillRect(0, 0, 8, 4, Qt::black);
    ASSERT_EQ(render(picture(QStringLiteral("ink.png"), ink, "PNG"), region, true), 1);
    EXPECT_EQ(litCount(ledGrid(disp.OutputStream(), 0, region, true)), 0);
}

TEST_F(RenderPicture, everyGifFrameIsAPageOverTheFramesBefore)
{
    using G = GifBytes;
    // The second frame paints only the upper right quarter and the third paints nothing. What they
    // leave clear must show the earlier frames, and the empty third frame still counts as a page.
    G::Frame leftRed(64, G::Clear), rightGreen(64, G::Clear), nothing(64, G::Clear);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            if (x < 4)
                leftRed[size_t(y * 8 + x)] = G::Red;
            else if (y < 4)
                rightGreen[size_t(y * 8 + x)] = G::Green;
        }
    const QString path = file(QStringLiteral("anim.gif"), G::make(8, 8, {leftRed, rightGreen, nothing}));
    const QRect region(0, 0, 8, 8);
    ASSERT_EQ(render(path, region, true), 3);
    const Grid first = {"RRRR....", "RRRR....", "RRRR....", "RRRR....",
                        "RRRR....", "RRRR....", "RRRR....", "RRRR...."};
    const Grid both = {"RRRRGGGG", "RRRRGGGG", "RRRRGGGG", "RRRRGGGG",
                       "RRRR....", "RRRR....", "RRRR....", "RRRR...."};
    EXPECT_EQ(ledGrid(disp.OutputStream(), 0, region, true), first);
    EXPECT_EQ(ledGrid(disp.OutputStream(), 1, region, true), both);
    EXPECT_EQ(ledGrid(disp.OutputStream(), 2, region, true), both);

    const QString still = file(QStringLiteral("still.GIF"), G::make(8, 8, {leftRed}));
    EXPECT_EQ(render(still, region, true), 1);
    // Only a ".gif" path is read frame by frame.
    const QString renamed = file(QStringLiteral("anim.png"), G::make(8, 8, {leftRed, rightGreen}));
    EXPECT_EQ(render(renamed, region, true), 1);
}

TEST_F(RenderPicture, aPictureThatCannotBeReadGivesNoPagesAndSaysWhy)
{
    QByteArray hugeBmp;
    {
        // Scoped so that the buffer is closed before the header bytes are patched.
        QBuffer buffer(&hugeBmp);
        buffer.open(QIODevice::WriteOnly);
        halves(8, 8).save(&buffer, "BMP");
    }
    // width and height fields of the BMP header
    const auto put32 = [&](int at, quint32 v) {
        // Writes the value little-endian, as BMP stores it: 5000 is 0x1388 and becomes 88 13 00
        // 00. The pixel data stays that of an 8 x 8 picture, so the size error has to come from
        // the declared dimensions.
        for (int i = 0; i < 4; ++i)
            hugeBmp[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(18, 5000);
    put32(22, 5000);
    const QByteArray gif = GifBytes::make(8, 8, {GifBytes::Frame(64, GifBytes::Red), GifBytes::Frame(64, GifBytes::Green)});

    const struct
    {
        const char* name;
        QByteArray bytes; // null: no file at all
        const char* says; // the key of the message
    } cases[] = {
        {"missing.png", QByteArray(), "FileMissing"},
        {"empty.png", QByteArray(""), "PictureNotReadable"},
        {"garbage.jpg", QByteArray("this is not a picture at all"), "PictureNotReadable"},
        {"huge.bmp", hugeBmp, "PictureTooLarge"},
    };
    const QRect region(0, 0, 8, 8);
    for (const auto& c : cases) {
        // QByteArray("") is empty but not null, so empty.png exists with zero length, while
        // missing.png is never created.
        const QString path = c.bytes.isNull() ? dir.filePath(QString::fromLatin1(c.name))
                                              : file(QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(render(path, region, false), 0) << c.name;
        EXPECT_TRUE(disp.OutputStream().isEmpty());
        EXPECT_EQ(disp.LastError().key(), QLatin1String(c.says)) << c.name;
        EXPECT_EQ(disp.LastError().file(), path) << c.name;
    }

    // A GIF cut short keeps the frames it could read; pages and data agree.
    const QString cut = file(QStringLiteral("cut.gif"), gif.left(gif.size() - 12));
    // How many of the two frames survive the cut is left to the decoder, so only the range is
    // fixed here; render itself compares the page count with the stream size.
    const int pages = render(cut, region, false);
    EXPECT_GE(pages, 0);
    EXPECT_LE(pages, 2);
}
