// The main window's file, tree, language and settings commands.
#include "TMainForm.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTreeWidget>

#include "MessageService.h"
#include "NControl.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NProgram.h"
#include "NRegion.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"
#include "PendingEdit.h"
#include "QtTranslation.h"
#include "StatusPanel.h"
#include "StartupForms.h"
#include "TOperateDigital.h"
#include "TNAboutForm.h"
#include "TNCommSettingForm.h"
#include "TSysSettingForm.h"
#include "UiLog.h"

namespace {

QString projectFilter(const QString& description)
{
    return description + QStringLiteral("( *.qzl )");
}

} // namespace

void TMainForm::ConnectCommands()
{
    // Connected before every command's own handler, so that it runs first:
    // a shortcut or a tool button leaves the focus in the field being typed
    // in, and the command must find the field's number in the document.
    for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        connect(action, &QAction::triggered, this, [this, action] {
            PendingEdit::Commit(this);
            m_command = action;
        });

    connect(fNew, &QAction::triggered, this, &TMainForm::fNewClick);
    connect(fOpen, &QAction::triggered, this, &TMainForm::fOpenClick);
    connect(fSave, &QAction::triggered, this, &TMainForm::fSaveClick);
    connect(fSaveAs, &QAction::triggered, this, &TMainForm::fSaveAsClick);
    connect(fExit, &QAction::triggered, this, &TMainForm::fExitClick);
    connect(sScreen, &QAction::triggered, this, &TMainForm::sScreenClick);
    connect(sComm, &QAction::triggered, this, &TMainForm::sCommClick);
    connect(sSystem, &QAction::triggered, this, &TMainForm::sSystemClick);
    connect(aMenu, &QAction::triggered, this, &TMainForm::aMenuClick);
    connect(OLhelp, &QAction::triggered, this, &TMainForm::OLhelpClick);
    // Each item's own signal rather than the group's, which the group sends
    // before the items' later connections run.
    for (QAction* item : languageItems)
        connect(item, &QAction::triggered, this, [this, item] { LSimplifiedChinese1Click(item); });

    connect(addProg, &QAction::triggered, this, &TMainForm::addProgClick);
    connect(pfAddProg, &QAction::triggered, this, &TMainForm::addProgClick);
    for (QAction* a : {addText, addHypertext, addTime, addClock, addCount, addTemp, ppAddText, ppAddHypertext, ppAddTime})
        connect(a, &QAction::triggered, this, [this, a] { addTextClick(a->data().toInt()); });
    for (QAction* a : {delUnit, ppDelete, prDelete})
        connect(a, &QAction::triggered, this, &TMainForm::delUnitClick);
    for (QAction* a : {pfRename, ppRename, prRename})
        connect(a, &QAction::triggered, this, &TMainForm::pfRenameClick);
    connect(pfSave, &QAction::triggered, this, &TMainForm::fSaveClick);
    connect(pfClose, &QAction::triggered, this, &TMainForm::pfCloseClick);
    connect(pfOpenfolder, &QAction::triggered, this, &TMainForm::pfOpenfolderClick);
    connect(ppMoveUp, &QAction::triggered, this, &TMainForm::ppMoveUpClick);
    connect(ppMoveDown, &QAction::triggered, this, &TMainForm::ppMoveDownClick);
    connect(treeView, &QTreeWidget::currentItemChanged, this, &TMainForm::treeViewChange);

    for (QAction* a : {DigitalN, digitalButton})
        connect(a, &QAction::triggered, this, &TMainForm::DigitalNClick);
    ConnectSendCommands();
    ConnectDeviceCommands();
    connect(preveiwBtn, &QAction::triggered, this, &TMainForm::preveiwBtnClick);
    // Connected after every command's own handler: a tip shown later is no
    // longer the command's.
    for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        connect(action, &QAction::triggered, this, [this] { m_command.clear(); });

    connect(&CommShow, &QTimer::timeout, this, &TMainForm::CommShowTimer);
    connect(&advert, &QTimer::timeout, this, &TMainForm::advertTimer);
    connect(commPanel, &StatusPanel::doubleClicked, this, [this] { statusBarPanelDblClick(0); });
    connect(advertPanel, &StatusPanel::doubleClicked, this, [this] { statusBarPanelDblClick(3); });
    // Panel clicks count only once the "Advert" file asked for them.
    connect(advertPanel, &StatusPanel::clicked, this, [this] {
        if (m_advertClickBound)
            statusBarPanelClick(3);
    });
}

void TMainForm::DigitalNClick()
{
    if (OperateDigital)
        OperateDigital->exec();
}

// --- project tree ---

int TMainForm::NodeLevel(const QTreeWidgetItem* node)
{
    int level = 0;
    for (const QTreeWidgetItem* up = node->parent(); up; up = up->parent())
        ++level;
    return level;
}

void TMainForm::treeViewChange()
{
    QTreeWidgetItem* node = treeView->currentItem();
    if (node)
        node->setFlags(node->flags() | Qt::ItemIsEditable);
    if (m_busy || m_closed || !node)
        return;
    switch (NodeLevel(node)) {
    case 0:
        m_control->SelectFile(NControl::StateIndex(node));
        break;
    case 1:
        m_control->SelectProgram(NControl::StateIndex(node->parent()), NControl::StateIndex(node));
        break;
    case 2:
        m_control->SelectRegion(NControl::StateIndex(node->parent()->parent()), NControl::StateIndex(node->parent()),
                                NControl::StateIndex(node));
        break;
    default:
        break;
    }
}

void TMainForm::treeViewMouseDown(const QPoint& viewportPoint)
{
    QTreeWidgetItem* node = treeView->itemAt(viewportPoint);
    if (!node)
        return;
    if (treeView->currentItem() != node)
        treeView->setCurrentItem(node);
    const QPoint at = treeView->viewport()->mapToGlobal(viewportPoint);
    switch (NodeLevel(node)) {
    case 0:
        fileMenu->popup(at);
        break;
    case 1:
        progMenu->popup(at);
        break;
    default:
        regionMenu->popup(at);
        break;
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == treeView->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            treeViewMouseDown(press->position().toPoint());
            return true;
        }
    }
    if (watched == static_cast<QObject*>(progressPanel) && event->type() == QEvent::MouseButtonDblClick) {
        statusBarPanelDblClick(1);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::pfRenameClick()
{
    QTreeWidgetItem* node = treeView->currentItem();
    if (!node)
        return;
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    treeView->editItem(node, 0);
}

QString TMainForm::treeViewEdited(QTreeWidgetItem* node, const QString& text)
{
    const QString old = node->text(0);
    if (text.isEmpty() || m_closed)
        return old;
    // The node names the object being renamed; the current one may already
    // have moved on while the editor was open.
    for (int i = 0; i < m_control->GetFileCount(); ++i) {
        NFile* file = m_control->GetFile(i);
        if (file->Node() == node) {
            QString name = text;
            if (QFileInfo(name).suffix().toLower() != QLatin1String("qzl"))
                name += QStringLiteral(".qzl");
            return file->Rename(name) ? name : old;
        }
        for (int p = 0; p < file->GetProgramCount(); ++p) {
            NProgram* program = file->GetProgram(p);
            if (program->Node() == node) {
                program->Document().name = text;
                return text;
            }
            for (int r = 0; r < program->GetRegionCount(); ++r) {
                NRegion* region = program->GetRegion(r);
                if (region->Node() == node) {
                    region->Document().name = text;
                    return text;
                }
            }
        }
    }
    return old;
}

void TMainForm::delUnitClick()
{
    QTreeWidgetItem* node = treeView->currentItem();
    if (!node)
        return;
    const int level = NodeLevel(node);
    if (level == 1) {
        if (MessageService::instance().confirm(this, Text(QStringLiteral("delete")),
                                               Text(QStringLiteral("DeleteThisProgram"))))
            m_control->DeleteCurrentProgram();
    } else if (level == 2) {
        if (MessageService::instance().confirm(this, Text(QStringLiteral("delete")),
                                               Text(QStringLiteral("DeleteThisRegion"))))
            m_control->DeleteCurrentRegion();
    }
}

void TMainForm::addProgClick()
{
    m_control->AddProgram();
}

void TMainForm::addTextClick(int kind)
{
    m_control->AddRegion(kind);
}

void TMainForm::ppMoveUpClick()
{
    if (NProgram* program = m_control->GetCurrentProgram())
        program->MoveUp();
}

void TMainForm::ppMoveDownClick()
{
    if (NProgram* program = m_control->GetCurrentProgram())
        program->MoveDown();
}

void TMainForm::pfCloseClick()
{
    QTreeWidgetItem* node = treeView->currentItem();
    if (node && NodeLevel(node) == 0)
        m_control->CloseFile(NControl::StateIndex(node));
}

void TMainForm::pfOpenfolderClick()
{
    UrlOpener(QUrl::fromLocalFile(m_settings->ProjectFolder));
}

// --- files ---

void TMainForm::fNewClick()
{
    if (AskPassword())
        m_control->NewScreen();
}

void TMainForm::fOpenClick()
{
    QFileDialog* dialog = OpenDialog();
    dialog->setDirectory(m_settings->ProjectFolder);
    dialog->setNameFilter(projectFilter(Text(QStringLiteral("QZScreenFile"))));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    m_control->OpenFile(dialog->selectedFiles().constFirst());
}

void TMainForm::fSaveClick()
{
    NFile* file = m_control->GetCurrentFile();
    if (!file)
        return;
    const FileResult result = file->Save();
    if (!result)
        MessageService::instance().show(this, Text(QStringLiteral("mSave")), m_language->Message(result.message()),
                                        MessageService::Kind::Error);
}

void TMainForm::fSaveAsClick()
{
    NFile* file = m_control->GetCurrentFile();
    if (!file)
        return;
    QFileDialog* dialog = SaveDialog();
    dialog->setDirectory(m_settings->ProjectFolder);
    dialog->setNameFilter(projectFilter(Text(QStringLiteral("QZScreenFile"))));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const FileResult result = file->SaveAs(dialog->selectedFiles().constFirst());
    if (!result)
        MessageService::instance().show(this, Text(QStringLiteral("mSaveAs")), m_language->Message(result.message()),
                                        MessageService::Kind::Error);
}

void TMainForm::fExitClick()
{
    close();
}

// --- language and settings ---

void TMainForm::LSimplifiedChinese1Click(QAction* item)
{
    const int previous = int(m_settings->language);
    const int wanted = item->data().toInt();
    if (wanted == previous)
        return;
    if (!m_language->ReplaceLanguage(NLanguage::NLangType(wanted))) {
        // The old texts are still loaded: keep them, and the mark with them.
        if (previous >= 0 && previous < languageItems.size())
            languageItems[previous]->setChecked(true);
        MessageService::instance().show(this, item->text(),
                                        Text(QStringLiteral("LanguageFileNotLoaded")) + QLatin1Char('\n')
                                            + m_language->Message(m_language->LastError()),
                                        MessageService::Kind::Warning);
        return;
    }
    m_settings->language = NLanguage::NLangType(wanted);
    m_qtTranslation->Switch(wanted);
    ReplaceLanguage();
    LanguageRefresh();
}

void TMainForm::aMenuClick()
{
    if (NAboutForm)
        NAboutForm->exec();
}

void TMainForm::sScreenClick()
{
    NFile* file = m_control->GetCurrentFile();
    if (!file || !AskPassword())
        return;
    ExecScreenSettings(*file);
}

void TMainForm::sCommClick()
{
    if (NCommSettingForm)
        NCommSettingForm->exec();
}

void TMainForm::sSystemClick()
{
    if (SysSettingForm)
        SysSettingForm->exec();
}
