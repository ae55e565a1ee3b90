/*
 * Runs whole file transfers against a fake controller and compares three things: the frames it
 * received, the replies and errors the host was given, and the file it rebuilt. A test scripts
 * misbehaviour with once(), starts the library, posts a packet that names a file, and waits for
 * the transfer's last message. Frames and messages are both reduced to lists of Step, so an
 * expected exchange reads as one list. Where a test expects nothing more to happen, it sleeps
 * briefly before it looks, since a wrong extra frame would come late.
 */
#include "NetErrors.h"
#include "NetrovaFixture.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

#include <fstream>
#include <random>
#include <thread>

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using Reaction = FakeNetController::Reaction;

namespace {

// The same seed gives the same bytes in each run, so a failure can be repeated.
std::vector<std::uint8_t> randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes)
        byte = std::uint8_t(generator());
    return bytes;
}

// One entry of an exchange. The third field is the data length when built from frames but the
// reply status when built from messages, so {10, 1, 6} from the host means block 1 answered with
// status 6.
struct Step {
    std::uint8_t command;
    std::uint16_t argB;
    std::size_t dataSize;
    bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Step& step)
{
    return out << "{" << int(step.command) << ", argB " << step.argB << ", " << step.dataSize << " bytes}";
}

std::vector<Step> stepsOf(const std::vector<FakeNetController::Frame>& frames)
{
    std::vector<Step> steps;
    for (const auto& frame : frames)
        steps.push_back({frame.command, frame.argB, frame.data.size()});
    return steps;
}

// Puts the status into dataSize; error messages have no command of their own and show up as {0, 0,
// 0}.
std::vector<Step> stepsOf(const std::vector<NetTestHost::Message>& messages)
{
    std::vector<Step> steps;
    for (const auto& m : messages)
        steps.push_back({std::uint8_t(m.command), m.argB, std::size_t(m.status)});
    return steps;
}

} // namespace

class NetTransferFlow : public NetrovaFixture {
protected:
    std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is handed out.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    // Also returns true on an error or a non-zero status, so that a failed transfer does not use
    // up the whole time-out. True therefore does not prove success; the checks after it must.
    bool waitForCommand(std::uint32_t command, std::chrono::milliseconds timeout = 10s)
    {
        return host.waitUntil(
            [command](const auto& ms) {
                for (const auto& m : ms)
                    if (m.command == command || m.message == NET_MSG_ERROR || m.status != 0)
                        return true;
                return false;
            },
            timeout);
    }

    QTemporaryDir folder;
};

TEST_F(NetTransferFlow, programFileIsSentBlockByBlockAndRebuiltExactly)
{
    struct Case {
        std::size_t size;
        std::uint32_t transport;
        std::vector<Step> frames;  // what the controller receives
    };
    // The first 200 bytes travel with command 9 and the rest in blocks of up to 1000. For 1502
    // bytes, 1302 remain: blocks of 1000 and 302. Command 8 announces those 2 blocks and command
    // 15 ends with 3, one more. At 1200 bytes the rest is exactly one block, with no empty one
    // behind it; at 200 there is none, so 8 carries 0 and 15 carries 1.
    const std::vector<Case> cases = {
        {1502, NET_TRANSPORT_TCP, {{8, 2, 0}, {9, 0, 200}, {10, 1, 1000}, {10, 2, 302}, {15, 3, 0}}},
        {1200, NET_TRANSPORT_TCP, {{8, 1, 0}, {9, 0, 200}, {10, 1, 1000}, {15, 2, 0}}},
        {1502, NET_TRANSPORT_UDP, {{8, 2, 0}, {9, 0, 200}, {10, 1, 1000}, {10, 2, 302}, {15, 3, 0}}},
        {200, NET_TRANSPORT_TCP, {{8, 0, 0}, {9, 0, 200}, {15, 1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes over " << (c.transport ? "UDP" : "TCP"));
        // Each case gets its own host, controller and library, so frames and messages are counted
        // from zero.
        NetTestHost localHost;
        FakeNetController fake;
        Eth_transfer library(configFor(fake.port()));
        ASSERT_EQ(library.startup(kMainWindow, localHost.host()), 1);
        const auto file = randomBytes(c.size, unsigned(c.size));
        const auto data = pathData(writeFile("screen.qs", file));
        const NetPacket packet{c.transport, 8, 0, 0, fake.address(), data.data(), std::uint32_t(data.size()), kDialog, 3};
        library.postPacket(&packet);

        // Each frame is answered by one reply, so the number of expected frames is also the number
        // of messages to wait for.
        ASSERT_TRUE(localHost.waitForCount(c.frames.size()));
        EXPECT_EQ(stepsOf(fake.frames()), c.frames);
        for (const auto& frame : fake.frames())
            EXPECT_EQ(frame.argA, 0);
        // Every reply reaches the caller, with the block number for the progress bar.
        std::vector<Step> expectedReplies;
        for (const auto& step : c.frames)
            expectedReplies.push_back({step.command, step.argB, 0});
        EXPECT_EQ(stepsOf(localHost.messages()), expectedReplies);
        for (const auto& m : localHost.messages())
            EXPECT_EQ(m.tag, 3u);
        EXPECT_TRUE(fake.programComplete());
        EXPECT_EQ(fake.programFile(), file);
        EXPECT_EQ(fake.badFrames(), 0);
        library.release();
    }
}

TEST_F(NetTransferFlow, firmwareIsSentScrambledWithItsKeyAndRebuiltExactly)
{
    FakeNetController fake;
    start(configFor(fake.port()));
    // 20 bytes of header and 2500 of body. Only the body is sent in blocks, numbered from 0: 1000,
    // 1000 and 500, so commands 12 and 16 carry 3.
    auto file = randomBytes(2520, 11);
    file[18] = 0x37;  // module type: the key
    const std::vector<std::uint8_t> body(file.begin() + 20, file.end());

    // Taken before posting, so the time the controller receives cannot be earlier; five seconds
    // allow for a slow run.
    const auto before = std::uint32_t(std::time(nullptr));
    post(NET_TRANSPORT_TCP, 11, fake.address(), pathData(writeFile("main.bin", file)));
    ASSERT_TRUE(waitForCommand(16));

    EXPECT_EQ(stepsOf(fake.frames()),
              (std::vector<Step>{{11, 0, 4}, {12, 3, 4}, {13, 0, 1000}, {13, 1, 1000}, {13, 2, 500}, {16, 3, 0}}));
    for (const auto& frame : fake.frames())
        EXPECT_EQ(frame.argA, 0x37);
    // The body length 2500 is 0x09C4, sent as four bytes with the highest first.
    EXPECT_THAT(fake.framesOf(12).at(0).data, ElementsAre(0x00, 0x00, 0x09, 0xC4));
    EXPECT_GE(fake.firmwareTime(), before);
    EXPECT_LE(fake.firmwareTime(), before + 5);
    // The first block must differ from the plain body on the wire; the rebuilt body below shows
    // that the change can be undone with the key.
    EXPECT_NE(fake.framesOf(13).at(0).data, std::vector<std::uint8_t>(body.begin(), body.begin() + 1000));
    EXPECT_TRUE(fake.firmwareComplete());
    EXPECT_EQ(fake.firmwareBody(), body);
    EXPECT_EQ(stepsOf(host.messages()),
              (std::vector<Step>{{11, 0, 0}, {12, 3, 0}, {13, 0, 0}, {13, 1, 0}, {13, 2, 0}, {16, 3, 0}}));
}

TEST_F(NetTransferFlow, waitingForInitializationRetriesTheAnnouncementOnANewConnection)
{
    FakeNetController fake;
    // Only the first announcement gets status 9, so the second can succeed.
    fake.once(11, Reaction{.status = 9});
    start(configFor(fake.port()));
    auto file = randomBytes(1020, 5);

    post(NET_TRANSPORT_TCP, 11, fake.address(), pathData(writeFile("main.bin", file)));
    // waitForCommand would stop at the first reply, whose status is 9, so this waits for the final
    // command itself.
    ASSERT_TRUE(host.waitUntil([](const auto& ms) { return !ms.empty() && ms.back().command == 16; }));

    const auto messages = host.messages();
    EXPECT_EQ(messages[0].command, 11u);
    EXPECT_EQ(messages[0].status, 9);
    EXPECT_EQ(messages[1].command, 11u);
    EXPECT_EQ(messages[1].status, 0);
    const auto announcements = fake.framesOf(11);
    ASSERT_EQ(announcements.size(), 2u);
    const double apartMs = std::chrono::duration<double, std::milli>(announcements[1].at - announcements[0].at).count();
    // The retry pause is 3000 ms, shortened by the test's time scale, with 5% allowed for timer
    // inaccuracy.
    EXPECT_GE(apartMs, 3000 * kScale * 0.95);
    EXPECT_EQ(announcements[1].data, announcements[0].data);  // the same request again
    EXPECT_EQ(fake.connectionsAccepted(), 2);
    EXPECT_EQ(fake.firmwareBody(), std::vector<std::uint8_t>(file.begin() + 20, file.end()));
}

TEST_F(NetTransferFlow, staleBlockReplyIsIgnored)
{
    FakeNetController fake;
    fake.once(10, Reaction{.staleFirst = true});  // the reply of block 1 comes after one for block 0
    fake.once(10, Reaction{.staleFirst = true});
    start(configFor(fake.port()));
    // 2300 bytes are the first 200 plus blocks of 1000, 1000 and 100, hence 3 in the announcement
    // and 4 in the end command.
    const auto file = randomBytes(2300, 2);

    post(NET_TRANSPORT_TCP, 8, fake.address(), pathData(writeFile("screen.qs", file)));
    ASSERT_TRUE(waitForCommand(15));

    EXPECT_EQ(stepsOf(host.messages()),
              (std::vector<Step>{{8, 3, 0}, {9, 0, 0}, {10, 1, 0}, {10, 2, 0}, {10, 3, 0}, {15, 4, 0}}));
    // A stale reply must neither move the transfer on nor cause a block to be sent again: three
    // blocks, three frames.
    EXPECT_EQ(fake.framesOf(10).size(), 3u);
    EXPECT_EQ(fake.programFile(), file);
}

TEST_F(NetTransferFlow, blockReplyAheadOfTheBlockInFlightIsIgnoredUntilTheTimeOut)
{
    FakeNetController fake;
    // Block 1 is in flight but the reply names block 2. Accepting it would skip a block that was
    // never sent.
    fake.once(10, Reaction{.argB = 2});
    start(configFor(fake.port()));

    post(NET_TRANSPORT_TCP, 8, fake.address(), pathData(writeFile("screen.qs", randomBytes(2300, 3))));
    ASSERT_TRUE(waitForEnd());
    std::this_thread::sleep_for(150ms);

    // The time-out is reported as status 1 with argB 0, not with the number of the waiting block.
    // The block was sent once and no end command follows.
    EXPECT_EQ(stepsOf(host.messages()), (std::vector<Step>{{8, 3, 0}, {9, 0, 0}, {10, 0, 1}}));
    EXPECT_EQ(stepsOf(fake.frames()), (std::vector<Step>{{8, 3, 0}, {9, 0, 200}, {10, 1, 1000}}));
}

TEST_F(NetTransferFlow, controllerDisconnectingMidTransferGetsTheBlockAgain)
{
    FakeNetController fake;
    fake.once(10, Reaction{.disconnect = true});
    start(configFor(fake.port()));
    const auto file = randomBytes(2300, 4);

    post(NET_TRANSPORT_TCP, 8, fake.address(), pathData(writeFile("screen.qs", file)));
    ASSERT_TRUE(waitForCommand(15));

    // Block 1 appears twice because its reply was lost with the connection. The transfer goes on
    // from there on the second connection and does not repeat commands 8 and 9.
    EXPECT_EQ(stepsOf(fake.framesOf(10)), (std::vector<Step>{{10, 1, 1000}, {10, 1, 1000}, {10, 2, 1000}, {10, 3, 100}}));
    EXPECT_EQ(fake.connectionsAccepted(), 2);
    EXPECT_EQ(host.messages().back().command, 15u);
    EXPECT_EQ(fake.programFile(), file);
}

TEST_F(NetTransferFlow, controllerGoneMidTransferEndsItWithTheConnectError)
{
    FakeNetController fake;
    // With the listener gone as well, the attempt to reconnect for block 1 is refused.
    fake.once(10, Reaction{.disconnect = true, .stopListening = true});
    start(configFor(fake.port()));

    post(NET_TRANSPORT_TCP, 8, fake.address(), pathData(writeFile("screen.qs", randomBytes(2300, 5))));
    post(NET_TRANSPORT_TCP, 4, fake.address(), {}, 0, 0, 8);  // queued behind the transfer
    ASSERT_TRUE(waitForEnd());

    const auto messages = host.messages();
    // Replies to commands 8 and 9, then the error. It carries tag 7, that of the transfer, while
    // the request queued behind it has tag 8.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].message, NET_MSG_ERROR);
    EXPECT_EQ(messages[2].error, NetErrors::kRefused);
    EXPECT_EQ(messages[2].tag, 7u);
    // The transfer is over: the waiting request comes next and fails on its own.
    ASSERT_TRUE(host.waitForCount(4));
    EXPECT_EQ(host.messages()[3].tag, 8u);
    EXPECT_EQ(host.messages()[3].error, NetErrors::kRefused);
    EXPECT_TRUE(fake.framesOf(15).empty());
}

TEST_F(NetTransferFlow, failureStatusEndsTheTransfer)
{
    FakeNetController fake;
    // Unlike a lost connection, a failure status is final: the caller sees it with its block
    // number, and neither a repeat, a further block nor the end command is sent.
    fake.once(10, Reaction{.status = 6});
    start(configFor(fake.port()));

    post(NET_TRANSPORT_TCP, 8, fake.address(), pathData(writeFile("screen.qs", randomBytes(2300, 6))));
    ASSERT_TRUE(waitForEnd());
    std::this_thread::sleep_for(150ms);

    EXPECT_EQ(stepsOf(host.messages()), (std::vector<Step>{{8, 3, 0}, {9, 0, 0}, {10, 1, 6}}));
    EXPECT_TRUE(fake.framesOf(15).empty());
    EXPECT_EQ(fake.framesOf(10).size(), 1u);
}

TEST_F(NetTransferFlow, endAnsweredUnknownCommandCountsAsComplete)
{
    FakeNetController fake;
    // The controller answers the end command with status 2, yet the caller must see status 0.
    fake.once(15, Reaction{.status = 2});
    start(configFor(fake.port()));

    post(NET_TRANSPORT_TCP, 8, fake.address(), pathData(writeFile("screen.qs", randomBytes(1502, 7))));
    post(NET_TRANSPORT_TCP, 5, fake.address(), {}, 0, 0, 8);
    // Five replies belong to the transfer (8, 9, two blocks, 15), and the sixth to the request
    // posted behind it.
    ASSERT_TRUE(host.waitForCount(6));

    const auto messages = host.messages();
    EXPECT_EQ(messages[4].command, 15u);
    EXPECT_EQ(messages[4].status, 0);
    EXPECT_EQ(messages[5].command, 5u);  // requests for the same controller wait behind the transfer
    EXPECT_EQ(messages[5].tag, 8u);
}

TEST_F(NetTransferFlow, unansweredStepEndsTheTransferWithATimeOut)
{
    FakeNetController fake;
    // No answer to the first 200 bytes: the step ends with status 1 and no block may follow.
    fake.once(9, Reaction{.silent = true});
    start(configFor(fake.port()));

    post(NET_TRANSPORT_TCP, 8, fake.address(), pathData(writeFile("screen.qs", randomBytes(1502, 8))));
    ASSERT_TRUE(waitForEnd());
    std::this_thread::sleep_for(150ms);

    EXPECT_EQ(stepsOf(host.messages()), (std::vector<Step>{{8, 2, 0}, {9, 0, 1}}));
    EXPECT_TRUE(fake.framesOf(10).empty());
}

TEST_F(NetTransferFlow, filesThatCannotBeSentAreRefusedBeforeAnythingIsSent)
{
    FakeNetController fake;
    start(configFor(fake.port()));
    struct Case {
        std::uint32_t command;
        std::string path;
        int error;
    };
    // 150 bytes are fewer than the 200 that command 9 carries, and 19 fewer than the 20-byte
    // firmware header. The missing file gives error 2 and the folder, which is no readable file,
    // error 5.
    const std::vector<Case> cases = {
        {8, writeFile("short.qs", randomBytes(150, 1)), NetErrors::kFileInvalidData},
        {11, writeFile("short.bin", randomBytes(19, 1)), NetErrors::kFileInvalidData},
        {8, folder.filePath("missing.qs").toStdString(), 2},
        {11, folder.path().toStdString(), 5},
    };
    std::uint32_t tag = 0;
    // Tags count up from 0 with the cases, so a message's tag must equal its place: errors arrive
    // in posting order and one refusal does not stop the next request.
    for (const auto& c : cases)
        post(NET_TRANSPORT_TCP, c.command, fake.address(), pathData(c.path), 0, 0, tag++);

    ASSERT_TRUE(host.waitForCount(cases.size()));
    const auto messages = host.messages();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(messages[i].message, NET_MSG_ERROR) << i;
        EXPECT_EQ(messages[i].error, cases[i].error) << i;
        EXPECT_EQ(messages[i].tag, i);
    }
    EXPECT_TRUE(fake.frames().empty());
}
