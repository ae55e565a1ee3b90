#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// The 10-byte screen-parameter record: the data of serial command 'G' and
// the payload of the controller's answer to 'g'. It carries list positions
// for colour and the two polarities, as the controller counts them, and the
// scan mode's identifier.
struct ScreenParamRecord
{
    static constexpr int Size = 10;

    int width = 0;            // LEDs; sent in units of 8, low 8 bits only
    int height = 0;           // LEDs; sent in units of 8
    int colourIndex = 0;      // position in the "color" list
    int dataPolarityIndex = 0;
    int oePolarityIndex = 0;
    std::uint8_t scanMode = 0; // identifier of the "ScanMode" entry
    bool mirror = false;
    std::uint8_t screenChoice = 0; // which of the two display choices, 0 or 1
    bool use138 = true;

    // offset  content
    //   0     width / 8, low 8 bits
    //   1     height / 8
    //   2     '1' when colourIndex is not 0, else '0'
    //   3     '1' when dataPolarityIndex is not 0, else '0'
    //   4     '1' when oePolarityIndex IS 0, else '0' (inverted)
    //   5     scanMode
    //   6     '1' when mirror, else '0'
    //   7     screenChoice
    //   8     0
    //   9     '0' when use138, else '1' (inverted)
    static QByteArray Build(const ScreenParamRecord& record);

    // The record as a controller returns it. Bytes 6 and 8 are not read, so
    // `mirror` stays false. Empty when fewer than 10 bytes came back.
    static std::optional<ScreenParamRecord> Read(const QByteArray& payload);
};
