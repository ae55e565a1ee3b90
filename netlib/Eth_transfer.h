#pragma once

#include "NetConfig.h"
#include "NetNode.h"
#include "NetReporter.h"
#include "Netrova.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

// The library: a dispatcher thread that takes the callers' requests, one per
// pass, and hands each to the connection for its address and transport.
// The exported functions drive one instance; tests make their own.
class Eth_transfer {
public:
    static constexpr std::size_t kMaxTcpConnections = 20;
    static constexpr std::size_t kMaxUdpConnections = 1;

    explicit Eth_transfer(NetConfig config = {});
    ~Eth_transfer();
    Eth_transfer(const Eth_transfer&) = delete;
    Eth_transfer& operator=(const Eth_transfer&) = delete;

    std::uint8_t startup(NetWindow window, const NetWindowHost* host);
    std::uint32_t postPacket(const NetPacket* packet);
    int release();

    const NetConfig& config() const { return config_; }
    int lastError() const { return lastError_; }
    // Connections of a transport, active and idle; for tests of the limits.
    std::size_t connectionCount(std::uint32_t transport) const;

private:
    using NodeList = std::list<std::unique_ptr<NetNode>>;
    struct Posted {
        std::uint32_t transport;
        std::unique_ptr<NetRequest> request;
    };

    void dispatch();
    void enqueue(Posted posted);
    NetNode* findOrCreate(std::uint32_t transport, std::uint32_t address, int& error);
    void sweep();
    NodeList& activeList(std::uint32_t transport) { return transport == NET_TRANSPORT_TCP ? activeTcp_ : activeUdp_; }
    NodeList& idleList(std::uint32_t transport) { return transport == NET_TRANSPORT_TCP ? idleTcp_ : idleUdp_; }
    void freeAllConnections();

    const NetConfig config_;
    NetReporter reporter_;
    std::atomic<int> lastError_{0};

    std::mutex lifecycleMutex_;  // start-up and release, one at a time
    std::thread dispatcher_;

    std::mutex inboxMutex_;  // the requests posted, and the flags below
    std::condition_variable inboxChanged_;
    std::deque<Posted> inbox_;
    bool started_ = false;
    bool stopDispatcher_ = false;

    mutable std::mutex listsMutex_;
    NodeList activeTcp_, idleTcp_, activeUdp_, idleUdp_;
};
