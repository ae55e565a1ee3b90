/*
 * Sends a program or firmware file as a chain of requests, one per acknowledged step. open checks
 * the file and computes its block count, nextRequest builds the request for the current state, and
 * handleReply moves the state on once the controller has answered. The file descriptor's read
 * position is part of that state: blocks are read strictly forward, so nextRequest is to be called
 * once per step, and a repeat over the network must reuse the request already built. An error
 * status ends the transfer, with two exceptions decided in handleReply.
 */
#include "NetTransfer.h"

#include "BigEndian.h"
#include "NetErrors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::uint8_t kAnnounceProgram = 8, kFirstPart = 9, kProgramBlock = 10, kProgramEnd = 15;
constexpr std::uint8_t kAnnounceFirmware = 11, kFirmwareSize = 12, kFirmwareBlock = 13, kFirmwareEnd = 16;
constexpr std::uint16_t kUnknownCommand = 2, kWaitingForInitialization = 9;

std::string pathOf(const NetRequest& start)
{
    // Data without a zero byte is taken whole as the path.
    const auto zero = std::find(start.data.begin(), start.data.end(), 0);
    return std::string(start.data.begin(), zero);
}

// Loops because read may deliver fewer bytes than asked for; false means an error or a file that
// ended early.
bool readExactly(int fd, std::uint8_t* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

std::optional<std::uint16_t> blocksOf(std::uint64_t bytes)
{
    // Rounds up, so a partial block counts: 1000 bytes give 1, 1001 give 2, and 0 give 0.
    const std::uint64_t count = (bytes + NetTransfer::kBlockSize - 1) / NetTransfer::kBlockSize;
    if (count > 0xFFFF)
        return std::nullopt;
    return std::uint16_t(count);
}

} // namespace

std::optional<std::uint16_t> NetTransfer::programBlockCount(std::uint64_t fileSize)
{
    // The first part has a fixed size, so a shorter file is refused. A file of 2300 bytes leaves
    // 2100 after it, which makes 3 blocks.
    if (fileSize < kFirstPartSize)
        return std::nullopt;
    return blocksOf(fileSize - kFirstPartSize);
}

std::optional<std::uint16_t> NetTransfer::firmwareBlockCount(std::uint64_t bodySize)
{
    return blocksOf(bodySize);
}

std::uint8_t NetTransfer::scrambleByte(std::uint16_t key)
{
    // The key's two bytes folded together, odd and even bits swapped.
    const std::uint8_t folded = std::uint8_t(key ^ (key >> 8));
    // For key 0x1234 the fold gives 0x26; its even bits 0x04 move up to 0x08, its odd bits 0x22
    // move down to 0x11, and the result is 0x19.
    return std::uint8_t(((folded & 0x55) << 1) | ((folded & 0xAA) >> 1));
}

std::vector<std::uint8_t> NetTransfer::firmwareTimeData(std::time_t now)
{
    const auto seconds = std::uint32_t(now);
    return {std::uint8_t(seconds), std::uint8_t(seconds >> 8), std::uint8_t(seconds >> 16), std::uint8_t(seconds >> 24)};
}

NetTransfer::OpenResult NetTransfer::open(const NetRequest& start)
{
    const int fd = ::open(pathOf(start).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {nullptr, NetErrors::windowsFileError(errno)};

    const Kind kind = start.command == kAnnounceProgram ? Kind::Program : Kind::Firmware;
    // From here the transfer owns fd, so each early return below closes it through the destructor.
    std::unique_ptr<NetTransfer> transfer(new NetTransfer(kind, fd, start.window, start.tag));
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return {nullptr, NetErrors::windowsFileError(errno)};
    // Opening a directory read-only succeeds, so it has to be turned away here.
    if (!S_ISREG(info.st_mode))
        return {nullptr, NetErrors::windowsFileError(EISDIR)};
    const auto fileSize = std::uint64_t(info.st_size);

    if (kind == Kind::Program) {
        const auto count = programBlockCount(fileSize);
        if (!count || fileSize > 0xFFFFFFFF)
            return {nullptr, NetErrors::kFileInvalidData};
        transfer->size_ = std::uint32_t(fileSize);
        transfer->blockCount_ = *count;
        return {std::move(transfer), 0};
    }

    std::uint8_t header[kFirmwareHeaderSize];
    // Reading the header also leaves the file position at the body, where the first readBlock
    // continues.
    if (fileSize < kFirmwareHeaderSize || !readExactly(fd, header, sizeof header))
        return {nullptr, NetErrors::kFileInvalidData};
    const auto count = firmwareBlockCount(fileSize - kFirmwareHeaderSize);
    if (!count || fileSize - kFirmwareHeaderSize > 0xFFFFFFFF)
        return {nullptr, NetErrors::kFileInvalidData};
    transfer->key_ = header[kFirmwareKeyOffset];
    transfer->size_ = std::uint32_t(fileSize - kFirmwareHeaderSize);
    transfer->blockCount_ = *count;
    return {std::move(transfer), 0};
}

NetTransfer::NetTransfer(Kind kind, int fd, NetWindow window, std::uint32_t tag)
    : kind_(kind), fd_(fd), window_(window), tag_(tag)
{
}

NetTransfer::~NetTransfer()
{
    ::close(fd_);
}

std::vector<std::uint8_t> NetTransfer::readBlock(std::uint32_t size)
{
    std::vector<std::uint8_t> block(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd_, block.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    // Cut to what was read, so the last block carries no padding.
    block.resize(done);
    return block;
}

// Requests by state. Program file (argA 0):
//   Announce  8   argB block count   no data
//   Start     9   argB 0             first 200 bytes of the file
//   Blocks   10   argB index (1..)   next 1000 bytes (fewer for the last)
//   End      15   argB index         no data
// Firmware (argA = key):
//   Announce 11   argB 0             4 bytes: time, least significant byte first
//   Start    12   argB block count   4 bytes: body size, big-endian
//   Blocks   13   argB index (0..)   next 1000 body bytes, scrambled
//   End      16   argB index         no data
NetRequest NetTransfer::nextRequest(std::uint32_t address)
{
    NetRequest request;
    request.address = address;
    request.window = window_;
    request.tag = tag_;
    request.transferStep = true;
    const bool program = kind_ == Kind::Program;
    request.argA = program ? 0 : key_;

    switch (state_) {
    case State::Announce:
        request.command = program ? kAnnounceProgram : kAnnounceFirmware;
        request.argB = program ? blockCount_ : 0;
        if (!program)
            request.data = firmwareTimeData(std::time(nullptr));
        break;
    case State::Start:
        if (program) {
            request.command = kFirstPart;
            request.argB = 0;
            request.data = readBlock(kFirstPartSize);
        } else {
            request.command = kFirmwareSize;
            request.argB = blockCount_;
            request.data.resize(4);
            BigEndian::putU32(request.data.data(), size_);
        }
        break;
    case State::Blocks:
        request.command = program ? kProgramBlock : kFirmwareBlock;
        request.argB = blockIndex_;
        request.data = readBlock(kBlockSize);
        if (!program) {
            const std::uint8_t scramble = scrambleByte(key_);
            // Exclusive-or with the same byte a second time restores the original.
            for (auto& byte : request.data)
                byte ^= scramble;
        }
        break;
    case State::End:
        request.command = program ? kProgramEnd : kFirmwareEnd;
        request.argB = blockIndex_;
        break;
    }
    return request;
}

void NetTransfer::enterBlocks(std::uint16_t firstIndex)
{
    // Set even when no blocks follow, because the End request sends it as argB: 1 for a 200-byte
    // program file.
    blockIndex_ = firstIndex;
    // A file with nothing after its first part goes straight to the end step.
    state_ = blockCount_ == 0 ? State::End : State::Blocks;
}

NetTransfer::Outcome NetTransfer::handleReply(std::uint8_t command, std::uint16_t status, std::uint16_t replyArgB,
                                              std::uint16_t sentArgB)
{
    if (status != 0) {
        // A controller that does not know the program end command still completes the transfer,
        // and the status is reported as 0.
        if (command == kProgramEnd && status == kUnknownCommand)
            return {Outcome::Finished, 0};
        // state_ stays at Announce, so the transfer has not moved on when the step is sent again.
        if (command == kAnnounceFirmware && status == kWaitingForInitialization)
            return {Outcome::WaitForInitialization, status};
        return {Outcome::Finished, status};
    }

    switch (command) {
    case kAnnounceProgram:
    case kAnnounceFirmware:
        state_ = State::Start;
        break;
    case kFirstPart:
        enterBlocks(1);
        break;
    case kFirmwareSize:
        enterBlocks(0);
        break;
    case kProgramBlock:
    case kFirmwareBlock:
        // A late answer to an earlier block must not advance the index, or the numbers would no
        // longer match the data read from the file.
        if (replyArgB != sentArgB)
            return {Outcome::Stale, status};
        blockIndex_ = std::uint16_t(replyArgB + 1);
        // Program blocks count from 1 and firmware blocks from 0, hence the two tests. With 3
        // blocks, a program ends after reply 3 with index 4, firmware after reply 2 with index 3.
        if (command == kProgramBlock ? blockIndex_ > blockCount_ : blockIndex_ >= blockCount_)
            state_ = State::End;
        break;
    case kProgramEnd:
    case kFirmwareEnd:
        return {Outcome::Finished, status};
    }
    return {Outcome::Next, status};
}
