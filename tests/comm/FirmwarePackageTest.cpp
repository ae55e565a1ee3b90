/*
 * Checks how a firmware image is packaged: a 20-byte header followed by the body, with each byte
 * substituted and the first two 256-byte blocks exchanged. Most body checks run the packaging
 * backwards with descramble() and compare with the source, while one small case fixes the
 * scrambled bytes themselves. The file tests repeat this on disk and also cover a missing file and
 * a write that fails halfway. Each of them works in its own temporary folder, so none depends on
 * another.
 */
#include "FileSizeLimit.h"
#include "FirmwarePackage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace {

// A fixed day keeps the expected headers constant; only PackageFile, which takes no date, is
// compared with today's.
const QDate Day(2012, 3, 4);

// Takes int values so that bytes above 127 and zeros can be listed directly; each keeps its low 8
// bits, so 255 is stored as 0xFF.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The period of 251 does not divide 256, so neighbouring blocks differ: byte 0 is 0 but byte 256
// is 5. With a period of 256 the half swap would change nothing and go unnoticed.
QByteArray pattern(int size)
{
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out.append(char(i % 251));
    return out;
}

// Undoes the half swap and the scramble, from the table's inverse.
QByteArray descramble(QByteArray body)
{
    const auto table = FirmwarePackage::SubstitutionTable();
    std::array<quint8, 256> inverse{};
    for (int b = 0; b < 256; ++b)
        inverse[table[b]] = quint8(b);
    // The swap is its own inverse, and below 512 bytes it does nothing, just as when packaging.
    FirmwarePackage::SwapBlockHalves(body);
    // The XOR comes off before the lookup: 0xE8 ^ 0x5A is 178, which the inverse table maps back
    // to 255.
    for (char& c : body)
        c = char(inverse[quint8(c) ^ FirmwarePackage::XorByte]);
    return body;
}

QByteArray readFile(const QString& path)
{
    // The marker text keeps an unreadable file from comparing equal to an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed ASSERT leaves only this function, so the calling test runs on. The file is closed on
// return, so its content is on disk for the next step.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

struct HeaderCase {
    const char* version;
    char separator;
    int cpu;
    QByteArray expected;
};

class FirmwareHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(FirmwareHeaderTest, LaysOutTheTwentyBytes)
{
    const HeaderCase& c = GetParam();
    // Comparing as hex makes a failure readable, since the headers contain zero bytes.
    EXPECT_EQ(FirmwarePackage::Header(QString::fromLatin1(c.version), Day, c.separator, c.cpu).toHex(' '),
              c.expected.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareHeaderTest,
    ::testing::Values(
        // 'Q' 'Z' | V 3 . 0 0 | 2012/03/04 | 0 | 20 | cpu
        HeaderCase{"V3.00", '/', 7,
                   bytes({'Q', 'Z', 'V', '3', '.', '0', '0', '2', '0', '1', '2', '/', '0', '3', '/', '0', '4', 0,
                          20, 7})},
        // A short version is zero-filled; the CPU value keeps its low 8 bits.
        HeaderCase{"V3", '/', 300,
                   bytes({'Q', 'Z', 'V', '3', 0, 0, 0, '2', '0', '1', '2', '/', '0', '3', '/', '0', '4', 0, 20,
                          44})},
        // Only the first five characters count; the system's separator replaces "/".
        HeaderCase{"V3.0123", '.', 255,
                   bytes({'Q', 'Z', 'V', '3', '.', '0', '1', '2', '0', '1', '2', '.', '0', '3', '.', '0', '4', 0,
                          20, 255})},
        HeaderCase{"", '-', 0,
                   bytes({'Q', 'Z', 0, 0, 0, 0, 0, '2', '0', '1', '2', '-', '0', '3', '-', '0', '4', 0, 20, 0})}));

TEST(FirmwarePackageTest, SubstitutionTableIsAPermutation)
{
    // The set drops duplicates, so 256 distinct values out of 256 entries mean that each byte
    // occurs once. descramble() relies on this, as a repeated value would leave a gap in its
    // inverse table.
    const auto table = FirmwarePackage::SubstitutionTable();
    const std::set<quint8> values(table.begin(), table.end());
    EXPECT_EQ(values.size(), 256u);
}

TEST(FirmwarePackageTest, PackagingASmallFileGivesHeaderAndScrambledBytes)
{
    // T[0] = 89 ^ 0x5A = 0x03, T[1] = 0 ^ 0x5A = 0x5A, T[255] = 178 ^ 0x5A = 0xE8;
    // three bytes are too few for the half swap.
    const QByteArray packaged = FirmwarePackage::Package(bytes({0x00, 0x01, 0xFF}), QStringLiteral("V3.00"), Day, '/', 1);
    EXPECT_EQ(packaged.toHex(' '), (FirmwarePackage::Header(QStringLiteral("V3.00"), Day, '/', 1) +
                                    bytes({0x03, 0x5A, 0xE8}))
                                       .toHex(' '));
}

TEST(FirmwarePackageTest, HalfSwapExchangesTheFirstTwoBlocksOnly)
{
    // 600 bytes are two blocks of 256 and a tail of 88 that must stay where it is.
    const QByteArray source = pattern(600);
    QByteArray swapped = source;
    FirmwarePackage::SwapBlockHalves(swapped);
    EXPECT_EQ(swapped.mid(0, 256), source.mid(256, 256));
    EXPECT_EQ(swapped.mid(256, 256), source.mid(0, 256));
    EXPECT_EQ(swapped.mid(512), source.mid(512));

    // One byte short of two full blocks, the data must come back untouched.
    QByteArray tooShort = pattern(511);
    FirmwarePackage::SwapBlockHalves(tooShort);
    EXPECT_EQ(tooShort, pattern(511));
}

TEST(FirmwarePackageTest, PackagedBodyIsTheSourceScrambledAndSwapped)
{
    // The sizes cover an empty body, the last one without a swap, the first one with it, and a
    // long tail behind the swapped blocks.
    for (int size : {0, 511, 512, 3000}) {
        const QByteArray packaged = FirmwarePackage::Package(pattern(size), QStringLiteral("V3.00"), Day, '/', 1);
        ASSERT_EQ(packaged.size(), size + 20) << size;
        EXPECT_EQ(descramble(packaged.mid(20)), pattern(size)) << size;
    }
}

TEST(FirmwarePackageTest, PackagingAPackagedFileScramblesTheOldHeaderAsBody)
{
    // A packaged file is not recognised as such: 1000 bytes become 1020, then 1040, and undoing
    // the outer layer gives back the first package, header included.
    const QByteArray once = FirmwarePackage::Package(pattern(1000), QStringLiteral("V3.00"), Day, '/', 1);
    const QByteArray twice = FirmwarePackage::Package(once, QStringLiteral("V4.00"), Day, '/', 2);
    ASSERT_EQ(twice.size(), 1040);
    EXPECT_EQ(twice.left(20), FirmwarePackage::Header(QStringLiteral("V4.00"), Day, '/', 2));
    EXPECT_EQ(descramble(twice.mid(20)), once);
}

TEST(FirmwarePackageTest, InvertComplementsEveryByte)
{
    EXPECT_EQ(FirmwarePackage::Invert(bytes({0x00, 0xFF, 0x5A})), bytes({0xFF, 0x00, 0xA5}));
}

class FirmwareFileTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("image.bin")); }
    QTemporaryDir dir;
};

TEST_F(FirmwareFileTest, PackageFileRewritesTheFileInPlace)
{
    writeFile(path(), pattern(700));
    ASSERT_TRUE(FirmwarePackage::PackageFile(path(), QStringLiteral("V3"), 300).ok());
    const QByteArray written = readFile(path());
    // PackageFile adds the date and separator itself, so both are taken from the system here; 44
    // is what remains of 300 in 8 bits.
    EXPECT_EQ(written.left(20),
              FirmwarePackage::Header(QStringLiteral("V3"), QDate::currentDate(), FirmwarePackage::SystemDateSeparator(), 44));
    EXPECT_EQ(descramble(written.mid(20)), pattern(700));
}

TEST_F(FirmwareFileTest, InvertingTwiceRestoresTheFile)
{
    writeFile(path(), pattern(300));
    ASSERT_TRUE(FirmwarePackage::InvertFile(path()).ok());
    // Without this check in between, an InvertFile that did nothing would pass the round trip as
    // well.
    EXPECT_EQ(readFile(path()), FirmwarePackage::Invert(pattern(300)));
    ASSERT_TRUE(FirmwarePackage::InvertFile(path()).ok());
    EXPECT_EQ(readFile(path()), pattern(300));
}

TEST_F(FirmwareFileTest, MissingFileIsAnErrorNamingIt)
{
    // Both calls run before the first check, and image.bin was never written in this test's new
    // folder.
    for (const FileResult& result :
         {FirmwarePackage::PackageFile(path(), QStringLiteral("V3.00"), 0), FirmwarePackage::InvertFile(path())}) {
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.message().key(), "FileNotOpened");
        EXPECT_EQ(result.message().file(), path());
        EXPECT_FALSE(result.message().arguments().value(0).isEmpty()) << "the system says why";
    }
    // A failed call must not leave an empty file behind either.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(FirmwareFileTest, AFailedWriteLeavesTheSourceWhole)
{
    writeFile(path(), pattern(8192));
    {
        // The source of 8192 bytes is twice the limit, so neither the packaged nor the inverted
        // result fits. The inner block ends the limit's lifetime before the file is read back.
        const FileSizeLimit limit(4096);
        const FileResult packaged = FirmwarePackage::PackageFile(path(), QStringLiteral("V3.00"), 0);
        EXPECT_FALSE(packaged.ok());
        EXPECT_EQ(packaged.message().key(), "FileNotSaved");
        EXPECT_EQ(packaged.message().file(), path());
        EXPECT_FALSE(packaged.message().arguments().value(0).isEmpty()) << "the system says why";
        EXPECT_FALSE(FirmwarePackage::InvertFile(path()).ok());
    }
    EXPECT_EQ(readFile(path()), pattern(8192));
    // Nothing else may be listed in the folder, such as a partly written copy.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("image.bin")});
}

} // namespace
