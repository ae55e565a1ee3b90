#pragma once

#include "Netrova.h"

#include <cstdint>
#include <mutex>
#include <optional>

// Delivers messages 2024 and 2025 through the caller's window host: to the
// request's window while it exists, else to the default window, else nowhere.
class NetReporter {
public:
    void setHost(const NetWindowHost* host, NetWindow defaultWindow);

    void reply(NetWindow window, std::uint32_t tag, const NetReply& reply) const;
    void error(NetWindow window, std::uint32_t tag, int code) const;

private:
    void send(NetWindow window, std::uint32_t message, std::uintptr_t wParam, std::uint32_t tag) const;

    mutable std::mutex mutex_;
    std::optional<NetWindowHost> host_;
    std::optional<NetWindow> defaultWindow_;
};
