#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The frame controllers speak over TCP and UDP, in both directions.
namespace NetFrame {

constexpr std::size_t kHeaderSize = 11;   // "QZ", command, two arguments, length, checksum
constexpr std::size_t kOverhead = 12;     // header and the tail byte
constexpr std::size_t kMaxData = 0xFFFF;  // the length field is 16 bits
constexpr std::uint8_t kTail = 0xAA;
constexpr std::uint8_t kReplyBit = 0x80;

// A reply frame as the parser found it; data points into the parsed buffer.
struct Reply {
    std::uint8_t command = 0;  // bit 7 still set
    std::uint16_t status = 0;
    std::uint16_t argB = 0;
    const std::uint8_t* data = nullptr;  // null when length is 0
    std::uint16_t length = 0;
    std::size_t frameLength = 0;  // bytes of the buffer this frame took
};

enum class ParseError { TooShort, BadMagic, Truncated, BadTail, BadChecksum };

struct ParseResult {
    std::optional<Reply> reply;
    ParseError error = ParseError::TooShort;  // meaningful only without a reply
};

// Sum of every byte of a whole frame, the checksum field (bytes 9-10) counted as 0.
std::uint16_t checksum(std::span<const std::uint8_t> frame);

// Request frame; data must not exceed kMaxData bytes.
//  0  2  "QZ"
//  2  1  command (low 8 bits)
//  3  2  argA
//  5  2  argB
//  7  2  data length n
//  9  2  checksum
// 11  n  data
// 11+n 1 0xAA
std::vector<std::uint8_t> buildRequest(std::uint8_t command, std::uint16_t argA, std::uint16_t argB,
                                       std::span<const std::uint8_t> data);

// Reply frame at the start of a buffer; bytes after it are not looked at.
//  0  2  "QZ"
//  2  1  command with bit 7 set
//  3  2  status
//  5  2  argB
//  7  2  data length n
//  9  2  checksum
// 11  n  data
// 11+n 1 0xAA
ParseResult parseReply(std::span<const std::uint8_t> buffer);

} // namespace NetFrame
