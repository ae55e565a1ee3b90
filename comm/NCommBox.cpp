/*
 * Sends commands to the controller over a serial thread and turns its replies into log texts,
 * signals and the next block of a transfer. Send builds a frame, resets the parser, starts the
 * reply watch and hands the frame to NCommThread. Received bytes go through the parser; a complete
 * reply stops the watch and reaches DispatchReply, which reports it and, for firmware and font
 * data, sends the block after the acknowledged one. m_pending and m_blockCount hold the file under
 * transfer, and m_watchedFrame ties written notifications to the timer.
 */
#include "NCommBox.h"

#include "BigEndian.h"
#include "CommLog.h"
#include "MarkerFile.h"
#include "NCommFrame.h"
#include "NCommThread.h"
#include "NLanguage.h"
#include "SystemSerialPortList.h"

#include <array>

namespace {

// Replies that only say whether the controller took the command: the
// language key shown on success and the fixed text shown on failure.
struct PlainReply {
    std::uint8_t command;
    const char* successKey;
    const char* failureText;
};

// Rows are matched before the switch in DispatchReply, so a command listed here never reaches a
// case there.
constexpr std::array kPlainReplies{
    PlainReply{NCommFrame::ProgramPacket, "ProgramSendComplete", "Error ( Send Program )"},
    PlainReply{NCommFrame::ScreenParams, "ScreenSettingSuccess", "Error( set screen param )"},
    PlainReply{NCommFrame::SetClock, "TimeSettingSuccess", "Error( set time )"},
    PlainReply{NCommFrame::ClockDisplay, "SetSuccess", "Error( set time )"},
    PlainReply{NCommFrame::DigitalTubes, "SetSuccess", "Error ( Set Digital )"},
    PlainReply{NCommFrame::BorderSpeed, "SetSuccess", "Error ( Set Border Speed )"},
    PlainReply{NCommFrame::TimeSwitch, "TimeSwitchSettingSuccess", "Error ( time switch )"},
    PlainReply{NCommFrame::TestScreen, "SetSuccess", "Error ( Test Screen )"},
    PlainReply{NCommFrame::Brightness, "LuminanceSettingSuccess", "Error ( set luminance )"},
    PlainReply{NCommFrame::ReadParams, "ParametersReadbackSuccess", "Error ( get parameters )"},
};

constexpr int FirmwareHeaderSize = 20;
constexpr std::uint8_t CpuTypeRefused = 10;

} // namespace

NCommBox::NCommBox(const NLanguage& language, std::shared_ptr<const SerialPortList> ports, QObject* parent)
    : QObject(parent)
    , m_language(language)
    , m_ports(ports ? std::move(ports) : std::make_shared<SystemSerialPortList>())
    , m_replyTimer(this)
    , m_thread(std::make_unique<NCommThread>())
{
    m_replyTimer.setSingleShot(true);
    m_replyTimer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5% early
    connect(&m_replyTimer, &QTimer::timeout, this, &NCommBox::OnReplyTimeout);
    connect(m_thread.get(), &NCommThread::Received, this, &NCommBox::OnReceive);
    connect(m_thread.get(), &NCommThread::WriteRefused, this, &NCommBox::OnWriteRefused);
    connect(m_thread.get(), &NCommThread::DetectFailed, this, &NCommBox::OnDetectFailed);
    connect(m_thread.get(), &NCommThread::StateChanged, this, &NCommBox::OnStateChanged);
    connect(m_thread.get(), &NCommThread::FrameWritten, this, &NCommBox::OnFrameWritten);
    connect(m_thread.get(), &NCommThread::DetectWriteRequested, this, &NCommBox::OnDetectWriteRequested);
    connect(m_thread.get(), &NCommThread::OpenFailed, this,
            [this](const LanguageMessage& why) { emit PortOpenFailed(m_language.Message(why)); });
    m_thread->SetBaudrate(m_baudrate);
}

NCommBox::~NCommBox()
{
    m_thread->Stop(std::chrono::seconds(3));
}

QString NCommBox::Text(const char* key) const
{
    return m_language.GetParam(QString::fromLatin1(key));
}

// --- port ---

void NCommBox::SetActive(bool open, bool announceFailure)
{
    if (open)
        m_thread->Open(announceFailure);
    else
        m_thread->Close();
}

void NCommBox::SetPortName(const QString& name)
{
    m_portName = m_ports->Resolve(name);
    m_thread->SetPortName(m_portName);
}

void NCommBox::SetBaudrate(int rate)
{
    m_baudrate = NCommFrame::NormalisedRate(rate);
    m_thread->SetBaudrate(m_baudrate);
}

void NCommBox::SetDetectInterval(int ms)
{
    m_thread->SetDetectInterval(ms);
}

void NCommBox::OnStateChanged(bool open, int baudrate)
{
    // The rate is taken over even when the open state is unchanged; ActiveChanged is emitted only
    // for a real change of state.
    m_baudrate = baudrate;
    if (open == m_open)
        return;
    m_open = open;
    emit ActiveChanged(open);
}

// --- sending ---

void NCommBox::Send(std::uint8_t command, const QByteArray& data)
{
    QByteArray frame = NCommFrame::Build(command, data);
    // Drops a half-received reply, which would otherwise run into the reply to this frame.
    ResetParser();
    const quint64 id = ++m_lastFrame;
    // Font-data blocks go out without a reply watch.
    if (command != NCommFrame::FontBlock) {
        // The watch is set before the frame is handed over, so that the written notification finds
        // its id and a running timer. A font block changes neither.
        m_watchedFrame = id;
        m_replyTimer.start(m_replyTimeout);
    }
    m_thread->WriteFrame(id, std::move(frame));
}

void NCommBox::OnFrameWritten(quint64 id, int lineMs)
{
    // The watch counts from the moment the frame has left the wire, so a long
    // block at a slow rate is not timed out while it is still going out.
    if (id == m_watchedFrame && m_replyTimer.isActive())
        m_replyTimer.start(m_replyTimeout + lineMs);
}

void NCommBox::SendCommand(const QByteArray& data, std::uint8_t command)
{
    Send(command, data);
}

void NCommBox::SendProgram(QByteArray packet)
{
    Send(NCommFrame::ProgramPacket, packet);
}

void NCommBox::SetTime(const QDateTime& when)
{
    Send(NCommFrame::SetClock, NCommFrame::ClockData(when, MarkerFile::exists()));
}

void NCommBox::ClearData()
{
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    Send(NCommFrame::ClearData, QByteArray("\x00\xFF", 2));
}

void NCommBox::ReadParams()
{
    Send(NCommFrame::ReadParams, QByteArray(1, '\0'));
}

void NCommBox::TestScreen(std::uint8_t pattern)
{
    Send(NCommFrame::TestScreen, QByteArray(1, char(pattern)));
}

void NCommBox::AlterBaudrate(int rateOrIndex)
{
    Send(NCommFrame::ChangeBaudrate, NCommFrame::BaudrateData(rateOrIndex));
}

void NCommBox::CheckModel()
{
    Send(NCommFrame::ModelCheck, QByteArray("1"));
}

void NCommBox::StartDetect()
{
    m_thread->StartDetect();
}

void NCommBox::OnDetectWriteRequested()
{
    // Same preparation as in Send: parser reset, new id, running timer. Only then is the thread
    // told to go on with the write.
    ResetParser();
    m_watchedFrame = ++m_lastFrame;
    m_replyTimer.start(m_replyTimeout);
    m_thread->ProceedDetect(m_watchedFrame);
}

// --- transfers ---

int NCommBox::UpdateFirmware(const QByteArray& file)
{
    if (!file.startsWith("QZ")) {
        Report(Text("FirmwareMismatching"), WinColor(WinColor::Error));
        return 0;
    }
    // Tested before the header fields are read, since at(18) needs 19 bytes. A file holding just
    // "QZ" passes the first test and stops here.
    if (file.size() < FirmwareHeaderSize) {
        Report(QStringLiteral("Error ( firmware file shorter than its 20-byte header )"), WinColor(WinColor::Error));
        return 0;
    }
    Report(QStringLiteral("Version :") + QString::fromLatin1(file.mid(2, 5)) + QStringLiteral("    Time : ")
               + QString::fromLatin1(file.mid(7, 10)),
           WinColor(WinColor::Info));
    Report(QStringLiteral("Module Type :") + QString::number(std::uint8_t(file.at(18))), WinColor(WinColor::Info));
    // The data and the block count are set before CheckModel, because the reply to it sends block
    // 1 from them.
    m_pending = file.mid(FirmwareHeaderSize);
    m_blockCount = NCommFrame::BlockCount(m_pending.size());
    CheckModel();
    // The negative block count marks the start: 10 blocks announce (-10, 10), while SendBlock
    // passes the block number, as in (3, BlockSize).
    if (m_defaultProgress)
        m_defaultProgress(-m_blockCount, m_blockCount);
    return m_blockCount;
}

int NCommBox::UpdateFontData(const QByteArray& file)
{
    m_pending = file;
    m_blockCount = NCommFrame::BlockCount(m_pending.size());
    Report(Text("SendingCharData"), WinColor(WinColor::Info));
    SendFontBlock(1);
    if (m_defaultProgress)
        m_defaultProgress(-m_blockCount, m_blockCount);
    return m_blockCount;
}

void NCommBox::SendFirmwareBlock(int n)
{
    SendBlock(NCommFrame::FirmwareBlock, n, "UpdateFirmwareFinished");
}

void NCommBox::SendFontBlock(int n)
{
    SendBlock(NCommFrame::FontBlock, n, "UpdateCharDataFinished");
}

void NCommBox::SendBlock(std::uint8_t command, int n, const char* finishKey)
{
    // Reached through the acknowledgement of the last block: with 5 blocks, ack 5 asks for block
    // 6, which reports the end and sends nothing.
    if (n > m_blockCount) {
        Report(Text(finishKey), WinColor(WinColor::Info));
        return;
    }
    if (const NCommProgressEvent& sink = m_dialogProgress ? m_dialogProgress : m_defaultProgress)
        sink(n, NCommFrame::BlockSize);
    Send(command, NCommFrame::BlockData(m_pending, m_blockCount, n));
}

int NCommBox::GetAckedBlock() const
{
    const QByteArray& payload = GetReplyData();
    if (payload.size() < 2)
        return NoBlock;
    // Big-endian, so bytes 01 02 mean block 258.
    return BigEndian::getU16(reinterpret_cast<const std::uint8_t*>(payload.constData()));
}

// --- receiving ---

void NCommBox::ResetParser()
{
    m_parser.Reset();
}

void NCommBox::OnReceive(const QByteArray& bytes)
{
    // The parser keeps its state between calls, so a reply may be split over several chunks.
    for (char c : bytes)
        ParseByte(std::uint8_t(c));
}

void NCommBox::ParseByte(std::uint8_t byte)
{
    if (!m_parser.ParseByte(byte))
        return;
    // The watch must stop before the dispatch: a reply can send the next firmware block, which
    // starts the timer anew, and a later stop would cancel that watch.
    m_replyTimer.stop();
    DispatchReply();
    m_parser.Reset();
}

void NCommBox::DispatchReply()
{
    // The reference points into the parser, which a send from the cases below resets, so status
    // and payload have to be read before the next block goes out.
    const NCommReply& reply = m_parser.reply();
    const bool ok = reply.status == 0;
    for (const PlainReply& row : kPlainReplies) {
        if (row.command != reply.command)
            continue;
        if (ok)
            Report(Text(row.successKey), WinColor(WinColor::Success));
        else
            Report(QString::fromLatin1(row.failureText), WinColor(WinColor::Error));
        return;
    }

    switch (reply.command) {
    case NCommFrame::FirmwareVersion:
        if (ok)
            ReportVersion();
        else
            Report(QStringLiteral("Error ( get firmware version )"), WinColor(WinColor::Error));
        break;
    case NCommFrame::LineTest:
        if (ok) {
            Report(QStringLiteral("baudrate"), WinColor(WinColor::Success));
            // A good answer ends the detection; a failing one is only reported and does not stop
            // it here.
            m_thread->StopDetect();
            emit DetectEnded();
        } else {
            Report(QStringLiteral("Error ( comm test )"), WinColor(WinColor::Error));
        }
        break;
    case NCommFrame::ModelCheck:
        if (ok) {
            Report(Text("ConnectionSuccessful"), WinColor(WinColor::Success));
            SendFirmwareBlock(1);
        } else if (reply.status == CpuTypeRefused) {
            Report(QStringLiteral("Error ( CPU Type )"), WinColor(WinColor::Error));
        }
        break;
    case NCommFrame::FirmwareBlock:
        // Continues from the block the controller names, not from a local count: ack 3 sends block
        // 4. A nonzero status sends nothing, so the transfer stays where it is.
        if (ok)
            SendFirmwareBlock(GetAckedBlock() + 1);
        break;
    case NCommFrame::FontBlock:
        if (ok)
            SendFontBlock(GetAckedBlock() + 1);
        break;
    default:
        break; // 'D', 'Q' and unknown commands have no text
    }
}

void NCommBox::ReportVersion()
{
    // payload: [0] 20 for this firmware family, [1..3] year in the century,
    // month, day, [5..] version text. Anything shorter carries neither.
    const QByteArray& p = GetReplyData();
    QString version;
    QString date;
    // Payload 20, 24, 5, 9 gives the date 2024.5.9 and the bare prefix as version, since mid(5)
    // past the end is empty. With another first byte both lines show their label alone.
    if (p.size() >= 4 && std::uint8_t(p.at(0)) == 20) {
        version = QStringLiteral("QZ-T6_") + QString::fromLatin1(p.mid(5));
        date = QStringLiteral("20%1.%2.%3")
                   .arg(std::uint8_t(p.at(1)))
                   .arg(std::uint8_t(p.at(2)))
                   .arg(std::uint8_t(p.at(3)));
    }
    Report(Text("FirmwareVersion") + QStringLiteral(" : ") + version, WinColor(WinColor::Success));
    Report(Text("MFRDate") + QStringLiteral(" : ") + date, WinColor(WinColor::Success));
}

void NCommBox::OnReplyTimeout()
{
    m_replyTimer.stop();
    Report(Text("SendTimeOut"), WinColor(WinColor::Error));
    // The bytes of an incomplete reply are dropped so they cannot join the next one. Nothing is
    // sent again from here.
    ResetParser();
}

// Says where the port is opened, in the captions of the menu the user sees.
void NCommBox::OnWriteRefused()
{
    // Send started the timer before the write was refused; left running, it would add a timeout
    // message to this one.
    m_replyTimer.stop();
    Report(m_language.Message(LanguageMessage("SerialPortIsClosed", Text("mSetting"), Text("mCommSetting"))),
           WinColor(WinColor::Error));
}

void NCommBox::OnDetectFailed(const LanguageMessage& why)
{
    m_replyTimer.stop();
    Report(m_language.Message(why), WinColor(WinColor::Error));
    emit DetectEnded();
}

void NCommBox::Report(const QString& text, WinColor colour)
{
    // The dialog's log takes the place of the default one, so a text is shown once; with neither
    // set it is dropped.
    if (m_dialogLog)
        m_dialogLog(text, colour);
    else if (m_defaultLog)
        m_defaultLog(text, colour);
}
