/*
 * Feeds controller replies to NCommParser one byte at a time and checks which ones come out.
 * FakeSerialController builds the well-formed frames, and the tests then cut, join, damage or
 * prefix them. The parser keeps its state between bytes, so a frame may span several calls; after
 * each complete reply it has to be read and then reset before more bytes go in.
 */
#include "FakeSerialController.h"
#include "NCommParser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QByteArray reply(std::uint8_t command, std::uint8_t status, const QByteArray& payload = {})
{
    return FakeSerialController::replyFrame(command, status, payload);
}

// The caller owns the parser, so a frame left unfinished by one call can be completed by the next.
std::vector<NCommReply> parse(NCommParser& parser, const QByteArray& bytes)
{
    std::vector<NCommReply> replies;
    for (char c : bytes) {
        if (parser.ParseByte(std::uint8_t(c))) {
            // The reply is copied out before Reset prepares the parser for the next frame.
            replies.push_back(parser.reply());
            parser.Reset();
        }
    }
    return replies;
}

std::vector<NCommReply> parse(const QByteArray& bytes)
{
    NCommParser parser;
    return parse(parser, bytes);
}

} // namespace

TEST(NCommParser, shortestReplyHasAStatusAndNoPayload)
{
    const auto replies = parse(reply('P', 0));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].command, 'P');
    EXPECT_EQ(replies[0].status, 0);
    EXPECT_TRUE(replies[0].payload.isEmpty());
}

TEST(NCommParser, frameSplitAcrossReadsIsReassembled)
{
    // The explicit length is needed because the payload holds a zero byte, where a plain C string
    // would end.
    const QByteArray payload("\x14\x0C\x05\x1F\x00V1.2", 9);
    const QByteArray frame = reply('B', 0, payload);
    NCommParser parser;
    // Cuts at every inner position, so both parts are non-empty and each field boundary is split
    // once.
    for (qsizetype cut = 1; cut < frame.size(); ++cut) {
        parser.Reset();
        EXPECT_TRUE(parse(parser, frame.left(cut)).empty());
        const auto replies = parse(parser, frame.mid(cut));
        ASSERT_EQ(replies.size(), 1u) << "cut at " << cut;
        EXPECT_EQ(replies[0].payload, payload);
    }
}

TEST(NCommParser, framesJoinedInOneReadAreAllFound)
{
    const auto replies = parse(reply('s', 0, QByteArray("\x00\x01", 2)) + reply('s', 0, QByteArray("\x00\x02", 2)) + reply('g', 3));
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[1].payload, QByteArray("\x00\x02", 2));
    EXPECT_EQ(replies[2].command, 'g');
    EXPECT_EQ(replies[2].status, 3);
}

TEST(NCommParser, checksumIsComparedInItsLow16Bits)
{
    // 400 * 255 = 102000, which is 36464 in 16 bits before the other bytes are added.
    const QByteArray payload(400, char(0xFF)); // byte sum far above 65535
    const auto replies = parse(reply('g', 0, payload));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].payload, payload);
}

TEST(NCommParser, corruptFramesAreDroppedAndTheNextFrameIsRead)
{
    QByteArray badChecksum = reply('A', 0);
    badChecksum[10] = char(badChecksum[10] ^ 1);
    QByteArray badTail = reply('A', 0);
    badTail[badTail.size() - 1] = 0x55;
    QByteArray tooShort = reply('A', 0);
    // Only the low length byte changes, so the frame still has all its 13 bytes but announces 12.
    tooShort[3] = 12; // a length below 13 cannot hold a status

    // The good frame follows directly. Exactly one reply shows both that the damaged frame yields
    // nothing and that it does not swallow its successor.
    for (const QByteArray& corrupt : {badChecksum, badTail, tooShort}) {
        const auto replies = parse(corrupt + reply('U', 0));
        ASSERT_EQ(replies.size(), 1u) << corrupt.toHex().constData();
        EXPECT_EQ(replies[0].command, 'U');
    }
}

TEST(NCommParser, foreignBytesBeforeAFrameAreSkipped)
{
    // The noise includes a 'Z' without a 'Q', a lower-case 'q' and the tail byte 0xAA, none of
    // which may start a frame.
    const auto replies = parse(QByteArray("\x00\xFFZZq\xAA garbage", 13) + reply('O', 0));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].command, 'O');
}

TEST(NCommParser, aStrayQJustBeforeAFrameCostsThatFrame)
{
    // The second 'Q' resets the parser instead of starting a frame, so the
    // 'Z' after it is foreign; only the next frame gets through.
    const auto replies = parse("Q" + reply('A', 0) + reply('H', 0));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].command, 'H');
}
