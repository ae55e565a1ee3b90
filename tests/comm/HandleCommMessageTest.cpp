/*
 * Feeds replies, socket errors and foreign events to HandleCommMessage and compares what it logs
 * with tables of expected texts, colours, data streams and progress. A Recorder supplies the two
 * callbacks and keeps what they are given, so one call can be checked afterwards as a whole. A
 * reply reaches the handler either as a message number with the address of a NetReply, or inside a
 * NetMessageEvent that has to stand on its own once the sender's memory has changed. Expected
 * texts are looked up through the same test language that the handler gets.
 */
#include "CommTestLanguage.h"
#include "HandleCommMessage.h"
#include "NetMessageEvent.h"

#include <QDate>
#include <QIODevice>
#include <QLocale>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr std::uint32_t Red = WinColor::Error;
constexpr std::uint32_t Green = WinColor::Success;
constexpr std::uint32_t Orange = WinColor::Info;

QString T(const char* key)
{
    return CommTestLanguage::T(key);
}

// One call of the log callback. An empty optional means that no data device was passed, which is a
// different result from a device that held no bytes.
struct Logged {
    QString text;
    std::uint32_t colour;
    std::optional<QByteArray> stream;
    bool operator==(const Logged&) const = default;
};

void PrintTo(const Logged& l, std::ostream* os)
{
    *os << '"' << l.text.toStdString() << "\" colour " << l.colour
        << (l.stream ? " stream " + l.stream->toHex().toStdString() : std::string(" no stream"));
}

// The callbacks it hands out capture this object's address, so a Recorder must stay alive and in
// place for as long as they can be called.
struct Recorder {
    std::vector<Logged> texts;
    std::vector<std::pair<int, int>> progress;

    NetLogEvent log()
    {
        return [this](const QString& text, WinColor colour, QIODevice* data) {
            // The device is read during the callback and its bytes are kept, so nothing here
            // depends on how long the handler keeps it alive. It must arrive readable and at
            // position 0, or the receiver would miss the beginning.
            std::optional<QByteArray> stream;
            if (data) {
                EXPECT_TRUE(data->isReadable());
                EXPECT_EQ(data->pos(), 0);
                stream = data->readAll();
            }
            texts.push_back({text, colour.value(), stream});
        };
    }
    NetProgressEvent onProgress()
    {
        return [this](int value, int flag) { progress.push_back({value, flag}); };
    }
};

// Uses the system's short format, so the expected date follows the locale of the machine that runs
// the test.
QString shortDate(int y, int m, int d)
{
    return QLocale::system().toString(QDate(y, m, d), QLocale::ShortFormat);
}

} // namespace

TEST(HandleCommMessage, everyCommandAndStatusGivesItsTextColourAndProgress)
{
    CommTestLanguage language;
    ASSERT_TRUE(language.loaded());
    const QByteArray block200(200, 'Q');
    // The length is given because the bytes include zeros, at which a plain C string would end:
    // four bytes, a space and the six letters of "device" make 11.
    const QByteArray scan("\x7F\x00\x00\x05 device", 11);

    struct Row {
        std::uint32_t command;
        std::uint16_t status;
        std::uint16_t argB;
        QByteArray data;
        std::vector<Logged> texts;
        std::vector<std::pair<int, int>> progress;
    };
    // The date reply holds big-endian seconds since 1970 in UTC. 4F5401C4 is 1330905540, or 23:59
    // on 4 March 2012, so a conversion to local time east of UTC would already show 5 March. Two
    // bytes are too few for a date and leave the text after the colon empty. In the progress pairs
    // the first number is argB, as in 37 giving {37, 0} for command 8.
    const std::vector<Row> rows = {
        // Successful replies, by command.
        {1, 0, 0, {}, {{T("TimeSettingSuccess"), Green, {}}}, {}},
        {4, 0, 0, block200, {{T("ParametersReadbackSuccess"), Green, block200}}, {}},
        {5, 0, 0, "V3.10", {{T("FirmwareVersion") + " : V3.10", Green, {}}}, {}},
        {7, 0, 0, QByteArray::fromHex("00000000"), {{T("MFRDate") + " : " + shortDate(1970, 1, 1), Green, {}}}, {}},
        {7, 0, 0, QByteArray::fromHex("4F5401C4"), {{T("MFRDate") + " : " + shortDate(2012, 3, 4), Green, {}}}, {}},
        {7, 0, 0, QByteArray::fromHex("4F54"), {{T("MFRDate") + " : ", Green, {}}}, {}},
        {8, 0, 37, {}, {{T("InitializeSuccess"), Green, {}}}, {{37, 0}}},
        {9, 0, 1, {}, {{T("SendingData"), Green, {}}}, {{1, 1}}},
        {10, 0, 5, {}, {}, {{5, 1}}},
        {11, 0, 3, {}, {{T("ConnectionSuccessful"), Green, {}}}, {}},
        {12, 0, 12, {}, {{T("SendingData"), Green, {}}}, {{12, 0}}},
        {13, 0, 4, {}, {}, {{4, 1}}},
        {14, 0, 0, {}, {{T("EthernetAddressSettingSuccess"), Green, {}}}, {}},
        {15, 0, 9, {}, {{T("FileSendComplete"), Orange, {}}}, {{9, 1}}},
        {16, 0, 12, {}, {{T("UpdateFirmwareFinished"), Orange, {}}}, {{12, 1}}},
        {17, 0, 0, scan, {{QString::fromUtf8("发现设备"), Green, scan}}, {}},
        {18, 0, 0, {}, {{T("DataClearSuccess"), Green, {}}}, {}},
        {19, 0, 0, {}, {{T("OperationSuccess"), Green, {}}}, {}},
        {2, 0, 7, {}, {}, {}},
        {99, 0, 7, {}, {}, {}},
        // Failure statuses, whatever the command; none moves the progress.
        {8, 1, 3, {}, {{T("SendTimeOut"), Red, {}}}, {}},
        {17, 1, 0, scan, {{T("ScanningComplete"), Green, {}}}, {}},
        {9, 2, 3, {}, {{"Unknow Command", Red, {}}}, {}},
        {4, 3, 0, block200, {{T("DataLengthError"), Red, {}}}, {}},
        {10, 4, 3, {}, {{T("FileDoesNotMatch"), Red, {}}}, {}},
        {12, 5, 3, {}, {{T("FileParametersError"), Red, {}}}, {}},
        {13, 6, 3, {}, {{T("PacketError"), Red, {}}}, {}},
        {11, 7, 0, {}, {{T("ModuleMismatching"), Red, {}}}, {}},
        {8, 8, 0, {}, {}, {}},
        {15, 9, 3, {}, {{T("WaitingForInitialization"), Green, {}}}, {}},
        {16, 10, 3, {}, {{T("SystemBusy"), Red, {}}}, {}},
        {16, 11, 3, {}, {{T("IncompleteDataWriting"), Red, {}}}, {}},
        {16, 12, 3, {}, {}, {}},
    };
    for (const Row& row : rows) {
        // Empty data goes in as a null pointer with length 0, so these rows also check that the
        // handler copes with a null pointer. Otherwise the reply points into the row, which
        // outlives the call.
        const NetReply reply{0x0100007F, row.command, row.status, row.argB,
                             row.data.isEmpty() ? nullptr : reinterpret_cast<const std::uint8_t*>(row.data.constData()),
                             std::uint32_t(row.data.size())};
        Recorder withProgress;
        HandleCommMessage(language.get(), NET_MSG_REPLY, reinterpret_cast<std::uintptr_t>(&reply),
                          withProgress.log(), withProgress.onProgress());
        EXPECT_EQ(withProgress.texts, row.texts) << "command " << row.command << " status " << row.status;
        EXPECT_EQ(withProgress.progress, row.progress) << "command " << row.command << " status " << row.status;

        // A window without a progress bar gets the same texts.
        Recorder textsOnly;
        HandleCommMessage(language.get(), NET_MSG_REPLY, reinterpret_cast<std::uintptr_t>(&reply), textsOnly.log());
        EXPECT_EQ(textsOnly.texts, row.texts) << "command " << row.command << " status " << row.status;
    }
}

TEST(HandleCommMessage, socketErrorShowsItsCode)
{
    CommTestLanguage language;
    Recorder r;
    // For an error message the parameter is the code itself and not an address, so 10061 must turn
    // up in the text as it is.
    HandleCommMessage(language.get(), NET_MSG_ERROR, 10061, r.log(), r.onProgress());
    EXPECT_EQ(r.texts, (std::vector<Logged>{{T("Error") + ":10061", Red, {}}}));
    EXPECT_TRUE(r.progress.empty());
}

TEST(HandleCommMessage, otherMessagesAndMissingRepliesAreIgnored)
{
    CommTestLanguage language;
    Recorder r;
    HandleCommMessage(language.get(), NET_MSG_REPLY, 0, r.log(), r.onProgress());
    // The 5 is no valid address. An unknown message number has to be turned away before its
    // parameter is used as a pointer.
    HandleCommMessage(language.get(), 1124, 5, r.log(), r.onProgress());
    QEvent unrelated(QEvent::User);
    EXPECT_FALSE(HandleCommMessage(language.get(), &unrelated, r.log(), r.onProgress()));
    EXPECT_TRUE(r.texts.empty());
    EXPECT_TRUE(r.progress.empty());
}

TEST(HandleCommMessage, eventCarriesItsOwnCopyOfTheReply)
{
    CommTestLanguage language;
    QByteArray data(200, 'x');
    NetReply reply{0, 4, 0, 0, reinterpret_cast<const std::uint8_t*>(data.constData()), 200};
    // The event is built before the buffer and the reply are overwritten. Had it kept just the
    // addresses, the handler would see command 1 and report a time setting instead of 200 bytes of
    // 'x'.
    NetMessageEvent event(NET_MSG_REPLY, reinterpret_cast<std::uintptr_t>(&reply), 42);
    data.fill('y'); // the library's buffer is gone or reused by now
    reply.command = 1;

    Recorder r;
    EXPECT_TRUE(HandleCommMessage(language.get(), &event, r.log()));
    EXPECT_EQ(event.lParam(), 42);
    EXPECT_EQ(r.texts, (std::vector<Logged>{{T("ParametersReadbackSuccess"), Green, QByteArray(200, 'x')}}));
}
