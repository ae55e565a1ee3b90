#include "NControl.h"

#include "EditorLog.h"
#include "NBusyGuard.h"
#include "NEditorHost.h"
#include "NFile.h"
#include "NLanguage.h"
#include "NPendingPanel.h"
#include "NProgram.h"
#include "NRegion.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "TG_NWindow.h"
#include "WritableFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

#include <algorithm>

namespace {

QString CanonicalPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

NControl::NControl(QTreeWidget* tree, NEditorHost& host) : m_tree(tree), m_host(host)
{
    NBusyGuard busy(m_host);
    static const char* const names[PanelCount] = {"screen", "program", "text", "hypertext",
                                                  "time", "clock", "countdown", "temperature"};
    for (int kind = 0; kind < PanelCount; ++kind) {
        std::unique_ptr<NParamPanel> panel = m_host.CreateParamPanel(PanelKind(kind));
        if (!panel)
            panel = std::make_unique<NPendingPanel>(QString::fromLatin1(names[kind]));
        // Owned from here on; a QPointer, as the hosting window may be torn
        // down with a panel still in it.
        m_panels[kind] = panel.release();
    }
}

NControl::~NControl()
{
    NBusyGuard busy(m_host);
    for (std::unique_ptr<NFile>& file : m_files) {
        m_host.Settings().AddFile(file->ProjectPath());
        // Without SaveBeforeExit the program ends either way; the user
        // learns which edits are lost.
        if (!m_exitAgreed && file->HasUnsavedChanges()) {
            if (const FileResult saved = file->Save(); !saved)
                m_host.ShowError(Text(QStringLiteral("ScreenNotSavedOnExit")) + QLatin1Char('\n')
                                 + m_host.Language().Message(saved.message()));
        }
        file.reset();
    }
    m_files.clear();
    for (QPointer<NParamPanel>& panel : m_panels)
        delete panel.data();
}

QString NControl::Text(const QString& key) const
{
    return m_host.Language().GetParam(key);
}

void NControl::ShowTipFor(const QString& key) const
{
    m_host.ShowTip(Text(key));
}

void NControl::ShowTipFor(const LanguageMessage& message) const
{
    m_host.ShowTip(m_host.Language().Message(message));
}

// A node scrolled out of view or in a hidden tree has no place to show a tip
// at: the tip then goes where the host puts one of its own.
void NControl::ShowTipFor(const LanguageMessage& message, const QTreeWidgetItem* node) const
{
    const QRect rect = m_tree && node ? m_tree->visualItemRect(node) : QRect();
    if (rect.isEmpty() || !m_tree->isVisible() || !m_tree->viewport()->rect().intersects(rect)) {
        ShowTipFor(message);
        return;
    }
    m_host.ShowTipNear(m_host.Language().Message(message),
                       QRect(m_tree->viewport()->mapToGlobal(rect.topLeft()), rect.size()));
}

// A file that could not be opened has no node of its own: its tip stands
// where its screen would have been listed, below the tree's last row (at the
// top of an empty tree), not beside a node or button it is not about, nor
// pushed to wherever the screen's edge leaves room for it.
void NControl::ShowTipBelowScreens(const LanguageMessage& message) const
{
    if (!m_tree || !m_tree->isVisible()) {
        ShowTipFor(message);
        return;
    }
    const QRect view = m_tree->viewport()->rect();
    QRect below(view.topLeft(), QSize(view.width(), 0));
    if (const QTreeWidgetItem* last = LastRow()) {
        const QRect row = m_tree->visualItemRect(last);
        below.moveTop(std::min(row.bottom(), view.bottom()) + 1);
    }
    m_host.ShowTipNear(m_host.Language().Message(message),
                       QRect(m_tree->viewport()->mapToGlobal(below.topLeft()), below.size()));
}

// The tree's bottom row: the last screen's last shown program or region.
const QTreeWidgetItem* NControl::LastRow() const
{
    const int count = m_tree->topLevelItemCount();
    const QTreeWidgetItem* last = count ? m_tree->topLevelItem(count - 1) : nullptr;
    while (last && last->isExpanded() && last->childCount() > 0)
        last = last->child(last->childCount() - 1);
    return last;
}

int NControl::StateIndex(const QTreeWidgetItem* node)
{
    return node ? node->data(0, StateIndexRole).toInt() : -1;
}

void NControl::SetStateIndex(QTreeWidgetItem* node, int index)
{
    if (node)
        node->setData(0, StateIndexRole, index);
}

void NControl::SelectNode(QTreeWidgetItem* node)
{
    if (!m_tree || !node)
        return;
    NBusyGuard busy(m_host);
    m_tree->setCurrentItem(node);
}

NParamPanel* NControl::GetPanel(PanelKind kind) const
{
    return kind >= 0 && kind < PanelCount ? m_panels[kind].data() : nullptr;
}

void NControl::HostPanel(PanelKind kind)
{
    NParamPanel* panel = GetPanel(kind);
    m_host.SetLanguageRefresh([p = QPointer<NParamPanel>(panel)] {
        if (p)
            p->ReplaceLanguage();
    });
    m_host.SetParamFrame(panel);
}

void NControl::ForgetInPanels(const NFile& screen)
{
    for (const QPointer<NParamPanel>& panel : m_panels)
        if (panel)
            panel->Forget(screen);
}

void NControl::ForgetInPanels(const NProgram& program)
{
    for (const QPointer<NParamPanel>& panel : m_panels)
        if (panel)
            panel->Forget(program);
}

void NControl::ForgetInPanels(const NRegion& region)
{
    for (const QPointer<NParamPanel>& panel : m_panels)
        if (panel)
            panel->Forget(region);
}

void NControl::NewScreen()
{
    auto file = std::make_unique<NFile>(*this);
    if (m_host.ExecScreenSettings(*file)) {
        file->CreateView();
        m_files.push_back(std::move(file));
        return;
    }
    // A cancelled new screen was never written, so it leaves nothing behind.
}

void NControl::OpenFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    if (!IsNotOpen(path)) {
        const QString wanted = CanonicalPath(path);
        for (int i = 0; i < GetFileCount(); ++i) {
            if (CanonicalPath(m_files[i]->ProjectPath()) == wanted) {
                SelectFile(i);
                SelectNode(m_files[i]->Node());
                return;
            }
        }
    }
    auto document = std::make_unique<NqzFile>(path);
    if (!document->loadResult()) {
        qCWarning(lcEditor) << "not opened:" << document->loadResult().message();
        ShowTipBelowScreens(document->loadResult().message());
        return;
    }
    auto file = std::make_unique<NFile>(*this, std::move(document));
    m_files.push_back(std::move(file));
}

NFile* NControl::GetCurrentFile() const
{
    return GetFile(m_current);
}

NFile* NControl::GetFile(int index) const
{
    return index >= 0 && index < GetFileCount() ? m_files[index].get() : nullptr;
}

NProgram* NControl::GetCurrentProgram() const
{
    NFile* file = GetCurrentFile();
    return file ? file->GetProgram(file->GetCurrentProgramIndex()) : nullptr;
}

NRegion* NControl::GetCurrentRegion() const
{
    NProgram* program = GetCurrentProgram();
    return program ? program->GetRegion(program->GetCurrentRegionIndex()) : nullptr;
}

int NControl::IndexOfFile(const NFile* file) const
{
    for (int i = 0; i < GetFileCount(); ++i)
        if (m_files[i].get() == file)
            return i;
    return -1;
}

void NControl::CloseFile(int index)
{
    if (index < 0 || index >= GetFileCount())
        return;
    if (!SaveOrLetGo(*m_files[index], "ScreenNotSavedClose"))
        return;
    NBusyGuard busy(m_host);
    const int previousCurrent = m_current;
    std::unique_ptr<NFile> closing = std::move(m_files[index]);
    m_files.erase(m_files.begin() + index);
    closing.reset();

    if (m_files.empty()) {
        m_current = -1;
        m_host.SetParamFrame(nullptr);
        m_host.SetLanguageRefresh({});
        return;
    }
    RenumberFiles();
    SelectAfterClose(index, previousCurrent);
}

bool NControl::SaveBeforeExit()
{
    for (const std::unique_ptr<NFile>& file : m_files)
        if (!SaveOrLetGo(*file, "ScreenNotSavedExit"))
            return false;
    m_exitAgreed = true;
    return true;
}

// A screen with nothing to save is left alone: its folder may be one the user
// cannot write, and its file already holds it.
bool NControl::SaveOrLetGo(NFile& file, const char* question)
{
    if (!file.HasUnsavedChanges())
        return true;
    const FileResult saved = file.Save();
    if (saved)
        return true;
    const NLanguage& language = m_host.Language();
    const QString saveInstead = WritableFolder::suggest(m_host.Settings().ProjectFolder);
    const LanguageMessage asked =
        LanguageMessage(question, QDir::toNativeSeparators(saveInstead)).about(file.ProjectPath());
    return m_host.Confirm(language.Message(asked) + QLatin1Char('\n') + language.Message(saved.message()));
}

void NControl::RenumberFiles()
{
    for (int i = 0; i < GetFileCount(); ++i)
        SetStateIndex(m_files[i]->Node(), i);
}

// The current index must keep naming the screen it named; when that screen is
// the one closed, its neighbour (or the new last screen) takes its place.
void NControl::SelectAfterClose(int closedIndex, int previousCurrent)
{
    if (previousCurrent < closedIndex) {
        m_current = previousCurrent;
        return;
    }
    if (previousCurrent > closedIndex) {
        m_current = previousCurrent - 1;
        return;
    }
    const int next = std::min(closedIndex, GetFileCount() - 1);
    SelectFile(next);
    SelectNode(m_files[next]->Node());
}

void NControl::DeleteCurrentProgram()
{
    NFile* file = GetCurrentFile();
    NProgram* program = GetCurrentProgram();
    if (!file || !program)
        return;
    NBusyGuard busy(m_host);
    file->SetCurrentProgramIndex(-1);
    std::unique_ptr<NProgram> removed = file->RemoveProgram(program);
    removed.reset();
    // The tree picked some other node while the program's node went away;
    // the screen is what stays current, so its node and panel are shown.
    SelectFile(m_current);
    SelectNode(file->Node());
}

void NControl::DeleteCurrentRegion()
{
    NFile* file = GetCurrentFile();
    NProgram* program = GetCurrentProgram();
    NRegion* region = GetCurrentRegion();
    if (!program || !region)
        return;
    NBusyGuard busy(m_host);
    program->SetCurrentRegion(-1);
    std::unique_ptr<NRegion> removed = program->RemoveRegion(region);
    removed.reset();
    // As for a program: the owner stays current and its node is shown.
    SelectProgram(m_current, file->GetCurrentProgramIndex());
    SelectNode(program->Node());
}

void NControl::AddProgram()
{
    if (NFile* file = GetCurrentFile())
        file->AddProgram();
    else
        ShowTipFor(QStringLiteral("PleaseSelectAFile"));
}

void NControl::AddRegion(int kind)
{
    if (NProgram* program = GetCurrentProgram())
        program->AddRegion(kind);
    else
        ShowTipFor(QStringLiteral("PleaseSelectAProgram"));
}

void NControl::SelectFile(int i)
{
    NFile* file = GetFile(i);
    if (!file)
        return;
    m_current = i;
    file->SetCurrentProgramIndex(-1);
    file->ShowScreenPanel();
    if (TG_NWindow* window = file->Window()) {
        window->SetProgramPanel(nullptr);
        window->ClearMoveAndPageEvents();
        window->BringToFront();
    }
    // No region is shown, so no page either: the label must not go on
    // counting the pages of a region left behind.
    TG_NWindow::PostPageLabel(file->Window(), 0, -1);
}

void NControl::SelectProgram(int i, int p)
{
    NFile* file = GetFile(i);
    NProgram* program = file ? file->GetProgram(p) : nullptr;
    if (!program)
        return;
    m_current = i;
    file->SetCurrentProgramIndex(p);
    if (TG_NWindow* window = file->Window())
        window->BringToFront();
    program->Select();
    program->SetCurrentRegion(-1);
    program->ShowBorderAndRegions();
}

void NControl::SelectRegion(int i, int p, int r)
{
    NFile* file = GetFile(i);
    NProgram* program = file ? file->GetProgram(p) : nullptr;
    if (!program || !program->GetRegion(r))
        return;
    m_current = i;
    if (TG_NWindow* window = file->Window())
        window->BringToFront();
    file->SetCurrentProgramIndex(p);
    if (TG_NWindow* window = file->Window())
        window->SetProgramPanel(program->AreaPanel());
    program->BindWindowEvents();
    program->ShowBorderAndRegions();
    program->SetCurrentRegion(r);
}

bool NControl::IsNotOpen(const QString& path) const
{
    const QString wanted = CanonicalPath(path);
    for (const std::unique_ptr<NFile>& file : m_files)
        if (CanonicalPath(file->ProjectPath()) == wanted)
            return false;
    return true;
}

QString NControl::MakeUniqueFileName() const
{
    const QString base = Text(QStringLiteral("screen"));
    const QString folder = m_host.Settings().ProjectFolder;
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1-%2.qzl").arg(base).arg(n);
        const QString path = folder + name;
        if (!QFileInfo::exists(path) && IsNotOpen(path))
            return name;
    }
}
