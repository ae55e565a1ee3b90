/*
 * Turns replies and errors into window messages through the host callbacks that setHost stored.
 * Both public senders go through send, which copies the host and default window under the mutex
 * and makes its callbacks afterwards. A setHost call during a delivery therefore affects later
 * messages, not the one under way.
 */
#include "NetReporter.h"

void NetReporter::setHost(const NetWindowHost* host, NetWindow defaultWindow)
{
    std::lock_guard lock(mutex_);
    // Cleared first, so a null host or one without sendMessage turns delivery off.
    host_.reset();
    defaultWindow_.reset();
    if (!host || !host->sendMessage)
        return;
    host_ = *host;
    if (host->isWindow && host->isWindow(host->context, defaultWindow))
        defaultWindow_ = defaultWindow;
}

void NetReporter::reply(NetWindow window, std::uint32_t tag, const NetReply& reply) const
{
    // Only the address travels, so the reply must outlive the blocking sendMessage call.
    send(window, NET_MSG_REPLY, reinterpret_cast<std::uintptr_t>(&reply), tag);
}

void NetReporter::error(NetWindow window, std::uint32_t tag, int code) const
{
    send(window, NET_MSG_ERROR, std::uintptr_t(code), tag);
}

void NetReporter::send(NetWindow window, std::uint32_t message, std::uintptr_t wParam, std::uint32_t tag) const
{
    std::optional<NetWindowHost> host;
    std::optional<NetWindow> fallback;
    {
        std::lock_guard lock(mutex_);
        host = host_;
        fallback = defaultWindow_;
    }
    if (!host)
        return;
    auto isWindow = [&](NetWindow w) { return host->isWindow && host->isWindow(host->context, w); };
    // The host's call blocks until the window has handled the message, so no lock is held here.
    if (isWindow(window))
        host->sendMessage(host->context, window, message, wParam, intptr_t(tag));
    else if (fallback && isWindow(*fallback))
        host->sendMessage(host->context, *fallback, message, wParam, intptr_t(tag));
}
