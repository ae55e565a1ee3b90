#pragma once

#include "LanguageMessage.h"
#include "NCommParser.h"
#include "SerialPortList.h"
#include "WinColor.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class NCommThread;
class NLanguage;

// A status text for the user, in its colour.
using NCommLogEvent = std::function<void(const QString& text, WinColor colour)>;
// (value, second value): a negative value announces a transfer of that many
// blocks (second value: the count); a positive value names the block being
// sent (second value: the block size).
using NCommProgressEvent = std::function<void(int value, int second)>;

// The serial line to the controller: frames commands, hands them to the
// serial thread, parses the replies, watches for a missing reply and turns
// each reply into a status text for whichever dialog is open, else for the
// main window. Lives on the main thread; everything here runs there.
//
// Opening and closing are carried out by the serial thread, so IsOpen()
// changes when the port has answered: watch ActiveChanged. A port that cannot
// be opened on request is announced by PortOpenFailed with the message to
// show in a box, unless the request asked for quiet (the start-up opening).
class NCommBox : public QObject
{
    Q_OBJECT

public:
    static constexpr int ReplyTimeoutMs = 4000;
    static constexpr int NoBlock = 268435455;

    explicit NCommBox(const NLanguage& language,
                      std::shared_ptr<const SerialPortList> ports = nullptr,
                      QObject* parent = nullptr);
    ~NCommBox() override;

    // Port.
    void SetActive(bool open, bool announceFailure = true);
    bool IsOpen() const { return m_open; }
    QString GetPortName() const { return m_portName; }
    void SetPortName(const QString& name);
    int GetBaudrate() const { return m_baudrate; }
    void SetBaudrate(int rate);
    const SerialPortList& PortList() const { return *m_ports; }

    // Senders.
    void SendCommand(const QByteArray& data, std::uint8_t command);
    void SendProgram(QByteArray packet);
    void SetTime(const QDateTime& when);
    void ClearData();
    void ReadParams();
    void TestScreen(std::uint8_t pattern);
    void AlterBaudrate(int rateOrIndex);
    void CheckModel();
    void StartDetect();

    // Transfers. Both return the block count; UpdateFirmware 0 when the file
    // is refused.
    int UpdateFirmware(const QByteArray& file);
    int UpdateFontData(const QByteArray& file);
    void SendFirmwareBlock(int n);
    void SendFontBlock(int n);

    // The last reply, valid while its status text is being delivered.
    const QByteArray& GetReplyData() const { return m_parser.reply().payload; }
    int GetAckedBlock() const;

    // Status texts and progress.
    void Report(const QString& text, WinColor colour);
    void SetDialogStatusSink(NCommLogEvent sink) { m_dialogLog = std::move(sink); }
    void SetDefaultStatusSink(NCommLogEvent sink) { m_defaultLog = std::move(sink); }
    void SetDialogProgressSink(NCommProgressEvent sink) { m_dialogProgress = std::move(sink); }
    void SetDefaultProgressSink(NCommProgressEvent sink) { m_defaultProgress = std::move(sink); }

    // Parser, for the bytes the port delivers.
    void OnReceive(const QByteArray& bytes);
    void ParseByte(std::uint8_t byte);
    void ResetParser();

    // Tests shorten the waits; the defaults are the controller's.
    void SetReplyTimeout(int ms) { m_replyTimeout = ms; }
    void SetDetectInterval(int ms);
    bool ReplyWatchActive() const { return m_replyTimer.isActive(); }

signals:
    void ActiveChanged(bool open);
    // A detection has ended, however it ended: a controller answered, none
    // did at any rate, or the port could not be opened. Its status text has
    // been delivered by then; a port that would not open is explained in
    // words that vary with the cause, so the end is not to be told from the
    // text. GetBaudrate() is then the rate that answered, or else the rate
    // the line had before.
    void DetectEnded();
    void PortOpenFailed(const QString& message);

private:
    QString Text(const char* key) const;
    void Send(std::uint8_t command, const QByteArray& data);
    void DispatchReply();
    void ReportVersion();
    void SendBlock(std::uint8_t command, int n, const char* finishKey);
    void OnReplyTimeout();
    void OnWriteRefused();
    void OnDetectFailed(const LanguageMessage& why);
    void OnStateChanged(bool open, int baudrate);
    void OnFrameWritten(quint64 id, int lineMs);
    void OnDetectWriteRequested();

    const NLanguage& m_language;
    std::shared_ptr<const SerialPortList> m_ports;
    QTimer m_replyTimer;
    int m_replyTimeout = ReplyTimeoutMs;
    std::unique_ptr<NCommThread> m_thread;
    NCommParser m_parser;

    QByteArray m_pending;
    int m_blockCount = 0;

    QString m_portName;
    int m_baudrate = 57600;
    bool m_open = false;
    quint64 m_lastFrame = 0;
    quint64 m_watchedFrame = 0;

    NCommLogEvent m_dialogLog;
    NCommLogEvent m_defaultLog;
    NCommProgressEvent m_dialogProgress;
    NCommProgressEvent m_defaultProgress;
};
