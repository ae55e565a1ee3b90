/*
 * Runs the transfer library against fake controllers on loopback addresses and checks what reaches
 * the window host. A test scripts a fake's reactions, starts the library with that fake's port,
 * posts requests, and then compares the messages recorded by the host with the frames and
 * connections recorded by the fake. Scripts are mostly set before a request is posted, since
 * answers come from other threads. Time limits are multiplied by kScale, so bounds in milliseconds
 * are written as real-time values times that scale. Where a test claims that nothing more arrives,
 * it sleeps briefly before counting the messages.
 */
#include "NetErrors.h"
#include "NetrovaFixture.h"

#include <gmock/gmock.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <set>
#include <thread>

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Reaction = FakeNetController::Reaction;

namespace {

// Without a port the fake is given 0, and the test reads the port in use back with fake.port() to
// configure the library. A fixed port is passed where a second fake must share the first one's
// number at another address.
FakeNetController::Options at(const char* address, std::uint16_t port = 0)
{
    FakeNetController::Options options;
    options.address = address;
    options.port = port;
    return options;
}

// Several of these can sit on one address and port, as the scan test does with three. The last MAC
// byte is then what makes their scan records differ, so each needs its own macTail. TCP is off,
// because these fakes serve UDP broadcasts alone.
FakeNetController::Options hearingBroadcasts(std::uint16_t port, std::uint8_t macTail)
{
    FakeNetController::Options options;
    options.address = "127.0.0.1";
    options.port = port;
    options.tcp = false;
    options.hearBroadcasts = true;
    options.mac[5] = macTail;
    return options;
}

// A UDP socket on another loopback address, for traffic the library did not ask for.
class Stranger {
public:
    // The local port stays 0, so the system picks a free one. The source address is what sets this
    // traffic apart from a controller's.
    explicit Stranger(const char* address)
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = inet_addr(address);
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    }
    ~Stranger() { ::close(fd_); }
    // The port is in host byte order, as the fake reports it in peerPort. That is the port the
    // library sent from, so the datagram lands in the socket that is waiting for a reply.
    void sendTo(std::uint16_t port, const std::vector<std::uint8_t>& bytes) const
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = inet_addr("127.0.0.1");
        ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

private:
    int fd_ = -1;
};

// A peer that never takes a connection: a listener whose queue of finished
// connections is full, so the system drops further connection requests
// without a word and a connect to it stays pending.
class FullListener {
public:
    // Binding to port 0 lets the system choose a port, and getsockname writes it back into
    // address_, which the filler then connects to. The steps depend on that order, and the first
    // one to fail stops the chain and leaves ok_ false.
    explicit FullListener(const char* address)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        address_.sin_family = AF_INET;
        address_.sin_addr.s_addr = inet_addr(address);
        // Passed in as the room available in address_; getsockname replaces it with the length it
        // wrote.
        socklen_t length = sizeof address_;
        // A backlog of 0 holds one finished connection: the filler's.
        ok_ = ::bind(listener_, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) == 0
              && ::listen(listener_, 0) == 0
              && ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address_), &length) == 0
              && ::connect(filler_, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) == 0;
    }
    ~FullListener()
    {
        ::close(filler_);
        ::close(listener_);
    }

    // The queue is full once the system has finished the filler's connection.
    bool waitUntilFull() const
    {
        // Finishing the filler's connection can lag behind its connect call, so the state is
        // polled for up to five seconds. If the constructor failed, ok_ is false, the loop is
        // skipped and the answer is false at once.
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (ok_ && std::chrono::steady_clock::now() < giveUp) {
            tcp_info info{};
            socklen_t size = sizeof info;
            // For a listener, the number of finished connections waiting to be taken.
            if (::getsockopt(listener_, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_unacked >= 1)
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    // Converted to host byte order, which configFor takes, while address() below stays in network
    // byte order like the addresses made by inet_addr.
    std::uint16_t port() const { return ntohs(address_.sin_port); }
    std::uint32_t address() const { return address_.sin_addr.s_addr; }

private:
    int listener_ = -1;
    int filler_ = -1;
    // Zeroed at first, so the port in it is 0 until getsockname fills in the real one.
    sockaddr_in address_{};
    bool ok_ = false;
};

// Keeps fractions of a millisecond, and is negative when the second time lies before the first.
double msBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

// Most tests use the library and host of the fixture. Tests that run a table of cases build a
// OneController per case instead, so that no connection, message or scripted reaction carries over
// from one case to the next.
class EthTransfer : public NetrovaFixture {
protected:
    // A case of its own: a controller that answers command 4 once as given,
    // and a library and window host that talk only to it.
    struct OneController {
        // Members are built in the order they are declared, not in the order written here: host,
        // fake, then library. The library's configuration needs the fake's port, so the fake must
        // stay declared before it.
        explicit OneController(const Reaction& answer) : fake(at("127.0.0.2")), library(configFor(fake.port()))
        {
            // The reaction is used up by the first command 4, so a repeat of that command gets the
            // fake's normal answer. Several cases count on this to recover after one bad reply.
            fake.once(4, answer);
            // An ASSERT cannot be used in a constructor because it returns from the function, so
            // the outcome is kept for the test to check.
            started = library.startup(kMainWindow, host.host()) == 1;
        }
        // Releasing here, before the members are destroyed, means the library stops while the fake
        // and the host it talks to still exist.
        ~OneController() { library.release(); }
        OneController(const OneController&) = delete;
        OneController& operator=(const OneController&) = delete;

        // The command number is also passed as the tag, so a message for command 4 carries tag 4.
        void post(std::uint32_t transport, std::uint32_t command)
        {
            const NetPacket packet{transport, command, 0, 0, fake.address(), nullptr, 0, kDialog, command};
            library.postPacket(&packet);
        }

        NetTestHost host;
        FakeNetController fake;
        Eth_transfer library;
        bool started = false;
    };
};

// Follows one request through both ends: the arguments after the address are data, argA 3, argB 4
// and tag 42. The fake must see the first three unchanged, and the window must get the tag back
// with the reply.
TEST_F(EthTransfer, tcpRequestIsAnsweredWithTheControllersReply)
{
    FakeNetController fake(at("127.0.0.2"));
    fake.on(5, Reaction{.data = std::vector<std::uint8_t>{'V', '1', '.', '2'}});
    start(configFor(fake.port()));

    post(NET_TRANSPORT_TCP, 5, fake.address(), {0xAB, 0xCD}, 3, 4, 42);

    ASSERT_TRUE(host.waitForCount(1));
    const auto m = host.messages().at(0);
    EXPECT_EQ(m.message, NET_MSG_REPLY);
    EXPECT_EQ(m.window, kDialog);
    EXPECT_EQ(m.tag, 42u);
    EXPECT_EQ(m.address, fake.address());
    // On the wire a reply to 5 carries 0x85, but the window is given the number it asked with.
    EXPECT_EQ(m.command, 5u);
    EXPECT_EQ(m.status, 0);
    EXPECT_EQ(m.argB, 4);
    EXPECT_EQ(std::string(m.data.begin(), m.data.end()), "V1.2");

    const auto frames = fake.frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FALSE(frames[0].udp);
    EXPECT_EQ(frames[0].command, 5);
    EXPECT_EQ(frames[0].argA, 3);
    EXPECT_EQ(frames[0].argB, 4);
    EXPECT_THAT(frames[0].data, ElementsAre(0xAB, 0xCD));
}

// The four requests are posted without waiting for answers, so they queue behind one another. One
// accepted connection shows that they shared it instead of opening one each.
TEST_F(EthTransfer, requestsToOneControllerAreAnsweredInOrderOverOneConnection)
{
    FakeNetController fake(at("127.0.0.2"));
    start(configFor(fake.port()));

    for (std::uint32_t command : {1u, 4u, 18u, 19u})
        post(NET_TRANSPORT_TCP, command, fake.address(), {}, 0, 0, command);

    ASSERT_TRUE(host.waitForCount(4));
    std::vector<std::uint32_t> order;
    for (const auto& m : host.messages())
        order.push_back(m.command);
    EXPECT_THAT(order, ElementsAre(1u, 4u, 18u, 19u));
    EXPECT_EQ(fake.connectionsAccepted(), 1);
    EXPECT_EQ(transfer->connectionCount(NET_TRANSPORT_TCP), 1u);
}

// A silent controller costs the first request its reply time, and the queued second request must
// still be answered.
TEST_F(EthTransfer, unansweredTcpRequestTimesOutAndTheNextOneReconnects)
{
    FakeNetController fake(at("127.0.0.2"));
    fake.once(4, Reaction{.silent = true});
    start(configFor(fake.port()));

    post(NET_TRANSPORT_TCP, 4, fake.address());
    post(NET_TRANSPORT_TCP, 5, fake.address());

    ASSERT_TRUE(host.waitForCount(2));
    const auto messages = host.messages();
    EXPECT_EQ(messages[0].command, 4u);
    EXPECT_EQ(messages[0].status, 1);
    EXPECT_FALSE(messages[0].hasData);
    // Counted from the moment the fake received the frame, not from the post, so connecting does
    // not count. At a scale of 1 the least accepted wait is 990 * 0.95 = 940.5 ms; the five
    // percent absorbs timer and thread jitter.
    EXPECT_GE(msBetween(fake.frames().at(0).at, messages[0].at), 990 * kScale * 0.95);
    EXPECT_EQ(messages[1].command, 5u);
    EXPECT_EQ(messages[1].status, 0);
    // The connection that timed out is not used again, so the second request opens its own.
    EXPECT_EQ(fake.connectionsAccepted(), 2);
    EXPECT_EQ(fake.framesOf(4).size(), 1u);  // TCP sends once
}

TEST_F(EthTransfer, controllerClosingBetweenRequestsIsReconnected)
{
    FakeNetController fake(at("127.0.0.2"));
    // Unlike a silent controller, which gets the frame once, one that hangs up without answering
    // gets the same frame a second time.
    fake.once(1, Reaction{.disconnect = true});
    start(configFor(fake.port()));

    post(NET_TRANSPORT_TCP, 1, fake.address());
    ASSERT_TRUE(host.waitForCount(1));
    EXPECT_EQ(host.messages()[0].status, 0);  // sent again on a new connection and answered
    EXPECT_EQ(fake.framesOf(1).size(), 2u);
    EXPECT_EQ(fake.connectionsAccepted(), 2);
}

// Each request finds the connection of the one before closed by the
// controller: that says nothing of the controller, so the request is sent again
// on a new connection straight away, not after the pause a controller that
// hangs up gets. At real time that pause is a second per request.
TEST_F(EthTransfer, controllerClosingAfterEachAnswerIsReconnectedAtOnce)
{
    // Runs with a scale of 1.0, because the limit at the end is compared with the real pause of a
    // second.
    FakeNetController fake(at("127.0.0.2"));
    // The first answer waits until the other requests are queued behind it, so
    // each of them starts on the connection its predecessor's answer closed.
    fake.once(4, Reaction{.delay = 500ms, .closeAfterAnswer = true});
    // The single reaction above is taken first; this one then serves the second and third request.
    fake.on(4, Reaction{.closeAfterAnswer = true});
    start(configFor(fake.port(), "127.255.255.255", 1.0));

    for (std::uint32_t tag : {1u, 2u, 3u})
        post(NET_TRANSPORT_TCP, 4, fake.address(), {}, 0, 0, tag);

    // Counts answers with status 0 and keeps their tags in order of arrival, so a request that
    // ended unanswered would make the wait fail instead of passing as an answer.
    const auto answered = [](const std::vector<Message>& messages) {
        std::vector<std::uint32_t> tags;
        for (const auto& m : replies(messages))
            if (m.status == 0)
                tags.push_back(m.tag);
        return tags;
    };
    ASSERT_TRUE(host.waitUntil([&](const auto& messages) { return answered(messages).size() == 3; }));
    const auto messages = replies(host.messages());
    EXPECT_THAT(answered(messages), ElementsAre(1u, 2u, 3u));
    // Two reconnects lie between the first and the last answer. With the pause of a second before
    // each they would take about 2000 ms, so 1500 tells the two behaviours apart.
    EXPECT_LT(msBetween(messages.front().at, messages.back().at), 1500);
    EXPECT_EQ(fake.connectionsAccepted(), 3);
    EXPECT_EQ(host.messages().size(), 3u);  // no error for a connection found closed
}

// A controller that takes every connection and closes or resets it at once is
// there but never answers. Tried again straight away, it would take thousands
// of connections within one request's budget and hand the window an error for
// many of them; so it is tried at the pace of a refused connect, each try
// tells of a reset at most once, and the request ends unanswered at its time-out.
TEST_F(EthTransfer, controllerDroppingEveryConnectionIsTriedAtAPaceUntilTheTimeOut)
{
    using HangUp = FakeNetController::HangUp;
    // The budget over the pause between tries, and the first try.
    const int tries = 9990 / 1000 + 1;
    // A close and a reset reach the library differently, the first as an end of stream and the
    // second as ECONNRESET, yet both must end in the same way.
    for (const HangUp hangUp : {HangUp::Close, HangUp::Reset}) {
        SCOPED_TRACE(hangUp == HangUp::Close ? "closed" : "reset");
        OneController one(Reaction{});
        ASSERT_TRUE(one.started);
        // Set after startup but before the post, so the very first connection is already dropped.
        one.fake.hangUpEveryConnection(hangUp);

        const auto posted = std::chrono::steady_clock::now();
        one.post(NET_TRANSPORT_TCP, 4);
        const auto ended = [](const std::vector<Message>& messages) { return !replies(messages).empty(); };
        ASSERT_TRUE(one.host.waitUntil(ended));
        // Read before the second request is posted, as that request opens a connection of its own.
        const int connections = one.fake.connectionsAccepted();

        // The controller takes connections again: the next request is answered,
        // and nothing more of the first one comes in between.
        one.fake.hangUpEveryConnection(HangUp::Never);
        one.post(NET_TRANSPORT_TCP, 5);
        ASSERT_TRUE(one.host.waitUntil([](const auto& messages) { return replies(messages).size() == 2; }));

        const auto messages = one.host.messages();
        const auto answers = replies(messages);
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[0].command, 4u);
        EXPECT_EQ(answers[0].status, 1);
        EXPECT_FALSE(answers[0].hasData);
        // The lower bound shows that the whole budget was used and the request was not given up at
        // the first hang-up.
        EXPECT_GE(msBetween(posted, answers[0].at), 9990 * kScale * 0.95);
        // This limit is not scaled: 9990 * kScale stays under it only for a scale below about one
        // half.
        EXPECT_LT(msBetween(posted, answers[0].at), 5000);
        EXPECT_EQ(answers[1].command, 5u);
        EXPECT_EQ(answers[1].status, 0);
        // Looks for the first reply, which is the time-out of command 4. Exactly two messages from
        // there on, that reply and the answer to command 5, mean no late error followed the
        // time-out.
        const auto timedOut = std::find_if(messages.begin(), messages.end(),
                                           [](const Message& m) { return m.message == NET_MSG_REPLY; });
        EXPECT_EQ(std::distance(timedOut, messages.end()), 2);

        EXPECT_GE(connections, 2);
        // The integer division gives 9990 / 1000 = 9, so tries is 10 and up to 11 connections
        // pass. The extra one allows for a try that falls right at the end of the budget.
        EXPECT_LE(connections, tries + 1);
        int errors = 0;
        for (const auto& m : messages) {
            if (m.message != NET_MSG_ERROR)
                continue;
            ++errors;
            EXPECT_EQ(m.error, NetErrors::winsockError(ECONNRESET));
            EXPECT_EQ(m.tag, 4u);
        }
        // No error at all is accepted too, so this is an upper bound of one per connection.
        EXPECT_LE(errors, connections);
    }
}

// Uses UDP, where a reply that is thrown away is made good by the next send. The number of sends
// thus shows whether the bad reply was ignored while the request went on.
TEST_F(EthTransfer, malformedAndForeignRepliesAreIgnored)
{
    struct Case {
        const char* name;
        Reaction reaction;
        std::size_t sends;  // UDP: the re-send brings the good answer
    };
    // An empty frame is 12 bytes, so a cut to 10 loses part of the header. With 20 data bytes the
    // frame is 32 long, and a cut to 25 leaves a whole header that promises more than came. In the
    // last case the right reply follows the foreign one, so a single send is enough.
    const std::vector<Case> cases = {
        {"wrong checksum", Reaction{.badChecksum = true}, 2},
        {"short frame", Reaction{.truncateTo = 10}, 2},
        {"cut data", Reaction{.data = std::vector<std::uint8_t>(20, 1), .truncateTo = 25}, 2},
        {"reply to another command first", Reaction{.otherCommandFirst = 5}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneController one(c.reaction);
        ASSERT_TRUE(one.started);
        one.post(NET_TRANSPORT_UDP, 4);

        ASSERT_TRUE(one.host.waitForCount(1));
        // Gives a second message time to show up, such as an error for the damaged reply, before
        // the count is checked.
        std::this_thread::sleep_for(50ms);
        const auto messages = one.host.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].command, 4u);
        EXPECT_EQ(messages[0].status, 0);
        EXPECT_EQ(one.fake.framesOf(4).size(), c.sends);
    }
}

// A stream keeps no frame boundaries: the reply may come in pieces, glued to
// other bytes, and the connection must stay in step for the next request.
TEST_F(EthTransfer, tcpReplyInPiecesOrGluedToOtherBytesIsTakenWhole)
{
    const std::vector<std::uint8_t> block(200, 0x5A);
    // Eleven bytes of header before the data and one tail byte after it: 200 + 12 = 212. A split
    // at replyLength - 1 therefore holds back just the tail.
    const std::size_t replyLength = block.size() + 12;
    constexpr auto pause = 100ms;
    struct Case {
        const char* name;
        Reaction reaction;
    };
    // The foreign reply has no data and is 12 bytes long, so a split at 12 + 5 falls five bytes
    // into the wanted reply and a split at 6 falls inside the foreign one. The noise ends in 'Q'
    // right before the real 'Q', so a search that skips two bytes at a time after a false start
    // would miss the frame. The false header announces 0xFFFF = 65535 data bytes, and waiting for
    // them would run into the time-out.
    const std::vector<Case> cases = {
        {"cut in the header", Reaction{.data = block, .splitAt = 5, .splitPause = pause}},
        {"cut in the data", Reaction{.data = block, .splitAt = 100, .splitPause = pause}},
        {"cut before the tail", Reaction{.data = block, .splitAt = replyLength - 1, .splitPause = pause}},
        {"glued behind another reply, cut in it",
         Reaction{.data = block, .otherCommandFirst = 5, .splitAt = 12 + 5, .splitPause = pause}},
        {"glued behind another reply that is cut",
         Reaction{.data = block, .otherCommandFirst = 5, .splitAt = 6, .splitPause = pause}},
        {"behind bytes that begin no frame", Reaction{.data = block, .noiseFirst = {0x00, 'Q', 0x13, 'Q'}}},
        {"behind a header announcing more than a reply holds",
         Reaction{.data = block, .noiseFirst = {'Q', 'Z', 0x84, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneController one(c.reaction);
        ASSERT_TRUE(one.started);
        one.post(NET_TRANSPORT_TCP, 4);
        // Bytes left over from the first reply would be read as the start of this one's, so its
        // answer shows that the stream is still in step.
        one.post(NET_TRANSPORT_TCP, 5);

        ASSERT_TRUE(one.host.waitForCount(2));
        const auto messages = one.host.messages();
        EXPECT_EQ(messages[0].command, 4u);
        EXPECT_EQ(messages[0].status, 0);
        EXPECT_EQ(messages[0].data, block);
        EXPECT_EQ(messages[1].command, 5u);
        EXPECT_EQ(messages[1].status, 0);
        // One send and one connection prove that the reply was put together from the stream, not
        // obtained by asking again or reconnecting.
        EXPECT_EQ(one.fake.framesOf(4).size(), 1u);
        EXPECT_EQ(one.fake.connectionsAccepted(), 1);
    }
}

// The forged reply is well formed, answers the right command and reaches the right port, so its
// source address is the sole reason to refuse it.
TEST_F(EthTransfer, udpReplyFromAnotherAddressIsIgnored)
{
    FakeNetController fake(at("127.0.0.2"));
    // Silent for every send, so a status of 0 could come from nothing but the stranger's frame.
    fake.on(4, Reaction{.silent = true});
    start(configFor(fake.port()));
    Stranger stranger("127.0.0.9");

    post(NET_TRANSPORT_UDP, 4, fake.address());
    ASSERT_TRUE(fake.waitForFrames(1, 5s));
    stranger.sendTo(fake.frames()[0].peerPort, FakeNetController::replyFrame(4, 0, 0, {}));

    ASSERT_TRUE(waitForEnd());
    const auto messages = host.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].status, 1);
}

// Datagrams that are no replies arrive about every 10 ms. If each one restarted the wait, the
// request would not end while they kept coming.
TEST_F(EthTransfer, unrelatedTrafficDoesNotPostponeTheTimeOut)
{
    FakeNetController fake(at("127.0.0.2"));
    fake.on(4, Reaction{.silent = true});
    start(configFor(fake.port()));
    Stranger stranger("127.0.0.9");

    post(NET_TRANSPORT_UDP, 4, fake.address());
    ASSERT_TRUE(fake.waitForFrames(1, 5s));
    // Copied before the thread starts, so the thread reads the port without calling the fake, and
    // the same frame gives the starting time.
    const auto first = fake.frames()[0];
    std::atomic<bool> done = false;
    std::thread noise([&] {
        while (!done) {
            stranger.sendTo(first.peerPort, {'n', 'o', 'i', 's', 'e'});
            std::this_thread::sleep_for(10ms);
        }
    });
    // The result is kept and checked after the join. A failed ASSERT returns from the test, and
    // destroying a thread that is still joinable ends the whole program.
    const bool ended = waitForEnd(5s);
    done = true;
    noise.join();

    ASSERT_TRUE(ended);
    const auto messages = host.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].status, 1);
    // The time runs from the first send to the report, 9090 ms at full scale, with a fixed 300 ms
    // for scheduling under the extra load.
    EXPECT_LT(msBetween(first.at, messages[0].at), 9090 * kScale + 300);
    // The noise must not bring sends forward or suppress them either: the count is that of an
    // undisturbed request.
    EXPECT_EQ(fake.framesOf(4).size(), 5u);
}

// A broadcast nobody answers ends like a request to a single controller: five sends, then one
// reply message with status 1.
TEST_F(EthTransfer, broadcastIsSentFiveTimesThenReportedUnanswered)
{
    FakeNetController fake(hearingBroadcasts(0, 1));
    fake.on(4, Reaction{.silent = true});
    start(configFor(fake.port()));

    post(NET_TRANSPORT_UDP, 4, 0xFFFFFFFF);

    ASSERT_TRUE(waitForEnd());
    const auto messages = host.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].status, 1);
    EXPECT_EQ(messages[0].address, 0xFFFFFFFFu);  // the request's address, not where it went
    const auto frames = fake.framesOf(4);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_TRUE(frames[0].udp);
}

// Fixes the schedule itself, which the scaled tests cannot measure finely. The gaps between sends
// are 1010, 1020, 2010 and 2020 ms, and the report follows 3030 ms after the last send, at 9090.
TEST_F(EthTransfer, udpResendScheduleInRealTime)
{
    FakeNetController fake(at("127.0.0.2"));
    fake.on(4, Reaction{.silent = true});
    start(configFor(fake.port(), "127.0.0.2", 1.0));

    post(NET_TRANSPORT_UDP, 4, fake.address());
    // Must be longer than the 9.09 seconds the request takes at a scale of 1.
    ASSERT_TRUE(waitForEnd(15s));

    const auto frames = fake.framesOf(4);
    // Also protects the loop below, which indexes the five expected times by frame.
    ASSERT_EQ(frames.size(), 5u);
    const double expected[] = {0, 1010, 2030, 4040, 6060};
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_NEAR(msBetween(frames[0].at, frames[i].at), expected[i], 120) << "send " << i;
    EXPECT_NEAR(msBetween(frames[0].at, host.messages().at(0).at), 9090, 120);
}

// The answer comes from the fake's own address, which differs from the one asked. A request to a
// single controller would ignore such a reply; for a broadcast it counts and is reported under the
// address the caller used.
TEST_F(EthTransfer, broadcastAnswerIsReportedUnderTheBroadcastAddress)
{
    FakeNetController fake(hearingBroadcasts(0, 1));
    start(configFor(fake.port()));

    post(NET_TRANSPORT_UDP, 18, 0xFFFFFFFF);

    ASSERT_TRUE(host.waitForCount(1));
    const auto m = host.messages()[0];
    EXPECT_EQ(m.status, 0);
    EXPECT_EQ(m.command, 18u);
    EXPECT_EQ(m.address, 0xFFFFFFFFu);
}

// A scan does not end at its first answer: it goes through all five sends, reports a device when
// it answers, and closes with a status 1 message. Later sends list the devices already found.
TEST_F(EthTransfer, scanCollectsEveryDeviceOnceThenCompletes)
{
    FakeNetController first(hearingBroadcasts(0, 1));
    // Shares the first fake's port, since the library is configured with a single destination
    // port.
    FakeNetController second(hearingBroadcasts(first.port(), 2));
    FakeNetController third(hearingBroadcasts(first.port(), 3));
    start(configFor(first.port()));

    post(NET_TRANSPORT_UDP, 17, 0xFFFFFFFF, {}, 0, 0, 9, kDialog);

    ASSERT_TRUE(waitForEnd());
    const auto messages = host.messages();
    ASSERT_EQ(messages.size(), 4u);
    // The devices may answer in any order, so the records are compared as a set. A device reported
    // twice would leave one of the three missing.
    std::set<std::vector<std::uint8_t>> found;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(messages[i].status, 0);
        EXPECT_EQ(messages[i].command, 17u);
        EXPECT_EQ(messages[i].data.size(), 20u);
        found.insert(messages[i].data);
    }
    EXPECT_EQ(found, (std::set<std::vector<std::uint8_t>>{first.scanRecord(), second.scanRecord(), third.scanRecord()}));
    EXPECT_EQ(messages[3].status, 1);  // the normal end of a scan
    const auto sends = first.framesOf(17);
    ASSERT_EQ(sends.size(), 5u);
    EXPECT_TRUE(sends[0].data.empty());
    // Each identifier is 6 bytes, so three give 18. All three must have been taken in before the
    // second send.
    for (std::size_t i = 1; i < sends.size(); ++i)
        EXPECT_EQ(sends[i].data.size(), 18u);  // the three identifiers found
}

// The listing in later sends does not silence this fake, so the library itself must recognise the
// repeated record.
TEST_F(EthTransfer, deviceThatKeepsAnsweringIsReportedOnce)
{
    FakeNetController fake(hearingBroadcasts(0, 1));
    fake.on(17, Reaction{.data = fake.scanRecord()});  // answers every send, listed or not
    start(configFor(fake.port()));

    post(NET_TRANSPORT_UDP, 17, 0xFFFFFFFF);

    ASSERT_TRUE(waitForEnd());
    const auto messages = host.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].status, 0);
    EXPECT_EQ(messages[1].status, 1);
    // One identifier of 6 bytes, although the device answered again and again: repeats are not
    // added to the list either.
    EXPECT_EQ(fake.framesOf(17).back().data.size(), 6u);
}

// A scan must stay within a limit on devices and on frame size however many answers come in.
TEST_F(EthTransfer, scanAnswersAreBounded)
{
    FakeNetController fake(hearingBroadcasts(0, 1));
    fake.on(17, Reaction{.silent = true});
    start(configFor(fake.port()));
    // One socket plays all 400 devices, so they share a source address and the library can tell
    // them apart only by their records.
    Stranger crowd("127.0.0.9");

    post(NET_TRANSPORT_UDP, 17, 0xFFFFFFFF);
    ASSERT_TRUE(fake.waitForFrames(1, 5s));
    const std::uint16_t port = fake.frames()[0].peerPort;
    for (unsigned device = 0; device < 400; ++device) {
        std::vector<std::uint8_t> record(20, 0);
        record[0] = 0x60;
        // Two bytes hold the device number, as 400 does not fit in one: device 300 becomes 0x01,
        // 0x2C. All the records thus differ.
        record[4] = std::uint8_t(device >> 8);
        record[5] = std::uint8_t(device);
        crowd.sendTo(port, FakeNetController::replyFrame(17, 0, 0, record));
        if (device % 50 == 49)
            std::this_thread::sleep_for(5ms);  // let the socket buffer drain
    }

    ASSERT_TRUE(waitForEnd());
    const auto answers = replies(host.messages());
    // The one on top is the closing message with status 1, which comes even when the device limit
    // was reached.
    EXPECT_EQ(answers.size(), NetNode::kMaxScanDevices + 1);
    // The 12 bytes are the header and tail around the listed identifiers.
    for (const auto& frame : fake.framesOf(17))
        EXPECT_LE(frame.data.size() + 12, NetNode::kMaxScanFrame);
    // Shows that the list really grew large, so the limit above was put to the test. At 6 bytes
    // each, more than 1400 bytes means at least 234 identifiers.
    EXPECT_GT(fake.framesOf(17).back().data.size(), 1400u);
}

TEST_F(EthTransfer, refusedConnectionIsRetriedThenReportedOnce)
{
    // Serves to supply a port; the request goes to that port on another address, where the
    // connection is refused.
    FakeNetController fake(at("127.0.0.2"));
    start(configFor(fake.port()));

    post(NET_TRANSPORT_TCP, 4, ip("127.0.0.3"));  // nothing listens there

    ASSERT_TRUE(waitForEnd());
    // The retries each meet a refusal, so a second error would show up in this time if they were
    // reported one by one.
    std::this_thread::sleep_for(200ms);
    const auto messages = host.messages();
    ASSERT_EQ(messages.size(), 1u);
    // A refusal ends in an error message, whereas a connection that stays pending ends in a reply
    // with status 1.
    EXPECT_EQ(messages[0].message, NET_MSG_ERROR);
    EXPECT_EQ(messages[0].error, NetErrors::kRefused);
    EXPECT_EQ(messages[0].window, kDialog);
}

// A controller that never takes the connection is one that never answers:
// the request ends like any unanswered one.
TEST_F(EthTransfer, tcpConnectionThatIsNeverTakenEndsAsUnansweredInTime)
{
    FullListener peer("127.0.0.5");
    // Until the queue is full the system would still complete a connection, and the request would
    // wait for a reply instead of for the connect.
    ASSERT_TRUE(peer.waitUntilFull());
    start(configFor(peer.port()));

    const auto posted = std::chrono::steady_clock::now();
    post(NET_TRANSPORT_TCP, 4, peer.address(), {}, 0, 0, 3);

    ASSERT_TRUE(waitForEnd());
    std::this_thread::sleep_for(100ms);
    const auto messages = host.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, NET_MSG_REPLY);
    EXPECT_EQ(messages[0].command, 4u);
    EXPECT_EQ(messages[0].status, 1);
    EXPECT_FALSE(messages[0].hasData);
    EXPECT_EQ(messages[0].tag, 3u);
    // Counted from the post, as there is no frame to count from. The budget is the 9990 ms of
    // connecting, not the 990 ms of waiting for a reply.
    EXPECT_GE(msBetween(posted, messages[0].at), 9990 * kScale * 0.95);
}

// The limit is twenty TCP connections. A request for one more address is refused while all of them
// are busy, but takes the place of an idle one later.
TEST_F(EthTransfer, twentyFirstControllerWaitsForAnIdleConnection)
{
    FakeNetController fake(at("127.0.0.40"));
    start(configFor(fake.port()));

    // Twenty busy connections: nothing listens at these addresses, so each keeps retrying for its budget.
    for (int k = 10; k < 30; ++k)
        post(NET_TRANSPORT_TCP, 4, ip(("127.0.0." + std::to_string(k)).c_str()), {}, 0, 0, std::uint32_t(k));
    post(NET_TRANSPORT_TCP, 4, fake.address(), {}, 0, 0, 99);

    // The refusal comes at once, while the twenty are still retrying, so it must be the first
    // message although it was posted last.
    ASSERT_TRUE(host.waitUntil([](const auto& ms) { return !ms.empty(); }));
    auto first = host.messages().front();
    EXPECT_EQ(first.tag, 99u);
    EXPECT_EQ(first.error, NetErrors::kTooManySockets);
    // The refused request must not have reached the controller.
    EXPECT_TRUE(fake.frames().empty());

    // Once they have given up and fallen idle, one of them is freed to make room.
    ASSERT_TRUE(host.waitForCount(21));
    std::this_thread::sleep_for(100ms);  // the sweep moves them to the idle list
    // Idle connections still count towards the limit, so all twenty places are taken when the next
    // request comes.
    EXPECT_EQ(transfer->connectionCount(NET_TRANSPORT_TCP), 20u);
    post(NET_TRANSPORT_TCP, 4, fake.address(), {}, 0, 0, 100);
    ASSERT_TRUE(host.waitForCount(22));
    EXPECT_EQ(host.messages().back().tag, 100u);
    EXPECT_EQ(host.messages().back().status, 0);
    // Still twenty: one was given up for the new address and the limit was not exceeded.
    EXPECT_EQ(transfer->connectionCount(NET_TRANSPORT_TCP), 20u);
}

// For UDP the limit is a single connection, so a second address is refused while the first still
// waits for its answer.
TEST_F(EthTransfer, oneUdpConnectionServesOneAddressAtATime)
{
    FakeNetController quiet(at("127.0.0.2"));
    quiet.on(4, Reaction{.silent = true});
    // Uses the same port on another address, so the two differ in address alone and one configured
    // port reaches both.
    FakeNetController other(at("127.0.0.3", quiet.port()));
    start(configFor(quiet.port()));

    post(NET_TRANSPORT_UDP, 4, quiet.address(), {}, 0, 0, 1);
    // Makes sure the first request holds the connection before the second is posted.
    ASSERT_TRUE(quiet.waitForFrames(1, 5s));
    post(NET_TRANSPORT_UDP, 4, other.address(), {}, 0, 0, 2);
    ASSERT_TRUE(host.waitForCount(1));
    EXPECT_EQ(host.messages()[0].tag, 2u);
    EXPECT_EQ(host.messages()[0].error, NetErrors::kTooManySockets);

    ASSERT_TRUE(host.waitForCount(2));  // the first times out and falls idle
    std::this_thread::sleep_for(100ms);
    post(NET_TRANSPORT_UDP, 4, other.address(), {}, 0, 0, 3);
    ASSERT_TRUE(host.waitForCount(3));
    // The messages arrive as tag 2 refused, tag 1 timed out, tag 3 answered, so the third one is
    // at index 2.
    EXPECT_EQ(host.messages()[2].tag, 3u);
    EXPECT_EQ(host.messages()[2].status, 0);
    EXPECT_EQ(transfer->connectionCount(NET_TRANSPORT_UDP), 1u);
}

TEST_F(EthTransfer, loopbackGuardRefusesOtherDestinationsBeforeAnySocket)
{
    start(configFor(6101));

    post(NET_TRANSPORT_TCP, 4, ip("192.0.2.1"), {}, 0, 0, 1);
    post(NET_TRANSPORT_UDP, 4, ip("192.0.2.1"), {}, 0, 0, 2);

    ASSERT_TRUE(host.waitForCount(2));
    for (const auto& m : host.messages()) {
        EXPECT_EQ(m.message, NET_MSG_ERROR);
        EXPECT_EQ(m.error, NetErrors::kAccessDenied);
    }
    EXPECT_EQ(transfer->connectionCount(NET_TRANSPORT_TCP), 0u);
    EXPECT_EQ(transfer->connectionCount(NET_TRANSPORT_UDP), 0u);
}

// The value 7 stands for neither TCP nor UDP here; such a request must still end with a message to
// the window, not vanish.
TEST_F(EthTransfer, unknownTransportIsRefused)
{
    start(configFor(6101));
    post(7, 4, ip("127.0.0.2"));
    ASSERT_TRUE(host.waitForCount(1));
    EXPECT_EQ(host.messages()[0].error, NetErrors::kProtocolUnsupported);
}

TEST_F(EthTransfer, replyForAClosedWindowGoesToTheStartupWindow)
{
    FakeNetController fake(at("127.0.0.2"));
    // Leaves time to close the window after the request has gone out but before its answer comes
    // back.
    fake.on(4, Reaction{.delay = 100ms});
    start(configFor(fake.port()));

    post(NET_TRANSPORT_TCP, 4, fake.address());
    ASSERT_TRUE(fake.waitForFrames(1, 5s));
    host.closeWindow(kDialog);
    ASSERT_TRUE(host.waitForCount(1));
    EXPECT_EQ(host.messages()[0].window, kMainWindow);

    // With the startup window gone as well there is nowhere left to fall back to. The request is
    // still sent, and the wait below lets its answer arrive before the count is checked.
    host.closeWindow(kMainWindow);
    post(NET_TRANSPORT_TCP, 5, fake.address());
    ASSERT_TRUE(fake.waitForFrames(2, 5s));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(host.messages().size(), 1u);  // no window left: dropped
}

TEST_F(EthTransfer, startupTwiceKeepsTheFirstWindowAndPostAfterReleaseIsRefused)
{
    FakeNetController fake(at("127.0.0.2"));
    fake.on(4, Reaction{.delay = 100ms});
    start(configFor(fake.port()));
    // A second startup reports success but changes nothing: the message below still falls back to
    // kMainWindow, not to kDialog.
    EXPECT_EQ(transfer->startup(kDialog, host.host()), 1);

    post(NET_TRANSPORT_TCP, 4, fake.address(), {}, 0, 0, 5, NetWindow(999));  // not a window
    ASSERT_TRUE(host.waitForCount(1));
    EXPECT_EQ(host.messages()[0].window, kMainWindow);

    EXPECT_EQ(transfer->release(), 0);
    post(NET_TRANSPORT_TCP, 4, fake.address(), {}, 0, 0, 6);
    // There is no wait before this check, so a refusal that came later from another thread would
    // fail it. It must be an ASSERT because the lines below read index 1.
    ASSERT_EQ(host.messages().size(), 2u);  // answered at once, on this thread
    EXPECT_EQ(host.messages()[1].message, NET_MSG_ERROR);
    EXPECT_EQ(host.messages()[1].error, 0);
    EXPECT_EQ(host.messages()[1].tag, 6u);
}

// The window host holds a delivery back while release is called. Release must give that delivery
// up instead of waiting for it, drop the second request too, and leave no connection behind.
TEST_F(EthTransfer, releaseReturnsPromptlyWhileAReplyIsBeingDelivered)
{
    FakeNetController fake(at("127.0.0.2"));
    start(configFor(fake.port()));
    // Set before the posts, so the first reply is already held when it is delivered.
    host.holdDeliveries();

    post(NET_TRANSPORT_TCP, 4, fake.address());
    post(NET_TRANSPORT_TCP, 5, fake.address());
    ASSERT_TRUE(host.waitUntilDelivering());

    const auto began = std::chrono::steady_clock::now();
    host.beginRelease();
    EXPECT_EQ(transfer->release(), 0);
    EXPECT_LT(msBetween(began, std::chrono::steady_clock::now()), 500);
    EXPECT_EQ(transfer->connectionCount(NET_TRANSPORT_TCP), 0u);
    EXPECT_TRUE(host.messages().empty());
}

// Here the delivery under way does finish, after 300 ms, and release waits for it. The reply to
// the second request must not follow.
TEST_F(EthTransfer, releaseWaitsForASlowDeliveryAndSendsNothingAfter)
{
    FakeNetController fake(at("127.0.0.2"));
    start(configFor(fake.port()));
    host.slowDeliveries(300ms);

    post(NET_TRANSPORT_TCP, 4, fake.address());
    post(NET_TRANSPORT_TCP, 5, fake.address());
    ASSERT_TRUE(host.waitUntilDelivering());

    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(transfer->release(), 0);
    EXPECT_LT(msBetween(began, std::chrono::steady_clock::now()), 1000);
    const auto count = host.messages().size();
    // The first reply was recorded by the time release returned; the count is taken again after
    // 200 ms to catch a late one.
    EXPECT_EQ(count, 1u);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(host.messages().size(), count);
}

// Release waits for the delivery, and the delivery waits for the handler. A post from the handler
// that waited for release in turn would block all three, so it has to be refused straight away.
TEST_F(EthTransfer, handlerPostingDuringReleaseIsRefusedAtOnce)
{
    FakeNetController fake(at("127.0.0.2"));
    start(configFor(fake.port()));
    host.slowDeliveries(300ms);
    // The refusal is itself a message, so posting on replies alone keeps the handler from
    // answering its own refusals without end. The address is copied, so the handler does not
    // depend on the fake.
    host.onEachMessage([this, address = fake.address()](const Message& m) {
        if (m.message == NET_MSG_REPLY)
            post(NET_TRANSPORT_TCP, 5, address, {}, 0, 0, 77);
    });

    post(NET_TRANSPORT_TCP, 4, fake.address());
    ASSERT_TRUE(host.waitUntilDelivering());
    EXPECT_EQ(transfer->release(), 0);

    const auto messages = host.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].message, NET_MSG_ERROR);
    EXPECT_EQ(messages[1].tag, 77u);
}
