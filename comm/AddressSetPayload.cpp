/*
 * Converts address and MAC texts to and from the bytes that give a controller new network
 * addresses. ParseAddress returns numbers already in network order, which Build copies unchanged,
 * and BuildForDevice extends Build's result with the target's MAC. A Mac stays in display order
 * everywhere except in the field Build reorders.
 */
#include "AddressSetPayload.h"

#include <QRandomGenerator>
#include <QStringList>

#include <arpa/inet.h>

#include <cstring>

std::optional<std::uint32_t> AddressSetPayload::ParseAddress(const QString& text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    if (latin.count('.') != 3)
        return std::nullopt;
    // inet_pton takes exactly four decimal octets, unlike inet_addr, which
    // also reads octal, hex and short forms.
    in_addr address{};
    // All ones reads the same in either byte order, so the comparison needs no conversion.
    if (inet_pton(AF_INET, latin.constData(), &address) != 1 || address.s_addr == 0xFFFFFFFF)
        return std::nullopt;
    return address.s_addr;
}

namespace {

void putAddress(QByteArray& data, int offset, std::uint32_t networkOrder)
{
    // Copying the bytes keeps their memory order and needs no alignment at `offset`.
    std::memcpy(data.data() + offset, &networkOrder, 4);
}

} // namespace

QByteArray AddressSetPayload::Build(std::uint32_t ip, std::uint32_t mask, std::uint32_t gateway, const Mac& mac)
{
    QByteArray data(Size, '\0');
    putAddress(data, 0, ip);
    putAddress(data, 4, mask);
    putAddress(data, 8, gateway);
    // 60-00-1A-2B-3C-4D goes out as 2B 1A 00 60 00 00 4D 3C.
    const std::uint8_t field[8] = {mac[3], mac[2], mac[1], mac[0], 0, 0, mac[5], mac[4]};
    std::memcpy(data.data() + 12, field, sizeof field);
    return data;
}

QByteArray AddressSetPayload::BuildForDevice(std::uint32_t ip, std::uint32_t mask, std::uint32_t gateway,
                                             const Mac& mac, const Mac& target)
{
    QByteArray data = Build(ip, mask, gateway, mac);
    data.append(reinterpret_cast<const char*>(target.data()), qsizetype(target.size()));
    // Pads 20 + 6 bytes to DeviceSize, 28.
    data.append(2, '\0');
    return data;
}

AddressSetPayload::Mac AddressSetPayload::MakeMac(std::uint16_t first, std::uint16_t second)
{
    // Low byte first: 0x2B1A and 0x4D3C give 60-00-1A-2B-3C-4D.
    return {0x60, 0x00, std::uint8_t(first & 0xFF), std::uint8_t(first >> 8), std::uint8_t(second & 0xFF),
            std::uint8_t(second >> 8)};
}

AddressSetPayload::Mac AddressSetPayload::RandomMac()
{
    QRandomGenerator* random = QRandomGenerator::global();
    return MakeMac(std::uint16_t(random->bounded(65535)), std::uint16_t(random->bounded(65535)));
}

QString AddressSetPayload::MacText(const Mac& mac, const QString& separator)
{
    QStringList octets;
    for (std::uint8_t octet : mac)
        octets << QStringLiteral("%1").arg(octet, 2, 16, QLatin1Char('0')).toUpper();
    return octets.join(separator);
}

std::optional<AddressSetPayload::Mac> AddressSetPayload::MacFromText(const QString& text)
{
    Mac mac{};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        // Separators and text after the sixth octet are not looked at, so colons read as well as
        // dashes.
        const uint octet = text.mid(i * 3, 2).toUInt(&ok, 16);
        // A single digit would convert, so the size check refuses a text that ends within an
        // octet.
        if (!ok || text.mid(i * 3, 2).size() != 2)
            return std::nullopt;
        mac[std::size_t(i)] = std::uint8_t(octet);
    }
    return mac;
}
