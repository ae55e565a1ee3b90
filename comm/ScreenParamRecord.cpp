/*
 * Converts screen parameters to and from the ten-byte record. Build and Read mirror each other on
 * the offsets they share, so a change to one needs the same change in the other.
 */
#include "ScreenParamRecord.h"

namespace {

constexpr char Digit(bool one)
{
    return one ? '1' : '0';
}

} // namespace

QByteArray ScreenParamRecord::Build(const ScreenParamRecord& record)
{
    QByteArray bytes(Size, '\0');
    // Whole units of 8: a width of 100 is sent as 12 and reads back as 96.
    bytes[0] = char(std::uint8_t(record.width / 8));
    bytes[1] = char(std::uint8_t(record.height / 8));
    bytes[2] = Digit(record.colourIndex != 0);
    bytes[3] = Digit(record.dataPolarityIndex != 0);
    bytes[4] = Digit(record.oePolarityIndex == 0);
    bytes[5] = char(record.scanMode);
    bytes[6] = Digit(record.mirror);
    bytes[7] = char(record.screenChoice);
    bytes[8] = 0;
    bytes[9] = Digit(!record.use138);
    return bytes;
}

std::optional<ScreenParamRecord> ScreenParamRecord::Read(const QByteArray& payload)
{
    if (payload.size() < Size)
        return std::nullopt;
    // Unsigned, so that a byte of 200 gives 1600 LEDs and not a negative size.
    const auto byte = [&payload](int i) { return std::uint8_t(payload[i]); };
    ScreenParamRecord record;
    record.width = byte(0) * 8;
    record.height = byte(1) * 8;
    record.colourIndex = byte(2) == '1' ? 1 : 0;
    record.dataPolarityIndex = byte(3) == '1' ? 1 : 0;
    // Inverted as in Build: '0' stands for index 1, any other byte for index 0.
    record.oePolarityIndex = byte(4) == '0' ? 1 : 0;
    record.scanMode = byte(5);
    record.screenChoice = byte(7);
    record.use138 = byte(9) == '0';
    return record;
}
