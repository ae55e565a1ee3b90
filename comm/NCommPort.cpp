#include "NCommPort.h"

#include "CommLog.h"
#include "CrossThreadCall.h"
#include "NCommFrame.h"
#include "SerialOpenError.h"

#include <QSerialPort>

#include <iterator>

NCommPort::NCommPort()
    : m_tryTimer(this)
{
    m_tryTimer.setSingleShot(true);
    m_tryTimer.setInterval(500);
    connect(&m_tryTimer, &QTimer::timeout, this, &NCommPort::NextTry);
}

NCommPort::~NCommPort() = default;

bool NCommPort::event(QEvent* event)
{
    return CrossThreadCall::Run(event) || QObject::event(event);
}

void NCommPort::Create()
{
    m_port = std::make_unique<QSerialPort>();
    connect(m_port.get(), &QSerialPort::readyRead, this, [this] { emit Received(m_port->readAll()); });
    connect(m_port.get(), &QSerialPort::bytesWritten, this, &NCommPort::OnBytesWritten);
    connect(m_port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { OnError(e); });
}

void NCommPort::Shutdown()
{
    m_detecting = false;
    m_tryTimer.stop();
    if (m_port && m_port->isOpen())
        m_port->close();
    m_port.reset();
}

void NCommPort::SetPortName(const QString& name)
{
    m_name = name;
}

void NCommPort::SetBaudrate(int rate)
{
    m_rate = NCommFrame::NormalisedRate(rate);
    if (m_port->isOpen())
        m_port->setBaudRate(m_rate);
    Announce();
}

void NCommPort::Announce()
{
    emit StateChanged(m_port->isOpen(), m_rate);
}

bool NCommPort::OpenPort()
{
    m_port->setPortName(m_name);
    m_port->setBaudRate(m_rate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    m_written = m_queued = 0;
    m_writes.clear();
    if (m_port->open(QIODevice::ReadWrite))
        return true;
    qCWarning(lcSerial) << "cannot open" << m_name << m_port->errorString();
    return false;
}

LanguageMessage NCommPort::OpenError() const
{
    const QString device = m_name.startsWith(QLatin1Char('/')) ? m_name : QStringLiteral("/dev/") + m_name;
    return SerialOpenError::Explain(device, *m_port);
}

void NCommPort::Open(bool announce)
{
    if (m_port->isOpen())
        return;
    if (OpenPort())
        Announce();
    else if (announce)
        emit OpenFailed(OpenError());
}

void NCommPort::Close()
{
    if (m_port->isOpen())
        m_port->close();
    Announce();
}

void NCommPort::WriteFrame(quint64 id, const QByteArray& frame)
{
    if (m_detecting) {
        // The line belongs to the detection until it ends.
        qCDebug(lcSerial) << "frame dropped during detection";
        return;
    }
    if (!m_port->isOpen()) {
        emit WriteRefused();
        return;
    }
    Write(id, frame);
}

void NCommPort::Write(quint64 id, const QByteArray& frame)
{
    if (m_port->write(frame) != frame.size()) {
        qCWarning(lcSerial) << "write failed:" << m_port->errorString();
        return;
    }
    // Ten bits a byte on the wire: start, eight data, stop.
    const int lineMs = int(frame.size() * 10 * 1000 / m_rate) + 1;
    m_queued += frame.size();
    m_writes.push_back({id, m_queued, lineMs});
}

void NCommPort::OnBytesWritten(qint64 count)
{
    m_written += count;
    while (!m_writes.empty() && m_writes.front().end <= m_written) {
        emit FrameWritten(m_writes.front().id, m_writes.front().lineMs);
        m_writes.pop_front();
    }
}

void NCommPort::OnError(int error)
{
    // Failures to open are reported by OpenPort; this is for a port in use.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !m_port->isOpen())
        return;
    qCWarning(lcSerial) << "port error" << error << m_port->errorString();
    // A device that went away: close it once, so later sends say so.
    if (error == QSerialPort::ResourceError && m_port->isOpen()) {
        m_port->close();
        Announce();
    }
}

void NCommPort::StartDetect()
{
    if (m_detecting)
        return;
    m_detecting = true;
    m_try = 0;
    m_rateBeforeDetect = m_rate;
    NextTry();
}

void NCommPort::StopDetect()
{
    if (!m_detecting)
        return;
    m_detecting = false;
    m_awaitingProceed = false;
    m_tryTimer.stop();
}

void NCommPort::NextTry()
{
    if (!m_detecting)
        return;
    if (m_try >= int(std::size(NCommFrame::Rates))) {
        FailDetect(LanguageMessage("DetectFail"));
        return;
    }
    // A port the detection opens is first opened at the user's rate, so
    // whoever stores the rate of a newly opened port stores theirs.
    if (!m_port->isOpen()) {
        if (!OpenPort()) {
            FailDetect(OpenError());
            return;
        }
        Announce();
    }
    m_rate = NCommFrame::Rates[m_try];
    m_port->setBaudRate(m_rate);
    Announce();
    m_awaitingProceed = true;
    emit DetectWriteRequested();
}

// No rate answered: the line goes back to the rate the user had, announced
// before the report so that whoever reads the rate on the report reads that.
void NCommPort::FailDetect(const LanguageMessage& why)
{
    m_detecting = false;
    m_rate = m_rateBeforeDetect;
    if (m_port->isOpen())
        m_port->setBaudRate(m_rate);
    Announce();
    emit DetectFailed(why);
}

void NCommPort::ProceedDetect(quint64 id)
{
    if (!m_detecting || !m_awaitingProceed)
        return;
    m_awaitingProceed = false;
    Write(id, NCommFrame::Build(NCommFrame::LineTest, QByteArray(1, '\0')));
    ++m_try;
    m_tryTimer.start();
}
