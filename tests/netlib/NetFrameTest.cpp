/*
 * Checks the parts of the library that need no connection: building and parsing frames, choosing a
 * destination, reading the configuration, translating error numbers and preparing transfers. Most
 * tests pass fixed input to one function and compare the result with values worked out by hand.
 * Others compare the library with the fake controller, so that both ends agree on the format.
 * Frames written out by hand pass through a local checksum helper, which does not use the
 * library's own sum. The configuration test changes the process environment and must clear it
 * again.
 */
#include "FakeNetController.h"
#include "NetConfig.h"
#include "NetDestination.h"
#include "NetErrors.h"
#include "NetFrame.h"
#include "NetTransfer.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

using ::testing::ElementsAreArray;

namespace {

// The result is in network byte order, as the socket structures and the configuration hold
// addresses.
std::uint32_t ip(const char* dotted)
{
    return inet_addr(dotted);
}

// Adds up all bytes except the two of the checksum itself, tail included, and stores the low 16
// bits with the high byte first. The empty request for command 17 gives 81 + 90 + 17 + 170 = 358,
// or 0x0166. The frame needs at least 11 bytes, with room left at 9 and 10.
std::vector<std::uint8_t> withChecksum(std::vector<std::uint8_t> frame)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < frame.size(); ++i)
        if (i != 9 && i != 10)
            sum += frame[i];
    frame[9] = std::uint8_t(sum >> 8);
    frame[10] = std::uint8_t(sum);
    return frame;
}

} // namespace

// Two-byte fields go high byte first, so argA 0x0102 becomes 01, 02. The sum runs 0x51 + 0x5A + 5
// = 0xB0, arguments to 0xBA, length to 0xBC, data to 0xEC, tail to 0x196.
TEST(NetFrame, requestFrameHasTheWireLayout)
{
    const std::vector<std::uint8_t> data = {0x10, 0x20};
    const auto frame = NetFrame::buildRequest(5, 0x0102, 0x0304, data);
    // "QZ", command, argA, argB, length 2, checksum 0x0196, data, tail.
    EXPECT_THAT(frame, ElementsAreArray({0x51, 0x5A, 0x05, 0x01, 0x02, 0x03, 0x04, 0x00, 0x02, 0x01, 0x96, 0x10,
                                         0x20, 0xAA}));
}

TEST(NetFrame, emptyRequestIsTwelveBytesWithTailInChecksum)
{
    const auto frame = NetFrame::buildRequest(17, 0, 0, {});
    ASSERT_EQ(frame.size(), 12u);
    const unsigned expected = 'Q' + 'Z' + 17 + 0xAA;
    EXPECT_EQ(frame[9], expected >> 8);
    EXPECT_EQ(frame[10], expected & 0xFF);
    EXPECT_EQ(frame[11], 0xAA);
}

// The parser keeps the reply bit, so command 5 comes back as 0x85.
TEST(NetFrame, replyIsParsedWithItsFields)
{
    auto bytes = withChecksum({'Q', 'Z', 0x85, 0x00, 0x03, 0x01, 0x02, 0x00, 0x03, 0, 0, 'A', 'B', 'C', 0xAA});
    bytes.insert(bytes.end(), {0x99, 0x98});  // bytes after the frame are not looked at
    const auto result = NetFrame::parseReply(bytes);
    ASSERT_TRUE(result.reply);
    EXPECT_EQ(result.reply->command, 0x85);
    EXPECT_EQ(result.reply->status, 3);
    EXPECT_EQ(result.reply->argB, 0x0102);
    EXPECT_EQ(result.reply->length, 3);
    EXPECT_EQ(std::string(result.reply->data, result.reply->data + 3), "ABC");
    // 12 bytes of frame plus 3 of data; the two bytes behind it are not counted, so a caller can
    // tell where the next frame would begin.
    EXPECT_EQ(result.reply->frameLength, 15u);
}

// A length of 0 is valid, so callers must look at the length or the pointer before they read data.
TEST(NetFrame, replyWithoutDataHasNoDataPointer)
{
    const auto bytes = withChecksum({'Q', 'Z', 0x84, 0, 0, 0, 7, 0, 0, 0, 0, 0xAA});
    const auto result = NetFrame::parseReply(bytes);
    ASSERT_TRUE(result.reply);
    EXPECT_EQ(result.reply->data, nullptr);
    EXPECT_EQ(result.reply->argB, 7);
}

// The length 0x012C is 300. The data adds 300 * 255 = 76500 and the other bytes 531, which makes
// 77031; less 65536 that is 11495, or 0x2CE7.
TEST(NetFrame, checksumIsKeptModulo65536)
{
    std::vector<std::uint8_t> bytes = {'Q', 'Z', 0x91, 0, 0, 0, 0, 0x01, 0x2C, 0, 0};
    bytes.insert(bytes.end(), 300, 0xFF);  // 76500 and more: the sum wraps
    bytes.push_back(0xAA);
    bytes = withChecksum(bytes);
    EXPECT_TRUE(NetFrame::parseReply(bytes).reply);
}

TEST(NetFrame, everyMalformedReplyIsRejected)
{
    // Fourteen bytes: 11 of header, 2 of data and the tail at index 13. Each case below changes
    // this frame in one way.
    const auto good = withChecksum({'Q', 'Z', 0x84, 0, 0, 0, 0, 0, 2, 0, 0, 1, 2, 0xAA});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        NetFrame::ParseError error;
    };
    auto changed = [&](std::size_t at, std::uint8_t value) {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Where the fault is not the checksum, the sum is worked out again or the frame is cut, so the
    // expected error is the one found. A length of 3 needs 15 bytes and there are 14. The last two
    // cases keep the old sum on purpose.
    const std::vector<Case> cases = {
        {"eleven bytes", std::vector<std::uint8_t>(good.begin(), good.begin() + 11), NetFrame::ParseError::TooShort},
        {"no QZ", withChecksum(changed(1, 'X')), NetFrame::ParseError::BadMagic},
        {"length beyond buffer", withChecksum(changed(8, 3)), NetFrame::ParseError::Truncated},
        {"cut data", std::vector<std::uint8_t>(good.begin(), good.end() - 1), NetFrame::ParseError::Truncated},
        {"wrong tail", withChecksum(changed(13, 0xAB)), NetFrame::ParseError::BadTail},
        {"wrong checksum", changed(10, good[10] ^ 1), NetFrame::ParseError::BadChecksum},
        {"changed data", changed(11, 9), NetFrame::ParseError::BadChecksum},
    };
    for (const auto& c : cases) {
        const auto result = NetFrame::parseReply(c.bytes);
        EXPECT_FALSE(result.reply) << c.name;
        EXPECT_EQ(result.error, c.error) << c.name;
    }
}

// The library's parser reads a frame built by the fake. The fake sets the reply bit itself, so
// command 10, or 0x0A, arrives as 0x8A.
TEST(NetFrame, fakeControllerReadsWhatTheLibraryWrites)
{
    const std::vector<std::uint8_t> data = {1, 2, 3};
    const auto reply = FakeNetController::replyFrame(10, 0, 4, data);
    const auto parsed = NetFrame::parseReply(reply);
    ASSERT_TRUE(parsed.reply);
    EXPECT_EQ(parsed.reply->command, 0x8A);
    EXPECT_EQ(parsed.reply->argB, 4);
}

TEST(NetDestination, loopbackGuardAndBroadcastStandIn)
{
    NetConfig guarded;
    guarded.loopbackOnly = true;
    guarded.destinationPort = 7001;
    // A copy of the guarded configuration, so the broadcast address is the one difference between
    // the two.
    NetConfig redirected = guarded;
    redirected.broadcastAddress = ip("127.255.255.255");
    NetConfig open;

    struct Case {
        const char* name;
        // A reference, so the configurations above must outlive the table.
        const NetConfig& config;
        std::uint32_t address;
        int error;
        std::uint32_t sentTo;
    };
    const std::vector<Case> cases = {
        {"loopback host", guarded, ip("127.0.0.5"), 0, ip("127.0.0.5")},
        {"LAN host", guarded, ip("192.168.1.20"), NetErrors::kAccessDenied, 0},
        {"documentation host", guarded, ip("192.0.2.1"), NetErrors::kAccessDenied, 0},
        {"128.x is not loopback", guarded, ip("128.0.0.1"), NetErrors::kAccessDenied, 0},
        {"real broadcast", guarded, NetDestination::kBroadcast, NetErrors::kAccessDenied, 0},
        {"redirected broadcast", redirected, NetDestination::kBroadcast, 0, ip("127.255.255.255")},
        {"unguarded keeps the address", open, ip("10.1.2.3"), 0, ip("10.1.2.3")},
    };
    for (const auto& c : cases) {
        const auto destination = NetDestination::resolve(c.address, c.config);
        EXPECT_EQ(destination.error, c.error) << c.name;
        // For a refused destination the address is not looked at, and the 0 in the table is just a
        // filler.
        if (!c.error) {
            EXPECT_EQ(destination.address.sin_addr.s_addr, c.sentTo) << c.name;
            EXPECT_EQ(ntohs(destination.address.sin_port), c.config.destinationPort) << c.name;
        }
    }
}

TEST(NetConfig, readFromTheEnvironment)
{
    ::setenv("NETROVA_BROADCAST", "127.0.0.7", 1);
    ::setenv("NETROVA_PORT", "7101", 1);
    ::setenv("NETROVA_LOCAL_PORT", "7102", 1);
    ::setenv("NETROVA_LOOPBACK_ONLY", "1", 1);
    const auto config = NetConfig::fromEnvironment();
    EXPECT_EQ(config.broadcastAddress, ip("127.0.0.7"));
    EXPECT_EQ(config.destinationPort, 7101);
    EXPECT_EQ(config.localUdpPort, 7102);
    EXPECT_TRUE(config.loopbackOnly);

    ::setenv("NETROVA_PORT", "70000", 1);
    ::setenv("NETROVA_LOOPBACK_ONLY", "0", 1);
    ::unsetenv("NETROVA_BROADCAST");
    // The port 70000 does not fit in 16 bits, so the default 6101 is used instead of a cut-off
    // value. An unset broadcast address falls back to the all-ones broadcast, and "0" switches the
    // guard off.
    const auto fallback = NetConfig::fromEnvironment();
    EXPECT_EQ(fallback.destinationPort, 6101);
    EXPECT_EQ(fallback.broadcastAddress, 0xFFFFFFFFu);
    EXPECT_FALSE(fallback.loopbackOnly);
    // The environment belongs to the whole process, so values left here would reach later tests.
    // The broadcast variable is already unset above.
    for (const char* name : {"NETROVA_PORT", "NETROVA_LOCAL_PORT", "NETROVA_LOOPBACK_ONLY"})
        ::unsetenv(name);
}

// The results are Windows error numbers, which differ from the system's own errno values: on Linux
// ECONNREFUSED is usually 111, but the user is shown 10061.
TEST(NetErrors, socketAndFileErrorsAsTheUserSeesThem)
{
    EXPECT_EQ(NetErrors::winsockError(ECONNREFUSED), 10061);
    EXPECT_EQ(NetErrors::winsockError(ETIMEDOUT), 10060);
    EXPECT_EQ(NetErrors::winsockError(ECONNRESET), 10054);
    EXPECT_EQ(NetErrors::winsockError(ENETUNREACH), 10051);
    EXPECT_EQ(NetErrors::winsockError(EHOSTUNREACH), 10065);
    EXPECT_EQ(NetErrors::winsockError(EACCES), 10013);
    EXPECT_EQ(NetErrors::windowsFileError(ENOENT), 2);
}

// A program has 200 bytes that do not count, and the rest is divided into blocks of 1000, rounded
// up: 1502 - 200 = 1302 gives 2. Exactly 200 is valid with no blocks, while 199 is refused, as is
// a size needing 65536 blocks. Firmware has no such 200 bytes, so 2500 gives 3.
TEST(NetTransfer, blockCounts)
{
    EXPECT_EQ(NetTransfer::programBlockCount(1502), 2);
    EXPECT_EQ(NetTransfer::programBlockCount(1200), 1);
    EXPECT_EQ(NetTransfer::programBlockCount(1201), 2);
    EXPECT_EQ(NetTransfer::programBlockCount(200), 0);
    EXPECT_FALSE(NetTransfer::programBlockCount(199));
    EXPECT_FALSE(NetTransfer::programBlockCount(200 + 65536ull * 1000));
    EXPECT_EQ(NetTransfer::firmwareBlockCount(2500), 3);
    EXPECT_EQ(NetTransfer::firmwareBlockCount(0), 0);
}

// The opposite order to the two-byte fields of the frame header, which go high byte first.
TEST(NetTransfer, firmwareTimeIsLeastSignificantByteFirst)
{
    EXPECT_THAT(NetTransfer::firmwareTimeData(0x5F5E1000), ElementsAreArray({0x00, 0x10, 0x5E, 0x5F}));
}

TEST(NetTransfer, scrambleMatchesTheControllers)
{
    // Every seventh key is tried, 9363 in all. The counter is wider than 16 bits because after
    // 65534 the next step would wrap around in a 16-bit one and the loop would not end.
    for (unsigned key = 0; key <= 0xFFFF; key += 7)
        ASSERT_EQ(NetTransfer::scrambleByte(std::uint16_t(key)), FakeNetController::scrambleByte(std::uint16_t(key)))
            << key;
    // Agreement alone would also hold if both sides returned the low byte unchanged; this rules
    // that out for one key.
    EXPECT_NE(NetTransfer::scrambleByte(0x37), 0x37);
}
