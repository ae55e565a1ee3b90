/*
 * Appends fields to the caller's byte array, which must outlive the writer. Each call returns the
 * writer, so a record can be written as one chain.
 */
#include "ByteWriter.h"

#include "BigEndian.h"

ByteWriter& ByteWriter::u8(std::uint8_t v)
{
    m_out.append(char(v));
    return *this;
}

ByteWriter& ByteWriter::u16(std::uint16_t v)
{
    std::uint8_t b[2];
    BigEndian::putU16(b, v);
    m_out.append(reinterpret_cast<const char*>(b), 2);
    return *this;
}

ByteWriter& ByteWriter::u32(std::uint32_t v)
{
    std::uint8_t b[4];
    BigEndian::putU32(b, v);
    m_out.append(reinterpret_cast<const char*>(b), 4);
    return *this;
}

ByteWriter& ByteWriter::bytes(const QByteArray& data)
{
    m_out.append(data);
    return *this;
}

ByteWriter& ByteWriter::fill(qsizetype count, std::uint8_t value)
{
    if (count > 0)
        m_out.append(count, char(value));
    return *this;
}

ByteWriter& ByteWriter::fixed(const QByteArray& data, qsizetype width, std::uint8_t pad)
{
    m_out.append(data.left(width));
    // With width 8, 3 bytes of data get 5 pads, while 10 are cut to 8 and fill() adds none.
    return fill(width - qMin(width, data.size()), pad);
}
