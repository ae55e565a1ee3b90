#pragma once

#include "FakeNetController.h"
#include "NetConfig.h"

#include <arpa/inet.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// Ways of pointing the network library at fake controllers on loopback.
namespace LoopbackNetwork {

// A fake controller listening on `address`.
inline FakeNetController::Options ControllerAt(const char* address)
{
    FakeNetController::Options options;
    options.address = address;
    return options;
}

// The program's own library instance, started after this, sends to `port`,
// from any free local port, to loopback only, and its broadcasts reach
// `broadcast`.
inline void SetEnvironment(std::uint16_t port, const char* broadcast)
{
    ::setenv("NETROVA_PORT", std::to_string(port).c_str(), 1);
    ::setenv("NETROVA_LOCAL_PORT", "0", 1);
    ::setenv("NETROVA_LOOPBACK_ONLY", "1", 1);
    ::setenv("NETROVA_BROADCAST", broadcast, 1);
}

// A library instance of a test's own: the same on loopback, at a tenth of
// the real time.
inline NetConfig Config(std::uint16_t port, const char* broadcast)
{
    NetConfig config;
    config.destinationPort = port;
    config.localUdpPort = 0;
    config.broadcastAddress = inet_addr(broadcast);
    config.loopbackOnly = true;
    config.timeScale = 0.1;
    return config;
}

} // namespace LoopbackNetwork
