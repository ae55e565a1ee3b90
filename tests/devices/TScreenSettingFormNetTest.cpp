/*
 * Checks that the screen settings dialog can read a controller's parameters back over the network
 * and show them. Each case gives the shared fake controller a one-time reaction to frame 4, opens
 * the dialog, clicks sReadBack and waits for the end of the feedback text. The document's Ethernet
 * mode decides between TCP to hostAddr and a broadcast. The library, window host and fake are
 * static and live for the whole suite, so frames add up from case to case.
 */
#include "FakeNetController.h"
#include "LoopbackNetwork.h"
#include "Netrova.h"
#include "QtNetWindowHost.h"
#include "ScreenSettingFixture.h"
#include "TestWait.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>

namespace {

constexpr quint32 QZ_T1 = 3; // Ethernet only

// A read-back block as a QZ-T8 controller answers it: 2040 x 64, dual colour,
// data polarity 1, OE polarity 0, scan 11, mirrored, frequency 3.
std::vector<std::uint8_t> Block()
{
    // The filler 0x77 makes a value read from a wrong offset stand out. The head fills bytes 0 to
    // 9 and the tail bytes 18 to 26.
    std::vector<std::uint8_t> block(200, 0x77);
    const std::uint8_t head[] = {'Q', 'S', 1, 90, 0, 3, 7, 1, 2, 5};
    std::copy(std::begin(head), std::end(head), block.begin());
    // Width and height are stored high byte first: 0x07F8 is 7 * 256 + 248 = 2040, and 0x0040 is
    // 64.
    const std::uint8_t tail[] = {0x07, 0xF8, 0x00, 0x40, 1, 1, 0, 11, 1};
    std::copy(std::begin(tail), std::end(tail), block.begin() + 18);
    return block;
}

} // namespace

// The dialog's network read-back through the real network library and window
// host, against a controller on loopback. One library life per process, so
// all cases share one start-up.
class ScreenSettingNetTest : public ScreenSettingTest
{
protected:
    static void SetUpTestSuite()
    {
        // The fake comes first because its port goes into the environment, which is set before the
        // library starts; the window is registered before its handle is passed on.
        fake = new FakeNetController(LoopbackNetwork::ControllerAt("127.0.0.3"));
        // Broadcasts of screens in mode 0 reach the controller's own address.
        LoopbackNetwork::SetEnvironment(fake->port(), "127.0.0.3");
        host = new QtNetWindowHost;
        mainWindow = new QObject;
        QZP_Startup(host->Register(mainWindow), host->Host());
    }

    static void TearDownTestSuite()
    {
        // Reverse order of the start-up: the library is released while the host, window and
        // controller it works with still exist, and only then are they deleted.
        host->BeginRelease();
        QZP_Release();
        delete host;
        delete mainWindow;
        delete fake;
    }

    void SetUp() override
    {
        ScreenSettingTest::SetUp();
        // Type and size differ from those in Block(), so a dialog that was not filled cannot pass
        // for one that was.
        screen.type = QZ_T1;
        screen.width = 128;
        screen.height = 32;
    }

    bool waitForFeedback(const QString& ending)
    {
        // Compares only the ending, because the feedback line keeps earlier text in front of " >>>
        // ".
        return QTest::qWaitFor([&] { return form->Feedback->text().endsWith(ending); }, kWaitLimitMs);
    }

    static FakeNetController* fake;
    static QtNetWindowHost* host;
    static QObject* mainWindow;
};

FakeNetController* ScreenSettingNetTest::fake = nullptr;
QtNetWindowHost* ScreenSettingNetTest::host = nullptr;
QObject* ScreenSettingNetTest::mainWindow = nullptr;

TEST_F(ScreenSettingNetTest, readBackByTcpToTheHostFillsTheDialog)
{
    FakeNetController::Reaction reply;
    reply.data = Block();
    fake->once(4, reply);
    screen.ethernet.mode = 1;
    screen.ethernet.hostAddr = "127.0.0.3";
    // Earlier cases have left frames in the shared fake, so the request is recognised as exactly
    // one more than before.
    const std::size_t before = fake->framesOf(4).size();
    openForm(host);

    click(form->sReadBack);
    ASSERT_TRUE(waitForFeedback(" >>> t(ParametersReadbackSuccess)")) << form->Feedback->text().toStdString();
    const auto frames = fake->framesOf(4);
    ASSERT_EQ(frames.size(), before + 1);
    EXPECT_FALSE(frames.back().udp);
    EXPECT_EQ(frames.back().argA, 0);
    EXPECT_TRUE(frames.back().data.empty());

    EXPECT_TRUE(form->BTNGen2->isChecked());
    // The type comes from byte 2 of the block, so the dialog moves from the document's QZ-T1 to
    // QZ-T8.
    EXPECT_EQ(form->sModule2->currentText(), "QZ-T8");
    EXPECT_TRUE(form->moduleInfo->toPlainText().contains("t(MaximumOfHeight) : 128"));
    EXPECT_EQ(form->sOEDelay->value(), 90);
    EXPECT_FALSE(form->sUse138->isChecked());
    EXPECT_EQ(form->sFrequency->currentData().toInt(), 3);
    EXPECT_EQ(form->sOptimize->value(), 7);
    EXPECT_TRUE(form->rbChangeProgram->isChecked());
    EXPECT_EQ(form->sClkDelay->currentIndex(), 2);
    EXPECT_EQ(form->sStrDelay->currentIndex(), 5);
    EXPECT_EQ(form->sWidth->text(), "2040") << "taken as read, without the size rules";
    EXPECT_EQ(form->sHeight->text(), "64");
    EXPECT_EQ(form->sColor->currentData().toInt(), 1);
    EXPECT_EQ(form->sDataPola->currentData().toInt(), 1);
    EXPECT_EQ(form->sOE->currentData().toInt(), 0);
    EXPECT_EQ(form->sScan->currentData().toInt(), 11);
    EXPECT_EQ(form->sDataMirror->currentData().toInt(), 1);
    EXPECT_EQ(screen.type, QZ_T1) << "nothing reaches the document before the dialog ends";
    EXPECT_EQ(applied, 0);

    // Only finishing the dialog writes the values that were read into the document: type 3 becomes
    // 1 and height 32 becomes 64.
    click(form->sBasicFinsh);
    EXPECT_EQ(screen.type, 1u);
    EXPECT_EQ(screen.height, 64u);
    EXPECT_TRUE(screen.color);
    EXPECT_EQ(screen.frequency, 3u);
    EXPECT_EQ(screen.btnSetting, 1);
}

TEST_F(ScreenSettingNetTest, aScreenInModeZeroAsksByBroadcast)
{
    FakeNetController::Reaction reply;
    reply.data = Block();
    fake->once(4, reply);
    // hostAddr is not set here; the request reaches the fake through the broadcast address given
    // in SetUpTestSuite.
    screen.ethernet.mode = 0;
    const std::size_t before = fake->framesOf(4).size();
    openForm(host);

    click(form->sReadBack);
    ASSERT_TRUE(waitForFeedback(" >>> t(ParametersReadbackSuccess)")) << form->Feedback->text().toStdString();
    const auto frames = fake->framesOf(4);
    ASSERT_EQ(frames.size(), before + 1);
    EXPECT_TRUE(frames.back().udp);
    EXPECT_EQ(form->sWidth->text(), "2040");
}

TEST_F(ScreenSettingNetTest, aBlockThatIsNoReadBackSaysSoAndFillsNothing)
{
    FakeNetController::Reaction reply;
    // Starts with 'Q' like a real block, but the second byte is not 'S' and it has 100 bytes
    // instead of 200, so the dialog must keep 128 and QZ-T1.
    reply.data = std::vector<std::uint8_t>(100, 'Q');
    fake->once(4, reply);
    screen.ethernet.mode = 1;
    screen.ethernet.hostAddr = "127.0.0.3";
    openForm(host);

    click(form->sReadBack);
    ASSERT_TRUE(waitForFeedback(" >>> 参数有误")) << form->Feedback->text().toStdString();
    EXPECT_EQ(form->sWidth->text(), "128");
    EXPECT_EQ(form->sModule2->currentText(), "QZ-T1");

    // A failure status is the dispatcher's text in red.
    FakeNetController::Reaction refused;
    refused.status = 3;
    fake->once(4, refused);
    click(form->sReadBack);
    // This ending differs from the previous one, so the wait cannot be satisfied by the text left
    // from the first click.
    ASSERT_TRUE(waitForFeedback(" >>> t(DataLengthError)")) << form->Feedback->text().toStdString();
    EXPECT_EQ(form->Feedback->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}
