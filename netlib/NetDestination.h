#pragma once

#include "NetConfig.h"

#include <netinet/in.h>

#include <cstdint>

// Where a request really goes. Every connect and send asks this first, so the
// broadcast stand-in and the loopback guard hold for all traffic.
struct NetDestination {
    sockaddr_in address{};
    int error = 0;  // Winsock code; 0 when the destination may be used

    static constexpr std::uint32_t kBroadcast = 0xFFFFFFFF;

    // address: network order, as the request carries it.
    static NetDestination resolve(std::uint32_t address, const NetConfig& config);

    bool allowed() const { return error == 0; }
};
