/*
 * The constructor makes a deep copy only for NET_MSG_REPLY with a non-zero wParam; wParam() later
 * hands out the address of that copy, while other messages keep their raw value.
 */
#include "NetMessageEvent.h"

NetMessageEvent::NetMessageEvent(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                 NetWindow window, std::function<void()> onDone)
    : QEvent(EventType())
    , m_message(message)
    , m_wParam(wParam)
    , m_lParam(lParam)
    , m_window(window)
    , m_onDone(std::move(onDone))
{
    if (message != NET_MSG_REPLY || wParam == 0)
        return;
    const auto* reply = reinterpret_cast<const NetReply*>(wParam);
    m_hasReply = true;
    m_reply = *reply;
    if (reply->data && reply->length > 0)
        m_data = QByteArray(reinterpret_cast<const char*>(reply->data), qsizetype(reply->length));
    // The struct copy still holds the library's data pointer; it is redirected to m_data here, or
    // to null with length 0 when there is no data.
    m_reply.data = m_data.isEmpty() ? nullptr : reinterpret_cast<const std::uint8_t*>(m_data.constData());
    m_reply.length = std::uint32_t(m_data.size());
}

NetMessageEvent::~NetMessageEvent()
{
    if (m_onDone)
        m_onDone();
}

QEvent::Type NetMessageEvent::EventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

std::uintptr_t NetMessageEvent::wParam() const
{
    if (m_message != NET_MSG_REPLY)
        return m_wParam;
    // The address points into this event, so it must not be used after the event is destroyed.
    return m_hasReply ? reinterpret_cast<std::uintptr_t>(&m_reply) : 0;
}
