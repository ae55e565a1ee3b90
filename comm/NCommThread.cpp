#include "NCommThread.h"

#include "CommLog.h"
#include "CrossThreadCall.h"
#include "NCommPort.h"

#include <QDeadlineTimer>
#include <QThread>

NCommThread::NCommThread(QObject* parent)
    : QObject(parent)
    , m_thread(std::make_unique<QThread>())
    , m_port(new NCommPort)
{
    m_thread->setObjectName(QStringLiteral("velmora.comm.serial"));
    m_port->moveToThread(m_thread.get());
    // The port is made on its own thread, before any posted call is served.
    connect(m_thread.get(), &QThread::started, m_port, &NCommPort::Create, Qt::DirectConnection);
    connect(m_thread.get(), &QThread::finished, m_port, &QObject::deleteLater);

    Forward(&NCommPort::Received, &NCommThread::Received);
    Forward(&NCommPort::StateChanged, &NCommThread::StateChanged);
    Forward(&NCommPort::OpenFailed, &NCommThread::OpenFailed);
    Forward(&NCommPort::WriteRefused, &NCommThread::WriteRefused);
    Forward(&NCommPort::DetectFailed, &NCommThread::DetectFailed);
    Forward(&NCommPort::FrameWritten, &NCommThread::FrameWritten);
    Forward(&NCommPort::DetectWriteRequested, &NCommThread::DetectWriteRequested);

    m_thread->start();
}

NCommThread::~NCommThread()
{
    if (m_thread)
        Stop(std::chrono::seconds(3));
}

// What the port says is copied on the serial thread, where it is said, and
// re-emitted from this object's queue on the main thread: every report takes
// one queue, so reports arrive in the order they were made.
template <typename... Args>
void NCommThread::Forward(void (NCommPort::*said)(Args...), void (NCommThread::*told)(Args...))
{
    connect(
        m_port, said, this,
        [this, told](Args... values) { CrossThreadCall::Post(this, [this, told, values...] { (this->*told)(values...); }); },
        Qt::DirectConnection);
}

bool NCommThread::event(QEvent* event)
{
    return CrossThreadCall::Run(event) || QObject::event(event);
}

void NCommThread::Post(std::function<void()> call)
{
    if (!m_thread)
        return; // stopped: the port is gone
    CrossThreadCall::Post(m_port, std::move(call));
}

void NCommThread::Open(bool announce)
{
    Post([port = m_port, announce] { port->Open(announce); });
}

void NCommThread::Close()
{
    Post([port = m_port] { port->Close(); });
}

void NCommThread::SetPortName(const QString& name)
{
    Post([port = m_port, name] { port->SetPortName(name); });
}

void NCommThread::SetBaudrate(int rate)
{
    Post([port = m_port, rate] { port->SetBaudrate(rate); });
}

void NCommThread::WriteFrame(quint64 id, QByteArray frame)
{
    Post([port = m_port, id, frame = std::move(frame)] { port->WriteFrame(id, frame); });
}

void NCommThread::StartDetect()
{
    Post([port = m_port] { port->StartDetect(); });
}

void NCommThread::StopDetect()
{
    Post([port = m_port] { port->StopDetect(); });
}

void NCommThread::ProceedDetect(quint64 id)
{
    Post([port = m_port, id] { port->ProceedDetect(id); });
}

void NCommThread::SetDetectInterval(int ms)
{
    Post([port = m_port, ms] { port->SetDetectInterval(ms); });
}

bool NCommThread::Stop(std::chrono::milliseconds limit)
{
    if (!m_thread)
        return true;
    // Quitting from the thread itself lets every call queued before this one run first.
    Post([port = m_port] {
        port->Shutdown();
        QThread::currentThread()->quit();
    });
    if (m_thread->wait(QDeadlineTimer(limit))) {
        m_thread.reset();
        return true;
    }
    // Destroying a running QThread would abort the program; leave it to the
    // process exit instead.
    qCWarning(lcSerial) << "serial thread did not end within" << limit.count() << "ms";
    static_cast<void>(m_thread.release());
    return false;
}
