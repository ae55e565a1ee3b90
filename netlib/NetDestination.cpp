/*
 * Swaps the broadcast address for the configured one, then applies the loopback guard and fills in
 * the socket address.
 */
#include "NetDestination.h"

#include "NetErrors.h"

#include <arpa/inet.h>

NetDestination NetDestination::resolve(std::uint32_t address, const NetConfig& config)
{
    NetDestination destination;
    const std::uint32_t target = address == kBroadcast ? config.broadcastAddress : address;
    if (config.loopbackOnly && (ntohl(target) >> 24) != 127) {
        destination.error = NetErrors::kAccessDenied;
        return destination;
    }
    destination.address.sin_family = AF_INET;
    destination.address.sin_port = htons(config.destinationPort);
    destination.address.sin_addr.s_addr = target;
    return destination;
}
