/*
 * Builds requests about a screen and hands them to the network library. Post first settles the
 * route from the screen's settings, then wraps command, data and reply window in a packet; without
 * a route it stops before the library is called.
 */
#include "ScreenRequest.h"

#include "BigEndian.h"
#include "LocalEpoch.h"

#include <arpa/inet.h>

namespace ScreenRequest {

std::optional<Route> RouteFor(const NETHERNETTYPE& ethernet)
{
    if (ethernet.mode == NETHERNETTYPE::ModeBroadcast)
        return Route{NET_TRANSPORT_UDP, 0xFFFFFFFF};
    in_addr address{};
    const QByteArray text = ethernet.hostAddr.trimmed().toLatin1();
    // The result is checked because the address is meaningful just when the conversion returns 1.
    // It is already in network order, as Route wants it.
    if (inet_pton(AF_INET, text.constData(), &address) != 1)
        return std::nullopt;
    return Route{NET_TRANSPORT_TCP, address.s_addr};
}

QByteArray ClockData(const QDateTime& when, bool marker)
{
    QByteArray data(marker ? 5 : 4, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(data.data());
    // One day after the epoch, 86400 seconds, is stored as 00 01 51 80.
    BigEndian::putU32(bytes, std::uint32_t(LocalEpoch::seconds(when)));
    if (marker)
        bytes[4] = 0xAA;
    return data;
}

NetPacket Packet(const Route& route, std::uint32_t command, const QByteArray& data, NetWindow window,
                 std::uint16_t argA, std::uint16_t argB, std::uint32_t tag)
{
    return NetPacket{route.transport,
                     command,
                     argA,
                     argB,
                     route.address,
                     data.isEmpty() ? nullptr : reinterpret_cast<const std::uint8_t*>(data.constData()),
                     std::uint32_t(data.size()),
                     window,
                     tag};
}

bool Post(const NETHERNETTYPE& ethernet, std::uint32_t command, const QByteArray& data, NetWindow window,
          std::uint16_t argA, std::uint16_t argB, std::uint32_t tag)
{
    const std::optional<Route> route = RouteFor(ethernet);
    if (!route)
        return false;
    const NetPacket packet = Packet(*route, command, data, window, argA, argB, tag);
    // The packet and its data live until this call returns. True tells the caller that the request
    // was handed over, not that the screen answered.
    QZP_PostPacket(&packet);
    return true;
}

} // namespace ScreenRequest
