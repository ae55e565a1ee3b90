#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// What a controller answers to a network scan (command 17), one reply each.
//
// offset  size  content          shown as
//   0      6    MAC address      "0A-0B-0C-0D-0E-0F"
//   6      2    not read
//   8      4    IP address       "10.20.30.40"
//  12      4    net mask         likewise
//  16      4    gateway          likewise
struct DeviceScanRecord {
    static constexpr int Size = 20;

    std::array<std::uint8_t, 6> mac{};
    std::array<std::uint8_t, 4> ip{};
    std::array<std::uint8_t, 4> mask{};
    std::array<std::uint8_t, 4> gateway{};

    // Empty when the answer is shorter than a record.
    static std::optional<DeviceScanRecord> Read(const QByteArray& data);

    QString MacText() const;
    QString IpText() const { return AddressText(ip); }
    QString MaskText() const { return AddressText(mask); }
    QString GatewayText() const { return AddressText(gateway); }

    static QString AddressText(const std::array<std::uint8_t, 4>& octets);
};
