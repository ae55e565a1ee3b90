#pragma once

#include <QColor>
#include <cstdint>

// A colour in the Windows order 0x00BBGGRR, as stored in project files and
// carried with status texts. Kept apart from QRgb (0xAARRGGBB) on purpose.
class WinColor
{
public:
    constexpr WinColor() = default;
    constexpr explicit WinColor(std::uint32_t bgr) : m_value(bgr & 0x00FFFFFFu) {}

    static constexpr WinColor fromRgb(int r, int g, int b)
    {
        return WinColor(std::uint32_t(r & 0xFF) | (std::uint32_t(g & 0xFF) << 8) | (std::uint32_t(b & 0xFF) << 16));
    }
    static WinColor fromQColor(const QColor& c) { return fromRgb(c.red(), c.green(), c.blue()); }

    constexpr std::uint32_t value() const { return m_value; }
    constexpr int red() const { return int(m_value & 0xFF); }
    constexpr int green() const { return int((m_value >> 8) & 0xFF); }
    constexpr int blue() const { return int((m_value >> 16) & 0xFF); }
    QColor toQColor() const { return QColor(red(), green(), blue()); }

    constexpr bool operator==(const WinColor&) const = default;

    // Status colours of user texts.
    static constexpr std::uint32_t Error = 255;        // red
    static constexpr std::uint32_t Success = 0x008000; // green
    static constexpr std::uint32_t Info = 26367;       // 0x0066FF, orange

private:
    std::uint32_t m_value = 0;
};
