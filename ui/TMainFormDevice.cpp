// The main window's device commands: the clock, parameter read-back and
// clearing sent straight to the current screen's controller, and the device
// dialogs.
#include "TMainForm.h"

#include <QAction>
#include <QFileDialog>
#include <QIODevice>

#include "HandleCommMessage.h"
#include "MessageService.h"
#include "NCARDTYPE.h"
#include "NCommBox.h"
#include "NControl.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NqzFile.h"
#include "ScreenRequest.h"
#include "StartupForms.h"
#include "TIPSettingForm.h"
#include "TLumiSettingForm.h"
#include "TSearchform.h"
#include "TTestForm.h"
#include "TTimeSettingForm.h"
#include "TTimingForm.h"
#include "TUpdateFirmwareForm.h"

void TMainForm::ConnectDeviceCommands()
{
    connect(adjustTime, &QAction::triggered, this, &TMainForm::adjustTimeClick);
    connect(sParamRead, &QAction::triggered, this, &TMainForm::sParamReadClick);
    connect(oClearData, &QAction::triggered, this, &TMainForm::oClearDataClick);
    connect(ClearItemsBtn, &QAction::triggered, this, &TMainForm::oClearDataClick);
    connect(oTimingSetting, &QAction::triggered, this, &TMainForm::oTimingSettingClick);
    connect(oTimeSetting, &QAction::triggered, this, &TMainForm::oTimeSettingClick);
    connect(oLumiSetting, &QAction::triggered, this, &TMainForm::oLumiSettingClick);
    connect(oScreenTest, &QAction::triggered, this, &TMainForm::oScreenTestClick);
    for (QAction* a : {searchButton, dockSearchButton})
        connect(a, &QAction::triggered, this, &TMainForm::AdvToolBarButton1Click);
    connect(oUpdateFirmware, &QAction::triggered, this, &TMainForm::oUpdateFirmwareClick);
    connect(oIPSetting, &QAction::triggered, this, &TMainForm::oIPSettingClick);
    // A port the user asked to open and that would not open is told in a box.
    connect(m_commBox.get(), &NCommBox::PortOpenFailed, this, [this](const QString& message) {
        MessageService::instance().show(this, windowTitle(), message, MessageService::Kind::Error);
    });
}

DeviceDialogContext TMainForm::DeviceContext()
{
    DeviceDialogContext context(*m_commBox, *m_language);
    context.netHost = m_netHost.get();
    context.currentScreen = [this] { return CurrentScreenDocument(); };
    context.now = [this] { return DeviceClock(); };
    context.markerPresent = [this] { return MarkerFilePresent(); };
    return context;
}

NqzFile* TMainForm::CurrentScreenDocument() const
{
    NFile* file = m_control ? m_control->GetCurrentFile() : nullptr;
    return file ? &file->Document() : nullptr;
}

void TMainForm::PostDeviceRequest(const NqzFile& screen, std::uint32_t command, const QByteArray& data)
{
    if (!ScreenRequest::Post(screen.ethernet, command, data, m_netWindow))
        HandleCommMessage(*m_language, NET_MSG_ERROR, ScreenRequest::BadAddressError,
                          [this](const QString& text, WinColor colour, QIODevice*) { OnNetLog(text, colour.value()); });
}

void TMainForm::adjustTimeClick()
{
    const QDateTime now = DeviceClock();
    const NqzFile* screen = CurrentScreenDocument();
    if (!screen)
        return;
    const quint8 ways = screen->GetCardCommMask();
    if (ways & NCARDTYPE::WaySerial)
        m_commBox->SetTime(now);
    if (ways & NCARDTYPE::WayEthernet)
        PostDeviceRequest(*screen, ScreenRequest::SetClock, ScreenRequest::ClockData(now, MarkerFilePresent()));
}

void TMainForm::sParamReadClick()
{
    const NqzFile* screen = CurrentScreenDocument();
    if (!screen)
        return;
    const quint8 ways = screen->GetCardCommMask();
    if (ways & NCARDTYPE::WaySerial)
        m_commBox->ReadParams();
    if (ways & NCARDTYPE::WayEthernet)
        PostDeviceRequest(*screen, ScreenRequest::ReadParams);
}

void TMainForm::oClearDataClick()
{
    if (!MessageService::instance().confirm(nullptr, Text(QStringLiteral("delete")),
                                            Text(QStringLiteral("DeleteThisData"))))
        return;
    const NqzFile* screen = CurrentScreenDocument();
    if (!screen)
        return;
    const quint8 ways = screen->GetCardCommMask();
    if (ways & NCARDTYPE::WaySerial)
        m_commBox->ClearData();
    if (ways & NCARDTYPE::WayEthernet)
        PostDeviceRequest(*screen, ScreenRequest::ClearData);
}

void TMainForm::oTimingSettingClick()
{
    TTimingForm form(this, DeviceContext());
    form.exec();
}

void TMainForm::oTimeSettingClick()
{
    TTimeSettingForm form(this, DeviceContext());
    form.exec();
}

void TMainForm::oLumiSettingClick()
{
    TLumiSettingForm form(this, DeviceContext());
    form.exec();
}

void TMainForm::oScreenTestClick()
{
    if (TestForm)
        TestForm->exec();
}

void TMainForm::AdvToolBarButton1Click()
{
    if (Searchform)
        Searchform->exec();
}

void TMainForm::oUpdateFirmwareClick()
{
    if (!AskPassword())
        return;
    TUpdateFirmwareForm form(this, DeviceContext(), [this](const QString& filter) {
        // The filter is given as "description|pattern"; the dialog shows the description.
        QFileDialog* dialog = OpenDialog();
        dialog->setNameFilter(filter.section(QLatin1Char('|'), 0, 0));
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return QString();
        return dialog->selectedFiles().constFirst();
    });
    form.exec();
}

void TMainForm::oIPSettingClick()
{
    if (IPSettingForm)
        IPSettingForm->exec();
}
