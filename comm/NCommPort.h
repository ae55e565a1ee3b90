#pragma once

#include "LanguageMessage.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <memory>

class QSerialPort;

// The serial port and the baud-rate detection, on the serial thread. Every
// member function runs on that thread; NCommThread reaches them only by
// calls posted to it, and everything the port has to say leaves as a signal.
class NCommPort : public QObject
{
    Q_OBJECT

public:
    NCommPort();
    ~NCommPort() override;

    // Creates the port; connected to QThread::started.
    void Create();
    void Shutdown();

    // `announce`: a failure is reported by OpenFailed, else only logged.
    void Open(bool announce);
    void Close();
    void SetPortName(const QString& name);
    void SetBaudrate(int rate);
    void WriteFrame(quint64 id, const QByteArray& frame);

    void StartDetect();
    void StopDetect();
    // The main thread has reset its parser and started the reply watch for
    // detection frame `id`; the frame may go out now.
    void ProceedDetect(quint64 id);
    void SetDetectInterval(int ms) { m_tryTimer.setInterval(ms); }

signals:
    void Received(const QByteArray& bytes);
    void StateChanged(bool open, int baudrate);
    // Opening on the user's request failed, for the reason `why` gives.
    void OpenFailed(const LanguageMessage& why);
    // A frame was to be sent while the port is closed.
    void WriteRefused();
    // The detection ended without an answer, for the reason `why` gives: no
    // controller answered, or the port would not open.
    void DetectFailed(const LanguageMessage& why);
    // Frame `id` has been handed to the driver in full; it needs about
    // `lineMs` more to leave the wire at the current rate.
    void FrameWritten(quint64 id, int lineMs);
    void DetectWriteRequested();

protected:
    // Serves the calls NCommThread posts.
    bool event(QEvent* event) override;

private:
    bool OpenPort();
    void Write(quint64 id, const QByteArray& frame);
    LanguageMessage OpenError() const;
    void NextTry();
    void FailDetect(const LanguageMessage& why);
    void OnBytesWritten(qint64 count);
    void OnError(int error);
    void Announce();

    std::unique_ptr<QSerialPort> m_port;
    QString m_name;
    int m_rate = 57600;

    struct PendingWrite {
        quint64 id;
        qint64 end; // running byte count at which the frame is out
        int lineMs;
    };
    std::deque<PendingWrite> m_writes;
    qint64 m_queued = 0;
    qint64 m_written = 0;

    bool m_detecting = false;
    bool m_awaitingProceed = false;
    int m_try = 0;
    int m_rateBeforeDetect = 57600;
    QTimer m_tryTimer;
};
