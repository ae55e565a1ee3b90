/*
 * Gives the library a window host made of two callbacks and records what it delivers, so tests can
 * wait for messages and inspect them. The library's threads enter through sendMessage, which
 * copies the message, passes it through the optional hold or delay, appends it to the record and
 * then runs the test's handler. Test threads read the record through messages() and the wait
 * functions. One mutex guards the shared state and one condition variable announces each change to
 * it. Release is one way: once begun, the host records no new deliveries.
 */
#pragma once

#include "Netrova.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

// The window host for library tests: windows are numbers, and every message
// is recorded with a copy of its reply. Like the program's own host, a
// delivery can be held until the window handles it or release begins.
class NetTestHost {
public:
    struct Message {
        NetWindow window = 0;
        std::uint32_t message = 0;
        std::uint32_t tag = 0;
        int error = 0;  // message 2024
        // message 2025
        std::uint32_t address = 0;
        std::uint32_t command = 0;
        std::uint16_t status = 0;
        std::uint16_t argB = 0;
        // Tells a null data pointer from data of length zero; both leave the vector empty.
        bool hasData = false;
        std::vector<std::uint8_t> data;
        std::chrono::steady_clock::time_point at;
    };

    NetTestHost() { windows_.insert(kMainWindow); windows_.insert(kDialog); }

    static constexpr NetWindow kMainWindow = 100;
    static constexpr NetWindow kDialog = 200;

    // Points into this object, so the host must outlive the library's use of it.
    const NetWindowHost* host() const { return &host_; }

    // Changes only what isWindow answers; sendMessage does not look at the set and would still
    // record a message for a closed window.
    void closeWindow(NetWindow window)
    {
        std::lock_guard lock(mutex_);
        windows_.erase(window);
    }

    // Returns a copy made under the lock, so a caller can walk it while deliveries go on.
    std::vector<Message> messages() const
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }

    // The predicate runs with the mutex held: it must judge by the vector it is given, as calling
    // back into this host would deadlock. On a time-out the result is the predicate's last value.
    bool waitUntil(const std::function<bool(const std::vector<Message>&)>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return done(messages_); });
    }

    bool waitForCount(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const
    {
        return waitUntil([count](const auto& m) { return m.size() >= count; }, timeout);
    }

    // Every delivery waits until release begins (or the test lets it go).
    void holdDeliveries()
    {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    // Counts held and slow deliveries alike, and returns true while at least one has arrived but
    // is not yet recorded.
    bool waitUntilDelivering(std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return delivering_ > 0; });
    }
    // What the program does before QZP_Release: held deliveries return, later ones are dropped.
    void beginRelease()
    {
        std::lock_guard lock(mutex_);
        releasing_ = true;
        changed_.notify_all();
    }
    // Each delivery takes this long, as a slow window would.
    void slowDeliveries(std::chrono::milliseconds handling)
    {
        std::lock_guard lock(mutex_);
        handling_ = handling;
    }

    // Runs on the delivering thread after each recorded message, as a window's handler would.
    void onEachMessage(std::function<void(const Message&)> handler)
    {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }

private:
    static int isWindow(void* context, NetWindow window)
    {
        auto* self = static_cast<NetTestHost*>(context);
        std::lock_guard lock(self->mutex_);
        return self->windows_.count(window) ? 1 : 0;
    }

    // The message is copied in full before any waiting, so the record does not depend on the reply
    // staying valid later. The time is that of arrival, before a hold or delay.
    static void sendMessage(void* context, NetWindow window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam)
    {
        auto* self = static_cast<NetTestHost*>(context);
        Message m;
        m.window = window;
        m.message = message;
        m.tag = std::uint32_t(lParam);
        m.at = std::chrono::steady_clock::now();
        if (message == NET_MSG_ERROR) {
            m.error = int(wParam);
        } else if (message == NET_MSG_REPLY) {
            // For a reply, wParam carries a pointer to the NetReply; for an error it carries the
            // error code itself.
            const auto* reply = reinterpret_cast<const NetReply*>(wParam);
            m.address = reply->address;
            m.command = reply->command;
            m.status = reply->status;
            m.argB = reply->argB;
            m.hasData = reply->data != nullptr;
            if (reply->data)
                m.data.assign(reply->data, reply->data + reply->length);
        }
        std::unique_lock lock(self->mutex_);
        if (self->releasing_)
            return;
        ++self->delivering_;
        self->changed_.notify_all();
        if (self->holding_)
            self->changed_.wait(lock, [self] { return self->releasing_; });
        else if (self->handling_.count())
            self->changed_.wait_for(lock, self->handling_, [] { return false; });
        --self->delivering_;
        // A delivery that was held until release is not recorded. One that was only slow is, even
        // if release began during its delay.
        if (self->releasing_ && self->holding_)
            return;
        self->messages_.push_back(m);
        self->changed_.notify_all();
        // The handler is copied under the lock and called without it, so it may call messages() or
        // other methods of this host. Waiting tests may wake before it has run.
        const auto handler = self->handler_;
        lock.unlock();
        if (handler)
            handler(m);
    }

    // The context is this object's own address. The mutex makes the class non-copyable, so the
    // address cannot end up in a copy.
    NetWindowHost host_{this, &NetTestHost::isWindow, &NetTestHost::sendMessage};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::set<NetWindow> windows_;
    std::vector<Message> messages_;
    bool holding_ = false;
    bool releasing_ = false;
    int delivering_ = 0;
    std::chrono::milliseconds handling_{0};
    std::function<void(const Message&)> handler_;
};
