#include "NetReceiveBuffer.h"

#include "BigEndian.h"

#include <algorithm>

namespace {
constexpr std::size_t kLengthOffset = 7;
}

void NetReceiveBuffer::append(std::span<const std::uint8_t> bytes)
{
    forgetUsed();
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

std::optional<NetFrame::Reply> NetReceiveBuffer::next()
{
    forgetUsed();
    while (!bytes_.empty()) {
        if (!mayBeginFrame()) {
            skipToNextStart();
            continue;
        }
        const NetFrame::ParseResult parsed = NetFrame::parseReply(bytes_);
        if (parsed.reply) {
            used_ = parsed.reply->frameLength;
            return parsed.reply;
        }
        if (parsed.error == NetFrame::ParseError::TooShort || parsed.error == NetFrame::ParseError::Truncated)
            return std::nullopt;  // the rest of the frame is still on its way
        // A wrong tail or checksum: its "QZ" was no frame's beginning.
        skipToNextStart();
    }
    return std::nullopt;
}

void NetReceiveBuffer::clear()
{
    bytes_.clear();
    used_ = 0;
}

// What the bytes so far allow: "QZ" and a length that fits a reply.
bool NetReceiveBuffer::mayBeginFrame() const
{
    if (bytes_[0] != 'Q' || (bytes_.size() > 1 && bytes_[1] != 'Z'))
        return false;
    if (bytes_.size() < kLengthOffset + 2)
        return true;
    return BigEndian::getU16(&bytes_[kLengthOffset]) + NetFrame::kOverhead <= kMaxFrame;
}

// Drops the first byte and everything before the next possible "QZ".
void NetReceiveBuffer::skipToNextStart()
{
    const auto start = std::find(bytes_.begin() + 1, bytes_.end(), std::uint8_t('Q'));
    bytes_.erase(bytes_.begin(), start);
}

void NetReceiveBuffer::forgetUsed()
{
    bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(used_));
    used_ = 0;
}
