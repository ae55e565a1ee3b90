#pragma once

#include "AddressSetPayload.h"
#include "NetToolDialog.h"

struct NETHERNETTYPE;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

// The network addresses of one screen: changed in its document only, set in
// the controller by network command 14 (stored once the controller
// confirms), or taken from a controller found by a scan (command 17).
// Created for one use on the screen's network setting, which it writes.
class TEthSettingForm : public NetToolDialog
{
    Q_OBJECT
public:
    TEthSettingForm(NETHERNETTYPE& ethernet, QWidget* owner, NetToolContext context);

    void ReplaceLanguage();
    void MakeRandomMac();
    // Text to a 32-bit address in network order; empty for "invalid".
    static std::optional<std::uint32_t> ParseAddress(const QString& text)
    {
        return AddressSetPayload::ParseAddress(text);
    }
    void OnNetLog(const QString& text, WinColor colour, QIODevice* data) override;

    // The generated MAC address, M1 to M6.
    const AddressSetPayload::Mac& Mac() const { return m_mac; }

    QRadioButton* rbChange = nullptr;
    QRadioButton* rbSetting = nullptr;
    QRadioButton* rbScan = nullptr;
    QStackedWidget* pages = nullptr;

    QLabel* cLable = nullptr;
    QLineEdit* ecIPAddr = nullptr;
    QLineEdit* ecNetMask = nullptr;
    QLineEdit* ecGateWay = nullptr;
    QPushButton* btnChangeApply = nullptr;

    QLineEdit* esIPAddr = nullptr;
    QLineEdit* esNetMask = nullptr;
    QLineEdit* esGateWay = nullptr;
    QCheckBox* useMac = nullptr;
    QLineEdit* esMacAddr = nullptr;
    QPushButton* esGetMac = nullptr;
    QGroupBox* screenCount = nullptr;
    QRadioButton* rbUDP = nullptr;
    QRadioButton* rbTCP = nullptr;
    QLabel* sLabel = nullptr;
    QPushButton* btnSettingApply = nullptr;
    QLabel* sFeedback = nullptr;

    QTreeWidget* listView = nullptr;
    QPushButton* btnScanScanning = nullptr;
    QPushButton* btnAssociated = nullptr;
    QLabel* scanFeedback = nullptr;

public slots:
    void FormShow();
    void rbChangeClick();
    void useMacClick();
    void GetMACClick();
    void btnChangeApplyClick();
    void btnSettingApplyClick();
    void btnScanScanningClick();
    void btnAssociatedClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildChangePage();
    QWidget* BuildSetPage();
    QWidget* BuildScanPage();
    void Store(const QString& ip, const QString& mask, const QString& gateway);

    NETHERNETTYPE& m_ethernet;
    AddressSetPayload::Mac m_mac{};
    QList<QLabel*> m_ipLabels, m_maskLabels, m_gatewayLabels;
};
