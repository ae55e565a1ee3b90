/*
 * Checks how the send form walks through a screen's programs over a serial line, one packet at a
 * time. A click on the send button starts a timer; each step sends the next ticked program that
 * has a region, and the walk goes on when the controller has confirmed it. The list shows progress
 * by colour: blue for waiting, the success colour for confirmed, the error colour for skipped,
 * while the feedback list takes a line for each result. The tests steer the fake controller's
 * replies and compare the frames it heard with packets built from the same document.
 */
#include "MiniHtmlDelegate.h"
#include "NFile.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "SendTestHost.h"
#include "SerialLineFixture.h"
#include "TFileSendForm.h"
#include "TestWait.h"

#include <QListWidget>
#include <QPushButton>

#include <functional>

namespace {

// Command 'A' of the serial protocol carries one program packet.
constexpr std::uint8_t ProgramCommand = 'A';

struct LineCase {
    std::uint32_t colour;
    const char* digits;
};

} // namespace

TEST(MiniHtmlLine, colourDigitsRunRedGreenBlueAndContentIsEscaped)
{
    // The lowest byte is red, then green, then blue. 26367 is 0x0066FF, so red is FF, green 66 and
    // blue 00, which gives FF6600.
    const LineCase cases[] = {{0x8000, "008000"}, {255, "FF0000"}, {26367, "FF6600"}, {0xFF0000, "0000FF"}};
    for (const LineCase& c : cases) {
        EXPECT_EQ(MiniHtmlDelegate::Line(QStringLiteral("News"), WinColor(c.colour)),
                  QStringLiteral("<font color = \"#%1\">News</font><br>").arg(QLatin1String(c.digits)));
    }
    EXPECT_EQ(MiniHtmlDelegate::Line(QStringLiteral("<b>&"), WinColor(255)),
              QStringLiteral("<font color = \"#FF0000\">&lt;b&gt;&amp;</font><br>"));
}

// The send form on a real serial line: NCommBox on one end of a pty, the fake
// controller on the other, a screen opened from its project file.
class FileSendFormTest : public SerialLineTest
{
protected:
    void SetUp() override
    {
        SerialLineTest::SetUp();
        ASSERT_TRUE(open());
    }

    void TearDown() override
    {
        // The form holds a reference to the serial box, so it must go before the base class takes
        // the line down.
        form.reset();
        SerialLineTest::TearDown();
    }

    // A screen with one program per entry: a text region with that plain
    // text, or no region for a null entry.
    NFile* Screen(const std::vector<const char*>& programs)
    {
        NqzFile doc;
        for (std::size_t i = 0; i < programs.size(); ++i) {
            NqzProgram* program = doc.AddProgram();
            program->name = QStringLiteral("prog %1").arg(i + 1);
            if (programs[i])
                program->AddRegion(NqzRegion::KindText);
        }
        NFile* file = host.Open(doc, QStringLiteral("serial.qzl"));
        if (!file)
            return nullptr;
        for (std::size_t i = 0; i < programs.size(); ++i) {
            // The text is set on the opened document, because the form and Packet() read that one,
            // while doc ends with this function. A program made from a null entry has no region
            // and is passed over.
            if (NqzRegion* region = file->Document().GetProgram(int(i))->GetRegion(0))
                region->plainText = programs[i];
        }
        return file;
    }

    void Show(NFile& file)
    {
        form = std::make_unique<TFileSendForm>(nullptr, file, *box, host.Language());
        form->show();
    }

    QByteArray Packet(const NFile& file, int program) const
    {
        QByteArray packet;
        // The expected bytes come from the document's own WritePacket, so the tests check which
        // program was sent and when, not the packet layout.
        file.Document().GetProgram(program)->WritePacket(packet, 0);
        return packet;
    }

    QString ItemText(int row) const { return form->ProgList->item(row)->text(); }
    QString Line(int program, std::uint32_t colour) const
    {
        return MiniHtmlDelegate::Line(QStringLiteral("prog %1").arg(program + 1), WinColor(colour));
    }

    // The controller answers every 'A' only when the test says so.
    void HoldReplies() { controller->setReply(ProgramCommand, FakeSerialController::Reply().asSilence()); }
    void Confirm(std::uint8_t status = 0)
    {
        // The reply is written to the line without a request to trigger it. Status 0 confirms the
        // program; the failure tests use status 1.
        controller->sendRaw(FakeSerialController::replyFrame(ProgramCommand, status, {}));
    }
    std::size_t Heard() const { return controller->heardFrames().size(); }
    // Several steps of the walk pass.
    static void Ticks(int n = 4) { QTest::qWait(n * TFileSendForm::StepMs); }

    SendTestHost host;
    // Declared after host, so the form is destroyed before the host that owns its file and
    // language.
    std::unique_ptr<TFileSendForm> form;
};

TEST_F(FileSendFormTest, listsEveryProgramTickedInBlueAndTakesTheBoxReports)
{
    NFile* file = Screen({"one", nullptr});
    ASSERT_NE(file, nullptr);
    Show(*file);
    EXPECT_EQ(form->windowTitle(), SendTestHost::T("send"));
    ASSERT_EQ(form->ProgList->count(), 2);
    for (int i = 0; i < 2; ++i) {
        // 0xFF0000 is blue here, since blue is the highest byte of the colour value.
        EXPECT_EQ(ItemText(i), Line(i, 0xFF0000));
        EXPECT_EQ(form->ProgList->item(i)->checkState(), Qt::Checked);
    }
    box->Report(QStringLiteral("to the dialog"), WinColor(WinColor::Info));
    EXPECT_TRUE(texts.empty()) << "an open send form takes the box's reports";
    form->close();
    box->Report(QStringLiteral("to the window"), WinColor(WinColor::Info));
    EXPECT_EQ(texts.size(), 1u) << "a closed send form gives the reports back";
}

TEST_F(FileSendFormTest, eachProgramGoesOutOnlyAfterThePreviousWasConfirmed)
{
    NFile* file = Screen({"first", "second", "third"});
    ASSERT_NE(file, nullptr);
    // Replies are held back before the click, so the first program cannot be confirmed before its
    // checks have run.
    HoldReplies();
    Show(*file);
    QTest::mouseClick(form->AdvGlowButton1, Qt::LeftButton);

    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        ASSERT_TRUE(waitForHeard(std::size_t(p + 1)));
        // Waiting for frame p + 1 shows only that it came; these further steps show that no other
        // frame follows it unconfirmed.
        Ticks();
        ASSERT_EQ(Heard(), std::size_t(p + 1)) << "nothing more goes out before the confirmation";
        const FakeSerialController::Frame frame = controller->heardFrames().back();
        EXPECT_EQ(frame.command, ProgramCommand);
        EXPECT_EQ(frame.data, Packet(*file, p));
        EXPECT_TRUE(frame.data.endsWith(QByteArray(p == 0 ? "first" : p == 1 ? "second" : "third")));
        // Sending alone must not change the colour: the item stays blue until Confirm().
        EXPECT_EQ(ItemText(p), Line(p, 0xFF0000));
        Confirm();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ItemText(p) == Line(p, WinColor::Success); }, kWaitLimitMs));
    }
    // The timer stops in a later step, after the last confirmation has already coloured its item,
    // so this needs its own wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Timer1.isActive(); }, kWaitLimitMs)) << "the walk ends by itself";
    EXPECT_EQ(Heard(), 3u);
    ASSERT_EQ(form->Feedback->count(), 3);
    EXPECT_TRUE(form->Feedback->item(2)->text().contains(QStringLiteral(" :prog 3 ") + T("ProgramSendComplete")));
    // The newest feedback line is made the current one: row 2 of 3.
    EXPECT_EQ(form->Feedback->currentRow(), 2);
}

TEST_F(FileSendFormTest, uncheckedProgramsAndProgramsWithoutRegionsTurnRedAndAreSkipped)
{
    NFile* file = Screen({"first", "second", nullptr, "fourth"});
    ASSERT_NE(file, nullptr);
    Show(*file);
    form->ProgList->item(1)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(form->AdvGlowButton1, Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Timer1.isActive(); }, kWaitLimitMs));
    const std::vector<FakeSerialController::Frame> frames = controller->heardFrames();
    // Of four programs, the second is unticked and the third has no region, so the two frames must
    // be those of programs 0 and 3.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].data, Packet(*file, 0));
    EXPECT_EQ(frames[1].data, Packet(*file, 3));
    EXPECT_EQ(ItemText(0), Line(0, WinColor::Success));
    EXPECT_EQ(ItemText(1), Line(1, WinColor::Error));
    EXPECT_EQ(ItemText(2), Line(2, WinColor::Error));
    EXPECT_EQ(ItemText(3), Line(3, WinColor::Success));
}

TEST_F(FileSendFormTest, aFailureReplyStopsTheWalkAndSendStartsAgainFromTheFirst)
{
    NFile* file = Screen({"first", "second"});
    ASSERT_NE(file, nullptr);
    // The queued status serves one request only, so the second walk below gets ordinary
    // confirmations.
    controller->queueReply(ProgramCommand, FakeSerialController::Reply().withStatus(1));
    Show(*file);
    QTest::mouseClick(form->AdvGlowButton1, Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Feedback->count() == 1; }, kWaitLimitMs));
    EXPECT_EQ(form->Feedback->item(0)->text(),
              MiniHtmlDelegate::Line(QStringLiteral("Error ( Send Program )"), WinColor(WinColor::Error)));
    Ticks();
    EXPECT_EQ(Heard(), 1u) << "the walk waits at the failed program";
    // The index stays at the failed program, which also remains blue; it is not marked as skipped.
    EXPECT_EQ(form->ProgramIndex(), 0);
    EXPECT_EQ(ItemText(0), Line(0, 0xFF0000));

    QTest::mouseClick(form->AdvGlowButton1, Qt::LeftButton);
    EXPECT_EQ(form->Feedback->count(), 0) << "a new walk starts with empty feedback";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Timer1.isActive(); }, kWaitLimitMs));
    const std::vector<FakeSerialController::Frame> frames = controller->heardFrames();
    // One frame from the failed walk and two from the new one: program 0 is sent twice, program 1
    // once.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].data, Packet(*file, 0));
    EXPECT_EQ(frames[2].data, Packet(*file, 1));
}

TEST_F(FileSendFormTest, noReplyInTimeStopsTheWalkWithTheTimeOutText)
{
    NFile* file = Screen({"first", "second"});
    ASSERT_NE(file, nullptr);
    // A short time-out keeps the test quick, and the silence set next makes sure it is reached.
    box->SetReplyTimeout(300);
    HoldReplies();
    Show(*file);
    QTest::mouseClick(form->AdvGlowButton1, Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Feedback->count() == 1; }, kWaitLimitMs));
    EXPECT_EQ(form->Feedback->item(0)->text(), MiniHtmlDelegate::Line(T("SendTimeOut"), WinColor(WinColor::Error)));
    Ticks();
    EXPECT_EQ(Heard(), 1u);
    // With no reply the form does not become ready again, so the remaining steps must not send the
    // second program.
    EXPECT_FALSE(form->Ready());
}

TEST_F(FileSendFormTest, aScreenWithoutProgramsEndsOnTheFirstStep)
{
    NFile* file = Screen({});
    ASSERT_NE(file, nullptr);
    Show(*file);
    QTest::mouseClick(form->AdvGlowButton1, Qt::LeftButton);
    // The click starts the timer even with nothing to send; it is the first step that finds no
    // program and stops it.
    EXPECT_TRUE(form->Timer1.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Timer1.isActive(); }, kWaitLimitMs));
    EXPECT_EQ(Heard(), 0u);
}

// Every send starts with every program blue again, so the list shows what
// this send did: the program at which a send stops, and those after it, stay
// blue beside the red line that says why, whatever the send before left.
TEST_F(FileSendFormTest, aResendShowsTheProgramsAsThisSendLeavesThem)
{
    using Reply = FakeSerialController::Reply;
    struct Case {
        const char* stop;
        // Runs between the two sends, after the first has turned every program to the success
        // colour.
        std::function<void()> stopSecondSend;
        int confirmed; // programs the second send gets through
        QString why;   // in its last feedback line, in red
    };
    const Case cases[] = {
        {"silence after the first program",
         [&] {
             // The queued reply is used first and confirms one program; after that the standing
             // silence applies, so the second program times out.
             controller->queueReply(ProgramCommand, Reply());
             HoldReplies();
         },
         1, T("SendTimeOut")},
        {"an error reply to the second program",
         [&] {
             // Two queued replies, one per program: the first confirms, the second carries the
             // error status.
             controller->queueReply(ProgramCommand, Reply());
             controller->queueReply(ProgramCommand, Reply().withStatus(1));
         },
         1, QStringLiteral("Error ( Send Program )")},
        {"a closed port",
         [&] {
             box->SetActive(false);
             // The port may take a moment to close, and clicking before that would test an open
             // port. The assertion leaves only the lambda.
             ASSERT_TRUE(QTest::qWaitFor([&] { return !box->IsOpen(); }, kWaitLimitMs));
         },
         0, QStringLiteral("SerialPortIsClosed")},
    };
    // A line with empty text is cut before its first closing bracket, which leaves the start of
    // the font tag with the error colour. Each reason line must begin with it.
    const QString red = MiniHtmlDelegate::Line(QString(), WinColor(WinColor::Error)).section(QLatin1Char('>'), 0, 0);
    NFile* file = Screen({"first", "second", "third"});
    ASSERT_NE(file, nullptr);
    box->SetReplyTimeout(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        // A case may leave the port closed, so it is opened again when needed and the cases do not
        // depend on their order.
        ASSERT_TRUE(box->IsOpen() || open());
        // Replaces the silence that an earlier case may have left as the standing reply.
        controller->setReply(ProgramCommand, Reply());
        // Without this, Show() would construct the new form while the old one still existed, both
        // tied to the same box.
        form.reset();
        Show(*file);
        QTest::mouseClick(form->AdvGlowButton1, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Timer1.isActive(); }, kWaitLimitMs));
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(ItemText(p).toStdString(), Line(p, WinColor::Success).toStdString())
                << "program " << p + 1 << " after the first send";

        c.stopSecondSend();
        QTest::mouseClick(form->AdvGlowButton1, Qt::LeftButton);
        // The second click empties the feedback at once. Were the first send's three lines still
        // there, this wait would end before anything had happened.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Feedback->count() > c.confirmed; }, kWaitLimitMs));
        Ticks();
        // One line per confirmed program plus the reason: 2 lines after one confirmation, 1 line
        // when the port is closed.
        ASSERT_EQ(form->Feedback->count(), c.confirmed + 1) << "the send stops at the line that says why";
        const QString why = form->Feedback->item(c.confirmed)->text();
        EXPECT_TRUE(why.startsWith(red) && why.contains(c.why)) << why.toStdString();
        // With one program confirmed, the first has the success colour and the other two are blue;
        // with none confirmed, all three are blue although the send before had finished them.
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(ItemText(p).toStdString(), Line(p, p < c.confirmed ? WinColor::Success : 0xFF0000).toStdString())
                << "program " << p + 1 << " after the second send";
    }
}
