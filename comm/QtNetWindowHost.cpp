/*
 * Carries messages from library threads to QObjects on the GUI thread and holds the sending thread
 * until the receiver is done. SendMessage posts to this object, event() unpacks the message there
 * and Deliver looks up the receiver. One mutex guards the live handles, the release flag and the
 * completion flags; the receiver table stays on the GUI thread and needs no lock.
 */
#include "QtNetWindowHost.h"

#include "CommLog.h"
#include "CrossThreadEvent.h"
#include "NetMessageEvent.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>

namespace {
using PostedMessage = CrossThreadEvent<NetMessageEvent>;
}

QtNetWindowHost::QtNetWindowHost(QObject* parent)
    : QObject(parent)
    , m_host{this, &QtNetWindowHost::IsWindow, &QtNetWindowHost::SendMessage}
{
}

QtNetWindowHost::~QtNetWindowHost()
{
    BeginRelease();
    // Discard undelivered messages now, while the members their completion
    // touches still exist (~QObject would do it only after they are gone).
    QCoreApplication::removePostedEvents(this, PostedMessage::EventType());
}

NetWindow QtNetWindowHost::Register(QObject* receiver)
{
    NetWindow window = 0;
    {
        std::lock_guard lock(m_mutex);
        // Counting starts at 1, so 0 is left to mean no window.
        window = m_next++;
        m_alive.insert(window);
    }
    m_receivers.insert(window, receiver);
    // Naming the host as context ends the connection with the host, so a receiver that outlives it
    // does not reach into freed members.
    connect(receiver, &QObject::destroyed, this, [this, window] {
        m_receivers.remove(window);
        std::lock_guard lock(m_mutex);
        m_alive.erase(window);
    });
    return window;
}

void QtNetWindowHost::BeginRelease()
{
    {
        std::lock_guard lock(m_mutex);
        // Changed under the mutex, so that a thread between testing its wait condition and falling
        // asleep cannot miss the wake-up.
        m_releasing = true;
    }
    m_delivered.notify_all();
}

int QtNetWindowHost::IsWindow(void* context, NetWindow window)
{
    auto* self = static_cast<QtNetWindowHost*>(context);
    std::lock_guard lock(self->m_mutex);
    return self->m_alive.count(window) ? 1 : 0;
}

void QtNetWindowHost::SendMessage(void* context, NetWindow window, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam)
{
    auto* self = static_cast<QtNetWindowHost*>(context);
    {
        std::lock_guard lock(self->m_mutex);
        if (self->m_releasing || !self->m_alive.count(window))
            return;
    }

    // Posting and waiting here would block the very thread that has to deliver the message.
    if (QThread::currentThread() == self->thread()) {
        // Sent from the GUI thread itself (a request refused at once).
        NetMessageEvent event(message, wParam, lParam, window);
        self->Deliver(&event, window);
        return;
    }

    // Shared, because a release can end the wait before the message is handled; a completion that
    // runs later still has a flag to write to.
    auto done = std::make_shared<bool>(false);
    PostedMessage::Post(self, message, wParam, lParam, window, [self, done] {
        {
            std::lock_guard lock(self->m_mutex);
            *done = true;
        }
        self->m_delivered.notify_all();
    });

    std::unique_lock lock(self->m_mutex);
    self->m_delivered.wait(lock, [&] { return *done || self->m_releasing; });
}

bool QtNetWindowHost::event(QEvent* event)
{
    NetMessageEvent* message = PostedMessage::Received(event);
    if (!message)
        return QObject::event(event);
    Deliver(message, message->window());
    return true;
}

void QtNetWindowHost::Deliver(QEvent* event, NetWindow window)
{
    {
        // Held for the flag alone: a handler may register or send in its turn, which takes this
        // same non-recursive mutex.
        std::lock_guard lock(m_mutex);
        if (m_releasing)
            return;
    }
    const QPointer<QObject> receiver = m_receivers.value(window);
    if (!receiver) {
        qCDebug(lcNetReply) << "message for a closed window dropped";
        return;
    }
    QCoreApplication::sendEvent(receiver, event);
}
