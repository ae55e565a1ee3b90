/*
 * Plays a network controller for tests: it listens on TCP and UDP, decodes request frames, records
 * them and answers as the test has told it to. One background thread runs the poll loop; stream
 * bytes and datagrams both pass through parseRequest() and then answer(), which records the frame,
 * picks a reaction and sends the reply with any faults asked for. Test threads set reactions and
 * read results through methods that share mutex_ with that thread. The destructor wakes the loop
 * through stopFd_ and joins it before closing what it uses.
 */
#include "FakeNetController.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace {

// Request frame as the controller reads it:
//  0 "QZ" | 2 command | 3 argA (2, big-endian) | 5 argB (2) | 7 length n (2)
//  9 checksum (2, sum of every other byte) | 11 data (n) | 11+n 0xAA
constexpr std::size_t kHeader = 11;

// Reads two bytes with the high one first: 0x01 0x02 gives 0x0102, or 258. The caller makes sure
// both bytes exist.
std::uint16_t be16(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }

// Skips offsets 9 and 10, where the checksum itself lies, so the same function serves to fill in a
// reply and to verify a request. The sum is kept to its low 16 bits.
std::uint16_t sumExceptChecksum(const std::uint8_t* frame, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        if (i != 9 && i != 10)
            sum += frame[i];
    return std::uint16_t(sum & 0xFFFF);
}

sockaddr_in socketAddress(const std::string& dotted, std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, dotted.c_str(), &address.sin_addr) != 1)
        throw std::runtime_error("FakeNetController: bad address " + dotted);
    return address;
}

// Sends without blocking and waits up to a second at a time for room. A partial send continues
// from where it stopped; any error but EAGAIN or EINTR gives up silently, as when the peer has
// gone. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, which would end the test process.
void sendAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 1000);
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        if (n > 0)
            sent += std::size_t(n);
    }
}

} // namespace

// Gives the one byte that every data byte of a firmware block is XORed with. For key 0x1234 the
// fold is 0x34 ^ 0x12 = 0x26, binary 00100110; swapping within each pair gives 00011001, or 0x19.
std::uint8_t FakeNetController::scrambleByte(std::uint16_t key)
{
    // The controller folds the key's bytes and swaps each pair of neighbouring bits.
    std::uint8_t folded = std::uint8_t((key & 0xFF) ^ ((key >> 8) & 0xFF));
    std::uint8_t swapped = 0;
    for (int bit = 0; bit < 8; bit += 2) {
        swapped |= std::uint8_t(((folded >> bit) & 1) << (bit + 1));
        swapped |= std::uint8_t(((folded >> (bit + 1)) & 1) << bit);
    }
    return swapped;
}

// The reply has the request's layout, with the top bit set in the command and the status in place
// of argA. The checksum goes in last because it covers the closing 0xAA. For command 10, status 0,
// argB 1 and no data, the sum is 0x51 + 0x5A + 0x8A + 0x01 + 0xAA = 0x1E0, stored as 01 E0.
std::vector<std::uint8_t> FakeNetController::replyFrame(std::uint8_t command, std::uint16_t status,
                                                        std::uint16_t argB, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> frame = {'Q', 'Z', std::uint8_t(command | 0x80),
                                       std::uint8_t(status >> 8), std::uint8_t(status),
                                       std::uint8_t(argB >> 8), std::uint8_t(argB),
                                       std::uint8_t(data.size() >> 8), std::uint8_t(data.size()), 0, 0};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(0xAA);
    const std::uint16_t sum = sumExceptChecksum(frame.data(), frame.size());
    frame[9] = std::uint8_t(sum >> 8);
    frame[10] = std::uint8_t(sum);
    return frame;
}

FakeNetController::FakeNetController() : FakeNetController(Options{})
{
}

// The thread starts last, when the sockets and port_ are settled, since run() reads them from its
// first round.
FakeNetController::FakeNetController(Options options) : options_(std::move(options))
{
    stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The UDP socket takes the port the system chose for the TCP listener, and
    // another test running beside this one may hold that port for UDP already:
    // then the pair is opened again on a port of the system's next choice.
    constexpr int kTries = 20;
    // Trying again helps only when the system picks the TCP port. With a fixed port, or with no
    // TCP listener, the first failure throws; otherwise the twentieth does.
    for (int attempt = 1; !openSockets(); ++attempt) {
        closeSockets();
        if (options_.port != 0 || !options_.tcp || attempt == kTries)
            throw std::runtime_error("FakeNetController: cannot bind UDP on " + options_.address);
    }
    thread_ = std::thread(&FakeNetController::run, this);
}

// Returns false only when the UDP bind fails, which the constructor may retry; a TCP failure
// throws at once. After success port_ holds the port really bound, also when the options asked for
// port 0.
bool FakeNetController::openSockets()
{
    const sockaddr_in own = socketAddress(options_.address, options_.port);
    port_ = options_.port;

    if (options_.tcp) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(listener_, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0 || ::listen(listener_, 8) != 0)
            throw std::runtime_error("FakeNetController: cannot listen on " + options_.address);
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
        // Stored before the UDP part, which binds to this same number so that a client can use one
        // port for both protocols.
        port_ = ntohs(bound.sin_port);
    }
    if (options_.udp) {
        udp_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // On Linux a socket bound to one unicast address does not receive broadcasts, so hearing
        // them takes the wildcard address. SO_REUSEADDR then lets several such sockets share the
        // port.
        sockaddr_in local = options_.hearBroadcasts ? socketAddress("0.0.0.0", port_) : socketAddress(options_.address, port_);
        if (options_.hearBroadcasts) {
            const int on = 1;
            ::setsockopt(udp_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        }
        if (::bind(udp_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
            return false;
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        ::getsockname(udp_, reinterpret_cast<sockaddr*>(&bound), &length);
        port_ = ntohs(bound.sin_port);
    }
    return true;
}

// Setting each descriptor to -1 makes a second call harmless, and poll() ignores negative
// descriptors.
void FakeNetController::closeSockets()
{
    for (int* fd : {&listener_, &udp_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// The order matters: the write wakes the loop or a pending delay, and the join guarantees that the
// thread no longer uses the descriptors closed after it.
FakeNetController::~FakeNetController()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(stopFd_, &one, sizeof one);
    thread_.join();
    for (const auto& [fd, pending] : connections_)
        ::close(fd);
    closeSockets();
    if (stopFd_ >= 0)
        ::close(stopFd_);
}

// The result is in network byte order, as sin_addr holds it; scanRecord() converts it before
// taking it apart.
std::uint32_t FakeNetController::address() const
{
    return socketAddress(options_.address, 0).sin_addr.s_addr;
}

// Sets the standing reaction for a command, replacing an earlier one. It applies whenever nothing
// is queued by once().
void FakeNetController::on(std::uint8_t command, Reaction reaction)
{
    std::lock_guard lock(mutex_);
    always_[command] = std::move(reaction);
}

// Queues a reaction for a single request. Queued ones are used up in the order given, ahead of the
// standing reaction, so two calls shape the next two requests of that command.
void FakeNetController::once(std::uint8_t command, Reaction reaction)
{
    std::lock_guard lock(mutex_);
    next_[command].push_back(std::move(reaction));
}

// Takes effect for connections accepted from now on; those already open are left as they are.
void FakeNetController::hangUpEveryConnection(HangUp how)
{
    std::lock_guard lock(mutex_);
    hangUp_ = how;
}

std::vector<FakeNetController::Frame> FakeNetController::frames() const
{
    std::lock_guard lock(mutex_);
    return frames_;
}

std::vector<FakeNetController::Frame> FakeNetController::framesOf(std::uint8_t command) const
{
    std::vector<Frame> matching;
    for (const auto& frame : frames())
        if (frame.command == command)
            matching.push_back(frame);
    return matching;
}

// Folds UDP repeats of one request into a single entry. Each frame is compared only with the last
// one kept, so A, A, B, A gives A, B, A. TCP frames are never folded.
std::vector<FakeNetController::Frame> FakeNetController::requestsOf(std::uint8_t command) const
{
    const auto sameRequest = [](const Frame& a, const Frame& b) {
        return a.udp && b.udp && a.argA == b.argA && a.argB == b.argB && a.data == b.data && a.peerPort == b.peerPort;
    };
    std::vector<Frame> requests;
    for (const auto& frame : framesOf(command))
        if (requests.empty() || !sameRequest(requests.back(), frame))
            requests.push_back(frame);
    return requests;
}

// Counts every frame recorded since the start, not since this call. A frame is recorded before its
// reply goes out, so a true result does not mean that the answer has been sent.
bool FakeNetController::waitForFrames(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return frames_.size() >= count; });
}

int FakeNetController::badFrames() const
{
    std::lock_guard lock(mutex_);
    return badFrames_;
}

int FakeNetController::connectionsAccepted() const
{
    std::lock_guard lock(mutex_);
    return accepted_;
}

bool FakeNetController::programComplete() const
{
    std::lock_guard lock(mutex_);
    return programComplete_;
}

// Joins the first part with blocks 1 up to the announced count, in number order whatever order
// they arrived in. Missing blocks are skipped, so compare the contents and not just the completion
// flag.
std::vector<std::uint8_t> FakeNetController::programFile() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::uint8_t> file = programFirst_;
    for (std::uint16_t block = 1; block <= programBlocks_; ++block) {
        const auto it = programBlockData_.find(block);
        if (it != programBlockData_.end())
            file.insert(file.end(), it->second.begin(), it->second.end());
    }
    return file;
}

bool FakeNetController::firmwareComplete() const
{
    std::lock_guard lock(mutex_);
    return firmwareComplete_;
}

std::uint16_t FakeNetController::firmwareKey() const
{
    std::lock_guard lock(mutex_);
    return firmwareKey_;
}

std::uint32_t FakeNetController::firmwareTime() const
{
    std::lock_guard lock(mutex_);
    return firmwareTime_;
}

std::uint32_t FakeNetController::firmwareSize() const
{
    std::lock_guard lock(mutex_);
    return firmwareSize_;
}

// Joins the blocks already unscrambled by remember(). Gaps are not marked, and the result is not
// measured against firmwareSize_.
std::vector<std::uint8_t> FakeNetController::firmwareBody() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::uint8_t> body;
    for (const auto& [block, data] : firmwareBlockData_)
        body.insert(body.end(), data.begin(), data.end());
    return body;
}

std::vector<std::uint8_t> FakeNetController::scanRecord() const
{
    std::vector<std::uint8_t> record(options_.mac.begin(), options_.mac.end());
    record.insert(record.end(), {0, 0});
    const std::uint32_t ip = ntohl(address());
    for (int shift = 24; shift >= 0; shift -= 8)
        record.push_back(std::uint8_t(ip >> shift));
    record.insert(record.end(), {255, 0, 0, 0, 127, 0, 0, 1});
    return record;
}

// Takes at most one frame from the front of the bytes. No frame with consumed at 0 means that more
// bytes are needed; bad means that consumed bytes must be dropped. The caller does the erasing.
std::optional<FakeNetController::Frame> FakeNetController::parseRequest(const std::vector<std::uint8_t>& bytes,
                                                                        std::size_t& consumed, bool& bad)
{
    consumed = 0;
    bad = false;
    if (bytes.size() < 2)
        return std::nullopt;
    if (bytes[0] != 'Q' || bytes[1] != 'Z') {
        consumed = 1;  // not in step: skip a byte and look again
        bad = true;
        return std::nullopt;
    }
    // The shortest frame is 12 bytes, the header and the closing 0xAA. This check has to come
    // before the length field at offset 7 is read.
    if (bytes.size() < kHeader + 1)
        return std::nullopt;
    const std::size_t n = be16(&bytes[7]);
    if (bytes.size() < kHeader + n + 1)
        return std::nullopt;
    // Set before the checks, so a frame with a wrong end mark or checksum is dropped whole and
    // reading goes on at the byte after it.
    consumed = kHeader + n + 1;
    if (bytes[kHeader + n] != 0xAA || sumExceptChecksum(bytes.data(), consumed) != be16(&bytes[9])) {
        bad = true;
        return std::nullopt;
    }
    Frame frame;
    frame.command = bytes[2];
    frame.argA = be16(&bytes[3]);
    frame.argB = be16(&bytes[5]);
    frame.data.assign(bytes.begin() + kHeader, bytes.begin() + kHeader + std::ptrdiff_t(n));
    return frame;
}

// The thread's loop. Only this thread touches connections_ until the destructor has joined it, so
// that map needs no lock.
void FakeNetController::run()
{
    for (;;) {
        // Rebuilt each round because connections come and go. The first three places are fixed,
        // and a listener or UDP socket that is not open stands there as -1, for which poll()
        // reports nothing.
        std::vector<pollfd> fds = {{stopFd_, POLLIN, 0}, {listener_, POLLIN, 0}, {udp_, POLLIN, 0}};
        for (const auto& [fd, pending] : connections_)
            fds.push_back({fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;

        if (fds[0].revents)
            return;
        if (fds[1].revents)
            accept();
        if (fds[2].revents)
            serveDatagram();
        // Walks the list made before poll(), so erasing from connections_ inside the loop is
        // harmless, and a connection accepted in this round waits for the next.
        for (std::size_t i = 3; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            if (!serveStream(fds[i].fd, connections_[fds[i].fd])) {
                ::close(fds[i].fd);
                connections_.erase(fds[i].fd);
            }
        }
    }
}

void FakeNetController::accept()
{
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    HangUp hangUp;
    {
        std::lock_guard lock(mutex_);
        // Counted before any hang-up, so connectionsAccepted() includes connections dropped at
        // once.
        ++accepted_;
        hangUp = hangUp_;
    }
    if (hangUp != HangUp::Never) {
        // A linger of zero makes close send a reset instead of an orderly end.
        const linger abort{1, 0};
        if (hangUp == HangUp::Reset)
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        ::close(fd);
        return;
    }
    // Each write leaves at once, so a reply cut in two arrives in two pieces.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Creates the empty buffer for the connection's unparsed bytes, which also makes run() poll it
    // from the next round on.
    connections_[fd];
}

// Reads once and handles every whole frame now in the buffer; a partial one stays in pending for
// the next read. False tells run() to close the connection.
bool FakeNetController::serveStream(int fd, std::vector<std::uint8_t>& pending)
{
    std::uint8_t buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
        return false;
    if (n < 0)
        return true;
    pending.insert(pending.end(), buffer, buffer + n);
    for (;;) {
        std::size_t consumed = 0;
        bool bad = false;
        auto frame = parseRequest(pending, consumed, bad);
        // Out-of-step bytes are skipped one at a time and each counts, so three stray bytes before
        // "QZ" add 3 to badFrames_.
        if (bad) {
            std::lock_guard lock(mutex_);
            ++badFrames_;
        }
        pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(consumed));
        if (frame && !answer(*frame, fd, nullptr, 0))
            return false;
        // Stops only when nothing was consumed. After a dropped byte or frame, a good frame may
        // still follow in the buffer.
        if (!frame && consumed == 0)
            return true;
    }
}

// A datagram has to hold a whole frame. Unlike on a stream, an incomplete one counts as bad, since
// the rest cannot follow later, and each bad datagram counts once.
void FakeNetController::serveDatagram()
{
    std::vector<std::uint8_t> bytes(65536);
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t n = ::recvfrom(udp_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n <= 0)
        return;
    bytes.resize(std::size_t(n));
    std::size_t consumed = 0;
    bool bad = false;
    auto frame = parseRequest(bytes, consumed, bad);
    if (!frame) {
        std::lock_guard lock(mutex_);
        ++badFrames_;
        return;
    }
    frame->udp = true;
    frame->peerPort = ntohs(from.sin_port);
    answer(*frame, udp_, &from, fromLength);
}

// Looks first in the queue from once(), then at the standing reaction, then falls back to a
// default one. Only command 17 has a fallback of its own.
FakeNetController::Reaction FakeNetController::reactionFor(std::uint8_t command)
{
    std::lock_guard lock(mutex_);
    auto& queued = next_[command];
    if (!queued.empty()) {
        Reaction reaction = queued.front();
        queued.pop_front();
        return reaction;
    }
    const auto it = always_.find(command);
    if (it != always_.end())
        return it->second;
    Reaction reaction;
    if (command == 17) {
        // A controller already listed in the scan request keeps quiet.
        const auto& last = frames_.back().data;
        // frames_.back() is the request being answered, because answer() calls remember() first.
        // The MAC is searched for at any offset in its data.
        const bool listed = std::search(last.begin(), last.end(), options_.mac.begin(), options_.mac.end()) != last.end();
        reaction.silent = listed;
        reaction.data = scanRecord();
    }
    return reaction;
}

// Stores the frame and updates the record of program and firmware transfers before any reaction is
// chosen, so requests that get no answer are recorded too.
void FakeNetController::remember(const Frame& frame)
{
    std::lock_guard lock(mutex_);
    frames_.push_back(frame);
    frames_.back().at = std::chrono::steady_clock::now();
    switch (frame.command) {
    case 8:
        // Command 8 starts a program transfer and announces its block count in argB. Clearing the
        // old parts keeps an earlier transfer from mixing into this one.
        programBlocks_ = frame.argB;
        programFirst_.clear();
        programBlockData_.clear();
        programComplete_ = false;
        break;
    case 9:
        programFirst_ = frame.data;
        break;
    case 10:
        // Stored by block number, so a block sent twice replaces itself and is not added twice.
        programBlockData_[frame.argB] = frame.data;
        break;
    case 15:
        programComplete_ = true;
        break;
    case 11:
        firmwareKey_ = frame.argA;
        // The low byte comes first here, while the size under command 12 has its high byte first:
        // 01 00 00 00 is 1 as a time but 16777216 as a size. Data shorter than four bytes gives 0.
        firmwareTime_ = frame.data.size() >= 4 ? std::uint32_t(frame.data[0] | frame.data[1] << 8 |
                                                               frame.data[2] << 16 | std::uint32_t(frame.data[3]) << 24)
                                               : 0;
        firmwareBlockData_.clear();
        firmwareComplete_ = false;
        break;
    case 12:
        firmwareSize_ = frame.data.size() >= 4 ? std::uint32_t(frame.data[0]) << 24 | frame.data[1] << 16 |
                                                     frame.data[2] << 8 | frame.data[3]
                                               : 0;
        break;
    case 13: {
        std::vector<std::uint8_t> plain = frame.data;
        // Uses the key in this block's own argA, not the one kept from command 11. XOR undoes
        // itself, so the sender's step restores the plain bytes.
        for (auto& byte : plain)
            byte ^= scrambleByte(frame.argA);
        firmwareBlockData_[frame.argB] = plain;
        break;
    }
    case 16:
        firmwareComplete_ = true;
        break;
    }
    changed_.notify_all();
}

// Returns true when the full delay has passed and false when the controller is being stopped. The
// event is never read back, so it stays set and later waits, and run() itself, see it at once.
bool FakeNetController::sleepInterruptibly(std::chrono::milliseconds delay)
{
    pollfd p{stopFd_, POLLIN, 0};
    return ::poll(&p, 1, int(delay.count())) == 0;
}

// Returns false when the connection is to be closed; the datagram path ignores the result. The
// request is recorded before any delay, and the delay holds up the whole loop, so other clients
// wait as well.
bool FakeNetController::answer(const Frame& frame, int fd, const void* to, unsigned toLength)
{
    remember(frame);
    const Reaction reaction = reactionFor(frame.command);
    if (reaction.delay.count() > 0 && !sleepInterruptibly(reaction.delay))
        return true;
    if (reaction.disconnect && !frame.udp) {
        if (reaction.stopListening && listener_ >= 0) {
            ::close(listener_);
            // Marks the listener as gone, so run() polls nothing in its place and closeSockets()
            // does not close the descriptor again.
            listener_ = -1;
        }
        return false;
    }
    if (reaction.silent)
        return true;

    std::vector<std::vector<std::uint8_t>> pieces;
    if (!reaction.noiseFirst.empty())
        pieces.push_back(reaction.noiseFirst);
    if (reaction.otherCommandFirst)
        pieces.push_back(replyFrame(*reaction.otherCommandFirst, 0, frame.argB, {}));
    // Looks like a late answer to the request before: same command, argB one lower. For argB 0 it
    // wraps to 65535.
    if (reaction.staleFirst)
        pieces.push_back(replyFrame(frame.command, 0, std::uint16_t(frame.argB - 1), {}));
    auto reply = replyFrame(frame.command, reaction.status, reaction.argB.value_or(frame.argB),
                            reaction.data.value_or(std::vector<std::uint8_t>{}));
    // Flips one bit of the checksum's low byte after the frame is built, so everything else in the
    // reply stays right.
    if (reaction.badChecksum)
        reply[10] ^= 0x01;
    if (reaction.truncateTo)
        reply.resize(std::min(reply.size(), *reaction.truncateTo));
    pieces.push_back(std::move(reply));

    // Each piece travels as its own datagram, so splitAt, splitPause and closeAfterAnswer have no
    // effect on UDP.
    if (frame.udp) {
        for (const auto& piece : pieces)
            ::sendto(fd, piece.data(), piece.size(), 0, static_cast<const sockaddr*>(to), toLength);
        return true;
    }
    std::vector<std::uint8_t> stream;
    for (const auto& piece : pieces)
        stream.insert(stream.end(), piece.begin(), piece.end());
    // The cut counts from the start of all pieces joined, noise included. With a lone 12-byte
    // reply and splitAt 5, five bytes go out, then seven after the pause. Without splitAt, or with
    // one past the end, everything goes at once.
    const std::size_t cut = std::min(reaction.splitAt.value_or(stream.size()), stream.size());
    sendAll(fd, {stream.begin(), stream.begin() + std::ptrdiff_t(cut)});
    if (cut < stream.size()) {
        if (!sleepInterruptibly(reaction.splitPause))
            return true;
        sendAll(fd, {stream.begin() + std::ptrdiff_t(cut), stream.end()});
    }
    return !reaction.closeAfterAnswer;
}
