/*
 * Decodes a controller's scan reply and formats its addresses as text. Read keeps each field as
 * bytes in reply order, so the texts need no byte swapping.
 */
#include "DeviceScanRecord.h"

#include "AddressSetPayload.h"

#include <QStringList>

#include <algorithm>

std::optional<DeviceScanRecord> DeviceScanRecord::Read(const QByteArray& data)
{
    // Longer replies pass and their excess is ignored; the last copy ends at byte 16 + 4 = 20.
    if (data.size() < Size)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    DeviceScanRecord record;
    std::copy_n(bytes, 6, record.mac.begin());
    std::copy_n(bytes + 8, 4, record.ip.begin());
    std::copy_n(bytes + 12, 4, record.mask.begin());
    std::copy_n(bytes + 16, 4, record.gateway.begin());
    return record;
}

QString DeviceScanRecord::MacText() const
{
    return AddressSetPayload::MacText(mac, QStringLiteral("-"));
}

QString DeviceScanRecord::AddressText(const std::array<std::uint8_t, 4>& octets)
{
    return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
}
