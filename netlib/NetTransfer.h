#pragma once

#include "NetRequest.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

// One screen-image (command 8) or firmware (command 11) file on its way to a
// controller: announce, first part, numbered 1000-byte blocks, end. Each step
// waits for its reply before the next request is built.
class NetTransfer {
public:
    enum class Kind { Program, Firmware };
    enum class State { Announce, Start, Blocks, End };

    static constexpr std::uint32_t kFirstPartSize = 200;
    static constexpr std::uint32_t kFirmwareHeaderSize = 20;
    static constexpr std::uint32_t kBlockSize = 1000;
    static constexpr std::uint8_t kFirmwareKeyOffset = 18;

    // What the connection does after a matching reply to a transfer step.
    struct Outcome {
        enum Action {
            Next,            // report, then build the next step
            Stale,           // a block number other than the one in flight: ignore, wait on
            Finished,        // report, then the transfer is over
            WaitForInitialization  // report, pause, then send the same step again
        } action;
        std::uint16_t reportedStatus;
    };

    struct OpenResult {
        std::unique_ptr<NetTransfer> transfer;
        int error = 0;  // Windows file error when transfer is null
    };

    // The starting request's data is the file's path, ending with a zero byte.
    static OpenResult open(const NetRequest& start);

    static bool startsTransfer(std::uint32_t command) { return command == 8 || command == 11; }

    // Block counts; nullopt when the file cannot be sent (too short, or more blocks than 16 bits hold).
    static std::optional<std::uint16_t> programBlockCount(std::uint64_t fileSize);
    static std::optional<std::uint16_t> firmwareBlockCount(std::uint64_t bodySize);

    // The byte every firmware block byte is combined with by exclusive-or.
    static std::uint8_t scrambleByte(std::uint16_t key);

    // Command 11 data: seconds since 1970-01-01 00:00 UTC, least significant byte first.
    static std::vector<std::uint8_t> firmwareTimeData(std::time_t now);

    ~NetTransfer();
    NetTransfer(const NetTransfer&) = delete;
    NetTransfer& operator=(const NetTransfer&) = delete;

    // The request for the current state, reading the next block from the file.
    NetRequest nextRequest(std::uint32_t address);
    Outcome handleReply(std::uint8_t command, std::uint16_t status, std::uint16_t replyArgB, std::uint16_t sentArgB);

    Kind kind() const { return kind_; }
    State state() const { return state_; }
    std::uint16_t blockCount() const { return blockCount_; }

private:
    NetTransfer(Kind kind, int fd, NetWindow window, std::uint32_t tag);
    std::vector<std::uint8_t> readBlock(std::uint32_t size);
    void enterBlocks(std::uint16_t firstIndex);

    Kind kind_;
    int fd_;
    NetWindow window_;
    std::uint32_t tag_;
    State state_ = State::Announce;
    std::uint32_t size_ = 0;
    std::uint16_t key_ = 0;
    std::uint16_t blockCount_ = 0;
    std::uint16_t blockIndex_ = 0;
};
