#pragma once

#include "NetConfig.h"
#include "NetFrame.h"
#include "NetReceiveBuffer.h"
#include "NetRequest.h"
#include "NetTransfer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class NetReporter;

// One controller address over one transport: a socket and a thread that sends
// the queued requests one at a time, waits for each reply on absolute
// deadlines, re-sends over UDP, and reports every outcome.
class NetNode {
public:
    // What a connection shares with its library.
    struct Context {
        const NetConfig& config;
        const NetReporter& reporter;
        std::atomic<int>& lastError;  // the library's last error code
    };

    NetNode(std::uint32_t address, std::uint32_t transport, Context context);
    ~NetNode();  // stops the thread and waits for it
    NetNode(const NetNode&) = delete;
    NetNode& operator=(const NetNode&) = delete;

    // 0, or the Winsock code of what failed.
    int start();

    void enqueue(std::unique_ptr<NetRequest> request);
    // Queued requests or a file transfer still to finish; a busy node is never idle.
    bool hasWork() const;
    // Asks the thread to end without waiting, so several nodes can stop at once.
    void requestStop();

    std::uint32_t address() const { return address_; }
    std::uint32_t transport() const { return transport_; }

    // Scan answers remembered per request, and the largest frame a scan request grows to.
    static constexpr std::size_t kMaxScanDevices = 256;
    static constexpr std::size_t kMaxScanFrame = 1500;

private:
    using Clock = std::chrono::steady_clock;
    enum class Wait { Stop, Timeout, Ignored, Answered, Reconnect, WaitForInitialization };
    enum class Readiness { Stop, Timeout, Wake, Socket };
    enum class Connect { Connected, HungUp, Ended };

    void run();
    NetRequest* prepareHead();
    void serveHead(NetRequest& head);
    Connect connect(NetRequest& head, Clock::time_point budget);
    bool waitBeforeReconnect(NetRequest& head, Clock::time_point budget);
    bool waitToRetry(Clock::time_point budget);
    bool sendHead(const NetRequest& head, Clock::time_point budget);
    Wait waitForReply(NetRequest& head, Clock::time_point until);
    Wait handleReceived(NetRequest& head);
    Wait handleReply(NetRequest& head, const NetFrame::Reply& reply);
    bool handleScanAnswer(NetRequest& head, const NetFrame::Reply& reply);
    void waitIdle();

    void report(const NetRequest& head, std::uint16_t status, std::uint16_t argB, const std::uint8_t* data,
                std::uint32_t length) const;
    void reportError(const NetRequest& head, int code) const;
    void reportNoReply(const NetRequest& head);
    void finishHead(bool endTransfer);

    int openSocket();
    void closeSocket();
    int reopenSocket();
    Readiness waitFor(short socketEvents, std::optional<Clock::time_point> until, bool withSocket, bool wakeEnds);
    bool pause(Clock::duration duration);
    bool stopping() const { return stop_.load(); }

    const std::uint32_t address_;
    const std::uint32_t transport_;
    Context context_;

    int socket_ = -1;
    int wakeFd_ = -1;
    bool connected_ = false;
    int lastError_ = 0;
    NetReceiveBuffer received_;

    mutable std::mutex mutex_;  // guards queue_ and transfer_
    std::deque<std::unique_ptr<NetRequest>> queue_;
    std::unique_ptr<NetTransfer> transfer_;

    std::vector<std::array<std::uint8_t, 6>> scanSeen_;  // devices that answered the scan at the head
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
