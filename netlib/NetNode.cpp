#include "NetNode.h"

#include "NetDestination.h"
#include "NetErrors.h"
#include "NetReporter.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>

namespace {

constexpr int kTcpReplyMs = 9990;
constexpr int kUdpReplyMs = 9090;
// A UDP request is sent at 0 ms and again at these times after the first send.
constexpr std::array<int, 4> kUdpResendMs = {1010, 2030, 4040, 6060};
constexpr int kConnectRetryMs = 1000;
constexpr int kBetweenRequestsMs = 10;
constexpr int kInitializationWaitMs = 3000;
constexpr std::uint8_t kScanCommand = 17;
constexpr std::size_t kDeviceIdSize = 6;
constexpr std::size_t kReceiveBufferSize = 1500;
constexpr std::uint16_t kNoReply = 1;

} // namespace

NetNode::NetNode(std::uint32_t address, std::uint32_t transport, Context context)
    : address_(address), transport_(transport), context_(context)
{
}

NetNode::~NetNode()
{
    requestStop();
    if (thread_.joinable())
        thread_.join();
    closeSocket();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

int NetNode::start()
{
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0)
        return NetErrors::winsockError(errno);
    if (const int error = openSocket())
        return error;
    try {
        thread_ = std::thread(&NetNode::run, this);
    } catch (const std::system_error& e) {
        return NetErrors::winsockError(e.code().value());
    }
    return 0;
}

void NetNode::enqueue(std::unique_ptr<NetRequest> request)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(request));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

bool NetNode::hasWork() const
{
    std::lock_guard lock(mutex_);
    return !queue_.empty() || transfer_;
}

void NetNode::requestStop()
{
    stop_ = true;
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
    }
}

// --- socket -------------------------------------------------------------

int NetNode::openSocket()
{
    const bool udp = transport_ == NET_TRANSPORT_UDP;
    socket_ = ::socket(AF_INET, (udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        const int error = NetErrors::winsockError(errno);
        context_.lastError = error;
        return error;
    }
    connected_ = udp;
    if (!udp)
        return 0;

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(context_.config.localUdpPort);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // Unbound, the socket still works from a port the system picks.
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        context_.lastError = NetErrors::winsockError(errno);
    if (address_ == NetDestination::kBroadcast) {
        const int on = 1;
        if (::setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
            const int error = NetErrors::winsockError(errno);
            closeSocket();
            return error;
        }
    }
    return 0;
}

void NetNode::closeSocket()
{
    if (socket_ < 0)
        return;
    ::shutdown(socket_, SHUT_RDWR);
    ::close(socket_);
    socket_ = -1;
    connected_ = false;
    received_.clear();
}

int NetNode::reopenSocket()
{
    closeSocket();
    return openSocket();
}

NetNode::Readiness NetNode::waitFor(short socketEvents, std::optional<Clock::time_point> until, bool withSocket,
                                    bool wakeEnds)
{
    for (;;) {
        if (stopping())
            return Readiness::Stop;
        int timeout = -1;
        if (until) {
            const auto left = *until - Clock::now();
            if (left <= Clock::duration::zero())
                return Readiness::Timeout;
            timeout = int(std::min<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), INT_MAX));
        }
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {socket_, socketEvents, 0}};
        const nfds_t count = withSocket && socket_ >= 0 ? 2 : 1;
        const int ready = ::poll(fds, count, timeout);
        if (ready < 0) {
            if (errno != EINTR)
                lastError_ = NetErrors::winsockError(errno);
            continue;
        }
        if (fds[0].revents) {
            std::uint64_t value = 0;
            [[maybe_unused]] auto read = ::read(wakeFd_, &value, sizeof value);
            if (stopping())
                return Readiness::Stop;
            if (wakeEnds)
                return Readiness::Wake;
        }
        if (count == 2 && fds[1].revents)
            return Readiness::Socket;
    }
}

bool NetNode::pause(Clock::duration duration)
{
    return waitFor(0, Clock::now() + duration, false, false) != Readiness::Stop;
}

// --- thread -------------------------------------------------------------

void NetNode::run()
{
    while (!stopping()) {
        NetRequest* head = prepareHead();
        if (head)
            serveHead(*head);
        else if (!hasWork())
            waitIdle();
    }
}

NetRequest* NetNode::prepareHead()
{
    std::unique_ptr<NetRequest> refused;
    int error = 0;
    {
        std::lock_guard lock(mutex_);
        if (!transfer_) {
            if (queue_.empty())
                return nullptr;
            if (!NetTransfer::startsTransfer(queue_.front()->command))
                return queue_.front().get();
            // The starting request leaves the queue and the transfer takes its place in one
            // step, so the node never looks idle in between.
            auto start = std::move(queue_.front());
            queue_.pop_front();
            auto opened = NetTransfer::open(*start);
            transfer_ = std::move(opened.transfer);
            if (!transfer_) {
                error = opened.error;
                refused = std::move(start);
            }
        }
        if (transfer_) {
            if (queue_.empty() || !queue_.front()->transferStep)
                queue_.push_front(std::make_unique<NetRequest>(transfer_->nextRequest(address_)));
            return queue_.front().get();
        }
    }
    reportError(*refused, error);
    return nullptr;
}

void NetNode::serveHead(NetRequest& head)
{
    const bool udp = transport_ == NET_TRANSPORT_UDP;
    const auto start = Clock::now();
    // One budget for the whole request: re-sends, reconnects and unrelated
    // traffic never move it.
    const auto budget = start + context_.config.scaled(udp ? kUdpReplyMs : kTcpReplyMs);
    std::size_t sends = 0;
    scanSeen_.clear();
    // A connection kept from the request before may have been closed by the
    // controller in between; only one made for this request that is dropped
    // tells that the controller hangs up.
    bool keptConnection = connected_;

    for (;;) {
        if (stopping())
            return;
        if (!udp && !connected_) {
            keptConnection = false;
            switch (connect(head, budget)) {
            case Connect::Ended:
                return;
            case Connect::HungUp:
                if (!waitBeforeReconnect(head, budget))
                    return;
                continue;
            case Connect::Connected:
                break;
            }
        }
        if (!sendHead(head, budget))
            return;
        const auto until = udp && sends < kUdpResendMs.size() ? start + context_.config.scaled(kUdpResendMs[sends])
                                                              : budget;
        ++sends;
        switch (waitForReply(head, until)) {
        case Wait::Stop:
        case Wait::Answered:
            return;
        case Wait::WaitForInitialization:
            pause(context_.config.scaled(kInitializationWaitMs));
            return;
        case Wait::Ignored:
            break;
        case Wait::Reconnect:
            if (!keptConnection && !waitBeforeReconnect(head, budget))
                return;
            break;
        case Wait::Timeout:
            if (Clock::now() < budget)
                break;
            reportNoReply(head);
            return;
        }
    }
}

// A refused or failed attempt is tried again until the request's budget is
// spent; then the caller hears of the last failure once. An attempt that is
// still pending when the budget ends is a controller that never answered.
// A reset means the controller took the connection and dropped it at once:
// the window hears of it, and the request tries again as after any hang-up.
NetNode::Connect NetNode::connect(NetRequest& head, Clock::time_point budget)
{
    int lastCode = 0;
    for (;;) {
        const NetDestination destination = NetDestination::resolve(address_, context_.config);
        if (!destination.allowed()) {
            reportError(head, destination.error);
            finishHead(true);
            return Connect::Ended;
        }
        if (socket_ < 0) {
            if (const int error = openSocket()) {
                reportError(head, error);
                finishHead(true);
                return Connect::Ended;
            }
        }
        int error = 0;
        if (::connect(socket_, reinterpret_cast<const sockaddr*>(&destination.address), sizeof destination.address) != 0)
            error = errno;
        if (error == EINPROGRESS) {
            switch (waitFor(POLLOUT, budget, true, false)) {
            case Readiness::Stop:
                return Connect::Ended;
            case Readiness::Socket: {
                socklen_t length = sizeof error;
                if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                    error = errno;
                break;
            }
            default:
                reportNoReply(head);
                return Connect::Ended;
            }
        }
        if (error == 0) {
            connected_ = true;
            return Connect::Connected;
        }
        lastCode = NetErrors::winsockError(error);
        lastError_ = lastCode;
        reopenSocket();
        if (error == ECONNRESET) {
            reportError(head, lastCode);
            return Connect::HungUp;
        }
        if (!waitToRetry(budget))
            return Connect::Ended;
        if (Clock::now() >= budget)
            break;
    }
    reportError(head, lastCode);
    finishHead(true);
    return Connect::Ended;
}

// A controller that takes the connection and drops it gets its next one no
// sooner than one that refuses it: tried again at once, it would take a
// connection and hand the window an error thousands of times a second until
// the budget ends. Such a controller is there but never answers, so the
// request ends like an unanswered one.
bool NetNode::waitBeforeReconnect(NetRequest& head, Clock::time_point budget)
{
    if (!waitToRetry(budget))
        return false;
    if (Clock::now() < budget)
        return true;
    reportNoReply(head);
    return false;
}

// False when the thread is to stop instead.
bool NetNode::waitToRetry(Clock::time_point budget)
{
    const auto retryAt = std::min(Clock::now() + context_.config.scaled(kConnectRetryMs), budget);
    return waitFor(0, retryAt, false, false) != Readiness::Stop;
}

bool NetNode::sendHead(const NetRequest& head, Clock::time_point budget)
{
    const NetDestination destination = NetDestination::resolve(address_, context_.config);
    if (!destination.allowed() || head.data.size() > NetFrame::kMaxData) {
        reportError(head, destination.allowed() ? NetErrors::kMessageTooLong : destination.error);
        finishHead(true);
        return false;
    }
    const auto frame = NetFrame::buildRequest(std::uint8_t(head.command), head.argA, head.argB, head.data);
    // Whatever came before the request cannot be its answer.
    received_.clear();

    // A failed send is only remembered: the request then ends by its time-out.
    if (transport_ == NET_TRANSPORT_UDP) {
        if (::sendto(socket_, frame.data(), frame.size(), 0, reinterpret_cast<const sockaddr*>(&destination.address),
                     sizeof destination.address) < 0)
            lastError_ = NetErrors::winsockError(errno);
        return true;
    }
    std::size_t sent = 0;
    while (sent < frame.size()) {
        const ssize_t n = ::send(socket_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n >= 0) {
            sent += std::size_t(n);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (waitFor(POLLOUT, budget, true, false) != Readiness::Socket)
                break;
        } else if (errno != EINTR) {
            lastError_ = NetErrors::winsockError(errno);
            break;
        }
    }
    return true;
}

NetNode::Wait NetNode::waitForReply(NetRequest& head, Clock::time_point until)
{
    const bool udp = transport_ == NET_TRANSPORT_UDP;
    const bool anySender = head.address == NetDestination::kBroadcast;
    const std::uint32_t expectedSender = NetDestination::resolve(address_, context_.config).address.sin_addr.s_addr;
    std::array<std::uint8_t, kReceiveBufferSize> buffer;

    for (;;) {
        switch (waitFor(POLLIN, until, true, false)) {
        case Readiness::Stop:
            return Wait::Stop;
        case Readiness::Timeout:
            return Wait::Timeout;
        default:
            break;
        }
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = udp ? ::recvfrom(socket_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from),
                                           &fromLength)
                              : ::recv(socket_, buffer.data(), buffer.size(), 0);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            lastError_ = NetErrors::winsockError(errno);
            reportError(head, lastError_);
            if (udp)
                continue;
            reopenSocket();
            return Wait::Reconnect;
        }
        if (n == 0 && !udp) {
            // The controller closed the connection: connect again and send the request once more.
            reopenSocket();
            return Wait::Reconnect;
        }
        if (udp) {
            // A request to one controller takes its answer from that controller only.
            if (!anySender && from.sin_addr.s_addr != expectedSender)
                continue;
            // A datagram is whole: it never continues the one before.
            received_.clear();
        }
        received_.append(std::span(buffer.data(), std::size_t(n)));
        const Wait result = handleReceived(head);
        if (result != Wait::Ignored)
            return result;
    }
}

NetNode::Wait NetNode::handleReceived(NetRequest& head)
{
    while (const auto reply = received_.next()) {
        const Wait result = handleReply(head, *reply);
        if (result != Wait::Ignored)
            return result;
    }
    return Wait::Ignored;
}

NetNode::Wait NetNode::handleReply(NetRequest& head, const NetFrame::Reply& reply)
{
    const std::uint8_t wanted = std::uint8_t(head.command) | NetFrame::kReplyBit;
    if (reply.command != wanted || (head.command & NetFrame::kReplyBit))
        return Wait::Ignored;

    if (head.transferStep) {
        const auto outcome = transfer_->handleReply(std::uint8_t(head.command), reply.status, reply.argB, head.argB);
        if (outcome.action == NetTransfer::Outcome::Stale)
            return Wait::Ignored;
        report(head, outcome.reportedStatus, reply.argB, reply.data, reply.length);
        if (outcome.action == NetTransfer::Outcome::WaitForInitialization) {
            if (transport_ == NET_TRANSPORT_TCP)
                reopenSocket();
            return Wait::WaitForInitialization;
        }
        finishHead(outcome.action == NetTransfer::Outcome::Finished);
        pause(context_.config.scaled(kBetweenRequestsMs));
        return Wait::Answered;
    }

    if (std::uint8_t(head.command) == kScanCommand) {
        // A scan stays in flight until its time-out; each device is reported once.
        if (handleScanAnswer(head, reply))
            report(head, reply.status, reply.argB, reply.data, reply.length);
        return Wait::Ignored;
    }

    report(head, reply.status, reply.argB, reply.data, reply.length);
    finishHead(false);
    pause(context_.config.scaled(kBetweenRequestsMs));
    return Wait::Answered;
}

bool NetNode::handleScanAnswer(NetRequest& head, const NetFrame::Reply& reply)
{
    if (reply.status != 0 || reply.length < kDeviceIdSize)
        return true;
    std::array<std::uint8_t, kDeviceIdSize> id;
    std::copy_n(reply.data, kDeviceIdSize, id.begin());
    if (std::find(scanSeen_.begin(), scanSeen_.end(), id) != scanSeen_.end() || scanSeen_.size() >= kMaxScanDevices)
        return false;
    scanSeen_.push_back(id);
    // Later sends carry the devices found so far, so they stay quiet; the frame stays within one datagram.
    if (head.data.size() + kDeviceIdSize + NetFrame::kOverhead <= kMaxScanFrame) {
        std::lock_guard lock(mutex_);
        head.data.insert(head.data.end(), id.begin(), id.end());
    }
    return true;
}

void NetNode::waitIdle()
{
    if (waitFor(POLLIN, std::nullopt, connected_, true) != Readiness::Socket)
        return;
    // Nothing is in flight: whatever arrives is dropped, and a closed connection is made anew on the next request.
    std::array<std::uint8_t, kReceiveBufferSize> buffer;
    const ssize_t n = ::recv(socket_, buffer.data(), buffer.size(), 0);
    if (transport_ == NET_TRANSPORT_TCP && (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)))
        reopenSocket();
}

// --- reporting ----------------------------------------------------------

void NetNode::report(const NetRequest& head, std::uint16_t status, std::uint16_t argB, const std::uint8_t* data,
                     std::uint32_t length) const
{
    const NetReply reply{head.address, head.command, status, argB, length ? data : nullptr, length};
    context_.reporter.reply(head.window, head.tag, reply);
}

void NetNode::reportError(const NetRequest& head, int code) const
{
    context_.reporter.error(head.window, head.tag, code);
}

// The request is over; a TCP connection starts afresh for the next one.
void NetNode::reportNoReply(const NetRequest& head)
{
    report(head, kNoReply, 0, nullptr, 0);
    finishHead(true);
    if (transport_ == NET_TRANSPORT_TCP)
        reopenSocket();
}

void NetNode::finishHead(bool endTransfer)
{
    std::lock_guard lock(mutex_);
    if (!queue_.empty())
        queue_.pop_front();
    if (endTransfer)
        transfer_.reset();
}
