#pragma once

#include "LanguageMessage.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class NCommPort;
class QThread;

// The serial thread of NCommBox, seen from the main thread. It runs an event
// loop on its own thread ("velmora.comm.serial") where the port lives; every
// call here is queued to it, so calls reach the port in the order they were
// made and the caller never waits. What the port reports comes back as the
// signals below, delivered on the main thread.
class NCommThread : public QObject
{
    Q_OBJECT

public:
    explicit NCommThread(QObject* parent = nullptr);
    ~NCommThread() override;

    void Open(bool announce);
    void Close();
    void SetPortName(const QString& name);
    void SetBaudrate(int rate);
    // The thread owns `frame` from here on.
    void WriteFrame(quint64 id, QByteArray frame);
    void StartDetect();
    void StopDetect();
    void ProceedDetect(quint64 id);
    void SetDetectInterval(int ms);

    // Closes the port and ends the thread, waiting at most `limit`. False when
    // the thread did not end in time; it is then left to the process exit.
    bool Stop(std::chrono::milliseconds limit);

signals:
    void Received(const QByteArray& bytes);
    void StateChanged(bool open, int baudrate);
    void OpenFailed(const LanguageMessage& why);
    void WriteRefused();
    void DetectFailed(const LanguageMessage& why);
    void FrameWritten(quint64 id, int lineMs);
    void DetectWriteRequested();

protected:
    bool event(QEvent* event) override;

private:
    template <typename... Args>
    void Forward(void (NCommPort::*said)(Args...), void (NCommThread::*told)(Args...));
    void Post(std::function<void()> call);

    std::unique_ptr<QThread> m_thread;
    NCommPort* m_port; // lives on m_thread, deleted when it finishes
};
