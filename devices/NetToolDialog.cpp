/*
 * Carries network requests and their replies for the dialogs derived from NetToolDialog.
 * Registering with the host yields the window handle that Post puts into its packets; replies come
 * back as events, which event() turns into a text, a colour and perhaps a data stream for the
 * derived OnNetLog. The other helpers check typed addresses before a request is built and turn a
 * scan answer into a list row matched against the open screens.
 */
#include "NetToolDialog.h"

#include "AddressSetPayload.h"
#include "CaptionRoom.h"
#include "DeviceScanRecord.h"
#include "HandleCommMessage.h"
#include "NLanguage.h"
#include "NqzFile.h"
#include "QtNetWindowHost.h"
#include "StatusLine.h"

#include <QIODevice>
#include <QTime>
#include <QTreeWidget>

NetToolDialog::NetToolDialog(QWidget* owner, NetToolContext context) : QDialog(owner), m_context(std::move(context))
{
    CaptionRoom::TitleRoom(this);
    // Without a host the handle stays 0, the value given in the class.
    if (m_context.netHost)
        m_window = m_context.netHost->Register(this);
}

bool NetToolDialog::event(QEvent* event)
{
    // An event taken as a network message ends here. Everything else must reach QDialog, or the
    // dialog would lose its ordinary event handling.
    if (HandleCommMessage(m_context.language, event,
                          [this](const QString& text, WinColor colour, QIODevice* data) { OnNetLog(text, colour, data); }))
        return true;
    return QDialog::event(event);
}

QString NetToolDialog::Text(const char* key) const
{
    return m_context.language.GetParam(QString::fromLatin1(key));
}

void NetToolDialog::ShowMessage(const QString& text, bool error)
{
    if (m_context.notices.message)
        m_context.notices.message(this, windowTitle(), text, error);
}

std::optional<std::array<std::uint32_t, 3>> NetToolDialog::ParseAddresses(const QString& ip, const QString& mask,
                                                                          const QString& gateway)
{
    // The order fixes the places in the result (0 address, 1 mask, 2 gateway) and which caption is
    // reported: with a bad mask and a bad gateway the user sees only the one for "NetMark".
    const std::pair<const QString*, const char*> fields[] = {
        {&ip, "IPAddress"}, {&mask, "NetMark"}, {&gateway, "RouterAddress"}};
    std::array<std::uint32_t, 3> addresses{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<std::uint32_t> address = AddressSetPayload::ParseAddress(*fields[i].first);
        if (!address) {
            ShowMessage(QStringLiteral("ERROR : ") + Text(fields[i].second), true);
            return std::nullopt;
        }
        addresses[i] = *address;
    }
    return addresses;
}

ScreenRequest::Route NetToolDialog::Broadcast()
{
    // A screen in broadcast mode is reached the way every scan goes.
    return *ScreenRequest::RouteFor(NETHERNETTYPE{});
}

void NetToolDialog::Post(const std::optional<ScreenRequest::Route>& route, std::uint32_t command, std::uint16_t argA,
                         std::uint16_t argB, const QByteArray& data)
{
    // No packet is built without a route. The error takes the same translation as a library reply,
    // so derived dialogs need no second error path.
    if (!route) {
        HandleCommMessage(m_context.language, NET_MSG_ERROR, ScreenRequest::BadAddressError,
                          [this](const QString& text, WinColor colour, QIODevice* stream) { OnNetLog(text, colour, stream); });
        return;
    }
    const NetPacket packet = ScreenRequest::Packet(*route, command, data, m_window, argA, argB);
    // The packet is a local variable, so this pointer is good only until Post returns.
    m_context.poster(&packet);
}

QString NetToolDialog::MatchingScreen(const QString& ip, const QString& mask, const QString& gateway,
                                      const std::function<bool(const NqzFile&)>& eligible) const
{
    QString name;
    if (!m_context.openScreens)
        return name;
    for (const NqzFile* screen : m_context.openScreens()) {
        const NETHERNETTYPE& e = screen->ethernet;
        if (e.mode != NETHERNETTYPE::ModeBroadcast && eligible(*screen) && e.hostAddr == ip && e.netMark == mask
            && e.routerAddr == gateway)
            name = screen->GetFileName();
    }
    return name;
}

void NetToolDialog::AddScanRow(QTreeWidget* list, QLabel* feedback, QIODevice* data,
                               const std::function<bool(const NqzFile&)>& eligible)
{
    // Reading the record first means that a short answer leaves no blank row behind.
    const std::optional<DeviceScanRecord> record = DeviceScanRecord::Read(data->readAll());
    if (!record) {
        StatusLine::Show(feedback,
                         StatusLine::Text(QTime::currentTime(), QStringLiteral("Error ( short scan answer )")),
                         WinColor(WinColor::Error));
        return;
    }
    // Constructing the item with the list as parent appends it and gives the list ownership.
    auto* row = new QTreeWidgetItem(list);
    row->setText(ColMac, record->MacText());
    row->setText(ColIp, record->IpText());
    row->setText(ColMask, record->MaskText());
    row->setText(ColGateway, record->GatewayText());
    row->setText(ColAssociated,
                 MatchingScreen(record->IpText(), record->MaskText(), record->GatewayText(), eligible));
}
