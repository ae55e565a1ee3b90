#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// A tiny GIF89a writer for test pictures. Colours are palette indexes:
// 0 black, 1 red, 2 green, 3 transparent (magenta). Every frame covers the
// whole picture, is kept when the next one is drawn, and may leave pixels
// transparent. The image data is stored as literal codes (no compression).
class GifBytes
{
public:
    static constexpr std::uint8_t Black = 0;
    static constexpr std::uint8_t Red = 1;
    static constexpr std::uint8_t Green = 2;
    static constexpr std::uint8_t Clear = 3;

    using Frame = std::vector<std::uint8_t>; // width * height indexes, row by row

    static QByteArray make(int width, int height, const std::vector<Frame>& frames)
    {
        QByteArray out("GIF89a");
        u16(out, width);
        u16(out, height);
        out.append(char(0x91)); // global colour table of 4 entries
        out.append('\0');
        out.append('\0');
        const std::uint8_t palette[12] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 0, 255};
        out.append(reinterpret_cast<const char*>(palette), 12);
        for (const Frame& frame : frames) {
            // graphic control: keep the frame, transparent index 3
            const char control[8] = {0x21, char(0xF9), 4, 0x05, 10, 0, Clear, 0};
            out.append(control, 8);
            out.append(char(0x2C));
            u16(out, 0);
            u16(out, 0);
            u16(out, width);
            u16(out, height);
            out.append('\0');
            out.append(char(2)); // minimum code size
            appendBlocks(out, literalCodes(frame));
        }
        out.append(char(0x3B));
        return out;
    }

private:
    static void u16(QByteArray& out, int v)
    {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    }

    // 3-bit codes: a clear code before every two literals keeps the code
    // width from growing.
    static QByteArray literalCodes(const Frame& frame)
    {
        QByteArray bytes;
        std::uint32_t buffer = 0;
        int bits = 0;
        auto put = [&](std::uint32_t code) {
            buffer |= code << bits;
            bits += 3;
            while (bits >= 8) {
                bytes.append(char(buffer & 0xFF));
                buffer >>= 8;
                bits -= 8;
            }
        };
        for (size_t i = 0; i < frame.size(); ++i) {
            if (i % 2 == 0)
                put(4);
            put(frame[i]);
        }
        put(5);
        if (bits > 0)
            bytes.append(char(buffer & 0xFF));
        return bytes;
    }

    static void appendBlocks(QByteArray& out, const QByteArray& data)
    {
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const qsizetype n = std::min<qsizetype>(255, data.size() - at);
            out.append(char(n));
            out.append(data.mid(at, n));
        }
        out.append('\0');
    }
};
