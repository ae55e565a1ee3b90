/*
 * Feeds reply frames from the fake controller's frame builder into a NetReceiveBuffer and checks
 * which replies come out and how many bytes stay behind. The tests append whole, cut or damaged
 * frames, then take replies with next() until it returns nothing; drain() does that loop and
 * copies each reply into a Seen, which can be compared as a value. Checking size() as well as the
 * replies shows that rejected bytes are really gone and not merely skipped.
 */
#include "FakeNetController.h"
#include "NetReceiveBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The left operand is taken by value, so the caller's vector is unchanged and a chain of + grows
// one temporary.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Seen {
    std::uint8_t command;
    std::uint16_t argB;
    std::string data;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints the fields and
// not raw bytes.
void PrintTo(const Seen& seen, std::ostream* os)
{
    *os << "{" << int(seen.command) << ", " << seen.argB << ", \"" << seen.data << "\"}";
}

// Every complete reply the buffer hands out after these bytes arrived.
std::vector<Seen> drain(NetReceiveBuffer& buffer)
{
    // The data is copied into a string before the next call to next(), because a reply's pointer
    // is good only until then.
    std::vector<Seen> seen;
    while (const auto reply = buffer.next())
        seen.push_back({reply->command, reply->argB, std::string(reply->data, reply->data + reply->length)});
    return seen;
}

// Takes the request's command; the frame carries it with the top bit set, so reply(4, ...) is
// expected back as 0x84.
Bytes reply(std::uint8_t command, std::uint16_t argB, const std::string& data = {})
{
    return FakeNetController::replyFrame(command, 0, argB, Bytes(data.begin(), data.end()));
}

} // namespace

TEST(NetReceiveBuffer, replyCutAnywhereIsWholeOnceItsLastByteArrives)
{
    const Bytes frame = reply(4, 3, "read-back");
    // The cut runs from 1 to size - 1, so both pieces hold at least one byte and the first is
    // never a whole frame.
    for (std::size_t cut = 1; cut < frame.size(); ++cut) {
        SCOPED_TRACE(cut);
        NetReceiveBuffer buffer;
        buffer.append(std::span(frame).first(cut));
        EXPECT_TRUE(drain(buffer).empty());
        buffer.append(std::span(frame).subspan(cut));
        EXPECT_EQ(drain(buffer), (std::vector<Seen>{{0x84, 3, "read-back"}}));
        EXPECT_EQ(buffer.size(), 0u);
    }
}

TEST(NetReceiveBuffer, bytesThatBeginNoFrameAreDroppedAndTheFramesBehindThemKept)
{
    Bytes badChecksum = reply(5, 0, "x");
    badChecksum[10] ^= 1;
    Bytes badTail = reply(5, 0, "x");
    badTail.back() = 0xAB;
    // "QZ", a reply command and a length of 65535: more than any reply holds.
    const Bytes tooLong = {'Q', 'Z', 0x84, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0};
    struct Case {
        const char* name;
        Bytes before;
        std::vector<Seen> seenBefore;
    };
    // The noise ends in 'Q', 'Q' directly before a frame that itself starts with 'Q': a false
    // start must not swallow the byte that begins the real frame.
    const std::vector<Case> cases = {
        {"noise", {0x00, 'Q', 0x13, 'Q', 'Q'}, {}},
        {"a header announcing too much", tooLong, {}},
        {"a frame with a wrong checksum", badChecksum, {}},
        {"a frame with a wrong tail", badTail, {}},
        {"another reply glued ahead", reply(7, 1, "date"), {{0x87, 1, "date"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetReceiveBuffer buffer;
        // Two good frames follow, the second with no data, so the buffer must also find the right
        // boundary after it has recovered.
        buffer.append(c.before + reply(4, 2, "ok") + reply(5, 9));
        auto expected = c.seenBefore;
        expected.insert(expected.end(), {{0x84, 2, "ok"}, {0x85, 9, ""}});
        EXPECT_EQ(drain(buffer), expected);
        EXPECT_EQ(buffer.size(), 0u);
    }
}

TEST(NetReceiveBuffer, aStrayHeaderNeverHoldsBytesBeyondTheLargestReply)
{
    NetReceiveBuffer buffer;
    // Nine bytes already include the length. The header must be dropped at once; waiting for 65535
    // bytes would hold up the replies that come after it.
    buffer.append(Bytes{'Q', 'Z', 0x84, 0, 0, 0, 0, 0xFF, 0xFF});
    EXPECT_TRUE(drain(buffer).empty());
    EXPECT_EQ(buffer.size(), 0u);

    // The largest reply still fits, and waits for its last byte.
    const Bytes largest = FakeNetController::replyFrame(4, 0, 0, Bytes(NetReceiveBuffer::kMaxFrame - 12, 'd'));
    // One byte short of the limit nothing may be dropped: the size must stay at exactly what was
    // appended.
    buffer.append(std::span(largest).first(largest.size() - 1));
    EXPECT_TRUE(drain(buffer).empty());
    EXPECT_EQ(buffer.size(), largest.size() - 1);
    buffer.append(std::span(largest).last(1));
    ASSERT_EQ(drain(buffer).size(), 1u);
}

TEST(NetReceiveBuffer, replyDataStayValidUntilTheNextCall)
{
    NetReceiveBuffer buffer;
    // Both replies lie in the buffer from one append, so the first must be read before the second
    // next(), which may invalidate its data.
    buffer.append(reply(4, 0, "first") + reply(5, 0, "second"));
    const auto first = buffer.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(std::string(first->data, first->data + first->length), "first");
    const auto second = buffer.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(std::string(second->data, second->data + second->length), "second");
    buffer.clear();
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_FALSE(buffer.next());
}
