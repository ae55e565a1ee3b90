/*
 * Pins the exact bytes that carry an address, mask, gateway and MAC, and the reading of such
 * values from a scan answer. Expected payloads are spelled out in hex, so a change of byte order
 * or length shows at once. Typed addresses go through the parser before they reach the builders,
 * which ties both steps together. The tests share no state and can run in any order.
 */
#include "AddressSetPayload.h"
#include "DeviceScanRecord.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t address(const char* text)
{
    // An empty result makes value() throw, so a mistyped address fails the test instead of passing
    // on a wrong number.
    return AddressSetPayload::ParseAddress(QString::fromLatin1(text)).value();
}

} // namespace

TEST(AddressSetPayload, typedAddressesAreStrictDottedQuads)
{
    struct Row {
        const char* text;
        bool valid;
    };
    const Row rows[] = {
        {"10.20.30.40", true},  {" 192.168.1.200 ", true}, {"0.0.0.0", true},     {"255.255.255.0", true},
        {"10.20.30", false},    {"1.2.3.4.5", false},      {"255.255.255.255", false},
        {"256.1.1.1", false},   {"1.2.3.0x10", false},     {"1..2.3", false},      {"", false},
        {"a.b.c.d", false},     {"1.2.3.4 x", false},      {"010.1.1.1", false},   {"-1.2.3.4", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AddressSetPayload::ParseAddress(QString::fromLatin1(row.text)).has_value(), row.valid) << row.text;

    const std::uint32_t value = address("10.20.30.40");
    // Reading through a byte pointer checks the order in memory, not the numeric value: the first
    // part typed, 10, must lie at the lowest address.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]}), (std::vector<int>{10, 20, 30, 40}));
}

TEST(AddressSetPayload, twentyByteFormHoldsAddressesInOrderAndTheMacScrambled)
{
    const AddressSetPayload::Mac mac{0x60, 0x00, 0x1A, 0x2B, 0x3C, 0x4D};
    const QByteArray data =
        AddressSetPayload::Build(address("10.20.30.40"), address("255.255.255.0"), address("10.20.30.1"), mac);
    // The MAC fills the last eight bytes: its first four reversed (2b 1a 00 60), two zeros, then
    // its last two reversed (4d 3c).
    EXPECT_EQ(data.toHex(' '), QByteArray("0a 14 1e 28 ff ff ff 00 0a 14 1e 01 2b 1a 00 60 00 00 4d 3c"));
}

TEST(AddressSetPayload, deviceFormNamesTheTargetControllerAfterTheTwentyBytes)
{
    const AddressSetPayload::Mac mac{0x60, 0x00, 0x1A, 0x2B, 0x3C, 0x4D};
    const AddressSetPayload::Mac target{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
    const QByteArray data = AddressSetPayload::BuildForDevice(address("192.168.1.9"), address("255.255.0.0"),
                                                              address("192.168.1.1"), mac, target);
    // The target's MAC starts at byte 20 in plain order, unlike the one before it, and two zeros
    // bring the total to 28 bytes.
    EXPECT_EQ(data.toHex(' '),
              QByteArray("c0 a8 01 09 ff ff 00 00 c0 a8 01 01 2b 1a 00 60 00 00 4d 3c 0a 0b 0c 0d 0e 0f 00 00"));
}

TEST(AddressSetPayload, generatedMacsAndTheirTexts)
{
    // H1L1 = 0x2B1A, H2L2 = 0x4D3C.
    const AddressSetPayload::Mac mac = AddressSetPayload::MakeMac(0x2B1A, 0x4D3C);
    // Each 16-bit number goes in low byte first: 0x2B1A becomes 1A 2B after the fixed 60 00.
    EXPECT_EQ(mac, (AddressSetPayload::Mac{0x60, 0x00, 0x1A, 0x2B, 0x3C, 0x4D}));
    EXPECT_EQ(AddressSetPayload::MacText(mac, " - "), QStringLiteral("60 - 00 - 1A - 2B - 3C - 4D"));
    EXPECT_EQ(AddressSetPayload::MacText(mac, "-"), QStringLiteral("60-00-1A-2B-3C-4D"));
    EXPECT_EQ(AddressSetPayload::MacFromText("60-00-1A-2B-3C-4D"), mac);
    EXPECT_EQ(AddressSetPayload::MacFromText("0a-0b-0c-0d-0e-0f"),
              (AddressSetPayload::Mac{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}));
    EXPECT_FALSE(AddressSetPayload::MacFromText("60-00-1A"));
    EXPECT_FALSE(AddressSetPayload::MacFromText("60-00-1A-2B-3C-XY"));

    for (int i = 0; i < 20; ++i) {
        const AddressSetPayload::Mac random = AddressSetPayload::RandomMac();
        EXPECT_EQ(random[0], 0x60);
        EXPECT_EQ(random[1], 0x00);
        EXPECT_FALSE(random[2] == 0xFF && random[3] == 0xFF); // each number stays below 65535
        EXPECT_FALSE(random[4] == 0xFF && random[5] == 0xFF);
    }
}

TEST(DeviceScanRecord, answerBytesBecomeTheListTexts)
{
    // Six MAC bytes, two that appear in no text (9999), then three groups of four make 20; the
    // final 77 is surplus and must not disturb the reading.
    const QByteArray answer =
        QByteArray::fromHex("0a0b0c0d0e0f" "9999" "0a141e28" "ffffff00" "0a141e01" "77");
    const auto record = DeviceScanRecord::Read(answer);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->MacText(), QStringLiteral("0A-0B-0C-0D-0E-0F"));
    EXPECT_EQ(record->IpText(), QStringLiteral("10.20.30.40"));
    EXPECT_EQ(record->MaskText(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(record->GatewayText(), QStringLiteral("10.20.30.1"));

    // Nineteen bytes lack the last one of the gateway, so there is no record at all rather than a
    // partial one.
    EXPECT_FALSE(DeviceScanRecord::Read(answer.left(19)));
    EXPECT_FALSE(DeviceScanRecord::Read({}));
}
