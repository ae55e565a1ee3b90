#pragma once

#include "CreateDataParams.h"

#include <QEvent>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

// Builds screen images away from the main thread. Requests are handled one at
// a time in posting order; each reply goes, as a ReplyEvent, to the request's
// window on the thread that created this object, and is dropped when that
// window has closed meanwhile. The thread reads the screen's documents
// without locks, so the caller keeps the user from editing until the reply
// (the group send does this with its modal form).
class NCreateDataThread : public QThread
{
    Q_OBJECT

public:
    // The reply: BuiltType when the image is in the request's stream,
    // RefusedType when a program has overlapping regions (errorText says
    // which). The receiver takes the request; otherwise it is freed with
    // the event. It reaches the requesters' thread in a CrossThreadEvent.
    class ReplyEvent : public QEvent
    {
    public:
        ReplyEvent(QEvent::Type type, std::unique_ptr<CreateDataParams> request);
        static QEvent::Type BuiltType();
        static QEvent::Type RefusedType();
        static bool IsReply(const QEvent* event);

        int Tag() const { return m_tag; }
        const CreateDataParams* Request() const { return m_request.get(); }
        std::unique_ptr<CreateDataParams> TakeRequest() { return std::move(m_request); }

    private:
        std::unique_ptr<CreateDataParams> m_request;
        int m_tag;
    };

    // Starts the thread; its queue exists before the first request.
    explicit NCreateDataThread(QObject* parent = nullptr);
    // Stops the thread, drops the requests not yet started and joins it.
    ~NCreateDataThread() override;

    void Post(std::unique_ptr<CreateDataParams> request);
    // Asks the thread to end after the request in hand and waits for it.
    void Stop();

protected:
    void run() override;
    void customEvent(QEvent* event) override;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<CreateDataParams>> m_queue;
    bool m_stopping = false;
};
