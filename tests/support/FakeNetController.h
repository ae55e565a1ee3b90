#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A controller's network side for protocol tests: a TCP listener and a UDP
// socket on a loopback address, answering frames as a controller does,
// scriptable per command, recording every frame it saw and rebuilding the
// files that are transferred to it. Its frame codec is its own, written from
// the protocol tables, so it checks the library rather than echoing it.
class FakeNetController {
public:
    struct Options {
        std::string address = "127.0.0.2";
        std::uint16_t port = 0;       // 0: a free port, the same number for TCP and UDP
        bool tcp = true;
        bool udp = true;
        bool hearBroadcasts = false;  // UDP bound to 0.0.0.0, shared with other fakes on the port
        std::array<std::uint8_t, 6> mac{0x60, 0x00, 0x12, 0x34, 0x56, 0x78};
    };

    // A request frame as the controller received it.
    struct Frame {
        bool udp = false;
        std::uint8_t command = 0;
        std::uint16_t argA = 0;
        std::uint16_t argB = 0;
        std::vector<std::uint8_t> data;
        std::uint16_t peerPort = 0;  // the sender's UDP port
        std::chrono::steady_clock::time_point at;
    };

    // How to answer a command; the default answers status 0 with the request's argB and no data.
    struct Reaction {
        std::uint16_t status = 0;
        std::optional<std::vector<std::uint8_t>> data{};
        std::optional<std::uint16_t> argB{};
        std::chrono::milliseconds delay{0};
        bool silent = false;
        bool badChecksum = false;
        std::optional<std::size_t> truncateTo{};  // send only the first bytes of the frame
        bool disconnect = false;                // TCP: close the connection instead of answering
        bool stopListening = false;             // with disconnect: refuse every later connect
        bool closeAfterAnswer = false;          // TCP: answer, then close the connection
        bool staleFirst = false;                // answer the block before this one first
        std::optional<std::uint8_t> otherCommandFirst{};  // answer this command first
        std::vector<std::uint8_t> noiseFirst{};  // bytes sent ahead of every frame of the answer
        // TCP sends the whole answer glued in one write; cut here, it goes
        // in two writes with a pause between them.
        std::optional<std::size_t> splitAt{};
        std::chrono::milliseconds splitPause{0};
    };

    // What happens to every TCP connection the moment it is taken.
    enum class HangUp {
        Never,
        Close,  // closed at once, an orderly end
        Reset,  // reset at once: the library's receive fails
    };

    FakeNetController();
    explicit FakeNetController(Options options);
    ~FakeNetController();
    FakeNetController(const FakeNetController&) = delete;
    FakeNetController& operator=(const FakeNetController&) = delete;

    std::uint16_t port() const { return port_; }
    std::uint32_t address() const;  // network order, for NetPacket::address
    const Options& options() const { return options_; }

    void on(std::uint8_t command, Reaction reaction);    // every time
    void once(std::uint8_t command, Reaction reaction);  // the next time, before any `on`
    void hangUpEveryConnection(HangUp how);

    std::vector<Frame> frames() const;
    std::vector<Frame> framesOf(std::uint8_t command) const;
    // The requests of `command`, each once: the library sends an unanswered
    // UDP request again after a while (a tenth of a second at a test's time
    // scale), so on a busy machine a late answer brings in a copy.
    std::vector<Frame> requestsOf(std::uint8_t command) const;
    bool waitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;
    int badFrames() const;
    int connectionsAccepted() const;

    // Files rebuilt from a transfer: complete once the end command came in.
    bool programComplete() const;
    std::vector<std::uint8_t> programFile() const;
    bool firmwareComplete() const;
    std::uint16_t firmwareKey() const;
    std::uint32_t firmwareTime() const;
    std::uint32_t firmwareSize() const;
    std::vector<std::uint8_t> firmwareBody() const;

    // The answer to a scan: MAC, 2 unused bytes, IP, net mask, gateway.
    std::vector<std::uint8_t> scanRecord() const;

    // The controllers' descrambling byte for firmware blocks.
    static std::uint8_t scrambleByte(std::uint16_t key);
    // Reply frame: "QZ", command|0x80, status, argB, length, checksum, data, 0xAA.
    static std::vector<std::uint8_t> replyFrame(std::uint8_t command, std::uint16_t status, std::uint16_t argB,
                                                const std::vector<std::uint8_t>& data);

private:
    void run();
    void accept();
    // Opens the listener and the UDP socket as the options say; false when
    // the UDP port is taken.
    bool openSockets();
    void closeSockets();
    bool serveStream(int fd, std::vector<std::uint8_t>& pending);  // false: close the connection
    void serveDatagram();
    // Returns false when the connection is to be closed.
    bool answer(const Frame& frame, int fd, const void* to, unsigned toLength);
    Reaction reactionFor(std::uint8_t command);
    void remember(const Frame& frame);
    bool sleepInterruptibly(std::chrono::milliseconds delay);
    static std::optional<Frame> parseRequest(const std::vector<std::uint8_t>& bytes, std::size_t& consumed, bool& bad);

    Options options_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    int udp_ = -1;
    int stopFd_ = -1;
    std::map<int, std::vector<std::uint8_t>> connections_;  // accepted connections and their unread bytes
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Frame> frames_;
    std::map<std::uint8_t, Reaction> always_;
    std::map<std::uint8_t, std::deque<Reaction>> next_;
    int badFrames_ = 0;
    int accepted_ = 0;
    HangUp hangUp_ = HangUp::Never;

    // Program file: first part, blocks by number.
    std::uint16_t programBlocks_ = 0;
    std::vector<std::uint8_t> programFirst_;
    std::map<std::uint16_t, std::vector<std::uint8_t>> programBlockData_;
    bool programComplete_ = false;
    // Firmware: key, time, size, blocks by number (descrambled).
    std::uint16_t firmwareKey_ = 0;
    std::uint32_t firmwareTime_ = 0;
    std::uint32_t firmwareSize_ = 0;
    std::map<std::uint16_t, std::vector<std::uint8_t>> firmwareBlockData_;
    bool firmwareComplete_ = false;
};
