#pragma once

#include "NetFrame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The bytes a connection has received and not used yet. A TCP stream keeps
// no frame boundaries: a reply may arrive in pieces or glued to another
// frame, so bytes wait here until the frame they begin is complete. Bytes
// that cannot begin a frame are dropped, so the buffer finds its step again
// after noise.
class NetReceiveBuffer {
public:
    // The largest reply frame a controller sends: a header announcing more
    // begins no frame, which keeps a stray header from swallowing the replies
    // behind it.
    static constexpr std::size_t kMaxFrame = 1500;

    void append(std::span<const std::uint8_t> bytes);

    // The next complete reply frame. Its data point into the buffer and stay
    // valid until the next call of any member.
    std::optional<NetFrame::Reply> next();

    void clear();
    std::size_t size() const { return bytes_.size() - used_; }

private:
    bool mayBeginFrame() const;
    void skipToNextStart();
    void forgetUsed();

    std::vector<std::uint8_t> bytes_;
    std::size_t used_ = 0;  // the frame next() returned last, still at the front
};
