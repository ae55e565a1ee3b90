/*
 * Checks the byte stream built for a region: a fixed-size header, rendered pages, or both,
 * depending on the region's kind. Expected headers are written out byte by byte, and expected
 * pages come from rendering the same region directly and reading the output stream. The renderer
 * is shared within a test and each render replaces that stream, so it has to be read before the
 * next call. The clock source is fixed, so results do not depend on when the tests run.
 */
#include "GifBytes.h"
#include "NDispData.h"
#include "RegionData.h"
#include "RichTextFormat.h"
#include "RichTextReport.h"
#include "TestRegions.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Each value is cut to its low byte, and the list is padded with zeros to the header size. A case
// can therefore stop at its last meaningful byte and still check that the rest of the header is
// zero.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    out.resize(RegionData::HeaderSize, '\0');
    return out;
}

// The font is sized in pixels, not points, so the text height does not change with the resolution
// of the machine running the test.
QByteArray redText(const QString& text)
{
    QTextDocument doc;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    doc.setDefaultFont(font);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    QTextCursor(&doc).insertText(text, red);
    return RichTextFormat::write(doc);
}

class RegionDataTest : public ::testing::Test
{
protected:
    void SetUp() override { disp.SetClockSource(fixedNow); }

    // The content reaches the disk when the local QFile is destroyed on return, so callers can
    // read the path straight away. A failed open fails the test but still returns the path.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    // The directory and everything in it is deleted with the fixture, so paths must not be used
    // beyond one test.
    QTemporaryDir dir;
    RichTextReport report;
    // Declared after the report because it is constructed from it; members are initialised in this
    // order.
    NDispData disp{report};
};

} // namespace

// A part that is not shown has style 255 and colour 0 even if its attributes are set: the first
// case sets dateStyle 3 and dateColor 2 without showDate and gets 255 and 0. Numbers are cut to
// one byte, so a space of 258 (0x102) is stored as 2 and a weekStyle of -1 as 255.
TEST_F(RegionDataTest, timeRegionsHaveTheHeaderAlone)
{
    const struct
    {
        std::initializer_list<std::pair<const char*, int>> attributes;
        QByteArray header;
    } cases[] = {
        {{{"showTime", 1}, {"timeStyle", 2}, {"timeColor", 1}, {"dateStyle", 3}, {"dateColor", 2}, {"size", 1}},
         bytes({0, 1, 0, 255, 255, 2, 0, 0, 1, 0})},
        {{{"display", 1}, {"size", 2}, {"space", 3}, {"showDate", 1}, {"dateStyle", 5}, {"dateColor", 2},
          {"showWeek", 1}, {"weekStyle", 4}, {"weekColor", 1}, {"replaceLocation", 1}},
         bytes({1, 2, 3, 5, 4, 255, 2, 1, 0, 1})},
        {{{"space", 258}, {"showWeek", 1}, {"weekStyle", -1}}, bytes({0, 0, 2, 255, 255, 255, 0, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        TestRegion t(NqzRegion::KindTime, QRect(0, 0, 64, 32), c.attributes);
        EXPECT_EQ(RegionData::TimeHeader(*t.region).toHex(' ').toStdString(), c.header.toHex(' ').toStdString());
        const std::optional<QByteArray> data = RegionData::Build(disp, *t.region, true);
        ASSERT_TRUE(data);
        EXPECT_EQ(*data, c.header);
    }
}

// The radius comes first and already allows for the hour marks: in 64x48 a mark radius of 2 gives
// 21, and 3 gives 20. Width and colour of the hour, minute and second hands follow in pairs.
TEST_F(RegionDataTest, clockHeaderCarriesRadiusAndHandsThenTheDial)
{
    const struct
    {
        int hourRadius;
        QByteArray header;
    } cases[] = {
        {2, bytes({0, 21, 3, 1, 2, 2, 0, 5})},
        {3, bytes({0, 20, 3, 1, 2, 2, 0, 5})},
    };
    for (const auto& c : cases) {
        // Starting at column 5 makes the page wider than the region: 5 + 64 columns are padded to
        // 72, so a row takes 9 bytes and a plane 9 * 48 = 432.
        TestRegion t(NqzRegion::KindClock, QRect(5, 0, 64, 48),
                     {{"HourRadius", c.hourRadius}, {"HourHand", 3}, {"hourHandColor", 1}, {"MinuteHand", 2},
                      {"minuteHandColor", 2}, {"SecondHand", 0}, {"secondHandColor", 5}});
        EXPECT_EQ(RegionData::ClockHeader(*t.region).toHex(' ').toStdString(), c.header.toHex(' ').toStdString());
        for (bool dual : {false, true}) {
            const QByteArray data = RegionData::Build(disp, *t.region, dual).value();
            const int pageSize = LedPlanes::pageSize(5, 64, 48, dual);
            ASSERT_EQ(data.size(), RegionData::HeaderSize + pageSize);
            EXPECT_EQ(data.left(RegionData::HeaderSize), c.header);
            // The dial without hands: what the preview draws them on.
            disp.RenderClock(*t.region, dual, nullptr, false);
            EXPECT_EQ(data.mid(RegionData::HeaderSize), disp.OutputStream());
            disp.RenderClock(*t.region, dual, nullptr, true);
            // Guards the comparison above: if drawing the hands changed nothing, a dial built with
            // hands would pass unnoticed.
            EXPECT_NE(data.mid(RegionData::HeaderSize), disp.OutputStream());
        }
    }
}

// Positions take two bytes, high byte first, so PosV 300 becomes 01 2C. A middle flag overrides
// the number beside it and stores FF FF, which is why PosH 7 disappears in the first region and is
// kept in the second. The target time takes four bytes, also high byte first.
TEST_F(RegionDataTest, countdownAndTemperatureHeaders)
{
    TestRegion middle(NqzRegion::KindCountdown, QRect(0, 0, 64, 16),
                      {{"Unit", 15}, {"FontSize", 1}, {"CountColor", 2}, {"UnitColor", 1}, {"TargetTime", 0x4F56A5C0},
                       {"PosH", 7}, {"PosHMiddle", 1}, {"PosV", 300}, {"dispLang", 2}, {"CountMode", 1}});
    EXPECT_EQ(RegionData::CountdownHeader(*middle.region).toHex(' ').toStdString(),
              bytes({15, 1, 2, 1, 0x4F, 0x56, 0xA5, 0xC0, 0xFF, 0xFF, 0x01, 0x2C, 2, 1}).toHex(' ').toStdString());
    TestRegion placed(NqzRegion::KindCountdown, QRect(0, 0, 64, 16), {{"PosH", 7}, {"PosV", 3}, {"PosVMiddle", 1}});
    EXPECT_EQ(RegionData::CountdownHeader(*placed.region).toHex(' ').toStdString(),
              bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0xFF, 0xFF, 0, 0}).toHex(' ').toStdString());

    const struct
    {
        // The adjustment is stored as a sign bit and a magnitude, not as two's complement: -3 is
        // 0x80 + 3 = 0x83, where a plain cast would give 0xFD.
        int adjust, stored;
    } adjustments[] = {{-3, 0x83}, {3, 0x03}, {0, 0}, {-127, 0xFF}};
    for (const auto& c : adjustments) {
        TestRegion t(NqzRegion::KindTemperature, QRect(0, 0, 64, 16),
                     {{"TempUnit", 1}, {"FontSize", 2}, {"CountColor", 1}, {"UnitColor", 2}, {"PosH", 4},
                      {"PosV", 2}, {"PosVMiddle", 1}, {"TempAdjust", c.adjust}});
        EXPECT_EQ(RegionData::TemperatureHeader(*t.region).toHex(' ').toStdString(),
                  bytes({1, 2, 1, 2, 0, 4, 0xFF, 0xFF, c.stored}).toHex(' ').toStdString());
    }

    // Header, then the background page without the live value.
    for (quint32 kind : {NqzRegion::KindCountdown, NqzRegion::KindTemperature}) {
        TestRegion t(kind, QRect(0, 0, 64, 16), {{"Unit", 15}, {"PosV", 2}});
        const QByteArray data = RegionData::Build(disp, *t.region, false).value();
        ASSERT_EQ(data.size(), RegionData::HeaderSize + LedPlanes::pageSize(0, 64, 16, false));
        // The size check alone would not notice a drawn value, since the page is equally long with
        // or without it.
        EXPECT_EQ(litCount(ledGrid(data.mid(RegionData::HeaderSize), 0, t.rect(), false)), 0) << kind;
    }
}

// Items follow each other without an index, so a reader finds the next header by taking the page
// count from the current one. The test walks the data the same way, and one wrong count would
// shift all later headers.
TEST_F(RegionDataTest, hypertextItemsEachHaveAHeaderAndTheirPages)
{
    QImage still(16, 16, QImage::Format_RGB32);
    still.fill(QColor(0, 255, 0));
    const QString picturePath = dir.filePath(QStringLiteral("still.png"));
    ASSERT_TRUE(still.save(picturePath, "PNG"));
    std::vector<GifBytes::Frame> frames;
    for (int i = 0; i < 5; ++i) {
        // Frame i sets pixel i red and leaves the others transparent, so the five frames differ
        // and each has to give a page of its own.
        GifBytes::Frame f(64, GifBytes::Clear);
        f[size_t(i)] = GifBytes::Red;
        frames.push_back(f);
    }
    const QString gifPath = file(QStringLiteral("anim.GIF"), GifBytes::make(8, 8, frames));
    const QString docPath = file(QStringLiteral("note.hf"), redText(QStringLiteral("Hi")));
    const QString textPath = file(QStringLiteral("plain.txt"), "just text");
    const QString brokenPath = file(QStringLiteral("broken.png"), "not a png");
    const QString missingPath = dir.filePath(QStringLiteral("gone.png"));

    TestRegion t(NqzRegion::KindHypertext, QRect(0, 0, 64, 24));
    NqzRegion& region = *t.region;
    // A file that does not exist is told apart from one that gives no pages: the first has count
    // -1, stored as FF FF, the others 0. The upper-case GIF suffix still has to set the flag.
    const struct
    {
        QString path;
        int pages;
        int gifFlag;
    } items[] = {
        {docPath, 1, 0}, {picturePath, 1, 0}, {gifPath, 5, 1}, {missingPath, -1, 0}, {textPath, 0, 0}, {brokenPath, 0, 0},
    };
    for (size_t i = 0; i < std::size(items); ++i) {
        // The region's settings are changed before each item is added, so every header must show
        // the values in force when its item was added, not the last ones.
        region.DispEffect = 10 + quint32(i);
        region.ClearEffect = 20 + quint32(i);
        region.DispSpeed = 300 + quint32(i);
        region.ClearSpeed = 400 + quint32(i);
        region.DwellTime = 5;
        region.AddItem(items[i].path, NQZITEM::TypePicture);
    }
    for (bool dual : {false, true}) {
        const QByteArray data = RegionData::Build(disp, region, dual).value();
        const int pageSize = LedPlanes::pageSize(0, 64, 24, dual);
        qsizetype at = 0;
        for (size_t i = 0; i < std::size(items); ++i) {
            const int count = items[i].pages;
            const int speed = 300 + int(i);
            const int clearSpeed = 400 + int(i);
            // Speeds are split into high and low byte: 300 is 0x012C, so item 0 has 1 and 44
            // there.
            const QByteArray expected = bytes({10 + int(i), 20 + int(i), speed >> 8, speed & 0xFF, clearSpeed >> 8,
                                               clearSpeed & 0xFF, 5, (count >> 8) & 0xFF, count & 0xFF, items[i].gifFlag});
            ASSERT_LE(at + RegionData::HeaderSize, data.size());
            EXPECT_EQ(data.mid(at, RegionData::HeaderSize).toHex(' ').toStdString(), expected.toHex(' ').toStdString()) << "item " << i;
            // A count of -1 adds no pages, so the next header follows directly.
            at += RegionData::HeaderSize + qsizetype(std::max(0, count)) * pageSize;
        }
        // Nothing may follow the last item: the total is six headers and 1 + 1 + 5 = 7 pages.
        EXPECT_EQ(at, data.size());

        // The document item's page is the text as a text region shows it.
        disp.SetRegion(QRect(0, 0, 64, 24), 0, 10, dual);
        disp.RenderText(redText(QStringLiteral("Hi")));
        EXPECT_EQ(data.mid(RegionData::HeaderSize, pageSize), disp.OutputStream());
        EXPECT_GT(countOf(ledGrid(disp.OutputStream(), 0, t.rect(), dual), 'R'), 10);
        // The picture item is all green on a dual-colour screen and dark on a single-colour one.
        const Grid picture = ledGrid(data.mid(2 * RegionData::HeaderSize + pageSize, pageSize), 0, t.rect(), dual);
        // The 16x16 picture has to fill the whole region, 64 * 24 = 1536 LEDs, so it is enlarged
        // without keeping its proportions.
        EXPECT_EQ(countOf(picture, 'G'), dual ? 64 * 24 : 0);
    }
}

TEST_F(RegionDataTest, textRegionsArePagesOnlyAndOtherKindsHaveNone)
{
    TestRegion t(NqzRegion::KindText, QRect(0, 0, 64, 24));
    t.region->content = redText(QStringLiteral("Hi"));
    const std::optional<QByteArray> data = RegionData::Build(disp, *t.region, false);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->size(), LedPlanes::pageSize(0, 64, 24, false));
    // Build leaves its page in the renderer's output stream, which is compared here without
    // rendering again.
    EXPECT_EQ(*data, disp.OutputStream());

    TestRegion other(NqzRegion::KindText, QRect(0, 0, 32, 16));
    // An unknown type gives no value at all, which callers can tell from a region whose data is
    // empty.
    other.region->Type = 54;
    EXPECT_FALSE(RegionData::Build(disp, *other.region, false));
}

// Unlike the built data, this view includes the live value: a countdown or temperature region
// lights LEDs here, while its stored background page is dark.
TEST_F(RegionDataTest, theEditorViewRendersEveryKind)
{
    const struct
    {
        quint32 kind;
        std::initializer_list<std::pair<const char*, int>> attributes;
    } cases[] = {
        {NqzRegion::KindTime, {{"showTime", 1}}},
        {NqzRegion::KindClock, {{"HourRadius", 1}}},
        {NqzRegion::KindCountdown, {{"Unit", 4}}},
        {NqzRegion::KindTemperature, {}},
    };
    for (const auto& c : cases) {
        TestRegion t(c.kind, QRect(3, 0, 40, 24), c.attributes);
        for (bool dual : {false, true}) {
            EXPECT_EQ(disp.RenderRegion(*t.region, dual), 1) << c.kind;
            // Columns 3 to 42 are padded to 48, so a plane is 6 * 24 = 144 bytes.
            EXPECT_EQ(disp.OutputStream().size(), LedPlanes::pageSize(3, 40, 24, dual));
            EXPECT_GT(litCount(ledGrid(disp.OutputStream(), 0, t.rect(), dual)), 0) << c.kind;
        }
    }
    TestRegion empty(NqzRegion::KindHypertext, QRect(0, 0, 32, 16));
    EXPECT_EQ(disp.RenderRegion(*empty.region, false), 0);
    // The renders before this one left a page in the stream, so it must be emptied even when there
    // is nothing to draw.
    EXPECT_TRUE(disp.OutputStream().isEmpty());
}

TEST_F(RegionDataTest, aDocumentItemUsesItsOwnAlignmentAndEffect)
{
    const QString docPath = file(QStringLiteral("short.HF"), redText(QStringLiteral("Hi")));
    TestRegion t(NqzRegion::KindHypertext, QRect(0, 0, 64, 64));
    t.region->VAlign = 0;
    t.region->AddItem(docPath, NQZITEM::TypeDocument);
    NQZITEM& item = *t.region->GetItem(0);

    // Only the item's alignment changes between the two renders while the region's stays 0, so the
    // text can move only if the item's own value is used.
    item.valign = 0;
    ASSERT_EQ(disp.RenderHypertextItem(*t.region, 0, false), 1);
    const QRect top = litBounds(ledGrid(disp.OutputStream(), 0, t.rect(), false));
    item.valign = 1;
    ASSERT_EQ(disp.RenderHypertextItem(*t.region, 0, false), 1);
    const QRect bottom = litBounds(ledGrid(disp.OutputStream(), 0, t.rect(), false));
    ASSERT_FALSE(top.isEmpty());
    // Row 32 halves the 64 rows: the single short line has to lie wholly above it in one case and
    // wholly below it in the other.
    EXPECT_LT(top.bottom(), 32);
    EXPECT_GT(bottom.top(), 32);

    // Entry effect 202 lays the text out as one line cut into region-wide slices.
    const QString longPath = file(QStringLiteral("long.hf"), redText(QStringLiteral("Grand opening this weekend")));
    TestRegion line(NqzRegion::KindHypertext, QRect(0, 0, 32, 24));
    line.region->AddItem(longPath, NQZITEM::TypeDocument);
    line.region->GetItem(0)->dispEffect = 0;
    const int pages = disp.RenderHypertextItem(*line.region, 0, false);
    line.region->GetItem(0)->dispEffect = 202;
    const int slices = disp.RenderHypertextItem(*line.region, 0, false);
    EXPECT_GT(slices, 1);
    EXPECT_EQ(disp.OutputStream().size(), qsizetype(slices) * LedPlanes::pageSize(0, 32, 24, false));
    // Wrapped pages and slices must differ in number, otherwise an ignored effect could go
    // unnoticed.
    EXPECT_NE(slices, pages);
}
