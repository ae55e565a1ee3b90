#include "DeviceFormFixture.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "TNCommSettingForm.h"
#include "TSearchform.h"
#include "TestWait.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>

namespace {

constexpr QRgb Green = qRgb(0, 0x80, 0);

class CommSettingForm : public DeviceFormTest
{
protected:
    void SetUp() override
    {
        DeviceFormTest::SetUp();
        settings.language = NLanguage::English;
    }

    std::unique_ptr<TNCommSettingForm> makeForm(NqzFile* current)
    {
        auto form = std::make_unique<TNCommSettingForm>(nullptr, *box, settings, language.get(),
                                                        [current] { return current; });
        form->UpdateCommStatus = [this] { ++statusUpdates; };
        return form;
    }

    // Once the layout has taken the latest texts in, the dialog has the
    // width it had, give or take a pixel of the layout's rounding.
    static void keepsWidth(QDialog& form, int width)
    {
        form.layout()->activate();
        EXPECT_NEAR(form.width(), width, 1);
    }

    NSetting settings;
    int statusUpdates = 0;
};

} // namespace

TEST_F(CommSettingForm, openingUsesTheChosenPortAndTheShownRateAndKeepsThem)
{
    controller->setBaudrate(38400);
    box->SetBaudrate(38400);
    auto form = makeForm(nullptr);
    form->show();
    EXPECT_EQ(form->CommPort->currentText(), controller->portName()); // the only port is always chosen
    EXPECT_EQ(form->Baudrate->text(), "38400");
    EXPECT_EQ(form->CommActive->property("Tag").toInt(), 0);
    EXPECT_EQ(form->CommActive->text(), T("Open"));

    QTest::mouseClick(form->CommActive, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->IsOpen(); }, kWaitLimitMs));
    EXPECT_EQ(form->CommActive->property("Tag").toInt(), 1);
    EXPECT_EQ(form->CommActive->text(), T("Close"));
    EXPECT_EQ(settings.CommPort, controller->portName());
    EXPECT_EQ(settings.Baudrate, 38400);

    box->TestScreen('1'); // heard only at the controller's own rate
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->heardFrames().size() == 1; }, kWaitLimitMs));

    QTest::mouseClick(form->CommActive, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->IsOpen(); }, kWaitLimitMs));
    EXPECT_EQ(form->CommActive->property("Tag").toInt(), 0);
}

TEST_F(CommSettingForm, choosingAnotherPortClosesTheOpenOne)
{
    FakeSerialController second(57600);
    makeBox({controller->portName(), second.portName()});
    settings.CommPort = second.portName();
    auto form = makeForm(nullptr);
    EXPECT_EQ(form->CommPort->currentText(), second.portName()); // the stored port is chosen
    form->show();
    ASSERT_TRUE(openPort());
    QTest::mouseClick(form->CommActive, Qt::LeftButton); // open: close it
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->IsOpen(); }, kWaitLimitMs));
    ASSERT_TRUE(openPort());

    form->CommPort->setFocus();
    QTest::keyClick(form->CommPort, Qt::Key_Up);
    EXPECT_EQ(form->CommPort->currentText(), controller->portName());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->IsOpen(); }, kWaitLimitMs));
    EXPECT_EQ(form->CommActive->property("Tag").toInt(), 0);
}

TEST_F(CommSettingForm, theChosenPortIsTheOneTheBoxWillOpen)
{
    const QString first = "/dev/velmora-first";
    const QString second = "/dev/velmora-second";
    struct Case {
        QString stored;
        QStringList ports;
        QString chosen;
    };
    const Case cases[] = {
        {"COM1", {first, second}, first}, // the default names the first port present
        {"com1", {first, second}, first},
        {second, {first, second}, second},
        {"/dev/velmora-gone", {first, second}, ""},
        {"/dev/velmora-gone", {first}, first}, // the only port is always chosen
        {"COM1", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.stored + " of " + c.ports.join(',')).toStdString());
        makeBox(c.ports);
        settings.CommPort = c.stored;
        auto form = makeForm(nullptr);
        EXPECT_EQ(form->CommPort->currentText().toStdString(), c.chosen.toStdString());
        box->SetPortName(c.stored);
        if (!c.chosen.isEmpty() && c.ports.size() > 1) {
            EXPECT_EQ(box->GetPortName().toStdString(), c.chosen.toStdString());
        }
    }
}

TEST_F(CommSettingForm, detectionOpensTheClosedPortAndReportsTheRateThatAnswered)
{
    controller->setBaudrate(19200);
    auto form = makeForm(nullptr);
    form->show();
    ASSERT_FALSE(box->IsOpen());
    QTest::mouseClick(form->Detection, Qt::LeftButton);
    EXPECT_TRUE(form->Detecting());
    EXPECT_EQ(form->Detection->text(), T("Detecting"));
    EXPECT_EQ(form->Detection->palette().color(QPalette::ButtonText).rgb(), qRgb(255, 0, 0));
    QTest::mouseClick(form->Detection, Qt::LeftButton); // ignored while detecting

    ASSERT_TRUE(waitForLabel(form->feedback, " >>> " + T("DetectSuccess"), 6000)) << form->feedback->text().toStdString();
    EXPECT_EQ(labelColour(form->feedback), Green);
    EXPECT_FALSE(form->Detecting());
    EXPECT_EQ(form->Detection->text(), T("Detect"));
    EXPECT_EQ(form->Detection->palette().color(QPalette::ButtonText).rgb(), qRgb(0, 0, 0));
    EXPECT_EQ(form->Baudrate->text(), "19200");
    EXPECT_EQ(settings.Baudrate, 19200);
    EXPECT_TRUE(box->IsOpen());
    QTest::qWait(1200);
    EXPECT_EQ(controller->frames().size(), 4u); // 115200, 57600, 38400, 19200 and no second run
    EXPECT_TRUE(mainTexts.isEmpty());
}

TEST_F(CommSettingForm, failedDetectionFreesTheButton)
{
    controller->setSilent(true);
    box->SetDetectInterval(100);
    box->SetReplyTimeout(300);
    auto form = makeForm(nullptr);
    form->show();
    QTest::mouseClick(form->Detection, Qt::LeftButton);
    ASSERT_TRUE(waitForLabel(form->feedback, " >>> " + T("DetectFail"), 6000));
    EXPECT_FALSE(form->Detecting());
    EXPECT_EQ(form->Detection->text(), T("Detect"));
    EXPECT_EQ(labelColour(form->feedback), qRgb(255, 0, 0));
}

// However a detection ends, the button is given back in its usual look and
// takes clicks again, and the dialog keeps its width, then and after it has
// been closed and shown again.
TEST_F(CommSettingForm, everyEndOfADetectionGivesTheButtonBackAndTheDialogKeepsItsWidth)
{
    enum class End { Reply, NoReply, PortError, DialogClosed };
    struct Case {
        const char* name;
        End end;
        const char* report; // the dialog's last status text once it ended
    };
    const Case cases[] = {
        {"reply", End::Reply, "DetectSuccess"},
        {"no reply", End::NoReply, "DetectFail"},
        {"port error", End::PortError, "SerialPortNotFound"},
        {"dialog closed", End::DialogClosed, nullptr},
    };
    // A device node that is not there fails to open for every user, root too.
    const QString unopenable = "/dev/velmora-no-such-port";
    const auto buttonIsBack = [](TNCommSettingForm& form) {
        EXPECT_FALSE(form.Detecting());
        EXPECT_EQ(form.Detection->text().toStdString(), T("Detect").toStdString());
        EXPECT_EQ(form.Detection->palette().color(QPalette::ButtonText).rgb(), qRgb(0, 0, 0));
        EXPECT_TRUE(form.Detection->isEnabled());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString port = c.end == End::PortError ? unopenable : controller->portName();
        makeBox({port});
        controller->setSilent(c.end == End::NoReply || c.end == End::DialogClosed);
        box->SetDetectInterval(100);
        box->SetReplyTimeout(300);
        settings.CommPort = port;
        auto form = makeForm(nullptr);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        const int width = form->width();

        QTest::mouseClick(form->Detection, Qt::LeftButton);
        ASSERT_TRUE(form->Detecting());
        if (c.end == End::DialogClosed) {
            form->reject();
            form->show();
        } else {
            EXPECT_TRUE(waitForLabel(form->feedback, " >>> " + T(c.report), 6000)) << form->feedback->text().toStdString();
        }
        buttonIsBack(*form);
        keepsWidth(*form, width);

        form->reject();
        form->show();
        buttonIsBack(*form);
        keepsWidth(*form, width);

        QTest::mouseClick(form->Detection, Qt::LeftButton); // taken again
        EXPECT_TRUE(form->Detecting());
        EXPECT_EQ(form->Detection->text().toStdString(), T("Detecting").toStdString());
        // A silent controller still ends the detection, by its failure.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->Detecting(); }, 6000));
        keepsWidth(*form, width);
        form->reject();
    }
}

// The user's port answers at 57600 in "config.xml". A detection that finds no
// controller leaves that port and rate in the dialog, in the serial box, on
// the line and in the settings, also when the dialog was closed while it ran,
// and the dialog shown afresh says so; one that finds a controller keeps the
// rate that answered everywhere.
TEST_F(CommSettingForm, detectionKeepsTheRateThatAnsweredOrElseThePortAndRateTheUserHad)
{
    enum class Start { PortOpen, PortClosed, MissingPortChosen, NoPortListed };
    struct Case {
        const char* name;
        int controllerRate; // 0: nothing answers
        Start start;
        bool closeWhileRunning;
        const char* report; // the detection's last text
        int rateAfter;
    };
    const Case cases[] = {
        {"a controller answers", 19200, Start::PortOpen, false, "DetectSuccess", 19200},
        {"nothing answers", 0, Start::PortOpen, false, "DetectFail", 57600},
        {"the controller answers only at a rate never tried", 4800, Start::PortOpen, false, "DetectFail", 57600},
        {"the dialog is closed while nothing answers", 0, Start::PortOpen, true, "DetectFail", 57600},
        {"nothing answers on the port the dialog opened", 0, Start::PortClosed, false, "DetectFail", 57600},
        {"nothing answers on the port the detection opened", 0, Start::NoPortListed, false, "DetectFail", 57600},
        {"the chosen port cannot be opened", 0, Start::MissingPortChosen, false, "SerialPortNotFound", 57600},
    };
    const QString missing = "/dev/velmora-no-such-port";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString port = controller->portName();
        makeBox(c.start == Start::NoPortListed ? QStringList{}
                : c.start == Start::MissingPortChosen ? QStringList{port, missing}
                                                        : QStringList{port});
        controller->setSilent(c.controllerRate == 0);
        controller->setBaudrate(c.controllerRate == 0 ? 57600 : c.controllerRate);
        // An answer comes only at the controller's rate, but in time only at
        // the pace the controller keeps.
        box->SetDetectInterval(c.controllerRate == 19200 ? 500 : 100);
        box->SetReplyTimeout(300);
        settings.CommPort = port;
        settings.Baudrate = 57600;
        settings.language = NLanguage::English;
        if (c.start == Start::PortOpen) {
            ASSERT_TRUE(openPort(57600));
        } else {
            box->SetPortName(port);
            box->SetBaudrate(57600);
        }
        mainTexts.clear();
        controller->clearFrames();
        auto form = makeForm(nullptr);
        form->show();
        ASSERT_EQ(form->Baudrate->text(), "57600");
        if (c.start == Start::MissingPortChosen) {
            form->CommPort->setFocus();
            QTest::keyClick(form->CommPort, Qt::Key_Down);
            ASSERT_EQ(form->CommPort->currentText(), missing);
        }

        QTest::mouseClick(form->Detection, Qt::LeftButton);
        if (c.closeWhileRunning) {
            form->reject();
            ASSERT_TRUE(QTest::qWaitFor([&] { return mainTexts.contains(T(c.report)); }, kWaitLimitMs));
        } else {
            ASSERT_TRUE(waitForLabel(form->feedback, " >>> " + T(c.report), kWaitLimitMs))
                << form->feedback->text().toStdString();
            EXPECT_EQ(form->Baudrate->text().toInt(), c.rateAfter);
            form->reject();
        }
        EXPECT_EQ(box->GetBaudrate(), c.rateAfter);
        EXPECT_EQ(box->GetPortName().toStdString(), port.toStdString());
        EXPECT_EQ(settings.Baudrate, c.rateAfter);
        EXPECT_EQ(settings.CommPort.toStdString(), port.toStdString());
        if (c.start != Start::MissingPortChosen) {
            ASSERT_TRUE(box->IsOpen());
            const std::size_t tries = controller->frames().size();
            box->TestScreen('1'); // goes out at the rate the port is set to
            ASSERT_TRUE(QTest::qWaitFor([&] { return controller->frames().size() > tries; }, kWaitLimitMs));
            EXPECT_EQ(controller->frames().back().baudrate, c.rateAfter);
        }

        settings.language = NLanguage::Polish; // shown afresh, the dialog reads the box again
        form->show();
        EXPECT_EQ(form->Baudrate->text().toInt(), c.rateAfter);
        form->reject();
    }
}

// A language file of the user's own may lack texts. Without those of a failed
// detection and of a changed rate, both read as empty, and the failure must
// not be taken for the controller's new rate.
TEST_F(CommSettingForm, aFailedDetectionKeepsTheRateInALanguageWithoutItsTexts)
{
    const KeyEchoLanguage sparse({"Detect", "Detecting"});
    ASSERT_TRUE(sparse.loaded());
    box = std::make_unique<NCommBox>(sparse.get(), std::make_shared<GivenPortList>(QStringList{controller->portName()}));
    controller->setSilent(true);
    box->SetDetectInterval(100);
    box->SetReplyTimeout(300);
    ASSERT_TRUE(openPort(38400));
    settings.Baudrate = 38400;
    auto form = std::make_unique<TNCommSettingForm>(nullptr, *box, settings, sparse.get(), [] { return nullptr; });
    form->show();
    ASSERT_EQ(form->BaudrateList->currentText(), "57600");

    QTest::mouseClick(form->Detection, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Detecting(); }, kWaitLimitMs));
    EXPECT_EQ(form->Baudrate->text().toStdString(), "38400");
    EXPECT_EQ(box->GetBaudrate(), 38400);
    EXPECT_EQ(settings.Baudrate, 38400);
    form.reset();
    box.reset(); // before the language it reads
}

// The longest status text the dialog gets is a port error that says why the
// port cannot be used; in every language it wraps instead of widening the
// dialog, right-to-left Persian too.
TEST_F(CommSettingForm, aLongStatusTextWrapsInsteadOfWideningTheDialogInEveryLanguage)
{
    for (int type = 0; type < NLanguage::LanguageCount; ++type) {
        SCOPED_TRACE(NLanguage::FileName(type).toStdString());
        NLanguage real(static_cast<NLanguage::NLangType>(type));
        ASSERT_TRUE(real.LoadFile(QStringLiteral(VELMORA_LANGUAGE_SOURCE_DIR "/") + NLanguage::FileName(type)));
        settings.language = static_cast<NLanguage::NLangType>(type);
        TNCommSettingForm form(nullptr, *box, settings, real, [] { return nullptr; });
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const int width = form.width();
        const QString portError = real.Message(LanguageMessage("SerialPortNoPermission", "/dev/ttyS0", "dialout"));
        box->Report(portError, WinColor(WinColor::Error));
        EXPECT_TRUE(form.feedback->text().endsWith(portError));
        EXPECT_LE(form.feedback->sizeHint().width(), width); // not cut off at the dialog's edge
        keepsWidth(form, width);
        form.reject();
        form.show();
        keepsWidth(form, width);
        form.reject();
    }
}

TEST_F(CommSettingForm, showingAgainInTheSameLanguageKeepsWhatWasLeft)
{
    auto form = makeForm(nullptr);
    form->show();
    EXPECT_EQ(form->packetSize->value(), 1020);
    form->packetSize->setValue(512);
    QTest::mouseClick(form->alterBaudrate, Qt::LeftButton);
    EXPECT_TRUE(form->baudrateGroup->isVisible());
    form->reject();
    EXPECT_EQ(settings.PacketSize, 512);
    EXPECT_EQ(statusUpdates, 1);

    box->SetBaudrate(9600);
    settings.PacketSize = 256;
    form->show();
    EXPECT_FALSE(form->baudrateGroup->isVisible()); // hidden at every showing
    EXPECT_EQ(form->Baudrate->text(), "57600");
    EXPECT_EQ(form->packetSize->value(), 512);
    form->reject();

    settings.PacketSize = 256;
    settings.language = NLanguage::Polish; // a new language shows everything afresh
    form->show();
    EXPECT_EQ(form->Baudrate->text(), "9600");
    EXPECT_EQ(form->packetSize->value(), 256);
}

TEST_F(CommSettingForm, dialogTakesTheBoxReportsOnlyWhileShown)
{
    auto form = makeForm(nullptr);
    form->show();
    box->Report("while shown", WinColor(WinColor::Info));
    EXPECT_TRUE(form->feedback->text().endsWith(" >>> while shown"));
    EXPECT_EQ(labelColour(form->feedback), qRgb(0xFF, 0x66, 0));
    form->reject();
    box->Report("after", WinColor(WinColor::Info));
    EXPECT_EQ(mainTexts, QStringList{"after"});
}

TEST_F(CommSettingForm, pageFollowsTheScreensModelAndModeButtonsWriteTheDocument)
{
    struct Case {
        NqzFile* current;
        quint32 type;
        bool networkPage;
    };
    for (const Case& c : {Case{nullptr, 0, false}, Case{&screen, SerialModel, false}, Case{&screen, NetworkModel, true}}) {
        screen.type = c.type;
        auto form = makeForm(c.current);
        form->show();
        EXPECT_EQ(form->outerPages->currentWidget() == form->networkPage, c.networkPage) << c.type;
        form->reject();
    }

    screen.type = NetworkModel;
    screen.ethernet.mode = NETHERNETTYPE::ModeAddressed;
    screen.ethernet.hostAddr = "10.1.2.3";
    auto form = makeForm(&screen);
    form->show();
    EXPECT_TRUE(form->CustomizeBox->isChecked());
    EXPECT_EQ(form->netPages->currentIndex(), 1);
    EXPECT_EQ(form->HostAddr->text(), "10.1.2.3");
    QTest::mouseClick(form->simplifyBox, Qt::LeftButton);
    EXPECT_EQ(screen.ethernet.mode, NETHERNETTYPE::ModeBroadcast);
    EXPECT_EQ(form->netPages->currentIndex(), 0);
    QTest::mouseClick(form->CustomizeBox, Qt::LeftButton);
    EXPECT_EQ(screen.ethernet.mode, NETHERNETTYPE::ModeAddressed);
}

TEST_F(CommSettingForm, ethernetButtonOpensTheGivenDialogOnTheScreensSetting)
{
    screen.type = NetworkModel;
    screen.ethernet.mode = NETHERNETTYPE::ModeAddressed;
    auto form = makeForm(&screen);
    form->EthSettingDialog = [](NETHERNETTYPE& ethernet) { ethernet.hostAddr = "10.9.9.9"; };
    form->show();
    QTest::mouseClick(form->EthSetting, Qt::LeftButton);
    EXPECT_EQ(form->HostAddr->text(), "10.9.9.9");
    box->Report("again", WinColor(WinColor::Info)); // the sink is back on the dialog
    EXPECT_TRUE(form->feedback->text().endsWith(" >>> again"));
}

// The port list is the box's: pseudo-terminals are never listed by the system.
TEST_F(CommSettingForm, searchDetectsOnEveryPortInTurnAndListsTheControllersFound)
{
    const QString missing = "/dev/velmora-no-such-port";
    makeBox({controller->portName(), missing});
    box->SetDetectInterval(200);
    TSearchform search(nullptr, *box, language.get());
    int updates = 0;
    search.UpdateCommStatus = [&updates] { ++updates; };
    search.SetSearchInterval(1500);
    search.show();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(search.SearchCard, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search.Searching(); }, kWaitLimitMs));
    EXPECT_GE(clock.elapsed(), 3000 - 50);
    EXPECT_EQ(search.Found(), QStringList{controller->portName() + "  57600"});
    EXPECT_TRUE(search.cardInfo->text().contains(controller->portName()));
    EXPECT_EQ(box->GetPortName(), missing); // left on the last port of the list
    EXPECT_TRUE(mainTexts.isEmpty());       // the search keeps the detection's texts
    search.reject();
    EXPECT_EQ(updates, 1);
}

TEST_F(CommSettingForm, searchWithoutPortsDoesNothing)
{
    makeBox({});
    TSearchform search(nullptr, *box, language.get());
    search.show();
    QTest::mouseClick(search.SearchCard, Qt::LeftButton);
    EXPECT_FALSE(search.Searching());
    EXPECT_TRUE(search.Found().isEmpty());
}
