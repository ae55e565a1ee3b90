#include <gtest/gtest.h>

#include "EffectEngine.h"
#include "LedPlanes.h"
#include "reference/EffectFrames.h"

#include <QRandomGenerator>

namespace {

QByteArray randomBytes(QRandomGenerator& random, qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

struct Size
{
    int x, y, width, height;
    bool dualColor;
};

// Three regions: narrow and single-colour off the byte grid, byte-aligned
// and dual, and wide on an odd height whose row ends mid-byte.
constexpr Size Sizes[] = {{3, 1, 37, 13, false}, {0, 0, 64, 16, true}, {13, 2, 130, 21, true}};

FrameCase caseOf(const Size& size, quint8 code, quint8 entryEffect, bool emptyPage, QRandomGenerator& random)
{
    FrameCase c;
    c.x = size.x;
    c.y = size.y;
    c.width = size.width;
    c.height = size.height;
    c.dualColor = size.dualColor;
    c.code = code;
    c.entryEffect = entryEffect;
    const int plane = LedPlanes::planeSize(size.x, size.width, size.height);
    c.work = randomBytes(random, 2 * plane);
    c.page = emptyPage ? QByteArray(2 * plane, '\0') : randomBytes(random, 2 * plane);
    const int screenRow = LedPlanes::bytesPerRow(0, FrameScreenWidth(c));
    c.screen = randomBytes(random, 2 * screenRow * (size.y + size.height + 1));
    return c;
}

void expectSameFrames(const FrameCase& c, const char* what)
{
    const std::vector<QByteArray> frames = EffectFrames(c);
    const std::vector<QByteArray> reference = BitByBitEffectFrames(c);
    ASSERT_EQ(frames.size(), reference.size());
    for (size_t s = 0; s < frames.size(); ++s)
        ASSERT_EQ(frames[s], reference[s]) << what << " code " << int(c.code) << " on " << c.width << " x "
                                           << c.height << " at x " << c.x << ", step " << s;
}

} // namespace

TEST(EffectFrames, rowOperationsMatchTheBitByBitRowsOnEveryRange)
{
    QRandomGenerator random(5);
    for (int bytes = 1; bytes <= 4; ++bytes) {
        const QByteArray row = randomBytes(random, bytes);
        const QByteArray other = randomBytes(random, bytes);
        ASSERT_EQ(RowOperationResults(row, other), BitByBitRowOperationResults(row, other)) << bytes << " bytes";
    }
}

// Every code with steps, as an entry effect onto a page and as an exit
// effect towards an empty one, from random work planes on a random screen:
// every frame equals the one the bit-by-bit rows make.
TEST(EffectFrames, everyEffectFrameMatchesTheBitByBitRows)
{
    QRandomGenerator random(2012);
    int codes = 0;
    for (int code = 0; code < 256; ++code) {
        if (EffectEngine::StepCount(quint8(code), 64, 16) == 0)
            continue;
        ++codes;
        for (const Size& size : Sizes) {
            expectSameFrames(caseOf(size, quint8(code), quint8(code), false, random), "entry");
            expectSameFrames(caseOf(size, quint8(code), quint8(code), true, random), "exit");
            expectSameFrames(caseOf(size, quint8(code), 2, true, random), "exit after another entry");
        }
    }
    EXPECT_EQ(codes, 43); // every code of the effect table
}
