/*
 * Checks sending several screens at once, first the row widget TMultipeSendFrame alone and then
 * the whole TMultipeSendForm with a real network library, window host and data thread. Screen()
 * opens documents in the host, Show() lists them, and Tick() followed by SendBtn creates one row
 * per ticked screen. The image goes through a temporary file and the network library to a fake
 * controller on loopback, while progress and feedback come back to the row. The cases wait on the
 * row's feedback text, since the work runs on after the click returns, and then compare rows,
 * files and received frames.
 */
#include "Eth_transfer.h"
#include "FakeNetController.h"
#include "LoopbackNetwork.h"
#include "NControl.h"
#include "NCreateDataThread.h"
#include "NFile.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "QtNetWindowHost.h"
#include "SendTestHost.h"
#include "TMultipeSendForm.h"
#include "TMultipeSendFrame.h"
#include "TestWait.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The fake controller, the library's configuration and the screens' hostAddr all use this one
// loopback address, so a send to a screen ends at the fake.
constexpr const char* ControllerAddress = "127.0.0.3";
constexpr quint32 EthernetModel = 3; // QZ-T1: reached over Ethernet only
constexpr quint32 SerialModel = 10;  // QZ-T6: no Ethernet

// A file that cannot be opened gives an empty array, which then shows up as a mismatch with the
// expected image.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString T(const QString& key)
{
    return SendTestHost::T(key);
}

} // namespace

TEST(MultipeSendFrame, cutsLongNamesAndShowsTheBroadcastAddressAsSimplify)
{
    TMultipeSendFrame row(nullptr, 7, QStringLiteral("simple"));
    // This name has 18 characters and is cut to its first 14 plus three dots, with the full name
    // kept in the tooltip; the 16-character name below is shown whole.
    row.SetFileName(QStringLiteral("nineteen-chars.qzl"));
    EXPECT_EQ(row.lbFileName->text(), QStringLiteral("nineteen-chars..."));
    EXPECT_EQ(row.lbFileName->toolTip(), QStringLiteral("nineteen-chars.qzl"));
    row.SetFileName(QStringLiteral("sixteen-char.qzl"));
    EXPECT_EQ(row.lbFileName->text(), QStringLiteral("sixteen-char.qzl"));
    row.SetIPAddress(QStringLiteral("255.255.255.255"));
    EXPECT_EQ(row.lbIPAddress->text(), QStringLiteral("simple"));
    row.SetIPAddress(QStringLiteral("10.0.0.9"));
    EXPECT_EQ(row.lbIPAddress->text(), QStringLiteral("10.0.0.9"));

    // The colour decides whether a row counts as finished: Success marks a step on the way, while
    // Info and Error end the row. ClearBtn relies on this difference.
    const struct {
        std::uint32_t colour;
        bool done;
    } feedback[] = {{WinColor::Success, false}, {WinColor::Info, true}, {WinColor::Error, true}};
    for (const auto& f : feedback) {
        // A new row for each colour keeps a finished state from carrying over into the next check.
        TMultipeSendFrame r(nullptr, 0, {});
        r.SetFeedback(QStringLiteral("x"), WinColor(f.colour));
        EXPECT_EQ(r.Done(), f.done) << f.colour;
    }
    // The second argument selects what the first one sets: 0 gives the maximum (40), 1 the current
    // value (12).
    row.OnProgress(40, 0);
    row.OnProgress(12, 1);
    EXPECT_EQ(row.progress->maximum(), 40);
    EXPECT_EQ(row.progress->value(), 12);
}

// The group send against a controller on loopback: the real network library
// (an instance of its own), the real window host and data-generation thread.
class MultipeSendFormTest : public ::testing::Test
{
protected:
    MultipeSendFormTest()
        : controller(LoopbackNetwork::ControllerAt(ControllerAddress)),
          net(LoopbackNetwork::Config(controller.port(), ControllerAddress))
    {
        // The library is started with the handle of its message window, so the window must be
        // registered first.
        mainHandle = windows.Register(&mainWindow);
        net.startup(mainHandle, windows.Host());
    }

    ~MultipeSendFormTest() override
    {
        // The form goes first because its send callback uses net. The window host is told of the
        // release before the library is shut down, and both objects outlive this body as members.
        form.reset();
        windows.BeginRelease();
        net.release();
    }

    // An open screen: `model`, network `mode`, one program with a text
    // region, or with two overlapping ones.
    NFile* Screen(const QString& name, quint32 model, qint32 mode, bool overlapping = false)
    {
        NqzFile doc;
        doc.type = model;
        doc.ethernet.mode = mode;
        doc.ethernet.hostAddr = QString::fromLatin1(ControllerAddress);
        NqzProgram* program = doc.AddProgram();
        program->name = name + QStringLiteral(" program");
        // Region r is 64 x 16 at (8r, 4r). With two of them the second starts at (8, 4), inside
        // the first, and they share an area of 56 x 12.
        for (int r = 0; r < (overlapping ? 2 : 1); ++r) {
            NqzRegion* region = program->AddRegion(NqzRegion::KindText);
            region->RegionX = quint32(8 * r);
            region->RegionY = quint32(4 * r);
            region->RegionW = 64;
            region->RegionH = 16;
        }
        // Open may give null, so the text is set only on success and the callers assert the
        // returned pointer.
        NFile* file = host.Open(doc, name + QStringLiteral(".qzl"));
        if (file)
            file->Document().GetProgram(0)->GetRegion(0)->plainText = name.toLatin1();
        return file;
    }

    void Show()
    {
        // Later calls show the same form again, so its rows and tag counter survive hide()
        // followed by Show().
        if (!form) {
            form = std::make_unique<TMultipeSendForm>(nullptr, *host.control, *host.settings, host.Language(),
                                                      dataThread, &windows,
                                                      [this](const NetPacket* p) { return net.postPacket(p); });
        }
        form->show();
    }

    void Tick(int row) { form->FileCheckList->item(row)->setCheckState(Qt::Checked); }
    bool Ticked(int row) const { return form->FileCheckList->item(row)->checkState() == Qt::Checked; }
    bool Enabled(int row) const { return form->FileCheckList->item(row)->flags() & Qt::ItemIsEnabled; }
    // value() gives null for an index without a row, where operator[] would be out of bounds.
    TMultipeSendFrame* Row(int i) const { return form->Rows().value(i); }
    bool WaitForFeedback(int row, const QString& text, int ms = kWaitLimitMs)
    {
        // qWaitFor keeps the event loop running, which lets feedback from the other threads
        // arrive. The text must match in full, and a row that does not exist yet just counts as
        // not ready.
        return QTest::qWaitFor([&] { return Row(row) && Row(row)->lbFeedback->text() == text; }, ms);
    }
    static QByteArray Image(const NFile& file)
    {
        QByteArray image;
        file.Document().WriteImage(image);
        return image;
    }

    SendTestHost host;
    // Must be declared before net: members are constructed in declaration order, and net's
    // configuration needs controller.port().
    FakeNetController controller;
    Eth_transfer net;
    QtNetWindowHost windows;
    QObject mainWindow;
    NetWindow mainHandle = 0;
    NCreateDataThread dataThread;
    std::unique_ptr<TMultipeSendForm> form;
};

TEST_F(MultipeSendFormTest, onlyScreensWithTheirOwnAddressCanBeTicked)
{
    ASSERT_TRUE(Screen("net", EthernetModel, NETHERNETTYPE::ModeAddressed));
    ASSERT_TRUE(Screen("serial", SerialModel, NETHERNETTYPE::ModeAddressed));
    ASSERT_TRUE(Screen("broadcast", EthernetModel, NETHERNETTYPE::ModeBroadcast));
    ASSERT_TRUE(Screen("net2", EthernetModel, NETHERNETTYPE::ModeAddressed));
    Show();
    EXPECT_EQ(form->windowTitle(), T("MultipeSend"));
    EXPECT_EQ(form->SendBtn->text(), T("send"));
    ASSERT_EQ(form->FileCheckList->count(), 4);
    EXPECT_EQ(form->FileCheckList->item(1)->text(), QStringLiteral("serial.qzl"));
    EXPECT_TRUE(Enabled(0));
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(2));
    EXPECT_TRUE(Enabled(3));

    // Rows 1 and 2 are disabled, and both buttons must skip them. After row 3 is unticked,
    // inverting swaps rows 0 and 3, while a plain inversion would also have ticked rows 1 and 2.
    QTest::mouseClick(form->CheckAllBtn, Qt::LeftButton);
    EXPECT_TRUE(Ticked(0) && Ticked(3));
    EXPECT_FALSE(Ticked(1) || Ticked(2));
    form->FileCheckList->item(3)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(form->InverseBtn, Qt::LeftButton);
    EXPECT_FALSE(Ticked(0));
    EXPECT_TRUE(Ticked(3));
    EXPECT_FALSE(Ticked(1) || Ticked(2));
}

TEST_F(MultipeSendFormTest, theScreenImageArrivesByteExactAndTheRowFollowsTheTransfer)
{
    NFile* file = Screen("net", EthernetModel, NETHERNETTYPE::ModeAddressed);
    ASSERT_TRUE(file);
    Show();
    Tick(0);
    QTest::mouseClick(form->SendBtn, Qt::LeftButton);
    ASSERT_EQ(form->Rows().size(), 1);
    EXPECT_EQ(Row(0)->lbFileName->text(), QStringLiteral("net.qzl"));
    EXPECT_EQ(Row(0)->lbIPAddress->text(), QString::fromLatin1(ControllerAddress));

    ASSERT_TRUE(WaitForFeedback(0, T("FileSendComplete"))) << Row(0)->lbFeedback->text().toStdString();
    EXPECT_TRUE(Row(0)->Done());
    EXPECT_EQ(Row(0)->lbFeedback->palette().color(QPalette::WindowText), WinColor(WinColor::Info).toQColor());
    ASSERT_TRUE(controller.programComplete());
    // The bytes the controller received and those in the temporary file are both compared with a
    // fresh serialisation of the open document.
    const std::vector<std::uint8_t> received = controller.programFile();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(received.data()), qsizetype(received.size())), Image(*file));
    EXPECT_EQ(readAll(form->TempFilePath(0)), Image(*file)) << "the temporary file stays";
    EXPECT_EQ(Row(0)->progress->value(), Row(0)->progress->maximum());
    const std::vector<FakeNetController::Frame> announce = controller.framesOf(8);
    ASSERT_EQ(announce.size(), 1u);
    EXPECT_FALSE(announce[0].udp);
}

TEST_F(MultipeSendFormTest, aScreenWithOverlappingRegionsShowsWhyAndSendsNothing)
{
    ASSERT_TRUE(Screen("overlap", EthernetModel, NETHERNETTYPE::ModeAddressed, true));
    Show();
    Tick(0);
    QTest::mouseClick(form->SendBtn, Qt::LeftButton);
    // The message starts with the program's name, which Screen() builds as the screen name plus "
    // program".
    const QString why = QStringLiteral("overlap program : ") + T("ContainOverlappingRegions");
    ASSERT_TRUE(WaitForFeedback(0, why, 3000)) << Row(0)->lbFeedback->text().toStdString();
    EXPECT_TRUE(Row(0)->Done());
    EXPECT_EQ(Row(0)->lbFeedback->palette().color(QPalette::WindowText), WinColor(WinColor::Error).toQColor());
    // Gives a frame sent by mistake time to arrive; checked at once, the empty list would prove
    // little.
    QTest::qWait(100);
    EXPECT_TRUE(controller.frames().empty());
    EXPECT_FALSE(QFile::exists(form->TempFilePath(0)));
}

TEST_F(MultipeSendFormTest, tagsKeepCountingAndClearRemovesOnlyFinishedRows)
{
    ASSERT_TRUE(Screen("net", EthernetModel, NETHERNETTYPE::ModeAddressed));
    Show();
    Tick(0);
    QTest::mouseClick(form->SendBtn, Qt::LeftButton);
    // The first transfer has to be finished before the second starts, so that ClearBtn later meets
    // one finished row and one waiting row.
    ASSERT_TRUE(WaitForFeedback(0, T("FileSendComplete")));

    // The controller now keeps the next transfer waiting for its announcement.
    FakeNetController::Reaction slow;
    slow.delay = std::chrono::milliseconds(3000);
    controller.once(8, slow);
    form->hide();
    Show();
    Tick(0);
    QTest::mouseClick(form->SendBtn, Qt::LeftButton);
    ASSERT_EQ(form->Rows().size(), 2);
    EXPECT_EQ(Row(0)->Tag(), 1) << "newest first, and the counter went on across showings";
    EXPECT_EQ(Row(1)->Tag(), 0);
    ASSERT_TRUE(WaitForFeedback(0, T("WaitingToBeSent"), 3000));
    EXPECT_TRUE(QFile::exists(form->TempFilePath(0)));
    EXPECT_TRUE(QFile::exists(form->TempFilePath(1)));

    // The 3000 ms delay still holds back row tag 1, so only tag 0 is finished and removed.
    QTest::mouseClick(form->ClearBtn, Qt::LeftButton);
    ASSERT_EQ(form->Rows().size(), 1);
    EXPECT_EQ(Row(0)->Tag(), 1);
}

TEST_F(MultipeSendFormTest, anUnusableHostAddressIsReportedOnTheRow)
{
    NFile* file = Screen("bad", EthernetModel, NETHERNETTYPE::ModeAddressed);
    ASSERT_TRUE(file);
    // Only the address text is spoilt; model and mode stay valid, so the screen can still be
    // ticked and the error comes up during sending.
    file->Document().ethernet.hostAddr = QStringLiteral("not-an-address");
    Show();
    Tick(0);
    QTest::mouseClick(form->SendBtn, Qt::LeftButton);
    ASSERT_TRUE(WaitForFeedback(0, T("Error") + QStringLiteral(":10049"), 3000))
        << Row(0)->lbFeedback->text().toStdString();
    QTest::qWait(100);
    EXPECT_TRUE(controller.frames().empty());
}
