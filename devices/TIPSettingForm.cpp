/*
 * Lists the controllers that answer a broadcast scan and lets the user give the selected one new
 * addresses or tie it to an open screen. A scan locks the controls, OnNetLog adds a row for each
 * answer and unlocks them at the completion report. btnSettingClick then either broadcasts the new
 * addresses or copies the row's addresses into the screen's document. New addresses enter the row
 * only when the success report arrives, through TakeSetAddresses, which also carries out a chosen
 * association. The tree rows hold the state: the edits are filled from them, and documents take
 * their addresses from them.
 */
#include "TIPSettingForm.h"

#include "AddressSetPayload.h"
#include "CaptionRoom.h"
#include "NCARDTYPE.h"
#include "NqzFile.h"
#include "StatusLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIODevice>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Returns the widget it was given, so that creating, naming and storing it fit in one expression.
template<typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

constexpr std::uint32_t SetAddressCommand = 14;
constexpr std::uint32_t ScanCommand = 17;

} // namespace

TIPSettingForm::TIPSettingForm(QWidget* owner, NetToolContext context) : NetToolDialog(owner, std::move(context))
{
    setObjectName(QStringLiteral("TIPSettingForm"));
    listView = named(new QTreeWidget(this), "listView");
    listView->setColumnCount(5);
    listView->setRootIsDecorated(false);
    listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse events of an item view go to its viewport, so a filter on listView itself would not
    // see the clicks.
    listView->viewport()->installEventFilter(this);
    listView->setMinimumWidth(420);
    btnScan = named(new QPushButton(this), "btnScan");

    AdvPanel1 = named(new QWidget(this), "AdvPanel1");
    AssociatedLabel = named(new QLabel(AdvPanel1), "AssociatedLabel");
    AssociatedList = named(new QComboBox(AdvPanel1), "AssociatedList");
    IPAddrReSetting = named(new QCheckBox(AdvPanel1), "IPAddrReSetting");
    ipPanel = named(new QWidget(AdvPanel1), "ipPanel");
    editIPAddr = named(new QLineEdit(ipPanel), "editIPAddr");
    editNetMask = named(new QLineEdit(ipPanel), "editNetMask");
    editGateWay = named(new QLineEdit(ipPanel), "editGateWay");
    useMac = named(new QCheckBox(ipPanel), "useMac");
    editMacAddr = named(new QLineEdit(ipPanel), "editMacAddr");
    editMacAddr->setReadOnly(true);
    GetMac = named(new QPushButton(QStringLiteral("..."), ipPanel), "GetMac");
    btnSetting = named(new QPushButton(AdvPanel1), "btnSetting");
    Feedback = named(new QLabel(this), "Feedback");

    // Created without text, like the buttons and check boxes; ReplaceLanguage fills them in at
    // each FormShow.
    m_ipLabel = new QLabel(ipPanel);
    m_maskLabel = new QLabel(ipPanel);
    m_gatewayLabel = new QLabel(ipPanel);
    auto* addresses = new QFormLayout(ipPanel);
    addresses->addRow(m_ipLabel, editIPAddr);
    addresses->addRow(m_maskLabel, editNetMask);
    addresses->addRow(m_gatewayLabel, editGateWay);
    auto* mac = new QHBoxLayout;
    mac->addWidget(editMacAddr);
    mac->addWidget(GetMac);
    addresses->addRow(useMac, mac);

    auto* association = new QHBoxLayout;
    association->addWidget(AssociatedLabel);
    association->addWidget(AssociatedList, 1);
    auto* panel = new QVBoxLayout(AdvPanel1);
    panel->addLayout(association);
    panel->addWidget(IPAddrReSetting, 0, Qt::AlignLeft);
    panel->addWidget(ipPanel);
    panel->addWidget(btnSetting);

    auto* right = new QVBoxLayout;
    right->addWidget(btnScan);
    right->addWidget(AdvPanel1);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(listView, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Feedback);

    connect(btnScan, &QPushButton::clicked, this, &TIPSettingForm::btnScanClick);
    // clicked is emitted for user actions but not for setChecked(), so code that changes a check
    // box must call the matching slot itself, as listViewClick and IPAddrReSettingClick do.
    connect(IPAddrReSetting, &QCheckBox::clicked, this, &TIPSettingForm::IPAddrReSettingClick);
    connect(useMac, &QCheckBox::clicked, this, &TIPSettingForm::useMacClick);
    connect(GetMac, &QPushButton::clicked, this, &TIPSettingForm::GetMacClick);
    connect(btnSetting, &QPushButton::clicked, this, &TIPSettingForm::btnSettingClick);
    // Brings the panel into line with the unticked box: the address fields start disabled.
    IPAddrReSettingClick();
    CaptionRoom::FitLists(this);
}

std::optional<std::uint32_t> TIPSettingForm::ParseAddress(const QString& text)
{
    return AddressSetPayload::ParseAddress(text);
}

void TIPSettingForm::ReplaceLanguage()
{
    setWindowTitle(Text("mIPManagmentTools"));
    // The order of the labels is the order of the columns and has to agree with the Col constants
    // used to read and write the rows.
    listView->setHeaderLabels(
        {Text("Associated"), Text("MACAddress"), Text("IPAddress"), Text("NetMark"), Text("RouterAddress")});
    btnScan->setText(Text("Scanning"));
    AssociatedLabel->setText(Text("Associated"));
    IPAddrReSetting->setText(Text("IPResetting"));
    m_ipLabel->setText(Text("IPAddress"));
    m_maskLabel->setText(Text("NetMark"));
    m_gatewayLabel->setText(Text("RouterAddress"));
    useMac->setText(Text("MACAddress"));
    btnSetting->setText(Text("Setting"));
}

void TIPSettingForm::showEvent(QShowEvent* event)
{
    // Runs at every show event, so the texts follow the current language and the list of open
    // screens is fresh, while the chosen association falls back to the first entry.
    FormShow();
    NetToolDialog::showEvent(event);
}

bool TIPSettingForm::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the list, on a row or beside the rows; the list selects on
    // the press, so at the release the selection is the clicked one.
    if (watched == listView->viewport() && event->type() == QEvent::MouseButtonRelease)
        listViewClick();
    // The release is passed on rather than consumed, so the list still handles it as usual.
    return NetToolDialog::eventFilter(watched, event);
}

bool TIPSettingForm::Associable(const NqzFile& screen)
{
    // Tests the Ethernet bit alone. FormShow additionally leaves out screens in ModeBroadcast,
    // while AddScanRow receives just this test.
    return screen.GetCardCommMask() & NCARDTYPE::WayEthernet;
}

void TIPSettingForm::FormShow()
{
    ReplaceLanguage();
    AssociatedList->clear();
    // Entry 0 stands for no association. Other methods therefore test currentIndex() > 0, which
    // also rules out -1, the index of an empty choice.
    AssociatedList->addItem(QStringLiteral("--- ") + Text("DontChange") + QStringLiteral(" ---"));
    if (m_context.openScreens) {
        for (const NqzFile* screen : m_context.openScreens()) {
            if (Associable(*screen) && screen->ethernet.mode != NETHERNETTYPE::ModeBroadcast)
                AssociatedList->addItem(screen->GetFileName());
        }
    }
    AssociatedList->setCurrentIndex(0);
}

void TIPSettingForm::btnScanClick()
{
    // The old rows go before the request is posted, so that the list holds answers to this scan
    // only. The panel and the button stay disabled until OnNetLog sees the "ScanningComplete"
    // text.
    listView->clear();
    Post(Broadcast(), ScanCommand, 0, 0);
    AdvPanel1->setEnabled(false);
    btnScan->setEnabled(false);
    StatusLine::Show(Feedback, Text("Scanning") + QStringLiteral("......"), WinColor(WinColor::Success));
}

// A view keeps its current item and its selection separately, so a current row counts only while
// it is selected too. Callers must expect null.
QTreeWidgetItem* TIPSettingForm::SelectedRow() const
{
    QTreeWidgetItem* row = listView->currentItem();
    return row && row->isSelected() ? row : nullptr;
}

void TIPSettingForm::listViewClick()
{
    // Each click drops a pending address change, so that new addresses have to be requested again
    // for the row now selected. setChecked() emits no clicked signal, hence the direct call.
    IPAddrReSetting->setChecked(false);
    IPAddrReSettingClick();
    const QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        for (QLineEdit* edit : {editIPAddr, editNetMask, editGateWay, editMacAddr})
            edit->clear();
        AssociatedList->setCurrentIndex(0);
        return;
    }
    editIPAddr->setText(row->text(ColIp));
    editNetMask->setText(row->text(ColMask));
    editGateWay->setText(row->text(ColGateway));
    editMacAddr->setText(row->text(ColMac));
    // An empty first column names no screen, not the "don't change" entry.
    const QString name = row->text(ColAssociated);
    // findText gives -1 for a name that is not in the list, for example a screen that is no longer
    // open; btnSettingClick then associates nothing.
    AssociatedList->setCurrentIndex(name.isEmpty() ? -1 : AssociatedList->findText(name, Qt::MatchExactly));
}

void TIPSettingForm::IPAddrReSettingClick()
{
    // Unticking the box also unticks useMac, so a later address change starts without a new MAC
    // unless the user asks for one again.
    if (!IPAddrReSetting->isChecked()) {
        useMac->setChecked(false);
        useMacClick();
    }
    ipPanel->setEnabled(IPAddrReSetting->isChecked());
}

void TIPSettingForm::useMacClick()
{
    editMacAddr->setEnabled(useMac->isChecked());
    GetMac->setEnabled(useMac->isChecked());
}

void TIPSettingForm::GetMacClick()
{
    // Fills the edit only; the controller learns of the new MAC when btnSetting is clicked with
    // useMac ticked.
    editMacAddr->setText(AddressSetPayload::MacText(AddressSetPayload::RandomMac(), QStringLiteral("-")));
}

void TIPSettingForm::btnSettingClick()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        ShowMessage(Text("PleaseSelectAItem"), false);
        return;
    }
    // An address change takes precedence. An association chosen along with it waits for the
    // controller's success report, since the document should receive the addresses that were set.
    if (IPAddrReSetting->isChecked()) {
        SetAddressOnDevice(row);
        return;
    }
    if (AssociatedList->currentIndex() > 0)
        AssociateRow(row, AssociatedList->currentText());
}

void TIPSettingForm::SetAddressOnDevice(QTreeWidgetItem* row)
{
    const auto addresses = ParseAddresses(editIPAddr->text(), editNetMask->text(), editGateWay->text());
    if (!addresses)
        return;
    // The edit holds the MAC to set, the row the MAC by which the controller is found. Both must
    // parse even when useMac is off, because both go into the data; the WithMac or WithoutMac
    // argument carries the choice.
    const std::optional<AddressSetPayload::Mac> mac = AddressSetPayload::MacFromText(editMacAddr->text());
    const std::optional<AddressSetPayload::Mac> target = AddressSetPayload::MacFromText(row->text(ColMac));
    if (!mac || !target) {
        ShowMessage(QStringLiteral("ERROR : ") + Text("MACAddress"), true);
        return;
    }
    // The broadcast reaches every controller; the target MAC picks the one.
    Post(Broadcast(), SetAddressCommand,
         useMac->isChecked() ? AddressSetPayload::WithMac : AddressSetPayload::WithoutMac,
         AddressSetPayload::NamedDevice,
         AddressSetPayload::BuildForDevice((*addresses)[0], (*addresses)[1], (*addresses)[2], *mac, *target));
}

void TIPSettingForm::AssociateRow(QTreeWidgetItem* row, const QString& screenName)
{
    if (!m_context.openScreens)
        return;
    // The search does not stop at the first hit: every open screen with this file name takes the
    // addresses. They are copied from the row, so the row must be up to date before the call.
    for (NqzFile* screen : m_context.openScreens()) {
        if (screen->GetFileName() != screenName)
            continue;
        screen->ethernet.hostAddr = row->text(ColIp);
        screen->ethernet.netMark = row->text(ColMask);
        screen->ethernet.routerAddr = row->text(ColGateway);
        row->setText(ColAssociated, screenName);
    }
}

void TIPSettingForm::OnNetLog(const QString& text, WinColor colour, QIODevice* data)
{
    // A success report with data is one scan answer and becomes a row; it writes no status line
    // here.
    if (colour.value() == WinColor::Success && data) {
        AddScanRow(listView, Feedback, data, &TIPSettingForm::Associable);
        return;
    }
    StatusLine::Show(Feedback, StatusLine::Text(QTime::currentTime(), text), colour);
    // Reports are recognised by their translated text, so these comparisons work only if the
    // sender took its text from the same key in the same language.
    if (text == Text("ScanningComplete")) {
        AdvPanel1->setEnabled(true);
        btnScan->setEnabled(true);
    } else if (text == Text("EthernetAddressSettingSuccess")) {
        if (QTreeWidgetItem* row = SelectedRow())
            TakeSetAddresses(row);
    }
}

void TIPSettingForm::TakeSetAddresses(QTreeWidgetItem* row)
{
    // The columns are written before the association, because AssociateRow copies them into the
    // document. Blanks around the typed addresses are cut off, so they reach neither the row nor
    // the document.
    row->setText(ColMac, editMacAddr->text());
    row->setText(ColIp, editIPAddr->text().trimmed());
    row->setText(ColMask, editNetMask->text().trimmed());
    row->setText(ColGateway, editGateWay->text().trimmed());
    if (AssociatedList->currentIndex() > 0)
        AssociateRow(row, AssociatedList->currentText());
}
