#pragma once

#include "Netrova.h"

#include <cstdint>
#include <vector>

// The library's own copy of a NetPacket, waiting in a connection's queue.
struct NetRequest {
    std::uint32_t address = 0;  // network order
    std::uint32_t command = 0;
    std::uint16_t argA = 0;
    std::uint16_t argB = 0;
    std::vector<std::uint8_t> data;
    NetWindow window = 0;
    std::uint32_t tag = 0;
    bool transferStep = false;  // built by a running file transfer

    static NetRequest fromPacket(const NetPacket& packet)
    {
        NetRequest request;
        request.address = packet.address;
        request.command = packet.command;
        request.argA = packet.argA;
        request.argB = packet.argB;
        if (packet.data && packet.length)
            request.data.assign(packet.data, packet.data + packet.length);
        request.window = packet.window;
        request.tag = packet.tag;
        return request;
    }
};
