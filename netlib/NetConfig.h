#pragma once

#include <chrono>
#include <cstdint>

// Where and how fast an Eth_transfer talks. The program's own instance reads
// it from the environment; tests build their own.
struct NetConfig {
    std::uint16_t destinationPort = 6101;
    std::uint16_t localUdpPort = 6102;           // 0: any free port
    std::uint32_t broadcastAddress = 0xFFFFFFFF; // network order; sent to in place of 255.255.255.255
    double timeScale = 1.0;                      // multiplies every wait and time-out
    bool loopbackOnly = false;                   // refuse every destination outside 127.0.0.0/8

    // NETROVA_BROADCAST, NETROVA_PORT, NETROVA_LOCAL_PORT, NETROVA_LOOPBACK_ONLY=1.
    static NetConfig fromEnvironment();

    std::chrono::steady_clock::duration scaled(int milliseconds) const
    {
        return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double, std::milli>(milliseconds * timeScale));
    }
};
