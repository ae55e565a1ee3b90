/*
 * Translates the network library's messages into log texts, colours and progress. The event
 * overload unpacks a NetMessageEvent and forwards it to the other overload, which reports an error
 * code directly and passes a reply to handleReply. There a nonzero status ends in a status text or
 * in silence; a successful reply first moves the progress, then gets its text from the reply data
 * or from the command table. Table texts are language keys looked up in NLanguage unless marked as
 * fixed.
 */
#include "HandleCommMessage.h"

#include "BigEndian.h"
#include "NLanguage.h"
#include "NetMessageEvent.h"
#include "Netrova.h"

#include <QBuffer>
#include <QDate>
#include <QLocale>

#include <array>
#include <optional>

namespace {

enum NetCommand : std::uint32_t {
    SetClock = 1,
    ReadParams = 4,
    FirmwareVersion = 5,
    ManufactureDate = 7,
    FileAnnounce = 8,
    FileHead = 9,
    FileBlock = 10,
    FirmwareStart = 11,
    FirmwareSize = 12,
    FirmwareBlock = 13,
    SetAddress = 14,
    FileEnd = 15,
    FirmwareEnd = 16,
    Scan = 17,
    ClearData = 18,
    TestPattern = 19,
};

constexpr std::uint16_t StatusNoReply = 1;

struct Text {
    const char* text;
    std::uint32_t colour;
    bool fixed = false; // shown as it stands, not looked up
};

// Successful replies whose text needs nothing from the reply data.
struct CommandText {
    std::uint32_t command;
    Text text;
};
// FileBlock and FirmwareBlock have no row, so their replies move the progress without a text;
// FirmwareVersion and ManufactureDate are answered before this table is searched.
constexpr std::array kCommandTexts{
    CommandText{SetClock, {"TimeSettingSuccess", WinColor::Success}},
    CommandText{ReadParams, {"ParametersReadbackSuccess", WinColor::Success}},
    CommandText{FileAnnounce, {"InitializeSuccess", WinColor::Success}},
    CommandText{FileHead, {"SendingData", WinColor::Success}},
    CommandText{FirmwareStart, {"ConnectionSuccessful", WinColor::Success}},
    CommandText{FirmwareSize, {"SendingData", WinColor::Success}},
    CommandText{SetAddress, {"EthernetAddressSettingSuccess", WinColor::Success}},
    CommandText{FileEnd, {"FileSendComplete", WinColor::Info}},
    CommandText{FirmwareEnd, {"UpdateFirmwareFinished", WinColor::Info}},
    CommandText{Scan, {"\xE5\x8F\x91\xE7\x8E\xB0\xE8\xAE\xBE\xE5\xA4\x87", WinColor::Success, true}}, // 发现设备
    CommandText{ClearData, {"DataClearSuccess", WinColor::Success}},
    CommandText{TestPattern, {"OperationSuccess", WinColor::Success}},
};

// Failure statuses, whatever the command.
struct StatusText {
    std::uint16_t status;
    Text text;
};
// A status without a row, such as 8, logs nothing. Status 9 is shown in the success colour
// although it arrives as a nonzero status.
constexpr std::array kStatusTexts{
    StatusText{StatusNoReply, {"SendTimeOut", WinColor::Error}},
    StatusText{2, {"Unknow Command", WinColor::Error, true}},
    StatusText{3, {"DataLengthError", WinColor::Error}},
    StatusText{4, {"FileDoesNotMatch", WinColor::Error}},
    StatusText{5, {"FileParametersError", WinColor::Error}},
    StatusText{6, {"PacketError", WinColor::Error}},
    StatusText{7, {"ModuleMismatching", WinColor::Error}},
    StatusText{9, {"WaitingForInitialization", WinColor::Success}},
    StatusText{10, {"SystemBusy", WinColor::Error}},
    StatusText{11, {"IncompleteDataWriting", WinColor::Error}},
};

QString textOf(const NLanguage& language, const Text& text)
{
    // A fixed text is read as UTF-8, a key as Latin-1.
    return text.fixed ? QString::fromUtf8(text.text) : language.GetParam(QString::fromLatin1(text.text));
}

// Progress of a transfer step: flag 0 gives the maximum, flag 1 the position.
std::optional<int> progressFlag(std::uint32_t command)
{
    switch (command) {
    case FileAnnounce:
    case FirmwareSize:
        return 0;
    case FileHead:
    case FileBlock:
    case FirmwareBlock:
    case FileEnd:
    case FirmwareEnd:
        return 1;
    default:
        return std::nullopt;
    }
}

// Seconds since 1970-01-01 00:00 (big-endian in data bytes 0-3) as a date in
// the system's short format; empty when the reply is too short to hold them.
QString manufactureDate(const QByteArray& data)
{
    if (data.size() < 4)
        return {};
    const std::uint32_t seconds = BigEndian::getU32(reinterpret_cast<const std::uint8_t*>(data.constData()));
    // Whole days only; the time of day is dropped. 1700000000 / 86400 gives 19675 days, which is
    // 2023-11-14. The unsigned value carries dates past 2038.
    const QDate date = QDate(1970, 1, 1).addDays(qint64(seconds / 86400));
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

void handleReply(const NLanguage& language, const NetReply& reply, const NetLogEvent& log,
                 const NetProgressEvent& progress)
{
    // A null pointer and a zero length both give an empty array, so the code below needs no check
    // of the pointer.
    const QByteArray data = reply.data && reply.length
        ? QByteArray(reinterpret_cast<const char*>(reply.data), qsizetype(reply.length))
        : QByteArray();

    if (reply.status != 0) {
        // For a scan this status is the normal end. The test must come before the table, which
        // would show a timeout error for it.
        if (reply.command == Scan && reply.status == StatusNoReply) {
            log(language.GetParam(QStringLiteral("ScanningComplete")), WinColor(WinColor::Success), nullptr);
            return;
        }
        for (const StatusText& row : kStatusTexts) {
            if (row.status == reply.status) {
                log(textOf(language, row.text), WinColor(row.text.colour), nullptr);
                return;
            }
        }
        return;
    }

    // Runs before the text is chosen, because the branches below return early and some commands
    // have no text at all.
    if (progress) {
        if (const std::optional<int> flag = progressFlag(reply.command))
            progress(reply.argB, *flag);
    }

    if (reply.command == FirmwareVersion) {
        log(language.GetParam(QStringLiteral("FirmwareVersion")) + QStringLiteral(" : ") + QString::fromLatin1(data),
            WinColor(WinColor::Success), nullptr);
        return;
    }
    if (reply.command == ManufactureDate) {
        log(language.GetParam(QStringLiteral("MFRDate")) + QStringLiteral(" : ") + manufactureDate(data),
            WinColor(WinColor::Success), nullptr);
        return;
    }
    for (const CommandText& row : kCommandTexts) {
        if (row.command != reply.command)
            continue;
        if (reply.command == ReadParams || reply.command == Scan) {
            // QBuffer needs a non-const array. Both the array and the buffer live on this stack
            // frame, so the log callback must read the data before it returns.
            QByteArray copy = data;
            QBuffer stream(&copy);
            stream.open(QIODevice::ReadOnly);
            log(textOf(language, row.text), WinColor(row.text.colour), &stream);
        } else {
            log(textOf(language, row.text), WinColor(row.text.colour), nullptr);
        }
        return;
    }
}

} // namespace

void HandleCommMessage(const NLanguage& language, std::uint32_t message, std::uintptr_t wParam,
                       const NetLogEvent& log, const NetProgressEvent& progress)
{
    // Without a log callback nothing is handled, progress included.
    if (!log)
        return;
    if (message == NET_MSG_ERROR) {
        log(language.GetParam(QStringLiteral("Error")) + QLatin1Char(':') + QString::number(std::uint32_t(wParam)),
            WinColor(WinColor::Error), nullptr);
        return;
    }
    // For a reply wParam carries a pointer to a NetReply, which must stay valid until this call
    // returns.
    if (message == NET_MSG_REPLY && wParam != 0)
        handleReply(language, *reinterpret_cast<const NetReply*>(wParam), log, progress);
}

bool HandleCommMessage(const NLanguage& language, const QEvent* event, const NetLogEvent& log,
                       const NetProgressEvent& progress)
{
    // The type is checked first because the static_cast below does no check of its own.
    if (!event || event->type() != NetMessageEvent::EventType())
        return false;
    const auto* message = static_cast<const NetMessageEvent*>(event);
    HandleCommMessage(language, message->message(), message->wParam(), log, progress);
    // True even if the message number was ignored or log is empty; it tells only that the event
    // had this type.
    return true;
}
