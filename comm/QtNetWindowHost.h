#pragma once

#include "Netrova.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <mutex>
#include <unordered_set>

// The window system the network library delivers to, for a Qt program.
// Receivers are QObjects of the GUI thread, registered for a NetWindow
// handle. A message from a library thread is copied into a NetMessageEvent
// and posted here; on the GUI thread it is sent on to its receiver, which
// handles it in event() (HandleCommMessage). The library thread waits until
// the receiver has handled it, or until BeginRelease, so that QZP_Release on
// the GUI thread never waits for a thread that waits for the GUI thread.
// A message for a receiver that has gone is dropped.
//
// Create it on the GUI thread before QZP_Startup(window, Host()); call
// BeginRelease before QZP_Release and destroy it after.
class QtNetWindowHost : public QObject
{
    Q_OBJECT

public:
    explicit QtNetWindowHost(QObject* parent = nullptr);
    ~QtNetWindowHost() override;

    // A handle for `receiver`, never reused; it stops being a window when the
    // receiver is destroyed.
    NetWindow Register(QObject* receiver);
    const NetWindowHost* Host() const { return &m_host; }
    void BeginRelease();

protected:
    bool event(QEvent* event) override;

private:
    static int IsWindow(void* context, NetWindow window);
    static void SendMessage(void* context, NetWindow window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam);
    void Deliver(QEvent* event, NetWindow window);

    std::mutex m_mutex;
    std::condition_variable m_delivered;
    std::unordered_set<NetWindow> m_alive; // read by library threads, under m_mutex
    bool m_releasing = false;
    NetWindow m_next = 1;
    QHash<NetWindow, QPointer<QObject>> m_receivers; // GUI thread only
    NetWindowHost m_host;
};
