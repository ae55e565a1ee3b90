// The main window's layout: menus, tool bars, tree pop-ups, status bar, and
// the captions that the language sets.
#include "TMainForm.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QCompleter>
#include <QFileDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "NControl.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "ResourceIcon.h"
#include "StatusMessage.h"
#include "StatusPanel.h"
#include "TG_NWindow.h"
#include "TipBox.h"
#include "TreeNodeDelegate.h"

namespace {

QAction* makeAction(QObject* parent, const char* name, const char* icon = nullptr)
{
    auto* a = new QAction(parent);
    a->setObjectName(QLatin1String(name));
    if (icon)
        a->setIcon(ResourceIcon(QLatin1String(icon)));
    return a;
}

QAction* regionAction(QObject* parent, const char* name, int kind, const char* icon)
{
    QAction* a = makeAction(parent, name, icon);
    a->setData(kind);
    return a;
}

// The region kinds a tool button or menu item adds, as the model codes them.
constexpr int KindText = 48;
constexpr int KindHypertext = 49;
constexpr int KindTime = 50;
constexpr int KindClock = 51;
constexpr int KindCountdown = 52;
constexpr int KindTemperature = 53;

} // namespace

void TMainForm::BuildWindow()
{
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(palette().brush(QPalette::Dark));
    // A screen window larger than the area is reached by scrolling.
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    treeView = new QTreeWidget(this);
    treeView->setObjectName(QStringLiteral("treeView"));
    treeView->setHeaderHidden(true);
    treeView->setIndentation(19);
    // Labels are edited in place: a click on the selected node, F2, or the
    // pop-ups' rename items.
    treeView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    treeView->setItemDelegate(new TreeNodeDelegate(
        treeView, NControl::ImageIndexRole, &TMainForm::ListImage,
        [this](QTreeWidgetItem* node, const QString& text) { return treeViewEdited(node, text); }));
    treeView->viewport()->installEventFilter(this);
    // New and renamed nodes may want a wider tree.
    connect(treeView->model(), &QAbstractItemModel::rowsInserted, this, &TMainForm::QueueTreeFit);
    connect(treeView->model(), &QAbstractItemModel::dataChanged, this, &TMainForm::QueueTreeFit);

    addiPanel = new QWidget(this);
    addiPanel->setObjectName(QStringLiteral("addiPanel"));
    auto* addiLayout = new QVBoxLayout(addiPanel);
    addiLayout->setContentsMargins(0, 0, 0, 0);
    // A panel keeps the room its texts need in every language; where the
    // window is narrower, the panel scrolls instead of cutting them.
    auto* addiScroll = new QScrollArea(this);
    addiScroll->setObjectName(QStringLiteral("addiScroll"));
    addiScroll->setFrameShape(QFrame::NoFrame);
    addiScroll->setWidgetResizable(true);
    addiScroll->setWidget(addiPanel);
    addiScroll->setMinimumHeight(200);

    addiSplitter = new QSplitter(Qt::Vertical, this);
    addiSplitter->addWidget(mdiArea);
    addiSplitter->addWidget(addiScroll);
    addiSplitter->setStretchFactor(0, 1);
    addiSplitter->setCollapsible(1, false);
    addiSplitter->setSizes({369, 200});

    treeSplitter = new QSplitter(Qt::Horizontal, this);
    treeSplitter->addWidget(treeView);
    treeSplitter->addWidget(addiSplitter);
    treeSplitter->setStretchFactor(1, 1);
    treeSplitter->setCollapsible(0, false);
    treeView->setMinimumWidth(163);
    treeSplitter->setSizes({163, 706});
    setCentralWidget(treeSplitter);

    msg = new TipBox(this);

    CommShow.setInterval(200);

    BuildMenus();
    BuildToolBars();
    BuildTreeMenus();
    BuildStatusBar();
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The start's direction is set before the window's parts exist, and the
    // application's own is put back while they go.
    if (event->type() == QEvent::LayoutDirectionChange && treeSplitter && !m_closed)
        FollowLayoutDirection();
}

// Layouts turn with the direction by themselves, but a splitter places its
// panes, and the work area its windows, only when they come or the size
// changes: after a switch into or out of a right-to-left language they are
// turned here, so the window stands as a start in that language sets it out.
void TMainForm::FollowLayoutDirection()
{
    treeSplitter->refresh();
    const QRect area = mdiArea->viewport()->rect();
    for (QMdiSubWindow* window : mdiArea->subWindowList()) {
        if (window->isMaximized() || window->isMinimized())
            continue;
        window->move(QStyle::visualRect(Qt::RightToLeft, area, window->geometry()).topLeft());
        if (auto* screen = qobject_cast<TG_NWindow*>(window))
            screen->KeepInArea();
    }
}

namespace {

// The program's own file dialog, not the platform's, so that it speaks the
// interface language. A name typed with its suggestion list open and
// confirmed with Return closes the dialog but not the list: it would stay
// drawn over the main window, and while it is open Qt ignores the keyboard
// coming back to the main window, which then never becomes active again.
QFileDialog* MakeFileDialog(QWidget* owner, const QString& name, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(owner);
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (QCompleter* completer : dialog->findChildren<QCompleter*>())
            completer->popup()->hide();
    });
    return dialog;
}

} // namespace

QFileDialog* TMainForm::OpenDialog()
{
    if (!m_openDialog) {
        m_openDialog = MakeFileDialog(this, QStringLiteral("OpenDialog"), QFileDialog::AcceptOpen);
        m_openDialog->setFileMode(QFileDialog::ExistingFile);
    }
    return m_openDialog;
}

QFileDialog* TMainForm::SaveDialog()
{
    if (!m_saveDialog)
        m_saveDialog = MakeFileDialog(this, QStringLiteral("SaveDialog"), QFileDialog::AcceptSave);
    return m_saveDialog;
}

void TMainForm::BuildMenus()
{
    QMenuBar* bar = menuBar();

    fMenu = bar->addMenu(QString());
    fMenu->setObjectName(QStringLiteral("fMenu"));
    fNew = makeAction(this, "fNew", "new");
    fNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    fOpen = makeAction(this, "fOpen", "open");
    fOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    fSave = makeAction(this, "fSave", "save");
    fSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    fSaveAs = makeAction(this, "fSaveAs");
    fSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    fExportQZS = makeAction(this, "fExportQZS");
    fExit = makeAction(this, "fExit");
    fMenu->addActions({fNew, fOpen, fSave, fSaveAs, fExportQZS});
    fMenu->addSeparator();
    fMenu->addAction(fExit);

    sMenu = bar->addMenu(QString());
    sMenu->setObjectName(QStringLiteral("sMenu"));
    sScreen = makeAction(this, "sScreen", "screen");
    sScreen->setShortcut(QKeySequence(Qt::Key_F5));
    sComm = makeAction(this, "sComm");
    sComm->setShortcut(QKeySequence(Qt::Key_F6));
    sSystem = makeAction(this, "sSystem");
    sSystem->setShortcut(QKeySequence(Qt::Key_F7));
    sParamRead = makeAction(this, "sParamRead");
    sParamRead->setShortcut(QKeySequence(Qt::Key_F8));
    sMenu->addActions({sScreen, sComm, sSystem, sParamRead});

    oMenu = bar->addMenu(QString());
    oMenu->setObjectName(QStringLiteral("oMenu"));
    oSendProj = makeAction(this, "oSendProj", "send");
    oMultipeSend = makeAction(this, "oMultipeSend");
    oMultipeSend->setVisible(false);
    oClearData = makeAction(this, "oClearData");
    oExportToUDisk = makeAction(this, "oExportToUDisk", "export");
    oIPSetting = makeAction(this, "oIPSetting");
    oIPSetting->setVisible(false);
    oTimeSetting = makeAction(this, "oTimeSetting", "clock");
    oLumiSetting = makeAction(this, "oLumiSetting");
    oTimingSetting = makeAction(this, "oTimingSetting");
    oScreenTest = makeAction(this, "oScreenTest");
    oUpdateFirmware = makeAction(this, "oUpdateFirmware");
    DigitalN = makeAction(this, "DigitalN", "digital");
    DigitalN->setText(QStringLiteral("数码管设置"));
    oMenu->addActions({oSendProj, oMultipeSend, oClearData, oExportToUDisk, oIPSetting, oTimeSetting, oLumiSetting,
                       oTimingSetting, oScreenTest, oUpdateFirmware, DigitalN});

    lMenu = bar->addMenu(QString());
    lMenu->setObjectName(QStringLiteral("lMenu"));
    languageGroup = new QActionGroup(this);
    languageGroup->setExclusive(true);
    static const struct {
        const char* name;
        const char* caption;
    } languages[NLanguage::LanguageCount] = {
        {"LSimplifiedChinese1", "简体中文( China )"},
        {"lTraditionalChinese", "繁體中文( China )"},
        {"lEnglish", "English"},
        {"lJapanese", "日本語"},
        {"lRussian", "русский"},
        {"lTurkce", "Turkce"},
        {"lIran", "فارسي"},
        {"Spanish1", "Spanish"},
        {"Polish1", "Polski (Polish)"},
    };
    for (int tag = 0; tag < NLanguage::LanguageCount; ++tag) {
        QAction* item = makeAction(this, languages[tag].name);
        item->setText(QString::fromUtf8(languages[tag].caption));
        item->setCheckable(true);
        item->setData(tag);
        languageGroup->addAction(item);
        lMenu->addAction(item);
        languageItems << item;
    }

    // A heading without items: clicking it opens the about box.
    aMenu = makeAction(this, "aMenu");
    bar->addAction(aMenu);

    hMenu = new QMenu(bar);
    hMenu->setObjectName(QStringLiteral("hMenu"));
    OLhelp = makeAction(this, "OLhelp");
    OLhelp->setText(QStringLiteral("在线帮助"));
    hMenu->addAction(OLhelp);
    bar->addMenu(hMenu)->setVisible(false);
}

void TMainForm::BuildToolBars()
{
    addBar = addToolBar(QString());
    addBar->setObjectName(QStringLiteral("addBar"));
    addiBar = addToolBar(QString());
    addiBar->setObjectName(QStringLiteral("addiBar"));
    previewBar = addToolBar(QString());
    previewBar->setObjectName(QStringLiteral("previewBar"));
    for (QToolBar* bar : {addBar, addiBar, previewBar}) {
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->setMovable(false);
        bar->setIconSize(QSize(24, 24));
    }

    addProg = makeAction(this, "addProg", "program");
    addText = regionAction(this, "addText", KindText, "text");
    addHypertext = regionAction(this, "addHypertext", KindHypertext, "hypertext");
    addTime = regionAction(this, "addTime", KindTime, "time");
    addClock = regionAction(this, "addClock", KindClock, "clock");
    addCount = regionAction(this, "addCount", KindCountdown, "countdown");
    addTemp = regionAction(this, "addTemp", KindTemperature, "temp");
    delUnit = makeAction(this, "delUnit", "delete");
    addBar->addAction(addProg);
    addBar->addSeparator();
    addBar->addActions({addText, addHypertext, addTime, addClock, addCount, addTemp});
    addBar->addSeparator();
    addBar->addAction(delUnit);
    // Kept in the layout, never shown: these kinds come only from project files.
    for (QAction* hidden : {addHypertext, addTime, addClock, addCount, addTemp})
        hidden->setVisible(false);

    sendProj = makeAction(this, "sendProj", "send");
    exportFile = makeAction(this, "exportFile", "export");
    adjustTime = makeAction(this, "adjustTime", "adjusttime");
    searchButton = makeAction(this, "AdvToolBarButton1", "search");
    searchButton->setText(QStringLiteral("Search"));
    searchButton->setVisible(false);
    digitalButton = makeAction(this, "DigitalButton", "digital");
    digitalButton->setText(QStringLiteral("数码"));
    addiBar->addActions({sendProj, exportFile, adjustTime, searchButton, digitalButton});

    preveiwBtn = makeAction(this, "preveiwBtn", "preview");
    previewBar->addAction(preveiwBtn);

    // The second search button of the dock, hidden as well.
    dockSearchButton = makeAction(this, "AdvToolBarButton2", "search");
    dockSearchButton->setText(QStringLiteral("Search"));
    dockSearchButton->setVisible(false);
    previewBar->addAction(dockSearchButton);
}

void TMainForm::BuildTreeMenus()
{
    fileMenu = new QMenu(this);
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    pfSendFile = makeAction(this, "pfSendFile", "send");
    pfAddProg = makeAction(this, "pfAddProg", "program");
    pfRename = makeAction(this, "pfRename");
    pfOpenfolder = makeAction(this, "pfOpenfolder", "open");
    ClearItemsBtn = makeAction(this, "ClearItemsBtn");
    pfSave = makeAction(this, "pfSave", "save");
    pfClose = makeAction(this, "pfClose");
    fileMenu->addActions({pfSendFile, pfAddProg, pfRename, pfOpenfolder, ClearItemsBtn, pfSave, pfClose});

    progMenu = new QMenu(this);
    progMenu->setObjectName(QStringLiteral("progMenu"));
    ppMoveUp = makeAction(this, "ppMoveUp");
    ppMoveDown = makeAction(this, "ppMoveDown");
    ppRename = makeAction(this, "ppRename");
    ppAddRegion = new QMenu(progMenu);
    ppAddRegion->setObjectName(QStringLiteral("ppAddRegion"));
    ppAddText = regionAction(this, "ppAddText", KindText, "text");
    ppAddHypertext = regionAction(this, "ppAddHypertext", KindHypertext, "hypertext");
    ppAddTime = regionAction(this, "ppAddTime", KindTime, "time");
    ppAddRegion->addActions({ppAddText, ppAddHypertext, ppAddTime});
    ppDelete = makeAction(this, "ppDelete", "delete");
    SendProgMn = makeAction(this, "SendProgMn", "send");
    SendProgMn->setText(QStringLiteral("发送……"));
    progMenu->addActions({ppMoveUp, ppMoveDown, ppRename});
    progMenu->addMenu(ppAddRegion);
    progMenu->addActions({ppDelete, SendProgMn});

    regionMenu = new QMenu(this);
    regionMenu->setObjectName(QStringLiteral("regionMenu"));
    prRename = makeAction(this, "prRename");
    prDelete = makeAction(this, "prDelete", "delete");
    prSend = makeAction(this, "prSend", "send");
    prSend->setText(QStringLiteral("发送..."));
    regionMenu->addActions({prRename, prDelete, prSend});
}

void TMainForm::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setSizeGripEnabled(false);

    commPanel = new StatusPanel(bar);
    commPanel->setObjectName(QStringLiteral("commPanel"));
    commPanel->setButtonLook(true);
    commPanel->setWidthFloor(164);
    commPanel->setImage(ImagePortClosed, StatusImage(ImagePortClosed));

    progressPanel = new QProgressBar(bar);
    progressPanel->setObjectName(QStringLiteral("progressPanel"));
    progressPanel->setRange(0, 100);
    progressPanel->setValue(0);
    progressPanel->setTextVisible(true);
    progressPanel->setFormat(QStringLiteral("%p%"));
    progressPanel->setFixedWidth(150);
    progressPanel->installEventFilter(this);

    // Reports take the room the advertisement line leaves: a box layout
    // shares room between stretched panels by their stretch alone, whatever
    // their texts need, so only the report panel stretches.
    logPanel = new StatusMessage(bar);
    logPanel->setObjectName(QStringLiteral("logPanel"));
    logPanel->setWidthFloor(240);

    advertPanel = new StatusPanel(bar);
    advertPanel->setObjectName(QStringLiteral("advertPanel"));

    bar->addWidget(commPanel);
    bar->addWidget(progressPanel);
    bar->addWidget(logPanel, 1);
    bar->addWidget(advertPanel);
}

QIcon TMainForm::ListImage(int index)
{
    // The window's image list: tree nodes by kind, and the status pictures.
    static const QHash<int, QString> names = {
        {0, "screen"}, {1, "program"}, {2, "text"}, {3, "hypertext"}, {4, "time"}, {16, "clock"},
        {23, "countdown"}, {25, "temp"}, {ImagePortOpen, "comm-open"}, {ImagePortClosed, "comm-closed"},
        {ImageEthernet, "ethernet"},
    };
    const QString name = names.value(index);
    return name.isEmpty() ? QIcon() : ResourceIcon(name);
}

QPixmap TMainForm::StatusImage(int index)
{
    return ListImage(index).pixmap(16, 16);
}

void TMainForm::ReplaceLanguage()
{
    auto set = [this](QAction* a, const char* key) { a->setText(Text(QLatin1String(key))); };
    fMenu->setTitle(Text(QStringLiteral("mFile")));
    sMenu->setTitle(Text(QStringLiteral("mSetting")));
    oMenu->setTitle(Text(QStringLiteral("mOperate")));
    lMenu->setTitle(Text(QStringLiteral("mLanguage")));
    set(aMenu, "mAbout");
    hMenu->setTitle(Text(QStringLiteral("mHelp")));

    set(fNew, "mNew");
    set(fOpen, "mOpen");
    set(fSave, "mSave");
    set(fSaveAs, "mSaveAs");
    fExportQZS->setText(Text(QStringLiteral("Export")) + QStringLiteral(" .qzs"));
    set(fExit, "mExit");

    set(sScreen, "mScreenSetting");
    set(sComm, "mCommSetting");
    set(sSystem, "mSystemSetting");
    set(sParamRead, "Readback");

    set(oSendProj, "mSendProject");
    set(oExportToUDisk, "ExportToUDisk");
    set(oTimeSetting, "mTimeSetting");
    set(oLumiSetting, "mLuminanceSetting");
    set(oTimingSetting, "TimeSwitch");
    set(oUpdateFirmware, "mUpdateFirmware");
    set(oIPSetting, "mIPManagmentTools");
    set(oClearData, "mClearDisplayData");
    set(oScreenTest, "ScreenTest");
    set(oMultipeSend, "MultipeSend");

    set(addProg, "program");
    set(addText, "text");
    set(addHypertext, "hypertext");
    set(addTime, "time");
    set(addClock, "Clock");
    set(addCount, "Count");
    set(addTemp, "Temp");
    set(delUnit, "delete");
    set(sendProj, "send");
    set(exportFile, "Export");
    set(adjustTime, "AdjustTime");
    set(preveiwBtn, "Preview");
    preveiwBtn->setToolTip(preveiwBtn->text());

    set(pfSendFile, "SendFile");
    set(pfAddProg, "AddProgram");
    set(pfRename, "Rename");
    set(pfOpenfolder, "OpenFolder");
    set(ClearItemsBtn, "mClearDisplayData");
    set(pfSave, "Save");
    set(pfClose, "Close");

    set(ppMoveUp, "MoveUp");
    set(ppMoveDown, "MoveDown");
    set(ppRename, "Rename");
    ppAddRegion->setTitle(Text(QStringLiteral("AddRegion")));
    set(ppAddText, "text");
    set(ppAddHypertext, "hypertext");
    set(ppAddTime, "time");
    set(ppDelete, "delete");

    set(prRename, "Rename");
    set(prDelete, "delete");

    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        if (auto* screen = qobject_cast<TG_NWindow*>(sub))
            screen->ReplaceLanguage();
    }
    // The panels' room changes with their captions.
    if (m_shown)
        m_panelsWidth = PanelsMinimum().width();
    QueueTreeFit();

    // The tool bars share one row and close up to each other by themselves.
    UpdateCommStatus();
}
