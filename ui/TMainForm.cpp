#include "TMainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QThread>
#include <QTime>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

#include "AnsiCodec.h"
#include "AppFolder.h"
#include "DialogPlacement.h"
#include "IniFile.h"
#include "MarkerFile.h"
#include "MessageService.h"
#include "HandleCommMessage.h"
#include "FontSubstitutes.h"
#include "ApplicationStyle.h"
#include "NCommBox.h"
#include "NCreateDataThread.h"
#include "NDispData.h"
#include "NFile.h"
#include "NControl.h"
#include "NLanguage.h"
#include "NParamPanel.h"
#include "NSetting.h"
#include "Netrova.h"
#include "PendingEdit.h"
#include "QtNetWindowHost.h"
#include "QtTranslation.h"
#include "RichTextReport.h"
#include "ResourceIcon.h"
#include "StatusMessage.h"
#include "StatusPanel.h"
#include "SystemSerialPortList.h"
#include "TG_NWindow.h"
#include "TNPasswordForm.h"
#include "TScreenSettingForm.h"
#include "TipBox.h"
#include "UiLog.h"
#include "VantileBinding.h"
#include "VelmoraApplication.h"

TMainForm* MainForm = nullptr;

namespace {

constexpr int DefaultAdvertMs = 2000;
// The design's client area of 869 x 569 with the tool bars, menu and status
// bar around it, and the height of its parameter-panel area.
constexpr QSize DesignSize(869, 569 + 43 + 19 + 24);
constexpr int DesignPanelHeight = 200;
// How long the start-up work waits for the window's first paint: a window
// mapped on another workspace may not be painted until the user goes there.
constexpr std::chrono::milliseconds UnpaintedStartWait(2000);

} // namespace

TMainForm::TMainForm(const QStringList& arguments, std::shared_ptr<const SerialPortList> serialPorts,
                     QWidget* parent)
    : QMainWindow(parent), m_arguments(arguments), m_serialPorts(std::move(serialPorts))
{
    MainForm = this;
    // Every dialog the program shows belongs to this window.
    DialogPlacement::KeepForApplication();
    // Before any field is built, so that every entry typed is known.
    PendingEdit::TrackForApplication();
    // Group titles and progress texts show whole in every language.
    ApplicationStyle::KeepForApplication();
    setObjectName(QStringLiteral("MainForm"));
    // Never translated.
    setWindowTitle(QStringLiteral("Velmora 2012 - Remote Control"));
    setWindowIcon(ResourceIcon(QStringLiteral("about")));
    resize(DesignSize);

    UrlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    MarkerFilePresent = [] { return MarkerFile::exists(); };

    // The serial ports are listed while the window is built; the serial box
    // needs them to tell which port the stored name means.
    if (!m_serialPorts)
        m_serialPorts = std::make_shared<SystemSerialPortList>();
    // The settings and the texts need no fonts: they are read while the
    // application lists the system's fonts, before the window asks for one.
    LoadSettings();
    BuildWindow();
    m_busy = false;
    CreateShared();
    ReplaceLanguage();

    const int language = int(m_settings->language);
    if (language >= 0 && language < languageItems.size())
        languageItems[language]->setChecked(true);
    // A Taiwanese system has no use for the Simplified Chinese texts.
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::Chinese && system.territory() == QLocale::Taiwan)
        languageItems[NLanguage::SimplifiedChinese]->setVisible(false);

    ConnectCommands();
    CommShow.start();
}

TMainForm::~TMainForm()
{
    if (!m_closed)
        FormClose();
    FreeVantileLibrary();
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::LoadSettings()
{
    m_settings = std::make_unique<NSetting>();
    // On a system whose locale names no language, text is stored in the code
    // page of the language the user reads at start-up, before anything
    // encodes or decodes text.
    AnsiCodec::setInterfaceCodePage(AnsiCodec::codePageForLocale(NLanguage::LocaleName(m_settings->language)));
    m_language = std::make_unique<NLanguage>(m_settings->language);
    m_qtTranslation = std::make_unique<QtTranslation>(m_settings->language);
}

void TMainForm::CreateShared()
{
    FontSubstitutes::install();
    FontSubstitutes::installInterfaceFont();
    m_report = std::make_unique<RichTextReport>();
    m_renderer = std::make_unique<NDispData>(*m_report, [this] {
        RenderSettings current;
        if (m_settings) {
            current.TextScanRange = m_settings->TextScanRange;
            current.TextFilterColor = m_settings->TextFilterColor;
            current.PicScanRange = m_settings->PicScanRange;
            current.PicFilterColor = m_settings->PicFilterColor;
        }
        return current;
    });

    m_control = std::make_unique<NControl>(treeView, *this);

    m_commBox = std::make_unique<NCommBox>(*m_language, m_serialPorts);
    m_commBox->SetDefaultStatusSink([this](const QString& text, WinColor colour) { OnCommLog(text, colour.value()); });
    m_commBox->SetDefaultProgressSink([this](int value, int) { OnCommProgress(value); });
    m_commBox->SetPortName(m_settings->CommPort);
    m_commBox->SetBaudrate(m_settings->Baudrate);

    m_dataThread = std::make_unique<NCreateDataThread>();

    m_advertFile = std::make_unique<IniFile>(AppFolder::file(QStringLiteral("Advert")));
    advert.setInterval(DefaultAdvertMs);
    if (m_advertFile->exists())
        advert.setInterval(m_advertFile->intValue(QStringLiteral("SPEED"), QStringLiteral("SPEED"), DefaultAdvertMs));
    else
        m_advertFile.reset();
    m_advertCounter = 0;
    // An interval of 0 or less would spin; like the original timer it then
    // simply does not run.
    if (advert.interval() > 0)
        advert.start();

    // A port that cannot be opened stays closed; the status panel shows it.
    m_commBox->SetActive(true, false);

    // Replies to this window's own network requests come back as events.
    m_netHost = std::make_unique<QtNetWindowHost>();
    m_netWindow = m_netHost->Register(this);
    QZP_Startup(m_netWindow, m_netHost->Host());
}

bool TMainForm::event(QEvent* event)
{
    if (event->type() == QEvent::Paint)
        QueueFormShow();
    if (!m_closed && m_language
        && HandleCommMessage(
            *m_language, event,
            [this](const QString& text, WinColor colour, QIODevice*) { OnNetLog(text, colour.value()); },
            [this](int value, int flag) { OnNetProgress(value, flag); }))
        return true;
    return QMainWindow::event(event);
}

QString TMainForm::Text(const QString& key) const
{
    return m_language ? m_language->GetParam(key) : QString();
}

// --- services for the editor objects ---

void TMainForm::ShowTip(const QString& text)
{
    msg->popUp(text, TipPlace());
}

void TMainForm::ShowTipNear(const QString& text, const QRect& near)
{
    msg->popUp(text, near);
}

// A command from a tree node's menu has no button left to point at once the
// menu has closed: its node stands for it.
QRect TMainForm::TipPlace() const
{
    const auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    if (m_command) {
        for (QObject* holder : m_command->associatedObjects())
            if (auto* bar = qobject_cast<QToolBar*>(holder); bar && bar->isVisible())
                if (QWidget* button = bar->widgetForAction(m_command); button && button->isVisible())
                    return onScreen(button);
    }
    if (QTreeWidgetItem* node = treeView->currentItem()) {
        const QRect rect = treeView->visualItemRect(node);
        if (!rect.isEmpty() && treeView->viewport()->rect().intersects(rect))
            return QRect(treeView->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    return onScreen(treeView);
}

void TMainForm::ShowError(const QString& text)
{
    MessageService::instance().show(this, windowTitle(), text, MessageService::Kind::Error);
}

bool TMainForm::Confirm(const QString& text)
{
    return MessageService::instance().confirm(this, windowTitle(), text);
}

void TMainForm::SetParamFrame(QWidget* frame)
{
    if (frame == m_hostedPanel)
        return;
    if (m_hostedPanel) {
        m_hostedPanel->hide();
        addiPanel->layout()->removeWidget(m_hostedPanel);
        m_hostedPanel->setParent(nullptr);
    }
    m_hostedPanel = frame;
    if (!frame)
        return;
    frame->setParent(addiPanel);
    addiPanel->layout()->addWidget(frame);
    frame->show();
    LanguageRefresh();
}

void TMainForm::SetLanguageRefresh(std::function<void()> refresh)
{
    m_languageRefresh = std::move(refresh);
}

void TMainForm::LanguageRefresh()
{
    if (m_languageRefresh)
        m_languageRefresh();
}

bool TMainForm::ExecScreenSettings(NFile& file)
{
    TScreenSettingForm form(this, file.Document(), [&file] { file.ApplyScreenSettings(); }, DeviceContext());
    return form.exec() == QDialog::Accepted;
}

BorderPatternSource* TMainForm::BorderPatterns()
{
    // The library is loaded on the first call through the source; whether
    // it was missing is known once the caller is done with it.
    if (!m_vantileNoticePending) {
        m_vantileNoticePending = true;
        QTimer::singleShot(0, this, &TMainForm::ShowVantileAbsence);
    }
    return &m_borderPatterns;
}

void TMainForm::ShowVantileAbsence()
{
    m_vantileNoticePending = false;
    // The log line rather than a box: the editing that drew the border goes
    // on, only without patterns.
    const QString notice = TakeVantileAbsenceNotice();
    if (!notice.isEmpty())
        OnCommLog(notice, WinColor::Error);
}

void TMainForm::AddScreenWindow(TG_NWindow& window)
{
    mdiArea->addSubWindow(&window);
    window.show();
    window.KeepInArea();
}

// --- reports ---

void TMainForm::OnCommLog(const QString& text, quint32 /*colour*/)
{
    // Every report is shown in green; the text may come from a device, so it
    // is escaped before it becomes part of the panel's HTML.
    const QString time = QTime::currentTime().toString(QLocale::system().timeFormat(QLocale::LongFormat));
    logPanel->setText(QStringLiteral("<FONT color=\"#008000\"> >>> ") + time.toHtmlEscaped()
                      + QStringLiteral(" : ") + text.toHtmlEscaped() + QStringLiteral("</FONT>"));
}

void TMainForm::OnCommProgress(int value)
{
    if (value < 0) {
        progressPanel->setMaximum(-value);
        progressPanel->setValue(0);
    } else {
        progressPanel->setValue(value);
    }
}

void TMainForm::OnNetLog(const QString& text, quint32 colour)
{
    OnCommLog(text, colour);
}

void TMainForm::OnNetProgress(int value, int flag)
{
    if (flag == 0) {
        progressPanel->setMaximum(value);
        progressPanel->setValue(0);
    } else {
        progressPanel->setValue(value);
    }
}

// --- first show and close ---

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (const QScreen* screen = this->screen()) {
        const QRect desktop = screen->availableGeometry();
        const QSize size = FirstShowSize(desktop.size());
        resize(size);
        // What the window has above the design height is the room the
        // tallest panel asked for: the panel area takes it, and the screen
        // windows keep theirs.
        const int panelRoom = size.height() - (DesignSize.height() - DesignPanelHeight);
        addiSplitter->setSizes({addiSplitter->sizes().value(0), panelRoom});
        move(desktop.center() - rect().center());
        m_panelsWidth = PanelsMinimum().width();
        QueueTreeFit();
    }
    // After the window has been painted: the new-screen dialog may open from
    // here, and opening the remembered screens should not keep the window off
    // the screen. A window shown minimized, or mapped where nobody sees it,
    // is not painted: it goes on at once, or after a short wait.
    m_formShowPending = true;
    if (isMinimized())
        QueueFormShow();
    else
        QTimer::singleShot(UnpaintedStartWait, this, &TMainForm::QueueFormShow);
}

void TMainForm::QueueFormShow()
{
    if (!m_formShowPending)
        return;
    m_formShowPending = false;
    QMetaObject::invokeMethod(this, &TMainForm::FormShow, Qt::QueuedConnection);
}

// The design size leaves the parameter panels' typing areas and lists a
// sliver; the first show widens (and heightens) the window until the widest
// panel shows them whole, as far as the desktop allows, and never below the
// design size. On a smaller desktop the panel scrolls.
QSize TMainForm::FirstShowSize(const QSize& desktop)
{
    const QSize panels = PanelsMinimum();
    const int besidePanel = treeView->minimumWidth() + treeSplitter->handleWidth();
    const int abovePanel = DesignSize.height() - DesignPanelHeight;
    const QSize wanted(besidePanel + panels.width(), abovePanel + panels.height());
    const QSize frame = frameGeometry().size() - size();
    return wanted.boundedTo(desktop - frame).expandedTo(DesignSize);
}

QSize TMainForm::PanelsMinimum()
{
    QSize panels;
    for (int kind = 0; kind < NControl::PanelCount; ++kind) {
        NParamPanel* panel = m_control->GetPanel(NControl::PanelKind(kind));
        if (!panel)
            continue;
        // A panel that was never hosted has no captions yet to ask room for.
        panel->ReplaceLanguage();
        panels = panels.expandedTo(panel->minimumSizeHint());
    }
    return panels;
}

void TMainForm::QueueTreeFit()
{
    if (m_treeFitQueued)
        return;
    m_treeFitQueued = true;
    QMetaObject::invokeMethod(this, &TMainForm::FitTreeToLabels, Qt::QueuedConnection);
}

// The tree takes the width its labels need, as far as the widest parameter
// panel leaves room beside it, and never keeps more; where the room runs
// out, a label cut short shows whole in its tool tip.
void TMainForm::FitTreeToLabels()
{
    m_treeFitQueued = false;
    if (!m_shown || m_closed)
        return;
    const QList<int> sizes = treeSplitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int room = total - m_panelsWidth;
    // The tree view's own measure, indentation included, is reached through
    // the base class, which declares it public.
    const QAbstractItemView* view = treeView;
    const int labels = view->sizeHintForColumn(0) + treeView->width() - treeView->viewport()->width();
    const int width = std::max(treeView->minimumWidth(), std::min(std::max(sizes.value(0), labels), room));
    if (width != sizes.value(0))
        treeSplitter->setSizes({width, total - width});
}

void TMainForm::FormShow()
{
    if (m_closed)
        return;
    m_windowLoopLevel = int(QThread::currentThread()->loopLevel());
    // The other permanent forms come first; one that cannot be made ends the
    // program, as at any step of the start-up, once the failure is shown.
    const std::function<void()> makeForms = std::exchange(CreateStartupForms, {});
    const auto made = [&makeForms] {
        makeForms();
        return true;
    };
    if (makeForms && !VelmoraApplication::guarded(made)) {
        close();
        return;
    }
    ShowStartupNotices();
    for (const QString& argument : std::as_const(m_arguments)) {
        if (QFileInfo(argument).suffix().toLower() == QLatin1String("qzl"))
            m_control->OpenFile(argument);
    }
    if (m_arguments.isEmpty()) {
        const int count = m_settings->GetItemCount();
        for (int i = 0; i < count; ++i)
            m_control->OpenFile(m_settings->IndexOf(i));
        if (count == 0)
            m_control->NewScreen();
    }
    m_settings->ItemClear();
    SetUpWebLinks();
}

void TMainForm::ShowStartupNotices()
{
    if (m_language->Language() < 0) {
        // No language is loaded to word this: the English texts do, from
        // their file when it can be read, else the loader's own.
        const NLanguage english(NLanguage::English);
        MessageService::instance().show(this, windowTitle(),
                                        QStringLiteral("The language file could not be loaded: %1")
                                            .arg(english.Message(m_language->LastError())),
                                        MessageService::Kind::Warning);
    }
    for (const NSetting::Notice& notice : m_settings->TakeStartupNotices()) {
        MessageService::instance().show(this, windowTitle(), Text(notice.key) + QStringLiteral("\n") + notice.detail,
                                        MessageService::Kind::Warning);
    }
}

// The user may keep the program running to save a screen elsewhere that
// cannot be saved where it is.
void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        // Closing the window by its title bar leaves the focus where it was.
        PendingEdit::Commit(this);
        // Open dialogs end first, so that their edits reach the screens
        // before these are saved.
        EndDialogs();
        if (!m_control->SaveBeforeExit()) {
            event->ignore();
            return;
        }
        // A close from inside a dialog's event loop (the program's own code
        // closing the window, or the end of the desktop session) has the code
        // that opened the dialog still below it, which goes on when exec()
        // returns and may use the shared objects: they go with the window.
        if (!InsideDialogLoop())
            FormClose();
    }
    event->accept();
}

bool TMainForm::InsideDialogLoop() const
{
    return m_windowLoopLevel >= 0 && int(QThread::currentThread()->loopLevel()) > m_windowLoopLevel;
}

// Each open dialog of the window ends as its own close would end it, those
// made later first, so that one opened from another ends before it.
void TMainForm::EndDialogs()
{
    const QList<QDialog*> dialogs = findChildren<QDialog*>();
    const QList<QPointer<QDialog>> lastFirst(dialogs.crbegin(), dialogs.crend());
    for (const QPointer<QDialog>& dialog : lastFirst) {
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
}

void TMainForm::FormClose()
{
    m_closed = true;
    // The dialogs use the shared objects: they end before any of these go.
    EndDialogs();
    // Nothing may reach the shared objects once they start to go: timers
    // stop, the serial box forgets the window, network replies stop first.
    CommShow.stop();
    advert.stop();
    msg->hide();
    m_commBox->SetDefaultStatusSink({});
    m_commBox->SetDefaultProgressSink({});
    m_commBox->SetDialogStatusSink({});
    m_commBox->SetDialogProgressSink({});
    m_netHost->BeginRelease();
    QZP_Release();
    m_netHost.reset();

    // The data thread reads the documents: it ends before they go.
    m_dataThread.reset();
    m_control.reset();
    SetParamFrame(nullptr);
    m_languageRefresh = {};
    m_renderer.reset();
    m_report.reset();

    QString error;
    if (!m_settings->Save(&error))
        MessageService::instance().show(this, windowTitle(), error, MessageService::Kind::Error);
    m_settings.reset();
    // The serial box and its thread use the language texts: they end first.
    m_commBox.reset();
    m_language.reset();
}

bool TMainForm::AskPassword()
{
    return !m_settings->UsePassword || TNPasswordForm::Ask(this, *m_settings, *m_language);
}
