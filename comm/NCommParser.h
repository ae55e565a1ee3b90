#pragma once

#include "NCommReply.h"

#include <cstdint>

// Reassembles reply frames from the serial byte stream, one byte at a time.
// Bytes that do not fit the frame layout are dropped and the parser waits for
// the next 'Q'; a frame is offered only when its checksum and tail match.
class NCommParser
{
public:
    // True when `byte` completed a valid frame; reply() then holds it until
    // the next reset().
    bool ParseByte(std::uint8_t byte);
    void Reset();

    const NCommReply& reply() const { return m_reply; }

private:
    int m_state = 0;
    std::uint32_t m_sum = 0;
    std::uint16_t m_checksum = 0;
    int m_length = 0;
    NCommReply m_reply;
};
