/*
 * Walks through a reply frame with m_state as the offset of the byte expected next. Command,
 * status and payload are stored as they arrive, before the checksum can confirm them, so the reply
 * counts only once ParseByte has returned true. A failed check discards the partial reply and
 * starts over.
 */
#include "NCommParser.h"

#include "NCommFrame.h"

void NCommParser::Reset()
{
    m_state = 0;
    m_sum = 0;
    m_checksum = 0;
    m_length = 0;
    m_reply = NCommReply();
}

bool NCommParser::ParseByte(std::uint8_t byte)
{
    const int s = m_state;
    if (s == 0) {
        if (byte != 'Q') {
            Reset();
            return false;
        }
        m_sum = byte;
        m_state = 1;
        return false;
    }

    // The length is unknown before offset 3, hence the first test. With a length of 13, offsets up
    // to 9 are handled here, 10 and 11 are the checksum and 12 is the tail.
    if (s < 4 || s <= m_length - 4) {
        switch (s) {
        case 1:
            if (byte != 'Z') {
                Reset();
                return false;
            }
            break;
        case 2:
            m_length = byte << 8;
            break;
        case 3:
            m_length |= byte;
            // With a length of 12 the checksum would already start at offset 9, where the status
            // belongs.
            if (m_length < NCommFrame::MinReplySize) {
                Reset();
                return false;
            }
            break;
        case 8:
            m_reply.command = byte;
            break;
        case 9:
            m_reply.status = byte;
            break;
        default:
            if (s >= 10)
                m_reply.payload.append(char(byte));
            break; // 4 to 7 carry nothing the host reads
        }
        m_sum += byte;
        ++m_state;
        return false;
    }

    if (s == m_length - 3) {
        m_checksum = std::uint16_t(byte << 8);
        ++m_state;
        return false;
    }
    if (s == m_length - 2) {
        m_checksum |= byte;
        if (m_checksum != std::uint16_t(m_sum)) {
            Reset();
            return false;
        }
        ++m_state;
        return false;
    }

    // s == L-1: the tail. The owner resets after reading the reply.
    if (byte != NCommFrame::Tail) {
        Reset();
        return false;
    }
    return true;
}
