/*
 * Reads big-endian fields from a borrowed byte array, which must outlive the reader. Each read
 * asks take() first and moves the position only when it agrees.
 */
#include "ByteReader.h"

#include "BigEndian.h"

bool ByteReader::take(qsizetype count)
{
    // The constructor accepts its offset unchecked, so a negative position is caught here.
    if (count < 0 || m_pos < 0 || count > remaining()) {
        m_ok = false;
        // From the end, further field reads fail too; a valid seek() can move back, but m_ok stays
        // false.
        m_pos = m_data.size();
        return false;
    }
    return true;
}

std::uint8_t ByteReader::u8()
{
    if (!take(1))
        return 0;
    return std::uint8_t(m_data[m_pos++]);
}

std::uint16_t ByteReader::u16()
{
    if (!take(2))
        return 0;
    const auto v = BigEndian::getU16(reinterpret_cast<const std::uint8_t*>(m_data.constData() + m_pos));
    m_pos += 2;
    return v;
}

std::uint32_t ByteReader::u32()
{
    if (!take(4))
        return 0;
    const auto v = BigEndian::getU32(reinterpret_cast<const std::uint8_t*>(m_data.constData() + m_pos));
    m_pos += 4;
    return v;
}

QByteArray ByteReader::bytes(qsizetype count)
{
    if (!take(count))
        return {};
    const QByteArray out = m_data.mid(m_pos, count);
    m_pos += count;
    return out;
}

void ByteReader::skip(qsizetype count)
{
    if (take(count))
        m_pos += count;
}

void ByteReader::seek(qsizetype offset)
{
    if (offset < 0 || offset > m_data.size()) {
        m_ok = false;
        m_pos = m_data.size();
        return;
    }
    m_pos = offset;
}
