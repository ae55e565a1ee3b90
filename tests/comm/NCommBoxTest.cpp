/*
 * Drives a serial box against a fake controller and checks what goes out on the line and what the
 * user is told. A test calls a method of the box, the controller records the frame and may answer,
 * and the answer comes back as a coloured text, as progress or as the next block of a transfer.
 * Work on the line finishes later, so tests wait for a text, a frame count or a signal, and for a
 * fixed time where nothing should happen. A special answer must be set before the send it is meant
 * for. Port names, permission advice and the rate fallback are checked without a line.
 */
#include "SerialLineFixture.h"

#include "FirmwareTestFile.h"
#include "NCommFrame.h"
#include "PermissionsApply.h"
#include "SerialOpenError.h"
#include "TestWait.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryFile>

#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t Red = WinColor::Error;
constexpr std::uint32_t Green = WinColor::Success;
constexpr std::uint32_t Orange = WinColor::Info;

// Blanks between the digits are skipped by fromHex, so the callers can group the bytes by field.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

TEST_F(SerialLineTest, everySenderPutsItsCommandAndDataOnTheLine)
{
    ASSERT_TRUE(open());
    QTemporaryFile marker;
    ASSERT_TRUE(marker.open());
    struct Row {
        const char* name;
        std::function<void()> send;
        std::uint8_t command;
        QByteArray data;
    };
    // The first six bytes of the clock frame are the year less 2000, month, day, hour, minute and
    // second: 0C 03 04 05 06 07. The date is a Sunday, which Qt numbers 7, yet both bytes that
    // follow must be 01.
    const QDateTime sunday(QDate(2012, 3, 4), QTime(5, 6, 7));
    // The baud rate command takes an index or a rate: 2 and 38400 both give 35 hex, the digit '5',
    // while the unknown 1200 gives 36 hex, the digit '6'. With the marker variable set, the clock
    // frame gets one more zero byte. The variable is removed as soon as SetTime returns, so it has
    // to be read before that.
    const std::vector<Row> rows = {
        {"program", [&] { box->SendProgram("PACKET"); }, 'A', "PACKET"},
        {"version", [&] { box->SendCommand("1", 'B'); }, 'B', "1"},
        {"clear", [&] { box->ClearData(); }, 'D', hex("00FF")},
        {"screen params", [&] { box->SendCommand(QByteArray(10, 'g'), 'G'); }, 'G', QByteArray(10, 'g')},
        {"clock", [&] { box->SetTime(sunday); }, 'H', hex("0C030405060701 01")},
        {"clock with marker",
         [&] {
             qputenv("VELMORA_MARKER", marker.fileName().toLocal8Bit());
             box->SetTime(sunday);
             qunsetenv("VELMORA_MARKER");
         },
         'H', hex("0C030405060701 01 00")},
        {"clock display", [&] { box->SendCommand(QByteArray(20, 'i'), 'I'); }, 'I', QByteArray(20, 'i')},
        {"digital tubes", [&] { box->SendCommand(QByteArray(256, 'l'), 'L'); }, 'L', QByteArray(256, 'l')},
        {"border speed", [&] { box->SendCommand(QByteArray(10, 'm'), 'M'); }, 'M', QByteArray(10, 'm')},
        {"time switch", [&] { box->SendCommand(hex("31 0800 1700 0000 0000"), 'O'); }, 'O', hex("31 0800 1700 0000 0000")},
        {"test screen", [&] { box->TestScreen('3'); }, 'P', "3"},
        {"baudrate by index", [&] { box->AlterBaudrate(2); }, 'Q', hex("35 0000000000")},
        {"baudrate by rate", [&] { box->AlterBaudrate(38400); }, 'Q', hex("35 0000000000")},
        {"baudrate unknown", [&] { box->AlterBaudrate(1200); }, 'Q', hex("36 0000000000")},
        {"model check", [&] { box->CheckModel(); }, 'S', "1"},
        {"brightness", [&] { box->SendCommand(QByteArray(13, 'u'), 'U'); }, 'U', QByteArray(13, 'u')},
        {"read back", [&] { box->ReadParams(); }, 'g', hex("00")},
    };
    for (const Row& row : rows) {
        // The rows go out one at a time. Counting first and waiting for one frame more makes the
        // last frame heard the one this row sent.
        const std::size_t before = controller->heardFrames().size();
        row.send();
        ASSERT_TRUE(waitForHeard(before + 1)) << row.name;
        const FakeSerialController::Frame frame = controller->heardFrames().back();
        EXPECT_EQ(frame.command, row.command) << row.name;
        // Comparing hex text keeps a failure readable, since several rows hold bytes that do not
        // print.
        EXPECT_EQ(frame.data.toHex(' '), row.data.toHex(' ')) << row.name;
    }
}

TEST_F(SerialLineTest, framesReachTheLineInTheOrderTheyWereHandedOver)
{
    ASSERT_TRUE(open());
    // With no answers coming back, the 40 frames are handed over without a pause between them.
    // None may be dropped, merged or held back for a reply to the one before, and the pattern
    // number in the data shows the order.
    controller->setSilent(true);
    for (int pattern = 0; pattern < 40; ++pattern)
        box->TestScreen(std::uint8_t(pattern));
    ASSERT_TRUE(waitForHeard(40));
    const auto frames = controller->heardFrames();
    for (int pattern = 0; pattern < 40; ++pattern)
        EXPECT_EQ(frames[pattern].data, QByteArray(1, char(pattern)));
}

TEST_F(SerialLineTest, programReplyBecomesItsTextInItsColour)
{
    ASSERT_TRUE(open());
    box->SendProgram("P1");
    ASSERT_TRUE(waitForText(T("ProgramSendComplete")));
    EXPECT_EQ(texts.back(), (StatusText{T("ProgramSendComplete"), Green}));
    // The reply must also end the watch, or a time-out would be reported later for a program that
    // was received.
    EXPECT_FALSE(box->ReplyWatchActive());

    // The first program got the controller's usual answer. This one is given status 1, and the
    // error text must then replace the success text for the same command.
    controller->queueReply('A', FakeSerialController::Reply().withStatus(1));
    box->SendProgram("P2");
    ASSERT_TRUE(waitForText("Error ( Send Program )"));
    EXPECT_EQ(texts.back(), (StatusText{"Error ( Send Program )", Red}));
}

// Replies arrive unasked; each is followed by a sentinel reply so that "no
// text" can be told apart from "not yet".
TEST_F(SerialLineTest, everyReplyGivesTheTextAndColourOfItsCommandAndStatus)
{
    ASSERT_TRUE(open());
    struct Row {
        std::uint8_t command;
        std::uint8_t status;
        QByteArray payload;
        std::vector<StatusText> expected;
    };
    // A firmware reply is one type byte, year, month and day, a zero byte and the version text. 14
    // 0C 05 1F 00 "V2.1" therefore reads as QZ-T6_V2.1 and 2012.5.31. With 15 hex as the first
    // byte, or with too few bytes, both lines still appear but with nothing after the colon. The
    // last rows are replies that must give no text at all, whatever their status.
    const std::vector<Row> rows = {
        {'A', 0, {}, {{T("ProgramSendComplete"), Green}}},
        {'A', 2, {}, {{"Error ( Send Program )", Red}}},
        {'G', 0, {}, {{T("ScreenSettingSuccess"), Green}}},
        {'G', 1, {}, {{"Error( set screen param )", Red}}},
        {'H', 0, {}, {{T("TimeSettingSuccess"), Green}}},
        {'H', 1, {}, {{"Error( set time )", Red}}},
        {'I', 0, {}, {{T("SetSuccess"), Green}}},
        {'I', 1, {}, {{"Error( set time )", Red}}},
        {'L', 0, {}, {{T("SetSuccess"), Green}}},
        {'L', 1, {}, {{"Error ( Set Digital )", Red}}},
        {'M', 0, {}, {{T("SetSuccess"), Green}}},
        {'M', 1, {}, {{"Error ( Set Border Speed )", Red}}},
        {'O', 0, {}, {{T("TimeSwitchSettingSuccess"), Green}}},
        {'O', 1, {}, {{"Error ( time switch )", Red}}},
        {'P', 0, {}, {{T("SetSuccess"), Green}}},
        {'P', 1, {}, {{"Error ( Test Screen )", Red}}},
        {'U', 0, {}, {{T("LuminanceSettingSuccess"), Green}}},
        {'U', 1, {}, {{"Error ( set luminance )", Red}}},
        {'g', 0, QByteArray(10, 'p'), {{T("ParametersReadbackSuccess"), Green}}},
        {'g', 1, {}, {{"Error ( get parameters )", Red}}},
        {'B', 0, QByteArray("\x14\x0C\x05\x1F\x00V2.1", 9),
         {{T("FirmwareVersion") + " : QZ-T6_V2.1", Green}, {T("MFRDate") + " : 2012.5.31", Green}}},
        {'B', 0, hex("15 0C051F 00 41"), {{T("FirmwareVersion") + " : ", Green}, {T("MFRDate") + " : ", Green}}},
        {'B', 0, hex("14 0C"), {{T("FirmwareVersion") + " : ", Green}, {T("MFRDate") + " : ", Green}}},
        {'B', 0, {}, {{T("FirmwareVersion") + " : ", Green}, {T("MFRDate") + " : ", Green}}},
        {'B', 1, {}, {{"Error ( get firmware version )", Red}}},
        {'h', 0, {}, {{"baudrate", Green}}},
        {'h', 1, {}, {{"Error ( comm test )", Red}}},
        {'S', 10, {}, {{"Error ( CPU Type )", Red}}},
        {'S', 3, {}, {}},
        {'D', 0, {}, {}},
        {'D', 1, {}, {}},
        {'Q', 0, {}, {}},
        {'s', 1, {}, {}},
        {'R', 1, {}, {}},
        {'z', 0, {}, {}},
    };
    // Replies are handled in the order they arrive, so once this text has come, everything the
    // row's own reply could say has been said.
    const StatusText sentinel{T("ProgramSendComplete"), Green};
    for (const Row& row : rows) {
        texts.clear();
        controller->sendRaw(FakeSerialController::replyFrame(row.command, row.status, row.payload));
        controller->sendRaw(FakeSerialController::replyFrame('A', 0, {}));
        // The row's own texts come first; the sentinel's text may equal the row's.
        ASSERT_TRUE(QTest::qWaitFor([&] { return texts.size() > row.expected.size() && texts.back() == sentinel; },
                                    kWaitLimitMs))
            << row.command << " " << int(row.status);
        // The last text is the sentinel's and is taken off. For a row that expects nothing this
        // leaves an empty list, and for the row that equals the sentinel it leaves one of the two
        // equal texts.
        std::vector<StatusText> got(texts.begin(), texts.end() - 1);
        EXPECT_EQ(got, row.expected) << char(row.command) << " status " << int(row.status);
    }
}

TEST_F(SerialLineTest, readBackPayloadIsThereWhileItsTextIsDelivered)
{
    ASSERT_TRUE(open());
    QByteArray seen;
    // A dialog that needs the payload has to take it inside its sink, as done here, because it is
    // gone once the text has been delivered.
    box->SetDialogStatusSink([&](const QString&, WinColor) { seen = box->GetReplyData(); });
    controller->setReply('g', FakeSerialController::Reply().withPayload(hex("00112233445566778899")));
    box->ReadParams();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, kWaitLimitMs));
    EXPECT_EQ(seen, hex("00112233445566778899"));
    EXPECT_TRUE(box->GetReplyData().isEmpty()); // the parser was reset after the reply
}

TEST_F(SerialLineTest, dialogSinkTakesTextsBeforeTheDefaultOne)
{
    std::vector<QString> dialog;
    // Report calls the sink before it returns, so this test needs no waiting.
    box->Report("one", WinColor(Green));
    box->SetDialogStatusSink([&](const QString& text, WinColor) { dialog.push_back(text); });
    box->Report("two", WinColor(Green));
    // An empty sink gives the texts back to the default one. With the default removed as well,
    // "three" has nowhere to go and must be dropped without calling an empty function.
    box->SetDialogStatusSink({});
    box->SetDefaultStatusSink({});
    box->Report("three", WinColor(Green));
    EXPECT_EQ(texts, (std::vector<StatusText>{{"one", Green}}));
    EXPECT_EQ(dialog, std::vector<QString>{"two"});
}

TEST_F(SerialLineTest, detectionStopsAtTheRateTheControllerAnswers)
{
    // This is the third rate the detection tries, so two tries have to fail first and two more
    // would follow if it did not stop.
    controller->setBaudrate(38400);
    box->SetPortName(controller->portName());
    box->StartDetect(); // the port is closed: the detection opens it
    ASSERT_TRUE(waitForText("baudrate"));
    EXPECT_EQ(box->GetBaudrate(), 38400);
    EXPECT_TRUE(box->IsOpen());
    QTest::qWait(1200); // time for two more tries, were the detection still running

    // The controller's frames() also lists what was sent at a rate it does not listen at, while
    // heardFrames() lists what it could understand. Of the tries at 115200, 57600 and 38400 it
    // heard just the last.
    const auto frames = controller->frames();
    ASSERT_EQ(frames.size(), 3u);
    const int rates[] = {115200, 57600, 38400};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[i].command, 'h');
        EXPECT_EQ(frames[i].data, hex("00"));
        EXPECT_EQ(frames[i].baudrate, rates[i]);
    }
    EXPECT_EQ(controller->heardFrames().size(), 1u);
    EXPECT_FALSE(hasText(T("SendTimeOut")));
}

TEST_F(SerialLineTest, detectionFailsCleanlyWhenNothingAnswers)
{
    controller->setSilent(true);
    // This is shorter than the whole detection and also than the wait after it. If a try started a
    // reply watch, its time-out text would therefore show up among the texts compared below.
    box->SetReplyTimeout(1500);
    box->SetPortName(controller->portName());
    QElapsedTimer clock;
    clock.start();
    box->StartDetect();
    QTest::qWait(100);
    // The program must neither reach the line nor leave a text behind. The frames checked below
    // are the five tries and nothing else.
    box->SendProgram("dropped"); // the line belongs to the detection
    ASSERT_TRUE(waitForText(T("DetectFail"), 6000));
    EXPECT_GE(clock.elapsed(), 2000); // five tries, 500 ms apart
    EXPECT_FALSE(box->ReplyWatchActive());
    QTest::qWait(2000);
    EXPECT_EQ(texts, (std::vector<StatusText>{{T("DetectFail"), Red}}));

    const auto frames = controller->frames();
    ASSERT_EQ(frames.size(), 5u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].command, 'h');
        EXPECT_EQ(frames[i].baudrate, NCommFrame::Rates[i]);
    }
}

// However a detection ends, the box and the line agree on one rate: the rate
// that answered, or, when none did, the rate the line had before, whether
// the port was open, opened by the detection or could not be opened at all.
TEST_F(SerialLineTest, detectionLeavesTheRateThatAnsweredOrElseTheRateTheLineHad)
{
    // One starting state and the state expected afterwards. The rate before differs from the last
    // one tried, so a detection that simply left its last rate in place would be noticed.
    struct Case {
        const char* name;
        int controllerRate; // 0: nothing answers at all
        bool openBefore;
        bool portMissing;
        int rateBefore;
        QString report; // the detection's last text
        int rateAfter;
    };
    const Case cases[] = {
        {"a controller answers", 38400, true, false, 57600, "baudrate", 38400},
        {"nothing answers on the open port", 0, true, false, 57600, T("DetectFail"), 57600},
        {"the controller answers only at a rate never tried", 4800, true, false, 19200, T("DetectFail"), 19200},
        {"nothing answers on the port the detection opened", 0, false, false, 38400, T("DetectFail"), 38400},
        {"the port cannot be opened", 0, false, true, 57600, T("SerialPortNotFound"), 57600},
    };
    const QString missing = "/dev/velmora-no-such-port";
    box->SetReplyTimeout(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box is shared by the cases, so each starts from a closed port. Closing takes effect
        // later and has to be waited for, or the next case could still find the old port open.
        box->SetActive(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box->IsOpen(); }, kWaitLimitMs));
        controller->setSilent(c.controllerRate == 0);
        controller->setBaudrate(c.controllerRate == 0 ? 57600 : c.controllerRate);
        const QString port = c.portMissing ? missing : controller->portName();
        box->SetPortName(port);
        if (c.openBefore)
            ASSERT_TRUE(open(c.rateBefore));
        else
            box->SetBaudrate(c.rateBefore);
        // An answer comes only at the controller's rate, but in time only at
        // the pace the controller keeps.
        box->SetDetectInterval(c.controllerRate == 38400 ? 500 : 100);
        // Forgets what opening the port or the case before produced. Several cases end in the same
        // text, and an old one would end the wait below before the detection has run.
        texts.clear();
        controller->clearFrames();

        box->StartDetect();
        ASSERT_TRUE(waitForText(c.report));
        EXPECT_EQ(box->GetBaudrate(), c.rateAfter);
        EXPECT_EQ(box->GetPortName().toStdString(), port.toStdString());
        // There is no line on which to check the rate here. The box must keep the name and the
        // rate it was given and stay closed.
        if (c.portMissing) {
            EXPECT_FALSE(box->IsOpen());
            continue;
        }
        ASSERT_TRUE(box->IsOpen());
        // The box's own idea of its rate is not enough, so a real frame is sent and the rate it
        // had on the line is compared. The count comes from frames() because the controller may be
        // silent or listening at another rate: in the third case the frame goes out at 19200 while
        // the controller is set to 4800.
        const std::size_t tries = controller->frames().size();
        box->TestScreen('1'); // goes out at the rate the port is set to
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->frames().size() > tries; }, kWaitLimitMs));
        EXPECT_EQ(controller->frames().back().command, 'P');
        EXPECT_EQ(controller->frames().back().baudrate, c.rateAfter);
    }
}

TEST_F(SerialLineTest, firmwareGoesOutBlockByBlockWithProgress)
{
    ASSERT_TRUE(open());
    std::vector<std::pair<int, int>> dialogProgress;
    box->SetDialogProgressSink([&](int value, int second) { dialogProgress.push_back({value, second}); });
    // The body is 6149 bytes, which makes two full blocks of 3072 and a last one of 5. Its pattern
    // repeats every 251 bytes, so block 2 begins with 3072 % 251 = 60 where block 1 begins with 0,
    // and mixed-up blocks would not compare equal.
    const QByteArray file = firmwareFile(2 * 3072 + 5);

    // The result is the number of blocks and is known at once. The transfer itself goes on
    // afterwards, driven by the controller's replies.
    EXPECT_EQ(box->UpdateFirmware(file), 3);
    ASSERT_TRUE(waitForText(T("UpdateFirmwareFinished")));

    EXPECT_EQ(texts, (std::vector<StatusText>{
                         {"Version :V3.00    Time : 2012/03/04", Orange},
                         {"Module Type :20", Orange},
                         {T("ConnectionSuccessful"), Green},
                         {T("UpdateFirmwareFinished"), Orange},
                     }));
    // With a dialog sink in place the steps go to the dialog, while the pair with the block count,
    // {-3, 3}, still goes to the default sink. The second number of a step stays 3072 even for the
    // last block of 5 bytes.
    EXPECT_EQ(defaultProgress, (std::vector<std::pair<int, int>>{{-3, 3}}));
    EXPECT_EQ(dialogProgress, (std::vector<std::pair<int, int>>{{1, 3072}, {2, 3072}, {3, 3072}}));

    const auto frames = controller->heardFrames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].command, 'S');
    EXPECT_EQ(frames[0].data, "1");
    // The 20 bytes of the file header are used for the texts and are not sent, so block 1 begins
    // with the byte after them.
    const QByteArray body = file.mid(20);
    for (int n = 1; n <= 3; ++n) {
        const QByteArray& data = frames[n].data;
        EXPECT_EQ(frames[n].command, 's');
        // Nine bytes come before the data of a block: a zero, the body size in four bytes, the
        // number of blocks in two and the block's own number in two, high byte first. Here 6149 is
        // 00001805 and the count is 0003, followed by 0001, 0002 and 0003.
        EXPECT_EQ(data.left(9), hex("00 00001805 0003") + QByteArray(1, '\0') + char(n));
        EXPECT_EQ(data.mid(9), body.mid((n - 1) * 3072, 3072)) << "block " << n;
    }
}

TEST_F(SerialLineTest, acknowledgementWithoutABlockNumberFinishesTheTransfer)
{
    ASSERT_TRUE(open());
    // The payload is one byte long and so has no room for a block number. The box must take that
    // as the end of the transfer, although two of the three blocks have not been sent.
    controller->queueReply('s', FakeSerialController::Reply().withPayload(QByteArray("\x01", 1)));
    EXPECT_EQ(box->UpdateFirmware(firmwareFile(3 * 3072)), 3);
    ASSERT_TRUE(waitForText(T("UpdateFirmwareFinished")));
    EXPECT_EQ(controller->heardFrames().size(), 2u); // 'S' and block 1
}

TEST_F(SerialLineTest, controllerRefusingTheCpuTypeStopsTheUpdate)
{
    ASSERT_TRUE(open());
    controller->queueReply('S', FakeSerialController::Reply().withStatus(10));
    box->UpdateFirmware(firmwareFile(100));
    ASSERT_TRUE(waitForText("Error ( CPU Type )"));
    // Leaves time for a block to follow the refusal. The one frame heard must be the model check.
    QTest::qWait(200);
    EXPECT_EQ(controller->heardFrames().size(), 1u);
}

TEST_F(SerialLineTest, firmwareFilesWithoutAWholeHeaderAreRefused)
{
    ASSERT_TRUE(open());
    struct Row {
        QByteArray file;
        QString text;
    };
    // The leading "QZ" is checked before the length. An empty file or a single "Q" is therefore
    // reported as mismatching rather than as too short, while "QZV3.002012" passes the first check
    // and fails the second with its 11 bytes. The last row is one byte short of a whole header.
    const Row rows[] = {
        {"XZV3.002012/03/04\0\x14\x07body", T("FirmwareMismatching")},
        {"", T("FirmwareMismatching")},
        {"Q", T("FirmwareMismatching")},
        {"QZV3.002012", "Error ( firmware file shorter than its 20-byte header )"},
        {firmwareFile(0).left(19), "Error ( firmware file shorter than its 20-byte header )"},
    };
    for (const Row& row : rows) {
        texts.clear();
        // A refusal returns 0 blocks and reports its text before the call returns, which is why
        // the texts can be compared without waiting.
        EXPECT_EQ(box->UpdateFirmware(row.file), 0);
        EXPECT_EQ(texts, (std::vector<StatusText>{{row.text, Red}}));
    }
    EXPECT_TRUE(defaultProgress.empty());
    QTest::qWait(200);
    EXPECT_TRUE(controller->frames().empty());
}

TEST_F(SerialLineTest, fontDataGoesOutBlockByBlockWithoutAReplyWatch)
{
    // The size is one byte more than two full blocks, so the third block carries a single byte.
    // This catches a block count that is rounded down.
    ASSERT_TRUE(open());
    QByteArray file(6145, '\0');
    for (qsizetype i = 0; i < file.size(); ++i)
        file[i] = char(i * 13);

    // Font data has no header to strip and no model check before it, so its blocks are the first
    // frames on the line. The watch must be off right after the call, unlike after the sends that
    // report a missing reply.
    EXPECT_EQ(box->UpdateFontData(file), 3);
    EXPECT_FALSE(box->ReplyWatchActive());
    ASSERT_TRUE(waitForText(T("UpdateCharDataFinished")));
    EXPECT_EQ(texts.front(), (StatusText{T("SendingCharData"), Orange}));
    // The order matters here: the step for block 1 is reported before the pair with the block
    // count, and the later steps follow as their blocks go out.
    EXPECT_EQ(defaultProgress,
              (std::vector<std::pair<int, int>>{{1, 3072}, {-3, 3}, {2, 3072}, {3, 3072}}));

    const auto frames = controller->heardFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].data.mid(9), file.left(3072));
    EXPECT_EQ(frames[2].data.left(9), hex("00 00001801 0003 0003"));
    EXPECT_EQ(frames[2].data.mid(9), file.right(1));
}

TEST_F(SerialLineTest, emptyFontDataFinishesAtOnce)
{
    ASSERT_TRUE(open());
    // With no blocks there is no reply to wait for, so the starting and the finishing text must
    // both be reported within the call and nothing may go out.
    EXPECT_EQ(box->UpdateFontData({}), 0);
    EXPECT_EQ(texts, (std::vector<StatusText>{{T("SendingCharData"), Orange}, {T("UpdateCharDataFinished"), Orange}}));
    QTest::qWait(200);
    EXPECT_TRUE(controller->frames().empty());
}

TEST_F(SerialLineTest, unansweredFontBlockEndsTheTransferSilently)
{
    ASSERT_TRUE(open());
    // 5000 bytes make two blocks, and the second waits for the answer to the first. With that
    // answer withheld the transfer stays at block 1.
    controller->setReply('R', FakeSerialController::Reply().asSilence());
    box->SetReplyTimeout(200);
    box->UpdateFontData(QByteArray(5000, 'f'));
    ASSERT_TRUE(waitForHeard(1));
    // This is three times the reply timeout set above, so a time-out text would have come by now
    // if font blocks were watched.
    QTest::qWait(600);
    EXPECT_EQ(texts, (std::vector<StatusText>{{T("SendingCharData"), Orange}}));
    EXPECT_EQ(controller->heardFrames().size(), 1u);
}

TEST_F(SerialLineTest, missingReplyTimesOutAfterTheWatchInterval)
{
    ASSERT_TRUE(open());
    controller->setSilent(true);
    box->SetReplyTimeout(300);
    QElapsedTimer clock;
    clock.start();
    box->TestScreen('1');
    ASSERT_TRUE(waitForText(T("SendTimeOut")));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_EQ(texts, (std::vector<StatusText>{{T("SendTimeOut"), Red}}));
    // The watch must stop once it has run out. The comparison before this line also shows that the
    // time-out was reported once.
    EXPECT_FALSE(box->ReplyWatchActive());
}

TEST_F(SerialLineTest, replyWatchLastsFourSeconds)
{
    ASSERT_TRUE(open());
    // The timeout is left as the box sets it, since the default itself is what this test measures.
    controller->setSilent(true);
    QElapsedTimer clock;
    clock.start();
    box->SendProgram("P");
    ASSERT_TRUE(waitForText(T("SendTimeOut"), 6000));
    EXPECT_GE(clock.elapsed(), 4000);
    EXPECT_LT(clock.elapsed(), 6000);
}

TEST_F(SerialLineTest, longBlockAtASlowRateIsNotTimedOutWhileStillOnTheWire)
{
    // Both ends have to use the slow rate, because the controller does not hear frames sent at
    // another one.
    controller->setBaudrate(9600);
    ASSERT_TRUE(open(9600));
    // The frame's own time on the wire has to be added to this: about 3.2 s plus 0.5 s gives 3.7
    // s, which leaves room for the late answer. Counted from the send alone, the watch would run
    // out while the block was still going out.
    box->SetReplyTimeout(500);
    // 3084 bytes take about 3.2 s at 9600 bits per second; the answer comes
    // 1.5 s after the frame left the program.
    controller->setReply('s', FakeSerialController::Reply().delayedBy(1500));
    box->UpdateFirmware(firmwareFile(3072));
    ASSERT_TRUE(waitForText(T("UpdateFirmwareFinished"), 5000));
    EXPECT_FALSE(hasText(T("SendTimeOut")));

    // A short frame gets no such allowance.
    texts.clear();
    controller->setReply('A', FakeSerialController::Reply().delayedBy(1500));
    box->SendProgram("P");
    ASSERT_TRUE(waitForText(T("SendTimeOut")));
}

TEST_F(SerialLineTest, lineNoiseAroundRepliesIsHandled)
{
    ASSERT_TRUE(open());
    box->SetReplyTimeout(400);
    struct Row {
        const char* name;
        FakeSerialController::Reply reply;
        QString text;
    };
    // Noise before a reply and bytes that trickle in must not stop the reply from being found. A
    // damaged or unfinished one must count as no reply at all, so the user sees the time-out and
    // no success or error text.
    const Row rows[] = {
        {"garbage first", FakeSerialController::Reply().afterGarbage(QByteArray("\x00\xFFZ\xAA junk\r\n", 10)), T("SetSuccess")},
        {"a byte at a time", FakeSerialController::Reply().aByteAtATime(), T("SetSuccess")},
        {"bad checksum", FakeSerialController::Reply().withBadChecksum(), T("SendTimeOut")},
        {"cut short", FakeSerialController::Reply().cutAfterBytes(9), T("SendTimeOut")},
        {"silence", FakeSerialController::Reply().asSilence(), T("SendTimeOut")},
    };
    for (const Row& row : rows) {
        texts.clear();
        controller->queueReply('P', row.reply);
        box->TestScreen('2');
        ASSERT_TRUE(waitForText(row.text)) << row.name;
        // Waits longer than the reply timeout of 400 ms. A watch that a good reply had failed to
        // stop, or a second text after a time-out, would appear in this time and spoil the count.
        QTest::qWait(500);
        EXPECT_EQ(texts.size(), 1u) << row.name;
    }
}

TEST_F(SerialLineTest, sendingOnAClosedPortSaysSo)
{
    box->SendProgram("P");
    ASSERT_TRUE(waitForText(T("SerialPortIsClosed")));
    EXPECT_EQ(texts, (std::vector<StatusText>{{T("SerialPortIsClosed"), Red}}));
    // Nothing was sent, so no reply can be due. A running watch would add a time-out to the text
    // about the closed port.
    EXPECT_FALSE(box->ReplyWatchActive());
}

// Sending on a closed port says where the port is opened, in the captions of
// the menu the user sees, in every language.
TEST_F(SerialLineTest, sendingOnAClosedPortSaysWhereToOpenItInEveryLanguage)
{
    for (int type = 0; type < NLanguage::LanguageCount; ++type) {
        SCOPED_TRACE(NLanguage::FileName(type).toStdString());
        // The cast takes the language values to run from 0 to LanguageCount - 1 without gaps. The
        // real language files are loaded here, because the words a user reads are what is being
        // checked.
        NLanguage real(static_cast<NLanguage::NLangType>(type));
        ASSERT_TRUE(real.LoadFile(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR "/") + NLanguage::FileName(type)));
        // A box of its own is needed for each language, and it has no port, so the send is bound
        // to find the line closed.
        NCommBox closed(real, std::make_shared<GivenPortList>(QStringList{}));
        QString said;
        closed.SetDefaultStatusSink([&](const QString& text, WinColor) { said = text; });
        closed.SendProgram("P");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !said.isEmpty(); }, kWaitLimitMs));
        const QString where = real.GetParam("mSetting") + " > " + real.GetParam("mCommSetting");
        EXPECT_TRUE(said.contains(where)) << said.toStdString() << " lacks " << where.toStdString();
        // A percent sign left in the text would be a placeholder that was not filled in with a
        // menu caption.
        EXPECT_FALSE(said.contains('%')) << said.toStdString();
    }
}

// Each cause of a port that will not open has a message of its own that names
// the device, the same on Open and when a detection opens the port. File
// permissions bind the port's thread as they would a user without the right,
// also when the tests run as root.
TEST_F(SerialLineTest, eachCauseOfAPortThatWillNotOpenHasItsOwnMessageNamingTheDevice)
{
    NLanguage english(NLanguage::English);
    ASSERT_TRUE(english.LoadFile(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR "/English.dll")));
    const QString pty = controller->portName();
    const QFile::Permissions ptyPermissions = QFile::permissions(pty);
    const QString missing = "/dev/velmora-no-such-port";
    QTemporaryFile plainFile;
    ASSERT_TRUE(plainFile.open());
    const QString notATerminal = plainFile.fileName();
    // What Qt itself says of a file that is no terminal.
    const QString notATerminalReason = [&] {
        QSerialPort port(notATerminal);
        EXPECT_FALSE(port.open(QIODevice::ReadWrite));
        return port.errorString();
    }();

    // These two hold what some cases occupy the port with. They outlive the table because the
    // arrange and undo functions refer to them.
    std::unique_ptr<NCommBox> holder;
    int exclusive = -1;
    struct Case {
        const char* name;
        QString device;
        std::function<void()> arrange;
        std::function<void()> undo;
        LanguageMessage expected;
    };
    // The permissions are captured by value, since the returned function runs long after this
    // parameter is gone.
    const auto withPermissions = [&](QFile::Permissions p) { return [&, p] { QFile::setPermissions(pty, p); }; };
    const auto restorePermissions = [&] { QFile::setPermissions(pty, ptyPermissions); };
    // Inside the tests' private user namespace root's is the one group a file
    // can be given; which advice each group gets is the table below this test.
    const gid_t ptyGroup = QFileInfo(pty).groupId();
    const auto inGroup = [&](const char* group) {
        return [&, group] {
            const struct group* entry = ::getgrnam(group);
            ASSERT_NE(entry, nullptr) << "no group " << group;
            // The -1 leaves the owner as it is and changes the group alone. The permissions set
            // next give the group access and the owner none, so the group's right is what the
            // advice has to be based on.
            ASSERT_EQ(::chown(QFile::encodeName(pty).constData(), uid_t(-1), entry->gr_gid), 0);
            QFile::setPermissions(pty, QFile::ReadGroup | QFile::WriteGroup);
        };
    };
    const auto restoreGroup = [&] {
        ::chown(QFile::encodeName(pty).constData(), uid_t(-1), ptyGroup);
        restorePermissions();
    };
    const Case cases[] = {
        {"no such port", missing, [] {}, [] {}, LanguageMessage("SerialPortNotFound", missing)},
        {"no permission, nor for its group", pty, withPermissions({}), restorePermissions,
         LanguageMessage("SerialPortNoAccess", pty)},
        {"no permission, its group is root", pty, inGroup("root"), restoreGroup,
         LanguageMessage("SerialPortAdminGroup", pty, "root")},
        {"held by another program (its lock file)", pty,
         [&] {
             // The holder is a second box on the same port. Its opening has to be complete before
             // the box under test tries, or the two would race for the port.
             holder = std::make_unique<NCommBox>(english, std::make_shared<GivenPortList>(QStringList{}));
             holder->SetPortName(pty);
             holder->SetActive(true);
             ASSERT_TRUE(QTest::qWaitFor([&] { return holder->IsOpen(); }, kWaitLimitMs));
         },
         [&] { holder.reset(); }, LanguageMessage("SerialPortIsOccupied", pty)},
        {"held open exclusively by another program", pty,
         [&] {
             // This way of holding the port leaves no lock file, so the refusal comes from the
             // terminal itself. O_NOCTTY keeps it from becoming the test's controlling terminal.
             // The undo step clears the exclusive flag before closing.
             exclusive = ::open(QFile::encodeName(pty).constData(), O_RDWR | O_NOCTTY);
             ASSERT_GE(exclusive, 0);
             ASSERT_EQ(::ioctl(exclusive, TIOCEXCL), 0);
         },
         [&] {
             ::ioctl(exclusive, TIOCNXCL);
             ::close(exclusive);
         },
         LanguageMessage("SerialPortIsOccupied", pty)},
        {"not a serial device", notATerminal, [] {}, [] {},
         LanguageMessage("SerialPortOpenError", notATerminal, notATerminalReason)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The restriction ends with the inner block, before the case is arranged, because changing
        // the group of the port may need rights that the restricted thread lacks. The box's own
        // thread keeps the restriction it started with.
        std::unique_ptr<NCommBox> box;
        {
            const PermissionsApply plainUser; // the box's serial thread starts under it
            ASSERT_TRUE(plainUser.ok());
            box = std::make_unique<NCommBox>(english, std::make_shared<GivenPortList>(QStringList{}));
        }
        QStringList said;
        box->SetDefaultStatusSink([&](const QString& text, WinColor) { said.append(text); });
        c.arrange();
        const QString expected = english.Message(c.expected);

        // The spy is connected before the port is opened, so the signal cannot be missed however
        // soon the opening fails.
        QSignalSpy failed(box.get(), &NCommBox::PortOpenFailed);
        box->SetPortName(c.device);
        box->SetActive(true);
        EXPECT_TRUE(failed.wait(kWaitLimitMs));
        // value() gives an empty result where at() would be out of range, so a signal that never
        // came shows up as a wrong text and not as a crash.
        EXPECT_EQ(failed.value(0).value(0).toString().toStdString(), expected.toStdString());
        EXPECT_TRUE(failed.value(0).value(0).toString().contains(c.device));

        QSignalSpy ended(box.get(), &NCommBox::DetectEnded);
        // The port is still closed, so the detection has to open it and meets the same obstacle.
        // Its last text must match the one from the direct opening.
        box->StartDetect();
        EXPECT_TRUE(ended.wait(kWaitLimitMs));
        EXPECT_EQ(said.value(said.size() - 1).toStdString(), expected.toStdString());
        EXPECT_FALSE(box->IsOpen());
        // The checks after the arrange step are EXPECTs, which do not leave the loop, so a failed
        // check still gets the port back into its former state for the next case.
        c.undo();
    }
}

// The group a user is told to join must be one that lets the user in and that
// users join; otherwise the user can only ask the administrator.
TEST(SerialOpenError, aUserWhoMayNotUseAPortIsToldToJoinItsGroupOnlyWhereThatHelps)
{
    const QString device = "/dev/ttyUSB0";
    struct Case {
        QString group;
        uint groupId;
        bool groupMayUse;
        LanguageMessage expected;
    };
    // Both the name and the number decide. "toor" counts as an administrators' group because its
    // id is 0, and "wheel" because of its name, as it shares id 10 with "uucp", which users may
    // join. If the group may not use the port, or its name is empty, joining cannot help and the
    // text names no group.
    const Case cases[] = {
        {"dialout", 20, true, LanguageMessage("SerialPortNoPermission", device, "dialout")},
        {"uucp", 10, true, LanguageMessage("SerialPortNoPermission", device, "uucp")},
        {"root", 0, true, LanguageMessage("SerialPortAdminGroup", device, "root")},
        {"toor", 0, true, LanguageMessage("SerialPortAdminGroup", device, "toor")},
        {"wheel", 10, true, LanguageMessage("SerialPortAdminGroup", device, "wheel")},
        {"sudo", 27, true, LanguageMessage("SerialPortAdminGroup", device, "sudo")},
        {"disk", 6, true, LanguageMessage("SerialPortAdminGroup", device, "disk")},
        {"dialout", 20, false, LanguageMessage("SerialPortNoAccess", device)},
        {"", 1000, true, LanguageMessage("SerialPortNoAccess", device)},
    };
    for (const Case& c : cases) {
        const LanguageMessage told = SerialOpenError::NoPermission(device, c.group, c.groupId, c.groupMayUse);
        EXPECT_EQ(told, c.expected) << c.group.toStdString() << " (" << c.groupId << ", may use: " << c.groupMayUse
                                    << "): " << told.key().toStdString() << " " << told.arguments().join(',').toStdString();
    }
}

// The port the program opens at start-up is opened quietly: a port that will
// not open then stays closed without a word, and is explained only when the
// user asks for it.
TEST_F(SerialLineTest, theStartUpOpeningOfAPortThatWillNotOpenIsQuiet)
{
    QSignalSpy failed(box.get(), &NCommBox::PortOpenFailed);
    box->SetPortName("/dev/velmora-no-such-port");
    // The second argument asks for a quiet opening. It applies to this attempt alone: the call
    // further down leaves it out and must report the failure.
    box->SetActive(true, false);
    // This wait is expected to run its full half second. It gives a failure signal or a text time
    // to arrive before their absence is checked.
    EXPECT_FALSE(failed.wait(500));
    EXPECT_TRUE(texts.empty());

    box->SetActive(true);
    ASSERT_TRUE(failed.wait(kWaitLimitMs));
    EXPECT_EQ(failed.at(0).at(0).toString().toStdString(), T("SerialPortNotFound").toStdString());
    EXPECT_FALSE(box->IsOpen());
}

TEST_F(SerialLineTest, closingThePortIsReported)
{
    ASSERT_TRUE(open());
    // The spy is set up after the opening has been confirmed, so what it sees is the change caused
    // by closing.
    QSignalSpy changed(box.get(), &NCommBox::ActiveChanged);
    box->SetActive(false);
    ASSERT_TRUE(changed.wait(3000));
    EXPECT_FALSE(box->IsOpen());
}

TEST(SerialPortList, com1MeansTheFirstPortPresent)
{
    struct Row {
        QStringList present;
        QString name;
        QString resolved;
    };
    // COM1 is matched in capitals or small letters and stands for the first entry of the list,
    // here ttyUSB0 and not ttyS1. With an empty list it becomes ttyS0. Other names pass through
    // unchanged, even COM3 and ports that are not in the list.
    const Row rows[] = {
        {{"ttyUSB0", "ttyS1"}, "COM1", "ttyUSB0"},
        {{"ttyUSB0"}, "com1", "ttyUSB0"},
        {{}, "COM1", "ttyS0"},
        {{"ttyUSB0"}, "COM3", "COM3"},
        {{"ttyUSB0"}, "ttyS4", "ttyS4"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GivenPortList(row.present).Resolve(row.name), row.resolved) << row.name.toStdString();
}

TEST(NCommBoxRates, unknownRatesFallBackTo57600)
{
    CommTestLanguage language;
    NCommBox box(language.get(), std::make_shared<GivenPortList>(QStringList{"ttyUSB3"}));
    // The name is resolved when it is set, so the box gives back the real port and not the COM1 it
    // was handed.
    box.SetPortName("COM1");
    EXPECT_EQ(box.GetPortName(), "ttyUSB3");
    box.SetBaudrate(19200);
    EXPECT_EQ(box.GetBaudrate(), 19200);
    // 19200 is set first to show that an unknown rate does not leave the earlier one in place but
    // replaces it with the fallback.
    box.SetBaudrate(4800);
    EXPECT_EQ(box.GetBaudrate(), 57600);
}
