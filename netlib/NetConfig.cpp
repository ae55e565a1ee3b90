/*
 * Builds a configuration from the environment, keeping the default of each setting whose variable
 * is unset or does not parse.
 */
#include "NetConfig.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

std::optional<std::uint16_t> portFromEnvironment(const char* name)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be a number from 0 to 65535: "6101x" and "70000" are both ignored, and
    // the default stays.
    if (*end || value < 0 || value > 0xFFFF)
        return std::nullopt;
    return std::uint16_t(value);
}

} // namespace

NetConfig NetConfig::fromEnvironment()
{
    NetConfig config;
    if (const char* text = std::getenv("NETROVA_BROADCAST")) {
        in_addr address{};
        // inet_pton already gives network order, which is how the field is kept.
        if (inet_pton(AF_INET, text, &address) == 1)
            config.broadcastAddress = address.s_addr;
    }
    if (auto port = portFromEnvironment("NETROVA_PORT"))
        config.destinationPort = *port;
    if (auto port = portFromEnvironment("NETROVA_LOCAL_PORT"))
        config.localUdpPort = *port;
    const char* loopback = std::getenv("NETROVA_LOOPBACK_ONLY");
    config.loopbackOnly = loopback && std::strcmp(loopback, "1") == 0;
    return config;
}
