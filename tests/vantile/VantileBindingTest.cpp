/*
 * Compares VantileLibrary, which loads a pattern library from a folder, with direct calls to the
 * same functions, then tries it on a folder that does not exist and on a library lacking some
 * functions. The wrappers load the library on first use, so most tests never call Load. What
 * cannot be reached gives 0 or an empty result, is logged once and leaves a notice that is gone
 * once taken. The last test works on the instance shared by the whole program, while the others
 * build their own.
 */
#include "LogCapture.h"
#include "PatternPictures.h"
#include "Vantile.h"
#include "VantileBinding.h"
#include "VantileLibrary.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString LibraryDir = QStringLiteral(VANTILE_LIBRARY_DIR);
const QString PartialDir = QStringLiteral(VANTILE_PARTIAL_DIR);

QByteArray DirectData(int kind, int index)
{
    // Two calls are needed: without a buffer the function only tells the size, then it fills a
    // buffer of exactly that size.
    QByteArray bytes(get_magic_data(kind, index, nullptr, 0), '\0');
    get_magic_data(kind, index, reinterpret_cast<uint8_t*>(bytes.data()), int32_t(bytes.size()));
    return bytes;
}

QImage DirectPreview(int kind, int index)
{
    QByteArray bytes(get_magic_bitmap(kind, index, nullptr, 0), '\0');
    get_magic_bitmap(kind, index, reinterpret_cast<uint8_t*>(bytes.data()), int32_t(bytes.size()));
    return QImage::fromData(bytes, "PNG");
}

// Every wrapper of a library that is not there, and what each must give.
void ExpectNothingFrom(VantileLibrary& library, const QByteArray& picture)
{
    EXPECT_EQ(library.Count(0), 0);
    EXPECT_EQ(library.Count(1), 0);
    EXPECT_EQ(library.Width(0, 0), 0);
    EXPECT_EQ(library.Length(1, 0), 0);
    EXPECT_TRUE(library.Bitmap(0, 0).isNull());
    EXPECT_TRUE(library.Data(1, 0).isEmpty());
    EXPECT_TRUE(library.DataFromBmp(picture).isEmpty());
    EXPECT_EQ(library.WidthFromBmp(picture), 0);
    EXPECT_EQ(library.LengthFromBmp(picture), 0);
}

QByteArray SamplePicture()
{
    // Three rows of 12 cells: the library counts the rows as the width, 3, and the cells along a
    // row as the length, 12.
    return PatternPictures::Encode(PatternPictures::Draw({"RRGGYY..RGY.", "..YYGGRR.YGR", "Y..........Y"}), "BMP");
}

} // namespace

TEST(VantileBinding, GivesTheLibrarysPatternsAsItsOwnFunctionsDo)
{
    // Set up before the library so that messages from loading are captured too.
    LogCapture log("velmora.vantile");
    VantileLibrary library(LibraryDir);
    ASSERT_TRUE(library.Load());
    for (int kind : {0, 1}) {
        ASSERT_EQ(library.Count(kind), get_vantile_count(kind));
        // Without this an empty library would pass, as the loop below would have nothing to
        // compare.
        ASSERT_GT(library.Count(kind), 0);
        for (int index = 0; index < library.Count(kind); ++index) {
            SCOPED_TRACE(testing::Message() << kind << "/" << index);
            EXPECT_EQ(library.Width(kind, index), get_vantile_width(kind, index));
            EXPECT_EQ(library.Length(kind, index), get_vantile_length(kind, index));
            EXPECT_EQ(library.Data(kind, index), DirectData(kind, index));
            const QImage preview = library.Bitmap(kind, index);
            ASSERT_FALSE(preview.isNull());
            // Both sides are brought to one pixel format, so that only the pixels decide and not
            // how each image happens to be stored.
            EXPECT_EQ(preview.convertToFormat(QImage::Format_RGB32),
                      DirectPreview(kind, index).convertToFormat(QImage::Format_RGB32));
        }
    }
    EXPECT_FALSE(library.IsMissing());
    EXPECT_TRUE(library.TakeAbsenceNotice().isEmpty());
    EXPECT_TRUE(log.Messages().isEmpty());
}

TEST(VantileBinding, PatternsThatDoNotExistAreNotAMissingLibrary)
{
    VantileLibrary library(LibraryDir);
    // The count is one past the last valid index, and -1 below lies before the first. The
    // functions exist and merely have no answer, which must not count as an absence.
    EXPECT_EQ(library.Width(0, library.Count(0)), 0);
    EXPECT_EQ(library.Length(1, -1), 0);
    EXPECT_TRUE(library.Data(5, 0).isEmpty());
    EXPECT_TRUE(library.Bitmap(0, 99).isNull());
    EXPECT_FALSE(library.IsMissing());
}

TEST(VantileBinding, ReadsACustomPatternPictureThroughTheLibrary)
{
    VantileLibrary library(LibraryDir);
    const QByteArray picture = SamplePicture();
    const auto* bytes = reinterpret_cast<const uint8_t*>(picture.constData());
    EXPECT_EQ(library.WidthFromBmp(picture), 3);
    EXPECT_EQ(library.LengthFromBmp(picture), 12);
    EXPECT_EQ(library.WidthFromBmp(picture), get_vantile_width_from_bmp(bytes, int32_t(picture.size())));
    EXPECT_EQ(library.DataFromBmp(picture),
              PatternPictures::ExpectedPlanes({"RRGGYY..RGY.", "..YYGGRR.YGR", "Y..........Y"}));

    // An empty or damaged custom picture is no pattern, not a missing library.
    EXPECT_EQ(library.WidthFromBmp({}), 0);
    // Twenty bytes end inside the headers, since a BMP file header takes 14 bytes and the usual
    // info header another 40.
    EXPECT_EQ(library.LengthFromBmp(picture.left(20)), 0);
    EXPECT_TRUE(library.DataFromBmp("BM garbage").isEmpty());
    EXPECT_FALSE(library.IsMissing());
}

TEST(VantileBinding, AMissingLibraryIsReportedOnceAndGivesNothing)
{
    LogCapture log("velmora.vantile");
    VantileLibrary library(QStringLiteral("/nonexistent/velmora/vantile"));
    const QByteArray picture = SamplePicture();
    EXPECT_FALSE(library.Load());
    ExpectNothingFrom(library, picture);
    // The repeat shows that further calls stay quiet: Load and 18 wrapper calls together leave a
    // single message.
    ExpectNothingFrom(library, picture);

    EXPECT_TRUE(library.IsMissing());
    EXPECT_EQ(log.Messages().size(), 1);
    const QString notice = library.TakeAbsenceNotice();
    EXPECT_TRUE(notice.contains(QLatin1String("Vantile"))) << notice.toStdString();
    EXPECT_TRUE(library.TakeAbsenceNotice().isEmpty());

    // Freeing forgets the failed load, not the report already made.
    library.Free();
    // This call tries to load again and fails again, yet adds neither a message nor a notice.
    EXPECT_EQ(library.Count(0), 0);
    EXPECT_EQ(log.Messages().size(), 1);
    EXPECT_TRUE(library.TakeAbsenceNotice().isEmpty());
}

TEST(VantileBinding, MissingFunctionsAreNeverCalledAndUntrustworthyAnswersAreDropped)
{
    LogCapture log("velmora.vantile");
    VantileLibrary library(PartialDir);
    const QByteArray picture = SamplePicture();
    // Loading succeeds although functions are missing; an absence shows only when a wrapper needs
    // the function, which is why IsMissing is still false after the first group of calls.
    ASSERT_TRUE(library.Load());

    // Present and sound.
    EXPECT_EQ(library.Count(0), 7);
    // Present, but claims an absurd size, hands out no picture, changes its size.
    EXPECT_TRUE(library.Data(0, 0).isEmpty());
    EXPECT_TRUE(library.Bitmap(0, 0).isNull());
    EXPECT_TRUE(library.DataFromBmp(picture).isEmpty());
    EXPECT_FALSE(library.IsMissing());

    // Missing: every call gives 0, each absence is logged once.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(library.Width(0, 0), 0);
        EXPECT_EQ(library.Length(0, 0), 0);
        EXPECT_EQ(library.WidthFromBmp(picture), 0);
        EXPECT_EQ(library.LengthFromBmp(picture), 0);
    }
    EXPECT_TRUE(library.IsMissing());
    // Twelve calls to four missing functions give four messages, one for each function. The
    // dropped answers above added none, as the capture covers the whole test.
    EXPECT_EQ(log.Messages().size(), 4) << log.Messages().join('\n').toStdString();
    // One notice stands for all four absences: it names the first function found missing, and
    // taking it leaves nothing for the other three.
    EXPECT_TRUE(library.TakeAbsenceNotice().contains(QLatin1String("get_vantile_width")));
    EXPECT_TRUE(library.TakeAbsenceNotice().isEmpty());
}

TEST(VantileBinding, LoadsAgainAfterBeingFreedAndAfterMovingFolder)
{
    VantileLibrary library(QStringLiteral("/nonexistent/velmora/vantile"));
    EXPECT_EQ(library.Count(0), 0);
    // The failed load from the old folder must be forgotten here, or the next call would go on
    // giving 0.
    library.SetFolder(LibraryDir);
    EXPECT_EQ(library.Count(0), get_vantile_count(0));
    library.Free();
    // No Load in between: the wrapper itself brings the library back from the folder set before.
    EXPECT_EQ(library.Length(1, 0), get_vantile_length(1, 0));
}

TEST(VantileBinding, TheProgramsFunctionsUseTheLibraryBesideTheProgram)
{
    // The test program does not live beside the library, so point the
    // program's instance at the library's folder.
    VantileLibrary::Default().SetFolder(LibraryDir);
    EXPECT_TRUE(LoadVantileLibrary());
    EXPECT_EQ(GetVantileCount(1), get_vantile_count(1));
    EXPECT_EQ(GetVantileWidth(0, 2), get_vantile_width(0, 2));
    EXPECT_EQ(GetVantileLength(1, 3), get_vantile_length(1, 3));
    EXPECT_EQ(GetMagicData(1, 2), DirectData(1, 2));
    EXPECT_FALSE(GetMagicBitmap(0, 1).isNull());
    const QByteArray picture = SamplePicture();
    EXPECT_EQ(GetVantileWidthFromBmp(picture), 3);
    EXPECT_EQ(GetVantileLengthFromBmp(picture), 12);
    // Two planes of 3 rows, each row 12 bits rounded up to 2 bytes, make 12 bytes.
    EXPECT_EQ(GetMagicDataFromBmp(picture).size(), 2 * 3 * 2);
    EXPECT_FALSE(IsVantileLibraryMissing());
    EXPECT_TRUE(TakeVantileAbsenceNotice().isEmpty());
    FreeVantileLibrary();
    EXPECT_EQ(GetVantileCount(0), get_vantile_count(0));
    // The call above loaded the library again, and the shared instance outlives this test, so it
    // is released once more.
    FreeVantileLibrary();
}
