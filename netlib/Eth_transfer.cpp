/*
 * Queues posted requests in an inbox, from which a dispatcher thread moves them one at a time to
 * the node for their address and transport, creating that node when there is none. Nodes with work
 * sit in the active lists and the rest in the idle lists, which the sweep fills and later requests
 * draw from. Requests are accepted only between a successful startup and the next release. The
 * inbox lock and the lists lock are not held together, and this code calls the reporter with
 * neither held.
 */
#include "Eth_transfer.h"

#include "NetDestination.h"
#include "NetErrors.h"

#include <algorithm>
#include <system_error>

namespace {
constexpr int kDispatchPassMs = 100;
}

Eth_transfer::Eth_transfer(NetConfig config) : config_(config)
{
}

Eth_transfer::~Eth_transfer()
{
    // A std::thread that is still joinable when destroyed terminates the process, so the
    // dispatcher is joined here if the caller has not released.
    release();
}

std::uint8_t Eth_transfer::startup(NetWindow window, const NetWindowHost* host)
{
    std::lock_guard lifecycle(lifecycleMutex_);
    {
        std::lock_guard lock(inboxMutex_);
        if (started_)
            return 1;
        // release leaves this flag set; unless it is cleared before the new thread starts, that
        // thread would return on its first pass.
        stopDispatcher_ = false;
    }
    reporter_.setHost(host, window);
    try {
        dispatcher_ = std::thread(&Eth_transfer::dispatch, this);
    } catch (const std::system_error& e) {
        lastError_ = NetErrors::winsockError(e.code().value());
        return 0;
    }
    std::lock_guard lock(inboxMutex_);
    started_ = true;
    return 1;
}

std::uint32_t Eth_transfer::postPacket(const NetPacket* packet)
{
    if (!packet)
        return 0;
    int refusal = 0;
    {
        std::lock_guard lock(inboxMutex_);
        if (!started_) {
            refusal = lastError_;
        } else if (packet->length > NetFrame::kMaxData) {
            refusal = NetErrors::kMessageTooLong;
        } else {
            // The dispatcher is not notified: it finds the request on a later pass, which keeps
            // its pace even under a burst.
            inbox_.push_back({packet->transport, std::make_unique<NetRequest>(NetRequest::fromPacket(*packet))});
            return 0;
        }
    }
    // Answered on the caller's own thread, before returning.
    reporter_.error(packet->window, packet->tag, refusal);
    return 0;
}

// Only the start-up lock is held while the threads wind down, so a window
// handler that posts a request meanwhile is refused at once instead of waiting.
int Eth_transfer::release()
{
    std::lock_guard lifecycle(lifecycleMutex_);
    {
        std::lock_guard lock(inboxMutex_);
        if (!started_)
            return 0;
        // Cleared in the same locked step that sets the stop flag, so nothing can join the inbox
        // after the dispatcher has been told to end.
        started_ = false;
        stopDispatcher_ = true;
    }
    inboxChanged_.notify_all();
    // The dispatcher must be gone before the lists are emptied, since it could otherwise create a
    // node after the clearing.
    dispatcher_.join();
    freeAllConnections();
    std::lock_guard lock(inboxMutex_);
    // Requests the dispatcher had not reached are dropped without an answer.
    inbox_.clear();
    return 0;
}

std::size_t Eth_transfer::connectionCount(std::uint32_t transport) const
{
    std::lock_guard lock(listsMutex_);
    const bool tcp = transport == NET_TRANSPORT_TCP;
    return tcp ? activeTcp_.size() + idleTcp_.size() : activeUdp_.size() + idleUdp_.size();
}

void Eth_transfer::freeAllConnections()
{
    std::lock_guard lock(listsMutex_);
    // Every thread is told first, so they all wind down together.
    for (NodeList* list : {&activeTcp_, &idleTcp_, &activeUdp_, &idleUdp_})
        for (auto& node : *list)
            node->requestStop();
    for (NodeList* list : {&activeTcp_, &idleTcp_, &activeUdp_, &idleUdp_})
        list->clear();
}

// One request per pass, then the sweep, then a pause: a burst of requests is
// taken over at ten a second.
void Eth_transfer::dispatch()
{
    for (;;) {
        std::optional<Posted> posted;
        {
            std::lock_guard lock(inboxMutex_);
            if (stopDispatcher_)
                return;
            if (!inbox_.empty()) {
                posted = std::move(inbox_.front());
                inbox_.pop_front();
            }
        }
        if (posted)
            enqueue(std::move(*posted));
        sweep();
        std::unique_lock lock(inboxMutex_);
        inboxChanged_.wait_for(lock, config_.scaled(kDispatchPassMs), [this] { return stopDispatcher_; });
    }
}

void Eth_transfer::enqueue(Posted posted)
{
    const NetRequest& request = *posted.request;
    int error = 0;
    if (posted.transport != NET_TRANSPORT_TCP && posted.transport != NET_TRANSPORT_UDP) {
        error = NetErrors::kProtocolUnsupported;
    } else if (const auto destination = NetDestination::resolve(request.address, config_); !destination.allowed()) {
        error = destination.error;
    } else {
        std::lock_guard lock(listsMutex_);
        if (NetNode* node = findOrCreate(posted.transport, request.address, error)) {
            node->enqueue(std::move(posted.request));
            return;
        }
    }
    reporter_.error(request.window, request.tag, error);
}

// Looks among the active nodes, then the idle ones, then makes a new one; error tells the reason
// when null is returned. The caller holds the lists lock.
NetNode* Eth_transfer::findOrCreate(std::uint32_t transport, std::uint32_t address, int& error)
{
    NodeList& active = activeList(transport);
    NodeList& idle = idleList(transport);
    auto byAddress = [address](const auto& node) { return node->address() == address; };

    if (auto it = std::find_if(active.begin(), active.end(), byAddress); it != active.end())
        return it->get();
    if (auto it = std::find_if(idle.begin(), idle.end(), byAddress); it != idle.end()) {
        active.splice(active.begin(), idle, it);
        return active.front().get();
    }

    const std::size_t limit = transport == NET_TRANSPORT_TCP ? kMaxTcpConnections : kMaxUdpConnections;
    if (active.size() + idle.size() >= limit) {
        // With the UDP limit of 1, a second address gets kTooManySockets while the first node is
        // active, and takes its place once that node is idle.
        if (idle.empty()) {
            error = NetErrors::kTooManySockets;
            return nullptr;
        }
        idle.pop_front();  // the node's destructor ends its thread first
    }
    auto node = std::make_unique<NetNode>(address, transport,
                                          NetNode::Context{config_, reporter_, lastError_});
    // start returns 0 on success; a node that fails is destroyed on return and never listed.
    if ((error = node->start()))
        return nullptr;
    active.push_front(std::move(node));
    return active.front().get();
}

// A connection whose queue ran empty, with no transfer still to finish, falls idle.
void Eth_transfer::sweep()
{
    std::lock_guard lock(listsMutex_);
    for (std::uint32_t transport : {NET_TRANSPORT_TCP, NET_TRANSPORT_UDP}) {
        NodeList& active = activeList(transport);
        NodeList& idle = idleList(transport);
        for (auto it = active.begin(); it != active.end();) {
            // Taken before the splice, after which incrementing the iterator would walk the idle
            // list.
            auto next = std::next(it);
            if (!(*it)->hasWork())
                idle.splice(idle.begin(), active, it);
            it = next;
        }
    }
}
