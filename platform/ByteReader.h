#pragma once

#include <QByteArray>
#include <cstdint>

// Reads big-endian fields with bounds checks. Reading past the end yields
// zeros and clears ok(), so a parser checks once at the end instead of before
// every field.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray& data, qsizetype offset = 0) : m_data(data), m_pos(offset) {}

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    QByteArray bytes(qsizetype count);
    void skip(qsizetype count);
    void seek(qsizetype offset);

    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return qMax<qsizetype>(0, m_data.size() - m_pos); }
    bool ok() const { return m_ok; }

private:
    bool take(qsizetype count);

    const QByteArray& m_data;
    qsizetype m_pos;
    bool m_ok = true;
};
