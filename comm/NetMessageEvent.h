#pragma once

#include "Netrova.h"

#include <QByteArray>
#include <QEvent>

#include <cstdint>
#include <functional>

// A window message of the network library, as a Qt event. It owns a copy of
// the reply and its data, so it stays valid after the library's own record is
// gone. `onDone` runs when the event is destroyed: after it was handled, or
// when it is discarded undelivered. From a library thread it travels to the
// GUI thread in a CrossThreadEvent.
class NetMessageEvent : public QEvent
{
public:
    NetMessageEvent(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                    NetWindow window = 0, std::function<void()> onDone = {});
    ~NetMessageEvent() override;
    NetMessageEvent(const NetMessageEvent&) = delete;
    NetMessageEvent& operator=(const NetMessageEvent&) = delete;

    static QEvent::Type EventType();

    std::uint32_t message() const { return m_message; }
    // For 2025 the address of the copied reply (0 when the library sent none),
    // otherwise the value the library sent.
    std::uintptr_t wParam() const;
    std::intptr_t lParam() const { return m_lParam; }
    NetWindow window() const { return m_window; }

private:
    std::uint32_t m_message;
    std::uintptr_t m_wParam;
    std::intptr_t m_lParam;
    NetWindow m_window;
    bool m_hasReply = false;
    NetReply m_reply{};
    QByteArray m_data;
    std::function<void()> m_onDone;
};
