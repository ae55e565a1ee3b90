#pragma once

#include "NETHERNETTYPE.h"
#include "Netrova.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <optional>

// Requests about one screen, sent the way its network setting says: a screen
// in mode 0 is reached by UDP broadcast, one in any other mode by TCP to its
// host address. Every network request about a screen goes through here.
namespace ScreenRequest {

// Network commands the device operations send.
enum Command : std::uint32_t {
    SetClock = 1,
    ReadParams = 4,
    ClearData = 18,
    TestScreen = 19,
};

// Winsock's "address not available": the code a request gets when the
// screen's host address is no IPv4 address, reported like a library error.
constexpr std::uint32_t BadAddressError = 10049;

struct Route {
    std::uint32_t transport = NET_TRANSPORT_UDP;
    std::uint32_t address = 0xFFFFFFFF; // network order
};

// Where requests about a screen go; empty when the screen is addressed by a
// host address that is not a dotted IPv4 address (which must never turn
// into the broadcast address a failed conversion would give).
std::optional<Route> RouteFor(const NETHERNETTYPE& ethernet);

// Clock data of command 1.
// offset  size  content
//   0      4    seconds from 1970-01-01 00:00 to `when`, both local wall-clock
//   4      1    0xAA, only with `marker` (the service marker file exists)
QByteArray ClockData(const QDateTime& when, bool marker);

// One request by `route`; it points into `data`, which must outlive it.
NetPacket Packet(const Route& route, std::uint32_t command, const QByteArray& data, NetWindow window,
                 std::uint16_t argA = 0, std::uint16_t argB = 0, std::uint32_t tag = 0);

// Posts one request about the screen to the network library; the replies go
// to `window`. False, with nothing sent, when the screen has no route.
bool Post(const NETHERNETTYPE& ethernet, std::uint32_t command, const QByteArray& data, NetWindow window,
          std::uint16_t argA = 0, std::uint16_t argB = 0, std::uint32_t tag = 0);

} // namespace ScreenRequest
