/*
 * Checks the C-style functions of the Vantile library, which hand out built-in patterns of two
 * kinds and read custom ones from picture bytes. The helpers fetch data in two calls, first with a
 * null buffer to learn the size and then with a buffer of that size, and the tests compare the
 * result bit by bit or byte by byte. Data are packed one bit per LED, in rows of whole bytes, with
 * a red plane before the green one where there are two. PatternPictures draws and encodes the
 * custom pictures and works out the planes expected from them. Refused input must yield 0
 * throughout.
 */
#include "PatternPictures.h"
#include "Vantile.h"

#include <QImage>
#include <QVector>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int Purity = 0;
constexpr int Motley = 1;

// The size reported without a buffer must come back again from the call that fills one. EXPECT
// does not stop the test, so after a mismatch the caller still gets the array at the size first
// reported.
QByteArray FetchData(int kind, int index)
{
    const int32_t size = get_magic_data(kind, index, nullptr, 0);
    QByteArray bytes(size, '\0');
    EXPECT_EQ(get_magic_data(kind, index, reinterpret_cast<uint8_t*>(bytes.data()), size), size);
    return bytes;
}

// Decoding names PNG explicitly, so bytes in another format give a null image. Callers have to
// check for that before they read pixels.
QImage FetchPreview(int kind, int index)
{
    const int32_t size = get_magic_bitmap(kind, index, nullptr, 0);
    QByteArray bytes(size, '\0');
    EXPECT_EQ(get_magic_bitmap(kind, index, reinterpret_cast<uint8_t*>(bytes.data()), size), size);
    return QImage::fromData(bytes, "PNG");
}

const uint8_t* BytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

QByteArray CustomData(const QByteArray& picture)
{
    const int32_t size = get_magic_data_from_bmp(BytesOf(picture), int32_t(picture.size()), nullptr, 0);
    QByteArray bytes(size, '\0');
    EXPECT_EQ(get_magic_data_from_bmp(BytesOf(picture), int32_t(picture.size()),
                                      reinterpret_cast<uint8_t*>(bytes.data()), size),
              size);
    return bytes;
}

// Position 0 is the top bit of a row's first byte. Position 10 falls in byte 10 / 8 = 1 under the
// mask 0x80 >> 2 = 0x20. The offset selects the plane: 0 for the first, the size of one plane for
// the second. Nothing is checked against the size of the data, so callers assert that or stay
// within it.
bool DataBit(const QByteArray& data, int offset, int rowBytes, int row, int position)
{
    return (uchar(data[offset + row * rowBytes + position / 8]) & (0x80 >> (position % 8))) != 0;
}

} // namespace

TEST(VantilePatterns, EachKindHasPatternsWithinTheDocumentedRanges)
{
    for (int kind : {Purity, Motley}) {
        SCOPED_TRACE(kind);
        const int count = get_vantile_count(kind);
        // Fatal, because the checks below rely on patterns being there; with a count of 0 the loop
        // would pass without testing anything.
        ASSERT_GE(count, 3);
        EXPECT_EQ(get_vantile_width(kind, 0), 1);
        int widest = 0;
        for (int index = 0; index < count; ++index) {
            SCOPED_TRACE(index);
            const int width = get_vantile_width(kind, index);
            const int length = get_vantile_length(kind, index);
            EXPECT_GE(width, 1);
            EXPECT_LE(width, 4);
            EXPECT_GE(length, 8);
            EXPECT_LE(length, 32);
            widest = std::max(widest, width);
        }
        // The loop only bounds each width from above, so this shows that the upper bound is really
        // reached by some pattern.
        EXPECT_EQ(widest, 4);
    }
}

TEST(VantilePatterns, UnknownKindsAndIndexesGiveNothing)
{
    struct Case {
        int kind;
        int index;
    };
    const int purityCount = get_vantile_count(Purity);
    const int motleyCount = get_vantile_count(Motley);
    // For each kind the count itself is the first index past the end. Kinds 2 and -1 lie just
    // outside the two known ones, and the largest int would overflow in arithmetic such as index +
    // 1.
    const std::vector<Case> cases = {{Purity, -1}, {Purity, purityCount}, {Motley, motleyCount},
                                     {2, 0},       {-1, 0},              {Motley, 0x7fffffff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.index);
        uint8_t buffer[64] = {};
        EXPECT_EQ(get_vantile_width(c.kind, c.index), 0);
        EXPECT_EQ(get_vantile_length(c.kind, c.index), 0);
        EXPECT_EQ(get_magic_data(c.kind, c.index, buffer, sizeof buffer), 0);
        EXPECT_EQ(get_magic_bitmap(c.kind, c.index, buffer, sizeof buffer), 0);
    }
    EXPECT_EQ(get_vantile_count(2), 0);
    EXPECT_EQ(get_vantile_count(-1), 0);
}

TEST(VantilePatterns, DataHoldOnePlaneForPurityAndTwoForMotley)
{
    for (int kind : {Purity, Motley}) {
        const int planes = kind == Purity ? 1 : 2;
        for (int index = 0; index < get_vantile_count(kind); ++index) {
            SCOPED_TRACE(testing::Message() << kind << "/" << index);
            const int width = get_vantile_width(kind, index);
            const int length = get_vantile_length(kind, index);
            // Rounds up to whole bytes: a length of 10 takes 2 bytes and leaves 6 padding bits, so
            // a motley pattern 4 wide would hold 2 * 4 * 2 = 16 bytes.
            const int rowBytes = (length + 7) / 8;
            const QByteArray data = FetchData(kind, index);
            // Fatal, since DataBit below indexes the array by these same numbers.
            ASSERT_EQ(data.size(), planes * width * rowBytes);
            bool anyLit = false;
            // Runs through the rows of all planes in one go. A motley pattern may therefore leave
            // one plane dark, as long as the other lights something.
            for (int row = 0; row < planes * width; ++row) {
                for (int k = 0; k < rowBytes * 8; ++k) {
                    const bool lit = DataBit(data, 0, rowBytes, row, k);
                    if (k >= length) {
                        EXPECT_FALSE(lit) << "padding bit " << k << " of row " << row;
                    }
                    anyLit = anyLit || lit;
                }
            }
            EXPECT_TRUE(anyLit);
        }
    }
}

TEST(VantilePatterns, FirstPatternsPackMostSignificantBitFirst)
{
    // Purity 0 is a dash of four; motley 0 four red, then four green.
    EXPECT_EQ(FetchData(Purity, 0), QByteArray("\xF0", 1));
    // The first byte is the red plane, with LEDs 0 to 3 in its high half; the second is the green
    // plane, with LEDs 4 to 7 in its low half. The explicit lengths keep the comparison to exactly
    // these bytes.
    EXPECT_EQ(FetchData(Motley, 0), QByteArray("\xF0\x0F", 2));
}

TEST(VantilePatterns, DataAreWrittenOnlyIntoALargeEnoughBuffer)
{
    const int32_t size = get_magic_data(Motley, 4, nullptr, 0);
    // With more than one byte of data, size - 1 below is a buffer that is too small yet not empty,
    // which differs from the case of 0.
    ASSERT_GT(size, 1);
    // Four spare bytes follow the data, and the 0xEE filling makes a stray write visible both in
    // the refused calls and past the end of the accepted one.
    std::vector<uint8_t> buffer(size_t(size) + 4, 0xEE);
    EXPECT_EQ(get_magic_data(Motley, 4, buffer.data(), size - 1), size);
    EXPECT_EQ(get_magic_data(Motley, 4, buffer.data(), 0), size);
    EXPECT_EQ(get_magic_data(Motley, 4, buffer.data(), -5), size);
    for (uint8_t b : buffer)
        ASSERT_EQ(b, 0xEE);
    // A buffer larger than needed still returns the data's size, not the buffer's, and the first
    // spare byte stays untouched.
    EXPECT_EQ(get_magic_data(Motley, 4, buffer.data(), int32_t(buffer.size())), size);
    EXPECT_EQ(buffer[size_t(size)], 0xEE);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer.data()), size), FetchData(Motley, 4));
}

TEST(VantilePreview, ShowsEachPatternsLedsInTheirColoursOnBlack)
{
    for (int kind : {Purity, Motley}) {
        for (int index = 0; index < get_vantile_count(kind); ++index) {
            SCOPED_TRACE(testing::Message() << kind << "/" << index);
            const int width = get_vantile_width(kind, index);
            const int length = get_vantile_length(kind, index);
            const int rowBytes = (length + 7) / 8;
            const int planeBytes = width * rowBytes;
            const QByteArray data = FetchData(kind, index);
            const QImage preview = FetchPreview(kind, index);
            ASSERT_FALSE(preview.isNull());
            // 32 LEDs along, one per row of the pattern, each a 3 x 3 cell.
            ASSERT_EQ(preview.size(), QSize(96, 3 * width));
            for (int row = 0; row < width; ++row) {
                for (int led = 0; led < 32; ++led) {
                    // The pattern repeats along the 32 LEDs and may be cut off at the end: with a
                    // length of 10, LED 12 shows bit 2 and LED 31 shows bit 1.
                    const int k = led % length;
                    const bool red = DataBit(data, 0, rowBytes, row, k);
                    // The kind is tested first because purity data end after one plane, and
                    // reading at planeBytes would go past them.
                    const bool green = kind == Motley && DataBit(data, planeBytes, rowBytes, row, k);
                    const QRgb colour = PatternPictures::LedColour(red, green);
                    // Three pixels on the cell's diagonal are sampled: the corner and the centre
                    // carry the LED's colour, while the last one belongs to the black gap between
                    // LEDs. LED 2 in row 1 is sampled at (6, 3), (7, 4) and (8, 5).
                    ASSERT_EQ(preview.pixel(3 * led, 3 * row), colour) << "led " << led << " row " << row;
                    ASSERT_EQ(preview.pixel(3 * led + 1, 3 * row + 1), colour);
                    ASSERT_EQ(preview.pixel(3 * led + 2, 3 * row + 2), qRgb(0, 0, 0));
                }
            }
        }
    }
}

TEST(VantilePreview, MotleyPatternsShowAllThreeColours)
{
    // Reads only the top pixel row, so the pattern's first row alone must show red, green and
    // yellow, the last being both planes lit at once.
    const QImage preview = FetchPreview(Motley, 1);
    QVector<QRgb> seen;
    for (int x = 0; x < preview.width(); ++x)
        seen.append(preview.pixel(x, 0));
    EXPECT_TRUE(seen.contains(qRgb(255, 0, 0)));
    EXPECT_TRUE(seen.contains(qRgb(0, 255, 0)));
    EXPECT_TRUE(seen.contains(qRgb(255, 255, 0)));
}

// Each string is one row of pixels, a letter per pixel. The number of strings is the pattern's
// width and their common length its length, so the strings of a case must be equally long.
struct PictureCase {
    const char* name;
    const char* format;
    QStringList rows;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameterised runs register under "Pictures/VantileCustomPicture", so the plain TESTs below
// that use the same suite name do not clash with them.
class VantileCustomPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(VantileCustomPicture, GivesWidthLengthAndRedThenGreenPlanes)
{
    const PictureCase& c = GetParam();
    const QByteArray picture = PatternPictures::Encode(PatternPictures::Draw(c.rows), c.format);
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_EQ(get_vantile_width_from_bmp(BytesOf(picture), int32_t(picture.size())), c.rows.size());
    EXPECT_EQ(get_vantile_length_from_bmp(BytesOf(picture), int32_t(picture.size())), c.rows.first().size());
    // Compared as hex so that a failure shows readable bytes. The single yellow pixel gives "80
    // 80", its top bit set in both planes; the two rows of seven give "aa 54 54 aa", red rows
    // first.
    EXPECT_EQ(CustomData(picture).toHex(' '), PatternPictures::ExpectedPlanes(c.rows).toHex(' '));
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Pictures, VantileCustomPicture,
    testing::Values(
        // The editor's default size, drawn in all four pen colours.
        PictureCase{"EditorDefault", "BMP",
                    {"RRRRGGGGYYYY....RGY.RGY.....YYYY", "R..............................Y",
                     "G..............................G", "YYYY....GGGGRRRR....YGRYGR..RRRR"}},
        PictureCase{"Png", "PNG", {"RG.Y.GR..Y", "YYYYY.....", "..R..G..Y."}},
        // Lit from 128 on: 'r' is just below, 'o' just at the threshold.
        PictureCase{"Threshold", "BMP", {"rororororo"}},
        // One pixel; the longest row a byte short of 8 and a byte past it.
        PictureCase{"OnePixel", "BMP", {"Y"}},
        PictureCase{"SevenLong", "BMP", {"RGRGRGR", "GRGRGRG"}},
        PictureCase{"NineLong", "PNG", {"YGRYGRYGR", ".........", "R.......G"}}),
    [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST(VantileCustomPicture, IndexedBitmapsReadLikeTrueColourOnes)
{
    const QStringList rows = {"RGY.RGY.RG", "..YY..GG.R"};
    // Pixels become indexes into a colour table, so a reader that took the stored values for
    // colours would fail here. The few colours drawn fit the table easily.
    const QImage indexed = PatternPictures::Draw(rows).convertToFormat(QImage::Format_Indexed8);
    const QByteArray picture = PatternPictures::Encode(indexed, "BMP");
    EXPECT_EQ(CustomData(picture), PatternPictures::ExpectedPlanes(rows));
}

TEST(VantileCustomPicture, SidesUpToTheLimitAreReadAndLargerOnesRefused)
{
    QImage longest(1024, 2, QImage::Format_RGB32);
    longest.fill(Qt::red);
    const QByteArray fits = PatternPictures::Encode(longest, "BMP");
    EXPECT_EQ(get_vantile_length_from_bmp(BytesOf(fits), int32_t(fits.size())), 1024);
    // Two planes of two rows, each row 1024 / 8 = 128 bytes, make 512.
    EXPECT_EQ(get_magic_data_from_bmp(BytesOf(fits), int32_t(fits.size()), nullptr, 0), 2 * 2 * 128);

    // Each picture exceeds the limit by one pixel on one side only, so both sides are shown to be
    // checked on their own.
    QImage tooLong(1025, 2, QImage::Format_RGB32);
    tooLong.fill(Qt::red);
    QImage tooDeep(8, 1025, QImage::Format_RGB32);
    tooDeep.fill(Qt::green);
    for (const QImage& image : {tooLong, tooDeep}) {
        const QByteArray picture = PatternPictures::Encode(image, "PNG");
        EXPECT_EQ(get_vantile_width_from_bmp(BytesOf(picture), int32_t(picture.size())), 0);
        EXPECT_EQ(get_vantile_length_from_bmp(BytesOf(picture), int32_t(picture.size())), 0);
        EXPECT_EQ(get_magic_data_from_bmp(BytesOf(picture), int32_t(picture.size()), nullptr, 0), 0);
    }
}

TEST(VantileCustomPicture, HostileBytesGiveNothing)
{
    const QImage drawn = PatternPictures::Draw({"RGYRGYRGYR", "YYYY....RR"});
    const QByteArray bmp = PatternPictures::Encode(drawn, "BMP");
    const QByteArray png = PatternPictures::Encode(drawn, "PNG");

    // A BMP header that announces a picture of 100000 x 100000 pixels.
    QByteArray huge = bmp;
    const char side[4] = {'\xA0', '\x86', '\x01', '\x00'};
    // Width and height sit at offsets 18 and 22 of a BMP, low byte first. Four bytes replace four,
    // so everything after them keeps its place and only the announced size is wrong.
    huge.replace(18, 4, side, 4);
    huge.replace(22, 4, side, 4);

    // Most inputs fail at a different stage: no known signature, a header cut short at 30 bytes,
    // or pixel data broken off. The PPM is a well-formed picture, so only its format can be the
    // reason for refusal.
    const std::vector<std::pair<const char*, QByteArray>> inputs = {
        {"garbage", QByteArray("this is not a picture at all")},
        {"bmp signature only", QByteArray("BM")},
        {"bmp signature, garbage", QByteArray("BM") + QByteArray(60, '\x7f')},
        {"truncated bmp", bmp.left(30)},
        {"png signature, garbage", png.left(8) + QByteArray(40, '\x01')},
        {"truncated png", png.left(png.size() / 2)},
        {"huge bmp", huge},
        {"other format", PatternPictures::Encode(drawn, "PPM")},
        {"zero bytes", QByteArray(64, '\0')},
    };
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        uint8_t buffer[256];
        std::fill(std::begin(buffer), std::end(buffer), 0xEE);
        EXPECT_EQ(get_vantile_width_from_bmp(BytesOf(bytes), int32_t(bytes.size())), 0);
        EXPECT_EQ(get_vantile_length_from_bmp(BytesOf(bytes), int32_t(bytes.size())), 0);
        EXPECT_EQ(get_magic_data_from_bmp(BytesOf(bytes), int32_t(bytes.size()), buffer, sizeof buffer), 0);
        EXPECT_EQ(buffer[0], 0xEE);
    }
}

TEST(VantileCustomPicture, NullPointersAndBadSizesGiveNothing)
{
    // A sound one-row picture, so in the calls below only the pointer or the size is at fault.
    const QByteArray bmp = PatternPictures::Encode(PatternPictures::Draw({"RGYRGYRGYR"}), "BMP");
    uint8_t buffer[16] = {};
    EXPECT_EQ(get_vantile_width_from_bmp(nullptr, int32_t(bmp.size())), 0);
    EXPECT_EQ(get_vantile_length_from_bmp(nullptr, 100), 0);
    EXPECT_EQ(get_magic_data_from_bmp(nullptr, 100, buffer, sizeof buffer), 0);
    for (int32_t size : {0, -1, -100000}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(get_vantile_width_from_bmp(BytesOf(bmp), size), 0);
        EXPECT_EQ(get_vantile_length_from_bmp(BytesOf(bmp), size), 0);
        EXPECT_EQ(get_magic_data_from_bmp(BytesOf(bmp), size, buffer, sizeof buffer), 0);
    }
    // A size short of the picture reads as a damaged picture, even where
    // only pixel rows are lost.
    EXPECT_EQ(get_vantile_length_from_bmp(BytesOf(bmp), int32_t(bmp.size()) - 1), 0);
    EXPECT_EQ(get_magic_data_from_bmp(BytesOf(bmp), int32_t(bmp.size()) - 20, buffer, sizeof buffer), 0);
    // Asking with no buffer, or too small a one, tells the size and writes nothing.
    EXPECT_EQ(get_magic_data_from_bmp(BytesOf(bmp), int32_t(bmp.size()), nullptr, 1000), 4);
    // The buffer held zeros until now; refilled, it reveals a write. Ten pixels take 2 bytes in
    // each of two planes, so 4 are needed and 3 is one short.
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    EXPECT_EQ(get_magic_data_from_bmp(BytesOf(bmp), int32_t(bmp.size()), buffer, 3), 4);
    EXPECT_EQ(buffer[0], 0xEE);
}
