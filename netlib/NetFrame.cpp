/*
 * Builds request frames and checks reply frames, both with one checksum over the whole frame. The
 * parser copies no data, so a reply's data is usable only while the caller's buffer is alive and
 * unchanged.
 */
#include "NetFrame.h"

#include "BigEndian.h"

#include <algorithm>

namespace NetFrame {

namespace {
constexpr std::size_t kChecksumOffset = 9;
}

std::uint16_t checksum(std::span<const std::uint8_t> frame)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (i != kChecksumOffset && i != kChecksumOffset + 1)
            sum += frame[i];
    }
    // Keeps the low 16 bits. A frame with command 17, zero arguments and no data sums to 81 + 90 +
    // 17 + 170 = 358.
    return std::uint16_t(sum);
}

std::vector<std::uint8_t> buildRequest(std::uint8_t command, std::uint16_t argA, std::uint16_t argB,
                                       std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> frame(data.size() + kOverhead);
    frame[0] = 'Q';
    frame[1] = 'Z';
    frame[2] = command;
    BigEndian::putU16(&frame[3], argA);
    BigEndian::putU16(&frame[5], argB);
    BigEndian::putU16(&frame[7], std::uint16_t(data.size()));
    std::copy(data.begin(), data.end(), frame.begin() + kHeaderSize);
    frame.back() = kTail;
    // Done last, because the sum covers the header, the data and the tail written above.
    BigEndian::putU16(&frame[kChecksumOffset], checksum(frame));
    return frame;
}

ParseResult parseReply(std::span<const std::uint8_t> buffer)
{
    if (buffer.size() < kOverhead)
        return {std::nullopt, ParseError::TooShort};
    if (buffer[0] != 'Q' || buffer[1] != 'Z')
        return {std::nullopt, ParseError::BadMagic};
    const std::uint16_t n = BigEndian::getU16(&buffer[7]);
    // Added as size_t, so n = 65535 gives 65547 and does not wrap; the slice below needs that many
    // bytes to be present.
    if (n + kOverhead > buffer.size())
        return {std::nullopt, ParseError::Truncated};
    const auto frame = buffer.first(n + kOverhead);
    if (frame.back() != kTail)
        return {std::nullopt, ParseError::BadTail};
    if (checksum(frame) != BigEndian::getU16(&frame[kChecksumOffset]))
        return {std::nullopt, ParseError::BadChecksum};

    Reply reply;
    reply.command = frame[2];
    reply.status = BigEndian::getU16(&frame[3]);
    reply.argB = BigEndian::getU16(&frame[5]);
    reply.length = n;
    reply.data = n ? &frame[kHeaderSize] : nullptr;
    reply.frameLength = frame.size();
    return {reply, ParseError::TooShort};
}

} // namespace NetFrame
