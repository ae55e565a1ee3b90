/*
 * Turns queued requests into finished screen images on a worker thread. Post appends to a
 * mutex-guarded queue and wakes run, which takes the front request, builds outside the lock and
 * wraps the same request object in a reply. That reply is first posted to the thread object
 * itself, whose customEvent forwards it to the window. Stop sets a flag that is never cleared, so
 * a stopped object accepts nothing more.
 */
#include "NCreateDataThread.h"

#include "CrossThreadEvent.h"
#include "EditorLog.h"
#include "NFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {
// A screen image is at most some 160 KiB of copying; this is only a guard.
constexpr int JoinLimitMs = 5000;
using PostedReply = CrossThreadEvent<NCreateDataThread::ReplyEvent>;
} // namespace

// The tag is copied so that it outlives TakeRequest; reading it through m_request works only
// because m_request is declared, and so initialised, before m_tag.
NCreateDataThread::ReplyEvent::ReplyEvent(QEvent::Type type, std::unique_ptr<CreateDataParams> request)
    : QEvent(type), m_request(std::move(request)), m_tag(m_request ? m_request->tag : 0)
{
}

QEvent::Type NCreateDataThread::ReplyEvent::BuiltType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QEvent::Type NCreateDataThread::ReplyEvent::RefusedType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool NCreateDataThread::ReplyEvent::IsReply(const QEvent* event)
{
    return event && (event->type() == BuiltType() || event->type() == RefusedType());
}

NCreateDataThread::NCreateDataThread(QObject* parent) : QThread(parent)
{
    setObjectName(QStringLiteral("NCreateDataThread"));
    start();
}

NCreateDataThread::~NCreateDataThread()
{
    // The thread must be joined here, while the mutex, condition and queue that run uses still
    // exist.
    Stop();
}

void NCreateDataThread::Post(std::unique_ptr<CreateDataParams> request)
{
    if (!request)
        return;
    {
        std::lock_guard lock(m_mutex);
        // A request that arrives after Stop is freed here and gets no reply.
        if (m_stopping)
            return;
        m_queue.push_back(std::move(request));
    }
    m_wake.notify_one();
}

void NCreateDataThread::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_one();
    if (!wait(QDeadlineTimer(JoinLimitMs))) {
        qCWarning(lcEditor) << "data-generation thread still busy after" << JoinLimitMs << "ms; waiting on";
        // The time limit only triggers the warning; the join itself is unbounded, because
        // destroying a QThread that is still running is fatal.
        wait();
    }
}

void NCreateDataThread::run()
{
    for (;;) {
        std::unique_ptr<CreateDataParams> request;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            request = std::move(m_queue.front());
            m_queue.pop_front();
        }
        request->stream.clear();
        request->errorText.clear();
        // A request without a file is answered as refused, with errorText left empty.
        const bool built = request->file && request->file->BuildSendData(request->stream, &request->errorText);
        const QEvent::Type type = built ? ReplyEvent::BuiltType() : ReplyEvent::RefusedType();
        // Posted to this object, which lives on the requesters' thread; the
        // window is looked at only there.
        PostedReply::Post(this, type, std::move(request));
    }
}

void NCreateDataThread::customEvent(QEvent* event)
{
    ReplyEvent* reply = PostedReply::Received(event);
    if (!reply) {
        QThread::customEvent(event);
        return;
    }
    QObject* receiver = reply->Request() ? reply->Request()->window.data() : nullptr;
    if (!receiver) {
        qCDebug(lcEditor) << "reply for a closed window dropped, tag" << reply->Tag();
        return;
    }
    QCoreApplication::sendEvent(receiver, reply);
}
