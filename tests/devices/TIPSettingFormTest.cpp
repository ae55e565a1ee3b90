/*
 * Drives the address dialog TIPSettingForm with simulated clicks and keys against a fake
 * controller, then checks the list row, the stored screen documents and the frames sent. A typical
 * case adds screens, calls Show(), scans so that the controller appears as row 0, clicks that row
 * and presses btnSetting. That button either copies the row's addresses into the chosen screen or,
 * with IPAddrReSetting ticked, sends new ones to the controller and stores them only after it has
 * confirmed.
 */
#include "AddressSetPayload.h"
#include "NetToolFixture.h"
#include "TIPSettingForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class IPSettingFormTest : public NetToolTest
{
public:
    void Show()
    {
        // The form is built on the first call only. The cases add their screens before that call,
        // so the screens already exist when the association list is filled.
        if (!form)
            form = std::make_unique<TIPSettingForm>(nullptr, Context());
        form->show();
    }

    // Destroys the form while the base fixture, whose Context() it was built with, still exists:
    // TearDown runs before the fixture's destructors.
    void TearDown() override { form.reset(); }

    // Scans and waits until the scan has ended.
    void Scan()
    {
        // A failed ASSERT_TRUE leaves only this helper, so after a failed scan the calling case
        // still runs on, with the failure recorded.
        QTest::mouseClick(form->btnScan, Qt::LeftButton);
        ASSERT_TRUE(WaitForEnding(form->Feedback, " >>> " + T("ScanningComplete"), 8000))
            << form->Feedback->text().toStdString();
    }

    void ClickRow(int index)
    {
        // visualItemRect answers in viewport coordinates, so the click has to go to the viewport;
        // sent to the tree widget itself, it would be displaced by the header.
        const QRect rect = form->listView->visualItemRect(form->listView->topLevelItem(index));
        QTest::mouseClick(form->listView->viewport(), Qt::LeftButton, {}, QPoint(10, rect.center().y()));
    }

    // Reads row 0 only and needs a finished scan that found something, because topLevelItem
    // returns null for an empty list.
    QString Cell(int column) const { return form->listView->topLevelItem(0)->text(column); }

    static void Type(QLineEdit* edit, const QString& text)
    {
        // keyClicks types at the cursor, so without clearing first the new address would be joined
        // to the one the row selection put there.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<TIPSettingForm> form;
};

TEST_F(IPSettingFormTest, associationListOffersOnlyScreensWithTheirOwnAddressOverEthernet)
{
    // Two of the four screens must be left out: broadcast.qzl because of its mode and serial.qzl
    // because of its model. With the "don't change" entry at index 0 that makes the expected count
    // 1 + 2 = 3.
    AddControllerScreen("net.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed);
    AddControllerScreen("broadcast.qzl", NetworkModel, NETHERNETTYPE::ModeBroadcast);
    AddControllerScreen("serial.qzl", SerialModel, NETHERNETTYPE::ModeAddressed);
    AddScreen("other.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed, "10.0.0.2", "255.0.0.0", "10.0.0.1");
    Show();
    EXPECT_EQ(form->windowTitle(), T("mIPManagmentTools"));
    ASSERT_EQ(form->AssociatedList->count(), 3);
    EXPECT_EQ(form->AssociatedList->itemText(0), "--- " + T("DontChange") + " ---");
    EXPECT_EQ(form->AssociatedList->itemText(1), "net.qzl");
    EXPECT_EQ(form->AssociatedList->itemText(2), "other.qzl");
    EXPECT_EQ(form->AssociatedList->currentIndex(), 0);
    EXPECT_FALSE(form->ipPanel->isEnabled());

    // Clicked directly instead of through Scan(), because the disabled panel and button and the
    // green progress text can only be seen before the scan ends.
    QTest::mouseClick(form->btnScan, Qt::LeftButton);
    EXPECT_FALSE(form->AdvPanel1->isEnabled());
    EXPECT_FALSE(form->btnScan->isEnabled());
    EXPECT_EQ(form->Feedback->text(), T("Scanning") + "......");
    EXPECT_EQ(Colour(form->Feedback), Green);
    ASSERT_TRUE(WaitForEnding(form->Feedback, " >>> " + T("ScanningComplete"), 8000));
    EXPECT_TRUE(form->AdvPanel1->isEnabled());
    EXPECT_TRUE(form->btnScan->isEnabled());
    const auto frames = controller.framesOf(17);
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(frames[0].udp);

    ASSERT_EQ(form->listView->topLevelItemCount(), 1);
    EXPECT_EQ(Cell(TIPSettingForm::ColMac), "60-00-12-34-56-78");
    EXPECT_EQ(Cell(TIPSettingForm::ColIp), ControllerAddress);
    // The broadcast-mode and serial screens match too, but are never named.
    EXPECT_EQ(Cell(TIPSettingForm::ColAssociated), "net.qzl");
}

TEST_F(IPSettingFormTest, rowSelectionFillsTheEditsAndPicksItsScreen)
{
    AddControllerScreen("net.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed);
    Show();
    QTest::mouseClick(form->btnSetting, Qt::LeftButton);
    EXPECT_EQ(messages, (std::vector<Message>{{T("PleaseSelectAItem"), false}}));
    Scan();

    // Both boxes are ticked first so that the row click has something to undo; otherwise the
    // unchecked state below would prove nothing.
    QTest::mouseClick(form->IPAddrReSetting, Qt::LeftButton);
    QTest::mouseClick(form->useMac, Qt::LeftButton);
    EXPECT_TRUE(form->editMacAddr->isEnabled());
    ClickRow(0);
    EXPECT_FALSE(form->IPAddrReSetting->isChecked());
    EXPECT_FALSE(form->useMac->isChecked());
    EXPECT_FALSE(form->ipPanel->isEnabled());
    EXPECT_EQ(form->editIPAddr->text(), ControllerAddress);
    EXPECT_EQ(form->editNetMask->text(), "255.0.0.0");
    EXPECT_EQ(form->editGateWay->text(), "127.0.0.1");
    EXPECT_EQ(form->editMacAddr->text(), "60-00-12-34-56-78");
    EXPECT_EQ(form->AssociatedList->currentText(), "net.qzl");

    // A row naming no screen selects no entry, and Set then does nothing.
    form->listView->topLevelItem(0)->setText(TIPSettingForm::ColAssociated, QString());
    // Changing the cell text does not fill the edits again, so the row is clicked once more to
    // make the form read the now empty name.
    ClickRow(0);
    EXPECT_EQ(form->AssociatedList->currentIndex(), -1);
    messages.clear();
    // The scan has already sent frames, so "nothing sent" is checked as an unchanged count and not
    // as an empty list.
    const std::size_t sent = controller.frames().size();
    QTest::mouseClick(form->btnSetting, Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(controller.frames().size(), sent);

    // The last row click cleared both boxes, so they are ticked again here. The further click on
    // IPAddrReSetting below therefore unticks it, and has to take useMac and GetMac with it.
    QTest::mouseClick(form->IPAddrReSetting, Qt::LeftButton);
    QTest::mouseClick(form->useMac, Qt::LeftButton);
    QTest::mouseClick(form->GetMac, Qt::LeftButton);
    EXPECT_TRUE(form->editMacAddr->text().startsWith("60-00-"));
    EXPECT_TRUE(AddressSetPayload::MacFromText(form->editMacAddr->text()));
    QTest::mouseClick(form->IPAddrReSetting, Qt::LeftButton); // unchecking also unchecks the MAC
    EXPECT_FALSE(form->useMac->isChecked());
    EXPECT_FALSE(form->GetMac->isEnabled());
}

TEST_F(IPSettingFormTest, associatingWithoutResettingCopiesTheControllersAddresses)
{
    NqzFile& screen =
        AddScreen("other.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed, "10.0.0.2", "255.0.0.0", "10.0.0.1");
    Show();
    Scan();
    ClickRow(0);
    EXPECT_EQ(form->AssociatedList->currentIndex(), -1); // the row names no screen
    form->AssociatedList->setCurrentIndex(0);
    QTest::mouseClick(form->btnSetting, Qt::LeftButton); // "don't change": nothing
    EXPECT_EQ(screen.ethernet.hostAddr, "10.0.0.2");

    // Index 1 is the only real screen. With IPAddrReSetting unticked, the row's addresses go into
    // the document and no frame 14 is sent.
    form->AssociatedList->setCurrentIndex(1);
    QTest::mouseClick(form->btnSetting, Qt::LeftButton);
    EXPECT_EQ(screen.ethernet.hostAddr, ControllerAddress);
    EXPECT_EQ(screen.ethernet.netMark, "255.0.0.0");
    EXPECT_EQ(screen.ethernet.routerAddr, "127.0.0.1");
    EXPECT_EQ(Cell(TIPSettingForm::ColAssociated), "other.qzl");
    EXPECT_TRUE(controller.framesOf(14).empty());
}

TEST_F(IPSettingFormTest, resettingBroadcastsTheNamedControllersNewAddressesAndStoresThemOnSuccess)
{
    NqzFile& screen =
        AddScreen("other.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed, "10.0.0.2", "255.0.0.0", "10.0.0.1");
    Show();
    Scan();
    ClickRow(0);
    form->AssociatedList->setCurrentIndex(1);
    QTest::mouseClick(form->IPAddrReSetting, Qt::LeftButton);
    // Three parts instead of four: the input is refused with an error message before anything
    // reaches the controller.
    Type(form->editIPAddr, "10.20.30");
    QTest::mouseClick(form->btnSetting, Qt::LeftButton);
    EXPECT_EQ(messages, (std::vector<Message>{{"ERROR : " + T("IPAddress"), true}}));
    EXPECT_TRUE(controller.framesOf(14).empty());

    Type(form->editIPAddr, "10.20.30.40");
    Type(form->editNetMask, "255.255.255.0");
    Type(form->editGateWay, "10.20.30.1");
    QTest::mouseClick(form->btnSetting, Qt::LeftButton);
    ASSERT_TRUE(WaitForEnding(form->Feedback, " >>> " + T("EthernetAddressSettingSuccess")))
        << form->Feedback->text().toStdString();

    const auto frames = controller.framesOf(14);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].udp);
    EXPECT_EQ(frames[0].argA, 7);
    EXPECT_EQ(frames[0].argB, 1);
    // Without a new MAC the field holds the controller's own, as the row showed it.
    const AddressSetPayload::Mac own{0x60, 0x00, 0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(Bytes(frames[0].data),
              AddressSetPayload::BuildForDevice(Address("10.20.30.40"), Address("255.255.255.0"),
                                                Address("10.20.30.1"), own, own));

    // Once confirmed, the new values must show up in both places, the row and the document, and
    // the row, which named no screen before, now names other.qzl.
    EXPECT_EQ(Cell(TIPSettingForm::ColIp), "10.20.30.40");
    EXPECT_EQ(Cell(TIPSettingForm::ColMask), "255.255.255.0");
    EXPECT_EQ(Cell(TIPSettingForm::ColGateway), "10.20.30.1");
    EXPECT_EQ(Cell(TIPSettingForm::ColAssociated), "other.qzl");
    EXPECT_EQ(screen.ethernet.hostAddr, "10.20.30.40");
    EXPECT_EQ(screen.ethernet.netMark, "255.255.255.0");
    EXPECT_EQ(screen.ethernet.routerAddr, "10.20.30.1");
}

TEST_F(IPSettingFormTest, aFailedResettingStoresNothing)
{
    NqzFile& screen = AddControllerScreen("net.qzl", NetworkModel, NETHERNETTYPE::ModeAddressed);
    FakeNetController::Reaction silent;
    silent.silent = true;
    // Only frame 14 goes unanswered; the scan uses frame 17 and still succeeds, so the case gets
    // as far as the resetting.
    controller.on(14, silent);
    Show();
    Scan();
    ClickRow(0);
    QTest::mouseClick(form->IPAddrReSetting, Qt::LeftButton);
    Type(form->editIPAddr, "10.20.30.40");
    QTest::mouseClick(form->btnSetting, Qt::LeftButton);
    ASSERT_TRUE(WaitForEnding(form->Feedback, " >>> " + T("SendTimeOut"), 8000))
        << form->Feedback->text().toStdString();
    EXPECT_EQ(Colour(form->Feedback), Red);
    EXPECT_EQ(Cell(TIPSettingForm::ColIp), ControllerAddress);
    EXPECT_EQ(screen.ethernet.hostAddr, ControllerAddress);
}

} // namespace
