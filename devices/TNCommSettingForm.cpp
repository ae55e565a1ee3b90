/*
 * Lets the user open, detect and configure the connection, with results arriving later than the
 * clicks that ask for them. FormShow fetches the current screen, installs the status sink and
 * picks the page; FormClose, reached through done(), removes the sinks, stores the packet size and
 * lets go of the screen. In between, the click handlers only start an opening or a detection, and
 * OnActiveChanged, OnDetectEnded and OnCommLog take in the outcome. The screen pointer is
 * therefore set only between FormShow and FormClose, and may be null even then.
 */
#include "TNCommSettingForm.h"

#include "CaptionRoom.h"
#include "NCommBox.h"
#include "NCARDTYPE.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "ResourceIcon.h"
#include "StatusLine.h"
#include "WrapLabel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The slider clamps to these limits: a stored packet size of 2000 is shown as 1020, and closing
// the dialog then stores 1020.
constexpr int PacketMin = 64;
constexpr int PacketMax = 1020;

// Returns the widget it was given with its own type, so that creating, naming and assigning fit in
// one expression.
template<typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

void setButtonTextColour(QPushButton* button, const QColor& colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}

} // namespace

TNCommSettingForm::TNCommSettingForm(QWidget* owner, NCommBox& commBox, NSetting& settings,
                                     const NLanguage& language, std::function<NqzFile*()> currentScreen)
    : QDialog(owner)
    , m_commBox(commBox)
    , m_settings(settings)
    , m_language(language)
    , m_currentScreen(std::move(currentScreen))
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TNCommSettingForm"));
    outerPages = named(new QStackedWidget(this), "outerPages");
    BuildSerialPage();
    BuildNetworkPage();
    // Both pages were created without a parent; the stack takes ownership of them here.
    outerPages->addWidget(serialPage);
    outerPages->addWidget(networkPage);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(outerPages);

    connect(SearchPort, &QPushButton::clicked, this, &TNCommSettingForm::SearchPortClick);
    connect(CommActive, &QPushButton::clicked, this, &TNCommSettingForm::CommActiveClick);
    connect(Detection, &QPushButton::clicked, this, &TNCommSettingForm::DetectionClick);
    connect(BaudrateSetting, &QPushButton::clicked, this, &TNCommSettingForm::BaudrateSettingClick);
    // The activated signal comes only from a choice by the user. Filling the list from code does
    // not send it, so FillPortList cannot close an open port through CommPortChange.
    connect(CommPort, &QComboBox::activated, this, &TNCommSettingForm::CommPortChange);
    connect(alterBaudrate, &QPushButton::clicked, this, &TNCommSettingForm::alterBaudrateClick);
    // A radio button's clicked signal is not sent by setChecked, so ShowNetMode can set the
    // buttons without writing a mode to the document.
    connect(simplifyBox, &QRadioButton::clicked, this, [this] { simplifyBoxClick(NETHERNETTYPE::ModeBroadcast); });
    connect(CustomizeBox, &QRadioButton::clicked, this, [this] { simplifyBoxClick(NETHERNETTYPE::ModeAddressed); });
    connect(EthSetting, &QPushButton::clicked, this, &TNCommSettingForm::EthSettingClick);
    // Opening happens on the serial thread: the state is shown once the port
    // has answered.
    connect(&m_commBox, &NCommBox::ActiveChanged, this, &TNCommSettingForm::OnActiveChanged);
    connect(&m_commBox, &NCommBox::DetectEnded, this, &TNCommSettingForm::OnDetectEnded);

    ShowPortState(false);
    FillPortList();
    CaptionRoom::FitLists(this);
}

void TNCommSettingForm::BuildSerialPage()
{
    serialPage = named(new QWidget, "serialPage");
    serialTabs = named(new QTabWidget(serialPage), "serialTabs");
    basicTab = named(new QWidget, "BasicSetting");
    advancedTab = named(new QWidget, "AdvancedSetting");
    // The tabs get their captions in ReplaceLanguage, which addresses them by this order: 0 is
    // basic, 1 is advanced.
    serialTabs->addTab(basicTab, QString());
    serialTabs->addTab(advancedTab, QString());
    (new QVBoxLayout(serialPage))->addWidget(serialTabs);

    commLabel = new QLabel(basicTab);
    CommPort = named(new QComboBox(basicTab), "CommPort");
    SearchPort = named(new QPushButton(basicTab), "SearchPort");
    CommActive = named(new QPushButton(basicTab), "CommActive");
    baudrateLabel = new QLabel(basicTab);
    Baudrate = named(new QLineEdit(basicTab), "Baudrate");
    Baudrate->setReadOnly(true);
    Detection = named(new QPushButton(basicTab), "Detection");
    // Status texts can be long (a port error explains itself): they wrap
    // rather than widen the dialog.
    feedback = named(new WrapLabel(basicTab), "feedback");
    alterBaudrate = named(new QPushButton(basicTab), "alterBaudrate");
    baudrateGroup = named(new QGroupBox(basicTab), "baudrateGroup");
    BaudrateList = named(new QComboBox(baudrateGroup), "BaudrateList");
    // The order matters: BaudrateSettingClick passes the index of the entry, not the rate, to the
    // serial box, so 0 stands for 115200 and 4 for 9600.
    for (int rate : {115200, 57600, 38400, 19200, 9600})
        BaudrateList->addItem(QString::number(rate));
    // Index 1 is 57600, the rate OnCommLog also falls back on.
    BaudrateList->setCurrentIndex(1);
    BaudrateSetting = named(new QPushButton(baudrateGroup), "BaudrateSetting");
    auto* groupLayout = new QHBoxLayout(baudrateGroup);
    groupLayout->addWidget(BaudrateList);
    groupLayout->addWidget(BaudrateSetting);

    auto* grid = new QGridLayout(basicTab);
    grid->addWidget(commLabel, 0, 0);
    grid->addWidget(CommPort, 0, 1);
    grid->addWidget(SearchPort, 0, 2);
    grid->addWidget(CommActive, 0, 3);
    grid->addWidget(baudrateLabel, 1, 0);
    grid->addWidget(Baudrate, 1, 1);
    grid->addWidget(Detection, 1, 2);
    grid->addWidget(alterBaudrate, 1, 3);
    grid->addWidget(baudrateGroup, 2, 0, 1, 4);
    grid->addWidget(feedback, 3, 0, 1, 4);

    packetLabel = new QLabel(advancedTab);
    packetSize = named(new QSlider(Qt::Horizontal, advancedTab), "packetSize");
    packetSize->setRange(PacketMin, PacketMax);
    packetSize->setTickInterval(64);
    packetSize->setTickPosition(QSlider::TicksBelow);
    packetSize->setPageStep(8);
    auto* packetValue = new QLabel(advancedTab);
    connect(packetSize, &QSlider::valueChanged, packetValue, [packetValue](int v) { packetValue->setNum(v); });
    auto* advanced = new QGridLayout(advancedTab);
    advanced->addWidget(packetLabel, 0, 0);
    advanced->addWidget(packetSize, 0, 1);
    advanced->addWidget(packetValue, 0, 2);
    advanced->setRowStretch(1, 1);
}

void TNCommSettingForm::BuildNetworkPage()
{
    networkPage = named(new QWidget, "networkPage");
    simplifyBox = named(new QRadioButton(networkPage), "simplifyBox");
    CustomizeBox = named(new QRadioButton(networkPage), "CustomizeBox");
    auto* modes = new QButtonGroup(networkPage);
    modes->addButton(simplifyBox, NETHERNETTYPE::ModeBroadcast);
    modes->addButton(CustomizeBox, NETHERNETTYPE::ModeAddressed);
    netPages = named(new QStackedWidget(networkPage), "netPages");
    SimplifyInfo = named(new WrapLabel, "SimplifyInfo");
    auto* customPage = new QWidget;
    hostLabel = new QLabel(customPage);
    HostAddr = named(new QLineEdit(customPage), "HostAddr");
    // The address is only displayed here; it changes through the dialog behind EthSetting.
    HostAddr->setReadOnly(true);
    EthSetting = named(new QPushButton(customPage), "EthSetting");
    auto* custom = new QGridLayout(customPage);
    custom->addWidget(hostLabel, 0, 0);
    custom->addWidget(HostAddr, 0, 1);
    custom->addWidget(EthSetting, 1, 1);
    // ShowNetMode picks these pages by number: 0 is the information text, 1 the page with the host
    // address.
    netPages->addWidget(SimplifyInfo);
    netPages->addWidget(customPage);

    auto* layout = new QVBoxLayout(networkPage);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(simplifyBox);
    buttons->addWidget(CustomizeBox);
    layout->addLayout(buttons);
    layout->addWidget(netPages);
}

QString TNCommSettingForm::Text(const char* key) const
{
    return m_language.GetParam(QString::fromLatin1(key));
}

void TNCommSettingForm::FillPortList()
{
    CommPort->clear();
    const QStringList ports = m_commBox.PortList().Ports();
    CommPort->addItems(ports);
    // The port the box will open: the stored "COM1" means the first one present.
    CommPort->setCurrentIndex(ports.indexOf(SerialPortList::Resolve(m_settings.CommPort, ports)));
    // A port name missing from the list gives index -1, which leaves nothing selected. A single
    // port is chosen anyway, as there is no other to pick.
    if (ports.size() == 1)
        CommPort->setCurrentIndex(0);
}

void TNCommSettingForm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
    // Shown again, a window never resized is fitted afresh to its size hint,
    // which differs from the size of its first showing: the dialog keeps the
    // size it had, growing only when its layout needs more room.
    resize(size());
}

void TNCommSettingForm::FormShow()
{
    // The group for changing the controller's rate starts hidden at every showing, even if it was
    // left open last time.
    baudrateGroup->hide();
    ReplaceLanguage();
    // The sink calls back into this dialog, and FormClose takes it out again so that no status
    // text reaches a closed dialog.
    m_commBox.SetDialogStatusSink([this](const QString& text, WinColor colour) { OnCommLog(text, colour); });
    m_commBox.SetDialogProgressSink({});
    m_screen = m_currentScreen ? m_currentScreen() : nullptr;
    EthSetting->setEnabled(bool(EthSettingDialog));
    outerPages->setCurrentWidget(serialPage);
    // With no screen the serial page stays in front, and the port can still be set up.
    if (!m_screen)
        return;
    const quint8 ways = m_screen->GetCardCommMask();
    if (ways & NCARDTYPE::WaySerial)
        serialTabs->setCurrentWidget(basicTab);
    // This test comes second and so wins: a screen with both ways opens on the network page.
    if (ways & NCARDTYPE::WayEthernet) {
        outerPages->setCurrentWidget(networkPage);
        ShowNetMode(m_screen->ethernet.mode);
        HostAddr->setText(m_screen->ethernet.hostAddr);
    }
}

void TNCommSettingForm::ReplaceLanguage()
{
    // The early return skips more than the captions: the baud rate and the slider are also loaded
    // only at the first showing and after a change of language. Otherwise they keep what they held
    // when the dialog closed.
    if (int(m_settings.language) == m_translatedLanguage)
        return;
    setWindowTitle(Text("CommunicationSetting"));
    serialTabs->setTabText(0, Text("BasicSetting"));
    serialTabs->setTabText(1, Text("AdvancedSetting"));
    simplifyBox->setText(Text("Simplify"));
    CustomizeBox->setText(Text("CustomizeIP"));
    SimplifyInfo->setText(Text("SimplifyInfo"));
    EthSetting->setText(Text("Setting"));
    hostLabel->setText(Text("IPAddress"));
    commLabel->setText(Text("COM"));
    baudrateLabel->setText(Text("Baudrate"));
    packetLabel->setText(Text("PacketSize"));
    SearchPort->setText(Text("Search"));
    Detection->setText(Text("Detect"));
    alterBaudrate->setText(Text("AlterBaudrate"));
    BaudrateSetting->setText(Text("Setting"));
    ShowPortState(m_commBox.IsOpen());
    // Room for both texts of each button from the start: the dialog keeps its
    // size while a detection runs and when the port opens or closes.
    CaptionRoom::EveryCaption(Detection, {Text("Detect"), Text("Detecting")});
    CaptionRoom::EveryCaption(CommActive, {Text("Open"), Text("Close")});
    Baudrate->setText(QString::number(m_commBox.GetBaudrate()));
    packetSize->setValue(m_settings.PacketSize);
    m_translatedLanguage = int(m_settings.language);
    CaptionRoom::RefreshPages(this);
}

void TNCommSettingForm::ShowPortState(bool open)
{
    CommActive->setText(Text(open ? "Close" : "Open"));
    CommActive->setIcon(ResourceIcon(open ? QStringLiteral("comm-open") : QStringLiteral("comm-closed")));
    // The property mirrors the state shown on the button; CommActiveClick asks the box itself
    // instead.
    CommActive->setProperty("Tag", open ? 1 : 0);
}

void TNCommSettingForm::ShowNetMode(int mode)
{
    if (mode == NETHERNETTYPE::ModeAddressed) {
        CustomizeBox->setChecked(true);
        netPages->setCurrentIndex(1);
    } else {
        // Any mode other than ModeAddressed ends up here, so an unexpected value is shown as the
        // simplified mode.
        simplifyBox->setChecked(true);
        netPages->setCurrentIndex(0);
    }
}

void TNCommSettingForm::SearchPortClick()
{
    // A port plugged in since the last listing shows only in a new one.
    m_commBox.PortList().Relist();
    FillPortList();
}

void TNCommSettingForm::OpenSelectedPort()
{
    // Name and rate have to be in place before SetActive, which opens the port with them. The call
    // does not tell whether the opening worked; OnActiveChanged does.
    m_commBox.SetPortName(CommPort->currentText());
    m_commBox.SetBaudrate(Baudrate->text().toInt());
    m_commBox.SetActive(true);
}

void TNCommSettingForm::CommActiveClick()
{
    if (m_commBox.IsOpen()) {
        m_commBox.SetActive(false);
        // Closing is shown at once, whereas after OpenSelectedPort the button waits for the box to
        // report that the port is open.
        ShowPortState(false);
        return;
    }
    // Nothing is selected, so there is no port name to open.
    if (CommPort->currentIndex() < 0)
        return;
    OpenSelectedPort();
}

void TNCommSettingForm::OnActiveChanged(bool open)
{
    // Ports that open or close while the dialog is hidden change neither the settings nor the
    // button.
    if (!isVisible())
        return;
    if (open) {
        // The port and rate are stored only once the port has really opened, so a failed try
        // leaves the settings on the last working choice.
        m_settings.CommPort = m_commBox.GetPortName();
        m_settings.Baudrate = m_commBox.GetBaudrate();
    }
    ShowPortState(open);
}

void TNCommSettingForm::CommPortChange()
{
    // Picking another port closes the open one but does not open the new one; that takes a click
    // on the open or detect button.
    if (!m_commBox.IsOpen())
        return;
    m_commBox.SetActive(false);
    ShowPortState(false);
}

void TNCommSettingForm::DetectionClick()
{
    if (m_detecting)
        return;
    setButtonTextColour(Detection, WinColor(WinColor::Error).toQColor());
    Detection->setText(Text("Detecting"));
    if (!m_commBox.IsOpen() && CommPort->currentIndex() >= 0) {
        // The old name must be saved first, because OpenSelectedPort overwrites it. It is saved
        // only when the detection itself opens a port; an empty value later means there is nothing
        // to put back.
        m_portBeforeDetect = m_commBox.GetPortName();
        OpenSelectedPort();
    }
    m_commBox.StartDetect();
    m_detecting = true;
}

// A chosen port that never opened was only tried: the box goes back to the
// port the user had, the one the settings still name. A port that opened is
// the user's now, whatever the detection found on it.
void TNCommSettingForm::OnDetectEnded()
{
    if (m_portBeforeDetect && !m_commBox.IsOpen())
        m_commBox.SetPortName(*m_portBeforeDetect);
    // The saved name is dropped in either case; otherwise a later detection could bring back a
    // port from an earlier one.
    m_portBeforeDetect.reset();
    EndDetection();
}

// However the detection ended, the button is usable again; a dialog closed
// meanwhile no longer hears of the end, so closing gives the button back too.
void TNCommSettingForm::EndDetection()
{
    // Both OnDetectEnded and FormClose come here, and whichever is second finds nothing left to
    // do.
    if (!m_detecting)
        return;
    setButtonTextColour(Detection, Qt::black);
    Detection->setText(Text("Detect"));
    m_detecting = false;
}

void TNCommSettingForm::BaudrateSettingClick()
{
    m_commBox.AlterBaudrate(BaudrateList->currentIndex());
}

void TNCommSettingForm::alterBaudrateClick()
{
    baudrateGroup->setVisible(!baudrateGroup->isVisible());
}

void TNCommSettingForm::OnCommLog(const QString& text, WinColor colour)
{
    QString shown = text;
    // This text is a signal rather than a message: the box already holds the detected rate, which
    // is copied to the field and the settings, and the user reads the success text instead.
    if (text == QLatin1String("baudrate")) {
        Baudrate->setText(QString::number(m_commBox.GetBaudrate()));
        m_settings.Baudrate = m_commBox.GetBaudrate();
        shown = Text("DetectSuccess");
    } else if (!text.isEmpty() && text == Text("SetTheBaudrateSuccessfully")) {
        // A language file without this text would read every report whose
        // text it lacks too, a failed detection among them, as a new rate.
        bool isNumber = false;
        const int rate = BaudrateList->currentText().toInt(&isNumber);
        // The box is set to the rate picked in the list, for example 19200, so that it goes on
        // talking to the controller at its new speed. Text that is no number gives 57600.
        m_commBox.SetBaudrate(isNumber ? rate : 57600);
        m_settings.Baudrate = m_commBox.GetBaudrate();
        Baudrate->setText(QString::number(m_commBox.GetBaudrate()));
    }
    StatusLine::Show(feedback, StatusLine::Text(QTime::currentTime(), shown), colour);
}

void TNCommSettingForm::simplifyBoxClick(int tag)
{
    // The mode goes straight into the document, without waiting for the dialog to close. With no
    // screen only the buttons and the page change.
    if (m_screen)
        m_screen->ethernet.mode = tag;
    ShowNetMode(tag);
}

void TNCommSettingForm::EthSettingClick()
{
    if (!m_screen || !EthSettingDialog)
        return;
    // The inner dialog edits the screen's own network setting through a reference, so the address
    // field has to be read afresh afterwards.
    EthSettingDialog(m_screen->ethernet);
    HostAddr->setText(m_screen->ethernet.hostAddr);
    // Set once more so that status texts come here again, whatever the inner dialog did with the
    // sink.
    m_commBox.SetDialogStatusSink([this](const QString& text, WinColor colour) { OnCommLog(text, colour); });
}

void TNCommSettingForm::done(int result)
{
    // Accepting, rejecting and closing a QDialog all pass through done(), so the clean-up runs
    // whichever way the user leaves.
    FormClose();
    QDialog::done(result);
}

void TNCommSettingForm::FormClose()
{
    m_commBox.SetDialogStatusSink({});
    m_commBox.SetDialogProgressSink({});
    if (UpdateCommStatus)
        UpdateCommStatus();
    m_settings.PacketSize = packetSize->value();
    // The next FormShow asks for the screen again, so no pointer to an earlier document is kept
    // while the dialog is hidden.
    m_screen = nullptr;
    // This only resets the button and the flag. The saved port name stays until OnDetectEnded,
    // which is still connected and puts the port back if it never opened.
    EndDetection();
}
