/*
 * Joins a dialog to the serial box and to the network, with both kinds of report ending in
 * WriteStatus. The constructor registers for replies, showing fills the form, and closing detaches
 * the sinks and saves. Derived dialogs supply the form's content and call InstallSinks when they
 * want serial reports.
 */
#include "DeviceDialog.h"

#include "CaptionRoom.h"
#include "HandleCommMessage.h"
#include "NCARDTYPE.h"
#include "NCommBox.h"
#include "NLanguage.h"
#include "NqzFile.h"
#include "QtNetWindowHost.h"
#include "ScreenRequest.h"

#include <QIODevice>
#include <QLayout>

DeviceDialog::DeviceDialog(QWidget* owner, DeviceDialogContext context)
    : QDialog(owner), m_context(std::move(context))
{
    CaptionRoom::TitleRoom(this);
    // Without a host the handle stays 0 and the dialog is no reply window.
    if (m_context.netHost)
        m_window = m_context.netHost->Register(this);
}

DeviceDialog::~DeviceDialog()
{
    // A sink left behind would call into a destroyed dialog.
    if (m_sinksInstalled)
        ClearSinks();
}

bool DeviceDialog::event(QEvent* event)
{
    if (HandleCommMessage(m_context.language, event,
                          [this](const QString& text, WinColor colour, QIODevice*) { WriteStatus(text, colour); }))
        return true;
    return QDialog::event(event);
}

void DeviceDialog::done(int result)
{
    // Detached before saving, so that no serial report reaches the dialog through these sinks
    // while it closes.
    ClearSinks();
    SaveScreen();
    QDialog::done(result);
}

void DeviceDialog::showEvent(QShowEvent* event)
{
    FormShow();
    // The texts FormShow filled in take their room now, before the window is
    // mapped and placed, not in a resize after it is on the screen.
    if (layout())
        layout()->activate();
    QDialog::showEvent(event);
}

void DeviceDialog::InstallSinks()
{
    m_context.commBox.SetDialogStatusSink([this](const QString& text, WinColor colour) { WriteStatus(text, colour); });
    m_context.commBox.SetDialogProgressSink({});
    m_sinksInstalled = true;
}

void DeviceDialog::ClearSinks()
{
    m_context.commBox.SetDialogStatusSink({});
    m_context.commBox.SetDialogProgressSink({});
    m_sinksInstalled = false;
}

QString DeviceDialog::Text(const char* key) const
{
    return m_context.language.GetParam(QString::fromLatin1(key));
}

NqzFile* DeviceDialog::CurrentScreen() const
{
    // The function itself may be unset, and calling an empty std::function throws; callers get
    // null in that case too.
    return m_context.currentScreen ? m_context.currentScreen() : nullptr;
}

bool DeviceDialog::HasSerial(const NqzFile& screen)
{
    // The mask holds one bit for each way: 5 means serial and Ethernet, 2 neither of them.
    return screen.GetCardCommMask() & NCARDTYPE::WaySerial;
}

bool DeviceDialog::HasNetwork(const NqzFile& screen)
{
    return screen.GetCardCommMask() & NCARDTYPE::WayEthernet;
}

void DeviceDialog::PostToScreen(const NqzFile& screen, std::uint32_t command, const QByteArray& data,
                                std::uint16_t argA)
{
    // No reply will come for a request that was not sent, so the error is fed through the same
    // handler here and the user sees it like one from the library.
    if (!ScreenRequest::Post(screen.ethernet, command, data, m_window, argA))
        HandleCommMessage(m_context.language, NET_MSG_ERROR, ScreenRequest::BadAddressError,
                          [this](const QString& text, WinColor colour, QIODevice*) { WriteStatus(text, colour); });
}
