#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The data of network command 14, with which a controller takes new network
// addresses, and the address and MAC texts the Ethernet and IP tools read
// and show.
class AddressSetPayload
{
public:
    // MAC octets M1 to M6 in display order.
    using Mac = std::array<std::uint8_t, 6>;

    static constexpr int Size = 20;        // the Ethernet dialog's form
    static constexpr int DeviceSize = 28;  // with the target controller's MAC
    // The first argument of command 14: whether the controller takes the MAC.
    static constexpr std::uint16_t WithMac = 15;
    static constexpr std::uint16_t WithoutMac = 7;
    // The second argument: whether the target MAC names the controller.
    static constexpr std::uint16_t AnyDevice = 0;
    static constexpr std::uint16_t NamedDevice = 1;

    // A typed address: a dotted quad of four decimal numbers 0 to 255, in
    // network order (first octet first in memory). Anything else is refused,
    // and so is 255.255.255.255, which the controllers read as "invalid".
    static std::optional<std::uint32_t> ParseAddress(const QString& text);

    // offset  size  content
    //   0      4    new IP address        (network order)
    //   4      4    new net mask          (network order)
    //   8      4    new gateway address   (network order)
    //  12      8    new MAC: M4 M3 M2 M1 0 0 M6 M5
    static QByteArray Build(std::uint32_t ip, std::uint32_t mask, std::uint32_t gateway, const Mac& mac);

    // The 28-byte form: Build's 20 bytes, then
    //  20      6    the target controller's MAC, M1 to M6
    //  26      2    0
    static QByteArray BuildForDevice(std::uint32_t ip, std::uint32_t mask, std::uint32_t gateway, const Mac& mac,
                                     const Mac& target);

    // 60 00 L1 H1 L2 H2 for the two 16-bit numbers H1L1 and H2L2.
    static Mac MakeMac(std::uint16_t first, std::uint16_t second);
    // MakeMac of two numbers drawn from 0 to 65534.
    static Mac RandomMac();
    // Two upper-case hex digits per octet joined by `separator`.
    static QString MacText(const Mac& mac, const QString& separator);
    // The IP tool's MAC text "60-00-1A-2B-3C-4D": the octets are read at the
    // fixed character positions 0, 3, 6, 9, 12 and 15.
    static std::optional<Mac> MacFromText(const QString& text);
};
