#pragma once

#include "WinColor.h"

#include <QDialog>

#include <functional>
#include <optional>

class NCommBox;
class NLanguage;
class NSetting;
class NqzFile;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTabWidget;
struct NETHERNETTYPE;

// How the program reaches the current screen's controller: for a serial
// model the port, opening and closing it, the baud rate with its detection
// and the controller's baud-rate change, and the packet size; for an Ethernet
// model the screen's network mode and host address. Created once at start-up
// and shown modally; port, rate and packet size are application settings,
// the network mode belongs to the screen's document.
class TNCommSettingForm : public QDialog
{
    Q_OBJECT
public:
    TNCommSettingForm(QWidget* owner, NCommBox& commBox, NSetting& settings, const NLanguage& language,
                      std::function<NqzFile*()> currentScreen);

    void FillPortList();
    void ReplaceLanguage();
    void ShowPortState(bool open);
    void ShowNetMode(int mode);
    // The dialog's status writer, the serial box's dialog sink while shown.
    void OnCommLog(const QString& text, WinColor colour);
    // True while a detection runs; the detection button ignores clicks then.
    bool Detecting() const { return m_detecting; }

    // Refreshes the main window's communication status after closing.
    std::function<void()> UpdateCommStatus;
    // The Ethernet settings dialog on a screen's network setting, shown
    // modally; without it the Ethernet button stays disabled.
    std::function<void(NETHERNETTYPE&)> EthSettingDialog;

    QStackedWidget* outerPages = nullptr;
    QWidget* serialPage = nullptr;
    QWidget* networkPage = nullptr;
    QTabWidget* serialTabs = nullptr;
    QWidget* basicTab = nullptr;
    QWidget* advancedTab = nullptr;
    QLabel* commLabel = nullptr;
    QComboBox* CommPort = nullptr;
    QPushButton* SearchPort = nullptr;
    QPushButton* CommActive = nullptr;
    QLabel* baudrateLabel = nullptr;
    QLineEdit* Baudrate = nullptr;
    QPushButton* Detection = nullptr;
    QLabel* feedback = nullptr;
    QPushButton* alterBaudrate = nullptr;
    QGroupBox* baudrateGroup = nullptr;
    QComboBox* BaudrateList = nullptr;
    QPushButton* BaudrateSetting = nullptr;
    QLabel* packetLabel = nullptr;
    QSlider* packetSize = nullptr;
    QRadioButton* simplifyBox = nullptr;
    QRadioButton* CustomizeBox = nullptr;
    QStackedWidget* netPages = nullptr;
    QLabel* SimplifyInfo = nullptr;
    QLabel* hostLabel = nullptr;
    QLineEdit* HostAddr = nullptr;
    QPushButton* EthSetting = nullptr;

public slots:
    void FormShow();
    void FormClose();
    void SearchPortClick();
    void CommActiveClick();
    void DetectionClick();
    void BaudrateSettingClick();
    void CommPortChange();
    void alterBaudrateClick();
    void simplifyBoxClick(int tag);
    void EthSettingClick();

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString Text(const char* key) const;
    void OpenSelectedPort();
    void OnActiveChanged(bool open);
    void OnDetectEnded();
    void EndDetection();
    void BuildSerialPage();
    void BuildNetworkPage();

    NCommBox& m_commBox;
    NSetting& m_settings;
    const NLanguage& m_language;
    std::function<NqzFile*()> m_currentScreen;
    int m_translatedLanguage = -1;
    NqzFile* m_screen = nullptr;
    bool m_detecting = false;
    // The box's port when a detection opened the chosen one, until it ends.
    std::optional<QString> m_portBeforeDetect;
};
