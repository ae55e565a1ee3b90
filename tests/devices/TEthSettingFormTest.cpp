/*
 * Drives the Ethernet settings dialog with mouse and keyboard and checks both what reaches the
 * fake controller and what ends up in the screen's addresses. The dialog has three pages: one
 * edits the document alone, one sends new addresses to a controller, and one scans for controllers
 * and takes over the addresses of a chosen row. Sending and scanning finish later, so those tests
 * click, wait for the ending of a feedback label and then look at the recorded frames. The
 * document is expected to change only on success, which is why several tests compare it with its
 * earlier state.
 */
#include "AddressSetPayload.h"
#include "NetToolFixture.h"
#include "TEthSettingForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

class EthSettingFormTest : public NetToolTest
{
public:
    void Show(NqzFile& screen)
    {
        // The dialog gets the screen's own ethernet record, so what it stores can be read straight
        // from the screen afterwards.
        form = std::make_unique<TEthSettingForm>(screen.ethernet, nullptr, Context());
        form->show();
    }

    static void Type(QLineEdit* edit, const QString& text)
    {
        // keyClicks inserts at the cursor, so without clearing the new address would be added to
        // the old one.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // The dialog is destroyed before the fixture's destructor releases the network library and the
    // window host that its context refers to.
    void TearDown() override { form.reset(); }

    std::unique_ptr<TEthSettingForm> form;
};

TEST_F(EthSettingFormTest, opensOnTheChangePageWithTheScreensAddresses)
{
    NqzFile& screen = AddScreen("a.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed, "10.1.2.3", "255.255.0.0",
                                "10.1.0.1");
    Show(screen);
    EXPECT_EQ(form->windowTitle(), T("Ethernet") + " " + T("Setting"));
    EXPECT_EQ(form->pages->currentIndex(), 0);
    // The change page and the setting page have separate edits, and both sets must start from the
    // same document values.
    for (QLineEdit* edit : {form->ecIPAddr, form->esIPAddr})
        EXPECT_EQ(edit->text(), "10.1.2.3");
    for (QLineEdit* edit : {form->ecNetMask, form->esNetMask})
        EXPECT_EQ(edit->text(), "255.255.0.0");
    for (QLineEdit* edit : {form->ecGateWay, form->esGateWay})
        EXPECT_EQ(edit->text(), "10.1.0.1");
    // The address is compared with the form's own Mac(), because only its first two bytes, 60 and
    // 00, are known in advance.
    EXPECT_EQ(form->esMacAddr->text(), AddressSetPayload::MacText(form->Mac(), " - "));
    EXPECT_TRUE(form->esMacAddr->text().startsWith("60 - 00 - "));
    EXPECT_TRUE(form->rbTCP->isChecked());
    EXPECT_FALSE(form->esMacAddr->isEnabled());
    EXPECT_FALSE(form->esGetMac->isEnabled());

    QTest::mouseClick(form->rbScan, Qt::LeftButton);
    EXPECT_EQ(form->pages->currentIndex(), 2);
    QTest::mouseClick(form->rbSetting, Qt::LeftButton);
    EXPECT_EQ(form->pages->currentIndex(), 1);
    QTest::mouseClick(form->useMac, Qt::LeftButton);
    EXPECT_TRUE(form->esMacAddr->isEnabled());
    const QString before = form->esMacAddr->text();
    // The loop stops at the first click that changes the address. It allows five, so one click
    // that happens to give the same address again does not fail the test.
    for (int i = 0; i < 5 && form->esMacAddr->text() == before; ++i)
        QTest::mouseClick(form->esGetMac, Qt::LeftButton);
    EXPECT_NE(form->esMacAddr->text(), before);
    EXPECT_EQ(form->esMacAddr->text(), AddressSetPayload::MacText(form->Mac(), " - "));
}

TEST_F(EthSettingFormTest, changeStoresValidAddressesAndNamesTheFirstInvalidField)
{
    NqzFile& screen = AddScreen("a.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed, "10.1.2.3", "255.255.0.0",
                                "10.1.0.1");
    const NETHERNETTYPE original = screen.ethernet;
    Show(screen);
    struct Row {
        const char* ip;
        const char* mask;
        const char* gateway;
        const char* key;
    };
    // Each row spoils one field and leaves the other two valid: an address of three parts, a mask
    // of five parts, and a gateway that is well formed but must still be refused.
    const Row rows[] = {
        {"10.20.30", "255.0.0.0", "10.0.0.1", "IPAddress"},
        {"10.20.30.40", "1.2.3.4.5", "10.0.0.1", "NetMark"},
        {"10.20.30.40", "255.0.0.0", "255.255.255.255", "RouterAddress"},
    };
    for (const Row& row : rows) {
        messages.clear();
        Type(form->ecIPAddr, row.ip);
        Type(form->ecNetMask, row.mask);
        Type(form->ecGateWay, row.gateway);
        QTest::mouseClick(form->btnChangeApply, Qt::LeftButton);
        // Comparing the whole vector also proves that one message appeared and no more.
        EXPECT_EQ(messages, (std::vector<Message>{{"ERROR : " + T(row.key), true}})) << row.key;
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(screen.ethernet, original);
    }
    messages.clear();
    Type(form->ecGateWay, "10.20.30.1");
    QTest::mouseClick(form->btnChangeApply, Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(screen.ethernet.hostAddr, "10.20.30.40");
    EXPECT_EQ(screen.ethernet.netMark, "255.0.0.0");
    EXPECT_EQ(screen.ethernet.routerAddr, "10.20.30.1");
    EXPECT_EQ(screen.ethernet.mode, NETHERNETTYPE::ModeAddressed);
    // The change page edits the document without talking to the controller.
    EXPECT_TRUE(controller.frames().empty());
}

TEST_F(EthSettingFormTest, multiSetsByTcpToTheHostAndStoresWhatThePageShowsOnSuccess)
{
    NqzFile& screen = AddControllerScreen("a.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed);
    FakeNetController::Reaction slow;
    // The delay keeps the request open long enough for the gateway to be edited before the reply
    // arrives.
    slow.delay = std::chrono::milliseconds(300);
    controller.once(14, slow);
    Show(screen);
    QTest::mouseClick(form->rbSetting, Qt::LeftButton);
    Type(form->esIPAddr, "10.20.30.40");
    Type(form->esNetMask, "255.255.255.0");
    Type(form->esGateWay, "10.20.30.1");
    QTest::mouseClick(form->useMac, Qt::LeftButton);
    QTest::mouseClick(form->btnSettingApply, Qt::LeftButton);
    EXPECT_EQ(screen.ethernet.hostAddr, ControllerAddress); // not before the controller confirms
    // Edited while the request is on its way: what the page shows is stored.
    Type(form->esGateWay, "10.20.30.254");

    ASSERT_TRUE(WaitForEnding(form->sFeedback, " >>> " + T("EthernetAddressSettingSuccess")))
        << form->sFeedback->text().toStdString();
    EXPECT_EQ(Colour(form->sFeedback), Green);
    const auto frames = controller.framesOf(14);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FALSE(frames[0].udp);
    // The MAC box is ticked here. The broadcast test leaves it unticked and expects 7, which is 15
    // without the bit of value 8.
    EXPECT_EQ(frames[0].argA, 15);
    EXPECT_EQ(frames[0].argB, 0);
    EXPECT_EQ(Bytes(frames[0].data),
              AddressSetPayload::Build(Address("10.20.30.40"), Address("255.255.255.0"), Address("10.20.30.1"),
                                       form->Mac()));
    EXPECT_EQ(screen.ethernet.hostAddr, "10.20.30.40");
    EXPECT_EQ(screen.ethernet.netMark, "255.255.255.0");
    EXPECT_EQ(screen.ethernet.routerAddr, "10.20.30.254");
}

TEST_F(EthSettingFormTest, singleBroadcastsEvenWhenTheScreenHasAHostAddress)
{
    NqzFile& screen = AddScreen("a.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed, "127.0.0.9", "255.0.0.0",
                                "127.0.0.1");
    // Answered late, as on a busy machine: the library sends the request
    // again, and the copy is still one request.
    FakeNetController::Reaction late;
    late.delay = std::chrono::milliseconds(300);
    controller.once(14, late);
    Show(screen);
    QTest::mouseClick(form->rbSetting, Qt::LeftButton);
    QTest::mouseClick(form->rbUDP, Qt::LeftButton);
    Type(form->esIPAddr, "10.20.30.40");
    QTest::mouseClick(form->btnSettingApply, Qt::LeftButton);
    ASSERT_TRUE(WaitForEnding(form->sFeedback, " >>> " + T("EthernetAddressSettingSuccess")))
        << form->sFeedback->text().toStdString() << " frames " << controller.frames().size();
    // requestsOf counts a repeated copy as the same request, so the expected size of 1 holds even
    // if the late answer made the library send again.
    const auto frames = controller.requestsOf(14);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].udp);
    EXPECT_EQ(frames[0].argA, 7);
    EXPECT_EQ(frames[0].data.size(), 20u);
    EXPECT_EQ(screen.ethernet.hostAddr, "10.20.30.40");
}

TEST_F(EthSettingFormTest, failuresOfTheSetKeepTheDocumentsAddresses)
{
    NqzFile& screen = AddControllerScreen("a.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed);
    const NETHERNETTYPE original = screen.ethernet;
    FakeNetController::Reaction silent;
    silent.silent = true;
    // Set with on() rather than once(), so repeated copies of the request stay unanswered too and
    // the time-out is really reached.
    controller.on(14, silent);
    Show(screen);
    QTest::mouseClick(form->rbSetting, Qt::LeftButton);
    Type(form->esIPAddr, "10.20.30.40");
    QTest::mouseClick(form->btnSettingApply, Qt::LeftButton);
    ASSERT_TRUE(WaitForEnding(form->sFeedback, " >>> " + T("SendTimeOut"), 8000))
        << form->sFeedback->text().toStdString();
    EXPECT_EQ(Colour(form->sFeedback), Red);
    EXPECT_EQ(screen.ethernet, original);

    // A host address that is no address never turns into a broadcast.
    screen.ethernet.hostAddr = "no-such-host";
    // The count is taken after the timed-out request, so any frame caused by the next click shows
    // up as a difference.
    const std::size_t sent = controller.frames().size();
    QTest::mouseClick(form->btnSettingApply, Qt::LeftButton);
    // There is no wait before this check: the dialog must report the unusable host within the
    // click itself.
    EXPECT_TRUE(form->sFeedback->text().endsWith(" >>> " + T("Error") + ":10049"))
        << form->sFeedback->text().toStdString();
    // A frame sent by mistake would arrive a little later, so the count is compared only after
    // some time has passed.
    QTest::qWait(200);
    EXPECT_EQ(controller.frames().size(), sent);
}

TEST_F(EthSettingFormTest, scanListsTheControllerWithItsScreenAndAssociatesIt)
{
    // Three screens carry the controller's address. The first and the last are in addressed mode,
    // with a broadcast screen between them, and the row must name the last one; mine.qzl has
    // another address and does not match.
    AddControllerScreen("first.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed);
    AddControllerScreen("broadcast.qzl", NetworkModel, NETHERNETTYPE::ModeBroadcast);
    AddControllerScreen("last.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed);
    NqzFile& screen = AddScreen("mine.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed, "10.0.0.2", "255.0.0.0",
                                "10.0.0.1");
    Show(screen);
    QTest::mouseClick(form->rbScan, Qt::LeftButton);
    QTest::mouseClick(form->btnScanScanning, Qt::LeftButton);
    // The button stays disabled while the scan runs and must be enabled again once it completes.
    EXPECT_FALSE(form->btnScanScanning->isEnabled());
    EXPECT_EQ(form->scanFeedback->text(), T("Scanning") + "...");
    EXPECT_EQ(Colour(form->scanFeedback), Green);

    ASSERT_TRUE(WaitForEnding(form->scanFeedback, " >>> " + T("ScanningComplete"), 8000))
        << form->scanFeedback->text().toStdString();
    EXPECT_TRUE(form->btnScanScanning->isEnabled());
    const auto frames = controller.framesOf(17);
    // Only the first frame is examined, as the number of frames a scan sends is left open. The
    // list must still hold a single row for the one controller.
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(frames[0].udp);
    EXPECT_EQ(frames[0].argA, 0);
    EXPECT_EQ(frames[0].argB, 0);
    ASSERT_EQ(form->listView->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = form->listView->topLevelItem(0);
    EXPECT_EQ(row->text(TEthSettingForm::ColAssociated), "last.qzl");
    EXPECT_EQ(row->text(TEthSettingForm::ColMac), "60-00-12-34-56-78");
    EXPECT_EQ(row->text(TEthSettingForm::ColIp), ControllerAddress);
    EXPECT_EQ(row->text(TEthSettingForm::ColMask), "255.0.0.0");
    EXPECT_EQ(row->text(TEthSettingForm::ColGateway), "127.0.0.1");

    // No row is selected yet, so the dialog must ask for one with a plain notice, not an error,
    // and stay open.
    QTest::mouseClick(form->btnAssociated, Qt::LeftButton);
    EXPECT_EQ(messages, (std::vector<Message>{{T("PleaseSelectAItem"), false}}));
    EXPECT_TRUE(form->isVisible());

    // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
    // the tree widget itself.
    const QRect rect = form->listView->visualItemRect(row);
    QTest::mouseClick(form->listView->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseClick(form->btnAssociated, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(screen.ethernet.hostAddr, ControllerAddress);
    EXPECT_EQ(screen.ethernet.netMark, "255.0.0.0");
    EXPECT_EQ(screen.ethernet.routerAddr, "127.0.0.1");
}

TEST_F(EthSettingFormTest, repliesOnTheChangePageAreIgnored)
{
    NqzFile& screen = AddControllerScreen("a.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed);
    Show(screen);
    // The success text is passed in directly, with no request behind it, while the form still
    // shows its first page. Neither feedback label may pick it up.
    form->OnNetLog(T("EthernetAddressSettingSuccess"), WinColor(WinColor::Success), nullptr);
    EXPECT_TRUE(form->sFeedback->text().isEmpty());
    EXPECT_TRUE(form->scanFeedback->text().isEmpty());
}

} // namespace
