#pragma once

#include <QByteArray>
#include <cstdint>

// Appends big-endian fields to a byte array; the record builders put a table
// of their byte offsets above the code that uses this.
class ByteWriter
{
public:
    explicit ByteWriter(QByteArray& out) : m_out(out) {}

    ByteWriter& u8(std::uint8_t v);
    ByteWriter& u16(std::uint16_t v);
    ByteWriter& u32(std::uint32_t v);
    ByteWriter& bytes(const QByteArray& data);
    ByteWriter& fill(qsizetype count, std::uint8_t value = 0);
    // Writes exactly `width` bytes: `data` cut or padded with `pad`.
    ByteWriter& fixed(const QByteArray& data, qsizetype width, std::uint8_t pad = 0);

    qsizetype size() const { return m_out.size(); }

private:
    QByteArray& m_out;
};
