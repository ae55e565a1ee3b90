#pragma once

#include <QCoreApplication>
#include <QEvent>

#include <atomic>
#include <utility>

// An event one thread makes and posts to an object of another thread,
// carrying a `Payload`. Qt's event queue already puts everything the sender
// did before posting ahead of the receiver's handling, but it does so under a
// lock inside Qt, which a thread checker of our code cannot see. The release
// when posted, and the acquire before the payload is read or destroyed, state
// the same hand-over where it can, so such a check reports no false race and
// still watches the handlers.
//
// An event is dropped unserved when its receiver is deleted or its thread
// stops first; it is then destroyed on that thread all the same. The payload
// is this class's last member and the class is final, so its destructor's
// acquire comes before anything the payload holds is destroyed, whatever the
// payload is. Each payload type has an event type of its own.
template <typename Payload>
class CrossThreadEvent final : public QEvent
{
public:
    // Makes the payload from `args` on this thread and posts it to `receiver`;
    // Qt owns the event from then on.
    template <typename... Args>
    static void Post(QObject* receiver, Args&&... args)
    {
        auto* event = new CrossThreadEvent(std::forward<Args>(args)...);
        event->m_handedOver.store(true, std::memory_order_release);
        QCoreApplication::postEvent(receiver, event);
    }

    // What `event` carries when it is one of these, else null; the receiving
    // thread reads the payload only through this.
    static Payload* Received(QEvent* event)
    {
        if (event->type() != EventType())
            return nullptr;
        auto* posted = static_cast<CrossThreadEvent*>(event);
        posted->TakeOver();
        return &posted->m_payload;
    }

    static QEvent::Type EventType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    ~CrossThreadEvent() override { TakeOver(); }
    CrossThreadEvent(const CrossThreadEvent&) = delete;
    CrossThreadEvent& operator=(const CrossThreadEvent&) = delete;

private:
    template <typename... Args>
    explicit CrossThreadEvent(Args&&... args) : QEvent(EventType()), m_payload(std::forward<Args>(args)...)
    {
    }

    void TakeOver() { m_handedOver.load(std::memory_order_acquire); }

    std::atomic<bool> m_handedOver{false};
    Payload m_payload;
};
