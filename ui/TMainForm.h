#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

#include "DeviceDialogContext.h"
#include "NEditorHost.h"
#include "Netrova.h"
#include "VantileBorderSource.h"

class IniFile;
class NCommBox;
class NControl;
class NCreateDataThread;
class NDispData;
class QtNetWindowHost;
class RichTextReport;
class SerialPortList;
class NLanguage;
class NqzFile;
class NSetting;
class QAction;
class QActionGroup;
class QFileDialog;
class QMdiArea;
class QMenu;
class QProgressBar;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QtTranslation;
class StatusMessage;
class StatusPanel;
class TipBox;

// The application's one top-level window and the owner of the objects every
// subsystem shares: settings, language, the editor root, the renderer, the
// serial box and the data-generation thread. Screen windows live in its
// multiple-document area, with the project tree on the left, the parameter
// panel below and the status bar at the bottom.
class TMainForm : public QMainWindow, public NEditorHost
{
    Q_OBJECT
public:
    // `arguments` are the command-line arguments after the program name;
    // ".qzl" files among them are opened at the first show. `serialPorts`:
    // the serial ports present; the system's when none is given.
    explicit TMainForm(const QStringList& arguments, std::shared_ptr<const SerialPortList> serialPorts = nullptr,
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    // --- services for the editor objects ---
    void ShowTip(const QString& text) override;
    void ShowTipNear(const QString& text, const QRect& near) override;
    void ShowError(const QString& text) override;
    bool Confirm(const QString& text) override;
    void SetParamFrame(QWidget* frame) override;
    void SetLanguageRefresh(std::function<void()> refresh) override;
    bool Busy() const override { return m_busy; }
    void SetBusy(bool busy) override { m_busy = busy; }
    NSetting& Settings() override { return *m_settings; }
    const NLanguage& Language() const override { return *m_language; }
    NDispData& Renderer() override { return *m_renderer; }
    bool ExecScreenSettings(NFile& file) override;
    void AddScreenWindow(TG_NWindow& window) override;
    // Pattern borders from the border-pattern library; a missing library is
    // told once on the log line, after the call that found it missing.
    BorderPatternSource* BorderPatterns() override;
    std::unique_ptr<NParamPanel> CreateParamPanel(NControl::PanelKind kind) override;

    NControl* Control() const { return m_control.get(); }
    NCommBox* CommBox() const { return m_commBox.get(); }
    NCreateDataThread* DataThread() const { return m_dataThread.get(); }
    // Where forms register for the network library's replies.
    QtNetWindowHost* NetHost() const { return m_netHost.get(); }
    // The handle under which network requests name this window for replies.
    NetWindow NetHandle() const { return m_netWindow; }
    // The two file dialogs every command and panel shares, each built when
    // first asked for: building them costs more than the rest of the window.
    QFileDialog* OpenDialog();
    QFileDialog* SaveDialog();
    QWidget* HostedPanel() const { return m_hostedPanel; }
    bool HasLanguageRefresh() const { return bool(m_languageRefresh); }
    // The language text of `key`; empty when the key is missing.
    QString Text(const QString& key) const;

    // The size of the first show on a desktop whose free area is `desktop`
    // (the design size, grown until the parameter panels have their room).
    QSize FirstShowSize(const QSize& desktop);

    void ReplaceLanguage();
    void UpdateCommStatus();
    void LanguageRefresh();

    // Report sinks of the serial box and of the network reply dispatcher.
    void OnCommLog(const QString& text, quint32 colour);
    void OnCommProgress(int value);
    void OnNetLog(const QString& text, quint32 colour);
    void OnNetProgress(int value, int flag);

    // How web links are opened; tests put a recorder here. Only http and
    // https addresses ever reach it.
    std::function<bool(const QUrl&)> UrlOpener;
    // The marker file that unlocks the firmware packaging tool.
    std::function<bool()> MarkerFilePresent;
    // Makes the other permanent forms; run once, when the window has first
    // been painted and before its start-up work, so that the window does not
    // wait for forms it does not show. When it throws, the failure is shown
    // and the window closes, which ends the program.
    std::function<void()> CreateStartupForms;
    // The PC's clock, as the device commands read it; tests pin it.
    std::function<QDateTime()> DeviceClock = [] { return QDateTime::currentDateTime(); };
    // What the device dialogs are given: the serial box, the language, the
    // network window host and the current screen.
    DeviceDialogContext DeviceContext();

    // --- components, named as the window's handlers know them ---
    QMdiArea* mdiArea = nullptr;
    QTreeWidget* treeView = nullptr;
    QWidget* addiPanel = nullptr;
    QSplitter* treeSplitter = nullptr;
    QSplitter* addiSplitter = nullptr;
    StatusPanel* commPanel = nullptr;      // status panel 0
    QProgressBar* progressPanel = nullptr; // status panel 1
    StatusMessage* logPanel = nullptr;     // status panel 2
    StatusPanel* advertPanel = nullptr;    // status panel 3
    TipBox* msg = nullptr;
    QTimer CommShow;
    QTimer advert;

    QMenu *fMenu = nullptr, *sMenu = nullptr, *oMenu = nullptr, *lMenu = nullptr, *hMenu = nullptr;
    QAction* aMenu = nullptr;
    QAction *fNew = nullptr, *fOpen = nullptr, *fSave = nullptr, *fSaveAs = nullptr, *fExportQZS = nullptr,
            *fExit = nullptr;
    QAction *sScreen = nullptr, *sComm = nullptr, *sSystem = nullptr, *sParamRead = nullptr;
    QAction *oSendProj = nullptr, *oMultipeSend = nullptr, *oClearData = nullptr, *oExportToUDisk = nullptr,
            *oIPSetting = nullptr, *oTimeSetting = nullptr, *oLumiSetting = nullptr, *oTimingSetting = nullptr,
            *oScreenTest = nullptr, *oUpdateFirmware = nullptr, *DigitalN = nullptr;
    QAction* OLhelp = nullptr;
    QActionGroup* languageGroup = nullptr;
    QList<QAction*> languageItems;

    QToolBar *addBar = nullptr, *addiBar = nullptr, *previewBar = nullptr;
    QAction *addProg = nullptr, *addText = nullptr, *addHypertext = nullptr, *addTime = nullptr,
            *addClock = nullptr, *addCount = nullptr, *addTemp = nullptr, *delUnit = nullptr;
    QAction *sendProj = nullptr, *exportFile = nullptr, *adjustTime = nullptr, *searchButton = nullptr,
            *digitalButton = nullptr, *dockSearchButton = nullptr;
    QAction* preveiwBtn = nullptr;

    QMenu *fileMenu = nullptr, *progMenu = nullptr, *regionMenu = nullptr, *ppAddRegion = nullptr;
    QAction *pfSendFile = nullptr, *pfAddProg = nullptr, *pfRename = nullptr, *pfOpenfolder = nullptr,
            *ClearItemsBtn = nullptr, *pfSave = nullptr, *pfClose = nullptr;
    QAction *ppMoveUp = nullptr, *ppMoveDown = nullptr, *ppRename = nullptr, *ppAddText = nullptr,
            *ppAddHypertext = nullptr, *ppAddTime = nullptr, *ppDelete = nullptr, *SendProgMn = nullptr;
    QAction *prRename = nullptr, *prDelete = nullptr, *prSend = nullptr;

    // The status images, by the index the status panel names.
    static constexpr int ImagePortOpen = 7;
    static constexpr int ImagePortClosed = 8;
    static constexpr int ImageEthernet = 20;
    static QIcon ListImage(int index);
    static QPixmap StatusImage(int index);

public slots:
    // Files
    void fNewClick();
    void fOpenClick();
    void fSaveClick();
    void fSaveAsClick();
    void fExitClick();
    // Tree
    void treeViewChange();
    void pfRenameClick();
    // The label a node keeps after in-place editing ended with `text`.
    QString treeViewEdited(QTreeWidgetItem* node, const QString& text);
    void delUnitClick();
    void addProgClick();
    void addTextClick(int kind);
    void ppMoveUpClick();
    void ppMoveDownClick();
    void pfCloseClick();
    void pfOpenfolderClick();
    // Language and settings
    void LSimplifiedChinese1Click(QAction* item);
    void aMenuClick();
    void sScreenClick();
    void sCommClick();
    void sSystemClick();
    // Status bar
    void CommShowTimer();
    void advertTimer();
    void OLhelpClick();
    void statusBarPanelClick(int panel);
    void statusBarPanelDblClick(int panel);
    // Sending and exporting
    void sendProjClick();
    void SendProgMnClick();
    void exportFileClick();
    void fExportQZSClick();
    void oMultipeSendClick();
    // Preview
    void preveiwBtnClick();
    // Device commands
    void adjustTimeClick();
    void sParamReadClick();
    void oClearDataClick();
    void oTimingSettingClick();
    void oTimeSettingClick();
    void oLumiSettingClick();
    void oScreenTestClick();
    void AdvToolBarButton1Click();
    void oUpdateFirmwareClick();
    void oIPSettingClick();
    void DigitalNClick();

protected:
    // Network replies for this window are turned into log texts and progress
    // before anything else sees the event.
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void LoadSettings();
    void CreateShared();
    void BuildWindow();
    void BuildMenus();
    void BuildToolBars();
    void BuildTreeMenus();
    void BuildStatusBar();
    void FollowLayoutDirection();
    void ConnectCommands();
    void ConnectSendCommands();
    void ConnectDeviceCommands();
    NqzFile* CurrentScreenDocument() const;
    void PostDeviceRequest(const NqzFile& screen, std::uint32_t command, const QByteArray& data = {});
    void FormShow();
    // Queues FormShow once after the first show.
    void QueueFormShow();
    void ShowVantileAbsence();
    void SetUpWebLinks();
    void FormClose();
    // Whether this runs in an event loop inside the one that serves the
    // window: a modal dialog's.
    bool InsideDialogLoop() const;
    void EndDialogs();
    bool AskPassword();
    void treeViewMouseDown(const QPoint& viewportPoint);
    bool OpenLink(const QString& text);
    void ShowStartupNotices();
    static int NodeLevel(const QTreeWidgetItem* node);
    // Where a tip goes that names no place: the tool button of the command
    // being run, else the tree's current node, else the tree.
    QRect TipPlace() const;
    // The room the widest parameter panel needs, in the language loaded now.
    QSize PanelsMinimum();
    // Queues FitTreeToLabels once for any number of changes to the tree.
    void QueueTreeFit();
    void FitTreeToLabels();

    QStringList m_arguments;
    QFileDialog* m_openDialog = nullptr;
    QFileDialog* m_saveDialog = nullptr;

    // Shared objects, in the order they are made.
    std::shared_ptr<const SerialPortList> m_serialPorts;
    std::unique_ptr<NSetting> m_settings;
    std::unique_ptr<NLanguage> m_language;
    std::unique_ptr<QtTranslation> m_qtTranslation; // Qt's own texts follow the language
    std::unique_ptr<NControl> m_control;
    std::unique_ptr<RichTextReport> m_report; // the renderer's report component
    std::unique_ptr<NDispData> m_renderer;
    std::unique_ptr<NCommBox> m_commBox;
    std::unique_ptr<NCreateDataThread> m_dataThread;
    std::unique_ptr<QtNetWindowHost> m_netHost;
    NetWindow m_netWindow = 0;
    QPointer<QWidget> m_hostedPanel;
    std::unique_ptr<IniFile> m_advertFile;
    quint32 m_advertCounter = 0;
    std::function<void()> m_languageRefresh;
    bool m_busy = false;
    // The command whose handler is running, so that a refusal it causes is
    // shown at the button it came from.
    QPointer<QAction> m_command;

    VantileBorderSource m_borderPatterns;
    bool m_vantileNoticePending = false;
    bool m_advertClickBound = false;
    bool m_shown = false;
    bool m_formShowPending = false;
    bool m_treeFitQueued = false;
    // The widest parameter panel's minimum width, as the first show and the
    // last language switch measured it: the room the tree leaves beside it.
    int m_panelsWidth = 0;
    // The depth of the event loop that serves the window, as its start-up
    // work found it; -1 until then.
    int m_windowLoopLevel = -1;
    bool m_closed = false;
};

// The main window, from the start of its construction to its destruction.
extern TMainForm* MainForm;
