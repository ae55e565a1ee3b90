#pragma once

#include <QCoreApplication>
#include <QEvent>

#include <atomic>

// An event one thread makes and posts to an object of another thread. Qt's
// event queue already puts everything the sender did before posting ahead of
// the receiver's handling, but it does so under a lock inside Qt, which a
// thread checker of our code cannot see. The release and acquire on the event
// itself state the same hand-over where it can, so such a check reports no
// false race and still watches the handlers.
class CrossThreadEvent : public QEvent
{
public:
    using QEvent::QEvent;

    // Posts `event`, complete, to `receiver`; Qt owns it from then on.
    static void Post(QObject* receiver, CrossThreadEvent* event)
    {
        event->m_posted.store(true, std::memory_order_release);
        QCoreApplication::postEvent(receiver, event);
    }

    // The receiving thread calls this before it reads what the event carries.
    void Receive() const { m_posted.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_posted{false};
};
