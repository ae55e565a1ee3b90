#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// The 200-byte block beginning "QS" with which a controller answers a
// parameter read-back over the network (command 4). A layout of its own, not
// the screen image's header. List values are identifiers of the language
// lists, except the two delays, which are positions in "listCtlDelay".
struct ParamReadbackBlock
{
    static constexpr int Size = 200;

    std::uint8_t model = 0;      // NCARDTYPE identifier
    std::uint8_t ghosting = 0;   // OE delay, 1 to 255
    bool use138 = false;
    std::uint8_t frequency = 0;
    std::uint8_t optimize = 0;   // 0 to 8
    bool programSwitching = false; // button mode; false: test
    std::uint8_t clockDelay = 0;
    std::uint8_t latchDelay = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t colour = 0;
    std::uint8_t dataPolarity = 0;
    std::uint8_t oePolarity = 0;
    std::uint8_t scanMode = 0;
    std::uint8_t dataMirror = 0;

    // offset  content
    //   0-1   "QS"
    //   2     model
    //   3     ghosting
    //   4     use138 (not 0 = used)
    //   5     frequency
    //   6     optimize
    //   7     button mode (not 0 = program switching)
    //   8     clockDelay
    //   9     latchDelay
    //  10-17  not read
    //  18-19  width, big-endian
    //  20-21  height, big-endian
    //  22     colour
    //  23     dataPolarity
    //  24     oePolarity
    //  25     scanMode
    //  26     dataMirror
    //  27-199 not read
    // Empty unless `data` is exactly 200 bytes beginning "QS".
    static std::optional<ParamReadbackBlock> Read(const QByteArray& data);
};
