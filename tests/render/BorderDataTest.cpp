/*
 * Checks how BorderData turns a program's border settings into pattern bytes, mostly against a
 * fake source with a few tiny patterns and finally against the real library. magic_mode picks the
 * kind: 0 a one-plane pattern painted in a chosen colour, 1 a pattern that already holds both
 * planes, 2 the program's own picture. Build returns the bytes, ForWindow adds length and width,
 * and FitToWidth replaces choices too wide for the screen. All three act only while BorderMode is
 * PatternBorder.
 */
#include "BorderData.h"
#include "FakePatterns.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "VantileBinding.h"
#include "VantileBorderSource.h"
#include "VantileLibrary.h"

#include <gtest/gtest.h>

namespace {

class BorderDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // purity 0: 1 wide, 8 long; purity 1: 2 wide, 12 long (2 bytes a row)
        source.patterns[{0, 0}] = {1, 8, QByteArray::fromHex("f0")};
        // One plane only: 2 rows of 12 dots, each padded to 2 bytes, make 4 bytes. Build doubles
        // this to red and green.
        source.patterns[{0, 1}] = {2, 12, QByteArray::fromHex("ccc03330")};
        // motley 0: 1 wide; motley 2: 4 wide, 8 long
        source.patterns[{1, 0}] = {1, 8, QByteArray::fromHex("aa55")};
        // Both planes are stored: 4 rows of 1 byte, twice, make 8 bytes.
        source.patterns[{1, 2}] = {4, 8, QByteArray::fromHex("0102030405060708")};
        program = screen.AddProgram();
        program->BorderMode = BorderData::PatternBorder;
    }

    FakePatterns source;
    NqzFile screen;
    NqzProgram* program = nullptr;
};

} // namespace

TEST_F(BorderDataTest, purityPatternsFillThePlanesOfTheirColour)
{
    // Bit 0 of the colour fills the red plane and bit 1 the green one. An unused plane is still
    // present as zeros, so the result is 8 bytes even for colour 0.
    const struct
    {
        quint8 colour;
        const char* hex;
    } cases[] = {
        {1, "ccc03330 00000000"}, // red
        {2, "00000000 ccc03330"}, // green
        {3, "ccc03330 ccc03330"}, // yellow
        {0, "00000000 00000000"},
    };
    program->magic_mode = 0;
    program->magic_purity_id = 1;
    for (const auto& c : cases) {
        program->magic_purity_color = c.colour;
        EXPECT_EQ(BorderData::Build(*program, source).toHex(), QByteArray(c.hex).replace(' ', ""))
            << int(c.colour);
    }
}

TEST_F(BorderDataTest, motleyAndCustomPatternsComeAsTheyAre)
{
    program->magic_mode = 1;
    program->magic_motley_id = 2;
    // A purity pattern is selected too, to show that mode 1 ignores it.
    program->magic_purity_id = 1;
    EXPECT_EQ(BorderData::Build(*program, source).toHex(), "0102030405060708");

    program->magic_mode = 2;
    program->customBorder = "BM picture";
    EXPECT_EQ(BorderData::Build(*program, source), source.customData);

    // The custom border is still set here, yet another border mode gives no data.
    for (int mode : {0, 3}) {
        program->BorderMode = mode;
        EXPECT_TRUE(BorderData::Build(*program, source).isEmpty()) << mode;
    }
}

TEST_F(BorderDataTest, theWindowDrawsThePatternWithItsLengthAndWidth)
{
    program->BorderMode = 1;
    EXPECT_FALSE(BorderData::ForWindow(*program, source));

    program->BorderMode = BorderData::PatternBorder;
    // Length counts dots along the border and width its rows. The custom picture, 8 long and 3
    // wide, has 3 bytes for each of its two planes.
    const struct
    {
        quint8 mode;
        int length, width;
        QByteArray data;
    } cases[] = {
        {0, 12, 2, QByteArray::fromHex("ccc0333000000000")},
        {1, 8, 4, QByteArray::fromHex("0102030405060708")},
        {2, 8, 3, QByteArray::fromHex("a0a0a0a00505")},
    };
    program->magic_purity_id = 1;
    program->magic_purity_color = 1;
    program->magic_motley_id = 2;
    program->customBorder = "BM picture";
    for (const auto& c : cases) {
        program->magic_mode = c.mode;
        const std::optional<BorderData::WindowBorder> border = BorderData::ForWindow(*program, source);
        ASSERT_TRUE(border);
        EXPECT_EQ(border->length, c.length) << int(c.mode);
        EXPECT_EQ(border->width, c.width) << int(c.mode);
        EXPECT_EQ(border->data.toHex(), c.data.toHex()) << int(c.mode);
    }
}

TEST_F(BorderDataTest, aBorderWiderThanTheScreenAllowsFallsBackToPatternZero)
{
    program->magic_purity_id = 1;   // 2 wide
    program->magic_motley_id = 2;   // 4 wide
    program->customBorder = "BM";   // 3 wide
    // Each kind is checked against the limit, not just the one in use. With mode 0 and at most 2,
    // purity 1 is 2 wide and stays, motley 2 is 4 wide and becomes 0, and the 3 wide custom
    // picture is dropped. Width and length then follow the current mode: 2 and 12. A stored width
    // equal to the limit changes nothing, and a dropped custom picture in mode 2 leaves both at 0.
    const struct
    {
        quint8 mode;
        int borderWidth, maxWidth;
        bool changed;
        int purity, motley;
        bool customKept;
        int newWidth;
        int newLength; // 77: left as it was
    } cases[] = {
        {1, 4, 4, false, 1, 2, true, 4, 77},
        {1, 4, 3, true, 1, 0, true, 1, 8},
        {0, 4, 1, true, 0, 0, false, 1, 8},
        {0, 4, 2, true, 1, 0, false, 2, 12},
        {2, 3, 2, true, 1, 0, false, 0, 0},
        {2, 4, 3, true, 1, 0, true, 3, 8},
    };
    for (const auto& c : cases) {
        // FitToWidth writes to the program, so every case sets all the fields again.
        program->magic_mode = c.mode;
        program->magic_purity_id = 1;
        program->magic_motley_id = 2;
        program->customBorder = "BM";
        program->BorderWidth = quint8(c.borderWidth);
        program->magic_length = 77;
        EXPECT_EQ(BorderData::FitToWidth(*program, source, c.maxWidth), c.changed);
        EXPECT_EQ(program->magic_purity_id, c.purity);
        EXPECT_EQ(program->magic_motley_id, c.motley);
        EXPECT_EQ(!program->customBorder.isEmpty(), c.customKept);
        EXPECT_EQ(program->BorderWidth, c.newWidth);
        EXPECT_EQ(program->magic_length, c.newLength) << "mode " << int(c.mode) << ", at most " << c.maxWidth;
    }
    // Outside the pattern mode even a width of 9 against a limit of 2 is left alone.
    program->BorderMode = 1;
    program->BorderWidth = 9;
    EXPECT_FALSE(BorderData::FitToWidth(*program, source, 2));
    EXPECT_EQ(program->BorderWidth, 9);
}

TEST(BorderDataLibrary, everyPatternOfTheLibraryGivesTwoWholePlanes)
{
    // The folder has to be set before the pattern count and the patterns are read.
    VantileLibrary::Default().SetFolder(QStringLiteral(VANTILE_LIBRARY_DIR));
    VantileBorderSource library;
    NqzFile screen;
    NqzProgram& program = *screen.AddProgram();
    program.BorderMode = BorderData::PatternBorder;
    // Colour 3 fills both planes of the purity patterns, so neither is left at zero by the colour.
    program.magic_purity_color = 3;
    for (int kind : {BorderPatternSource::KindPurity, BorderPatternSource::KindMotley}) {
        const int count = GetVantileCount(kind);
        // Without this check an empty library would pass, as the loop below would run no checks.
        ASSERT_GT(count, 0);
        for (int index = 0; index < count; ++index) {
            program.magic_mode = quint8(kind);
            // Both ids get the index, and magic_mode decides which one counts. The ids are cast to
            // one byte, so an index above 255 would wrap to an earlier pattern.
            program.magic_purity_id = quint8(index);
            program.magic_motley_id = quint8(index);
            const std::optional<BorderData::WindowBorder> border = BorderData::ForWindow(program, library);
            ASSERT_TRUE(border);
            ASSERT_GT(border->width, 0);
            ASSERT_GT(border->length, 0);
            // Each row is rounded up to whole bytes: 12 long and 2 wide gives 2 * 2 * 2 = 8 bytes.
            EXPECT_EQ(border->data.size(), 2 * border->width * ((border->length + 7) / 8)) << kind << "/" << index;
            EXPECT_EQ(BorderData::Build(program, library), border->data);
        }
    }
}
