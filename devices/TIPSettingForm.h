#pragma once

#include "NetToolDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The network tool that does not depend on the current screen: it finds the
// controllers on the local network (command 17) and gives one of them new
// addresses by a broadcast that names it by its MAC (command 14, 28-byte
// form), or associates it with an open screen, whose document then takes
// the controller's addresses. Created once at start-up and kept.
class TIPSettingForm : public NetToolDialog
{
    Q_OBJECT
public:
    TIPSettingForm(QWidget* owner, NetToolContext context);

    void ReplaceLanguage();
    static std::optional<std::uint32_t> ParseAddress(const QString& text);
    void OnNetLog(const QString& text, WinColor colour, QIODevice* data) override;

    QTreeWidget* listView = nullptr;
    QPushButton* btnScan = nullptr;
    QWidget* AdvPanel1 = nullptr;
    QLabel* AssociatedLabel = nullptr;
    QComboBox* AssociatedList = nullptr;
    QCheckBox* IPAddrReSetting = nullptr;
    QWidget* ipPanel = nullptr;
    QLineEdit* editIPAddr = nullptr;
    QLineEdit* editNetMask = nullptr;
    QLineEdit* editGateWay = nullptr;
    QCheckBox* useMac = nullptr;
    QLineEdit* editMacAddr = nullptr;
    QPushButton* GetMac = nullptr;
    QPushButton* btnSetting = nullptr;
    QLabel* Feedback = nullptr;

public slots:
    void FormShow();
    void btnScanClick();
    void listViewClick();
    void IPAddrReSettingClick();
    void useMacClick();
    void GetMacClick();
    void btnSettingClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* SelectedRow() const;
    // Screens that may be associated: reached by Ethernet, with an own address.
    static bool Associable(const NqzFile& screen);
    void SetAddressOnDevice(QTreeWidgetItem* row);
    void AssociateRow(QTreeWidgetItem* row, const QString& screenName);
    void TakeSetAddresses(QTreeWidgetItem* row);

    QLabel* m_ipLabel = nullptr;
    QLabel* m_maskLabel = nullptr;
    QLabel* m_gatewayLabel = nullptr;
};
