/*
 * Edits the host address, mask and gateway of the NETHERNETTYPE it holds by reference, on one of
 * three pages picked by radio buttons. The first page stores typed addresses and closes; the
 * second sends them to a controller and stores them when the success reply arrives; the third
 * lists the controllers that answer a scan and stores the addresses of the selected row. Requests
 * leave through Post of the base class, and replies come back in OnNetLog, which uses the checked
 * radio button to decide what a reply is for. Store is the only method that writes to the setting.
 */
#include "TEthSettingForm.h"

#include "NETHERNETTYPE.h"
#include "StatusLine.h"
#include "WrapLabel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIODevice>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so that creating, naming and assigning it to a member fit
// in one expression.
template<typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The values serve both as indexes into the page stack and as the "Tag" of the radio buttons, so
// they must follow the order in which the constructor adds the pages.
enum Page { ChangePage = 0, SetPage = 1, ScanPage = 2 };

} // namespace

TEthSettingForm::TEthSettingForm(NETHERNETTYPE& ethernet, QWidget* owner, NetToolContext context)
    : NetToolDialog(owner, std::move(context)), m_ethernet(ethernet)
{
    setObjectName(QStringLiteral("TEthSettingForm"));
    rbChange = named(new QRadioButton(this), "rbChange");
    rbChange->setProperty("Tag", ChangePage);
    rbChange->setChecked(true);
    rbSetting = named(new QRadioButton(this), "rbSetting");
    rbSetting->setProperty("Tag", SetPage);
    rbScan = named(new QRadioButton(this), "rbScan");
    rbScan->setProperty("Tag", ScanPage);
    pages = named(new QStackedWidget(this), "pages");
    // The builders create the edits, labels and buttons used further down, so they have to run
    // before any text is set. The order of the calls gives the pages the indexes 0, 1 and 2.
    pages->addWidget(BuildChangePage());
    pages->addWidget(BuildSetPage());
    pages->addWidget(BuildScanPage());

    auto* choices = new QHBoxLayout;
    for (QRadioButton* button : {rbChange, rbSetting, rbScan}) {
        choices->addWidget(button);
        connect(button, &QRadioButton::clicked, this, &TEthSettingForm::rbChangeClick);
    }
    choices->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(pages);

    // Both address pages start from the stored setting, but from then on their fields are
    // independent: typing on one page does not change the other.
    for (QLineEdit* edit : {ecIPAddr, esIPAddr})
        edit->setText(m_ethernet.hostAddr);
    for (QLineEdit* edit : {ecNetMask, esNetMask})
        edit->setText(m_ethernet.netMark);
    for (QLineEdit* edit : {ecGateWay, esGateWay})
        edit->setText(m_ethernet.routerAddr);
    // A MAC address is generated even while its box is unticked, because the payload is always
    // built with one.
    MakeRandomMac();
    // clicked is not emitted at construction, so the slot is called by hand to grey out the MAC
    // field and its button while the box is unticked.
    useMacClick();
    // Has to come last, since it puts texts on widgets and labels that the page builders create.
    ReplaceLanguage();
}

QWidget* TEthSettingForm::BuildChangePage()
{
    auto* page = new QWidget(this);
    cLable = named(new WrapLabel(page), "cLable");
    ecIPAddr = named(new QLineEdit(page), "ecIPAddr");
    ecNetMask = named(new QLineEdit(page), "ecNetMask");
    ecGateWay = named(new QLineEdit(page), "ecGateWay");
    btnChangeApply = named(new QPushButton(page), "btnChangeApply");
    auto* form = new QFormLayout;
    // The three label lists collect one label from this page and one from the set page, so that
    // ReplaceLanguage captions both pages in one loop.
    m_ipLabels << new QLabel(page);
    m_maskLabels << new QLabel(page);
    m_gatewayLabels << new QLabel(page);
    form->addRow(m_ipLabels.last(), ecIPAddr);
    form->addRow(m_maskLabels.last(), ecNetMask);
    form->addRow(m_gatewayLabels.last(), ecGateWay);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(cLable);
    layout->addLayout(form);
    layout->addWidget(btnChangeApply);
    connect(btnChangeApply, &QPushButton::clicked, this, &TEthSettingForm::btnChangeApplyClick);
    return page;
}

QWidget* TEthSettingForm::BuildSetPage()
{
    auto* page = new QWidget(this);
    esIPAddr = named(new QLineEdit(page), "esIPAddr");
    esNetMask = named(new QLineEdit(page), "esNetMask");
    esGateWay = named(new QLineEdit(page), "esGateWay");
    useMac = named(new QCheckBox(page), "useMac");
    esMacAddr = named(new QLineEdit(page), "esMacAddr");
    // The field only displays m_mac, which is what gets sent; text typed here would never reach
    // the payload.
    esMacAddr->setReadOnly(true);
    esGetMac = named(new QPushButton(QStringLiteral("..."), page), "esGetMac");
    screenCount = named(new QGroupBox(page), "screenCount");
    // Radio buttons exclude each other within one parent. With the group box as parent, this pair
    // stays independent of the three page buttons, which belong to the dialog.
    rbUDP = named(new QRadioButton(screenCount), "rbUDP");
    rbTCP = named(new QRadioButton(screenCount), "rbTCP");
    rbTCP->setChecked(true);
    auto* ways = new QHBoxLayout(screenCount);
    ways->addWidget(rbUDP);
    ways->addWidget(rbTCP);
    ways->addStretch();
    sLabel = named(new WrapLabel(page), "sLabel");
    btnSettingApply = named(new QPushButton(page), "btnSettingApply");
    sFeedback = named(new QLabel(page), "sFeedback");

    auto* form = new QFormLayout;
    m_ipLabels << new QLabel(page);
    m_maskLabels << new QLabel(page);
    m_gatewayLabels << new QLabel(page);
    form->addRow(m_ipLabels.last(), esIPAddr);
    form->addRow(m_maskLabels.last(), esNetMask);
    form->addRow(m_gatewayLabels.last(), esGateWay);
    auto* mac = new QHBoxLayout;
    mac->addWidget(esMacAddr);
    mac->addWidget(esGetMac);
    form->addRow(useMac, mac);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(screenCount);
    layout->addWidget(sLabel);
    layout->addWidget(btnSettingApply);
    layout->addWidget(sFeedback);
    connect(useMac, &QCheckBox::clicked, this, &TEthSettingForm::useMacClick);
    connect(esGetMac, &QPushButton::clicked, this, &TEthSettingForm::GetMACClick);
    connect(btnSettingApply, &QPushButton::clicked, this, &TEthSettingForm::btnSettingApplyClick);
    return page;
}

QWidget* TEthSettingForm::BuildScanPage()
{
    auto* page = new QWidget(this);
    listView = named(new QTreeWidget(page), "listView");
    // One column for each value of NetToolDialog::Column.
    listView->setColumnCount(5);
    listView->setRootIsDecorated(false);
    listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only one set of addresses can be taken over, so only one row may be selected.
    listView->setSelectionMode(QAbstractItemView::SingleSelection);
    btnScanScanning = named(new QPushButton(page), "btnScanScanning");
    btnAssociated = named(new QPushButton(page), "btnAssociated");
    scanFeedback = named(new QLabel(page), "scanFeedback");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnScanScanning);
    buttons->addWidget(btnAssociated);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(listView);
    layout->addLayout(buttons);
    layout->addWidget(scanFeedback);
    connect(btnScanScanning, &QPushButton::clicked, this, &TEthSettingForm::btnScanScanningClick);
    connect(btnAssociated, &QPushButton::clicked, this, &TEthSettingForm::btnAssociatedClick);
    return page;
}

void TEthSettingForm::ReplaceLanguage()
{
    setWindowTitle(Text("Ethernet") + QLatin1Char(' ') + Text("Setting"));
    rbChange->setText(Text("Change"));
    rbSetting->setText(Text("Setting"));
    rbScan->setText(Text("Scanning"));
    cLable->setText(Text("EthSettingHelpA"));
    sLabel->setText(Text("EthSettingHelpB"));
    // The lists hold the labels of the change page and the set page alike.
    for (QLabel* label : m_ipLabels)
        label->setText(Text("IPAddress"));
    for (QLabel* label : m_maskLabels)
        label->setText(Text("NetMark"));
    for (QLabel* label : m_gatewayLabels)
        label->setText(Text("RouterAddress"));
    btnChangeApply->setText(Text("OK"));
    useMac->setText(Text("MACAddress"));
    screenCount->setTitle(Text("ScreenCount"));
    rbUDP->setText(Text("Single"));
    rbTCP->setText(Text("Multi"));
    btnSettingApply->setText(Text("Setting"));
    // The captions must follow the order of the Column enum, by which AddScanRow fills the cells
    // and btnAssociatedClick reads them.
    listView->setHeaderLabels(
        {Text("Associated"), Text("MACAddress"), Text("IPAddress"), Text("NetMark"), Text("RouterAddress")});
    btnScanScanning->setText(Text("Scanning"));
    btnAssociated->setText(Text("Associated"));
}

void TEthSettingForm::showEvent(QShowEvent* event)
{
    FormShow();
    NetToolDialog::showEvent(event);
}

void TEthSettingForm::FormShow()
{
    // Checking a button in code emits no clicked signal, so rbChangeClick does not run and the
    // page has to be switched separately. Every showing therefore begins on the change page.
    rbChange->setChecked(true);
    pages->setCurrentIndex(ChangePage);
}

void TEthSettingForm::rbChangeClick()
{
    // Connected to all three buttons. The checked one names its page through "Tag"; rbScan, for
    // example, leads to page 2.
    for (QRadioButton* button : {rbChange, rbSetting, rbScan}) {
        if (button->isChecked())
            pages->setCurrentIndex(button->property("Tag").toInt());
    }
}

void TEthSettingForm::MakeRandomMac()
{
    // The bytes and the displayed text change together here, so the address on screen is the one
    // that will be sent.
    m_mac = AddressSetPayload::RandomMac();
    esMacAddr->setText(AddressSetPayload::MacText(m_mac, QStringLiteral(" - ")));
}

void TEthSettingForm::useMacClick()
{
    esMacAddr->setEnabled(useMac->isChecked());
    esGetMac->setEnabled(useMac->isChecked());
}

void TEthSettingForm::GetMACClick()
{
    MakeRandomMac();
}

void TEthSettingForm::Store(const QString& ip, const QString& mask, const QString& gateway)
{
    m_ethernet.hostAddr = ip.trimmed();
    m_ethernet.netMark = mask.trimmed();
    m_ethernet.routerAddr = gateway.trimmed();
}

void TEthSettingForm::btnChangeApplyClick()
{
    // The parsed numbers serve only as a check; the setting keeps the text. On failure the user
    // has already been told which field is wrong, and the form stays open.
    if (!ParseAddresses(ecIPAddr->text(), ecNetMask->text(), ecGateWay->text()))
        return;
    Store(ecIPAddr->text(), ecNetMask->text(), ecGateWay->text());
    accept();
}

void TEthSettingForm::btnSettingApplyClick()
{
    const auto addresses = ParseAddresses(esIPAddr->text(), esNetMask->text(), esGateWay->text());
    if (!addresses)
        return;
    // The order is address, mask, gateway, as ParseAddresses returns them.
    const QByteArray data = AddressSetPayload::Build((*addresses)[0], (*addresses)[1], (*addresses)[2], m_mac);
    // "Single" reaches the one controller on the wire by broadcast, whatever
    // the screen's mode; "Multi" the controller at the screen's host address.
    NETHERNETTYPE target = m_ethernet;
    // Only the copy gets the new mode, so the screen's own mode is kept. The copy also carries the
    // stored host address, not the one just typed.
    target.mode = rbUDP->isChecked() ? NETHERNETTYPE::ModeBroadcast : NETHERNETTYPE::ModeAddressed;
    // The first argument tells whether the MAC address in the payload counts. If the host address
    // gives no route, Post reports that through OnNetLog.
    Post(ScreenRequest::RouteFor(target), 14,
         useMac->isChecked() ? AddressSetPayload::WithMac : AddressSetPayload::WithoutMac,
         AddressSetPayload::AnyDevice, data);
}

void TEthSettingForm::btnScanScanningClick()
{
    // Answers are appended as they arrive, so rows of an earlier scan would otherwise mix with the
    // new ones.
    listView->clear();
    Post(Broadcast(), 17, 0, 0);
    // Stays disabled while scan records come in. OnNetLog enables it again on a reply of another
    // kind that arrives while the scan page is chosen.
    btnScanScanning->setEnabled(false);
    StatusLine::Show(scanFeedback, Text("Scanning") + QStringLiteral("..."), WinColor(WinColor::Success));
}

void TEthSettingForm::btnAssociatedClick()
{
    const QTreeWidgetItem* row = listView->currentItem();
    // The current item can exist without being selected, so both are tested before its addresses
    // are taken.
    if (!row || !row->isSelected()) {
        ShowMessage(Text("PleaseSelectAItem"), false);
        return;
    }
    // This changes only the setting held here; nothing is sent to the controller.
    Store(row->text(ColIp), row->text(ColMask), row->text(ColGateway));
    accept();
}

void TEthSettingForm::OnNetLog(const QString& text, WinColor colour, QIODevice* data)
{
    const bool success = colour.value() == WinColor::Success;
    // The reply goes to the page chosen when it arrives. With the change page chosen, neither
    // branch applies and the reply is not shown.
    if (rbSetting->isChecked()) {
        // Every reply is displayed here, but storing needs the success colour, no data stream and
        // the exact translated success text, since the reply carries no command number at this
        // point.
        StatusLine::Show(sFeedback, StatusLine::Text(QTime::currentTime(), text), colour);
        // Only the controller's confirmation of the addresses stores them; a
        // scan answer arriving on this page confirms nothing.
        if (success && !data && text == Text("EthernetAddressSettingSuccess"))
            Store(esIPAddr->text(), esNetMask->text(), esGateWay->text());
    } else if (rbScan->isChecked()) {
        // A record adds one row and leaves the button disabled, so that more controllers can
        // answer the same scan.
        if (success && data) {
            // Every screen is accepted here, though MatchingScreen still passes over those in
            // broadcast mode.
            AddScanRow(listView, scanFeedback, data, [](const NqzFile&) { return true; });
            return;
        }
        // Any other reply, an error included, allows a new scan.
        btnScanScanning->setEnabled(true);
        StatusLine::Show(scanFeedback, StatusLine::Text(QTime::currentTime(), text), colour);
    }
}
