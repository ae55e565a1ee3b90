/*
 * Keeps one screen's document, window, tree node and program objects in step. An opened document
 * gets its view in the constructor, while a new screen gets it from CreateView once its settings
 * are accepted. Either way the object is set up before NControl appends it to its list, which is
 * why the list's size serves as its index. Window signals come back as zoom, focus and close, and
 * close goes through NControl, which owns this object. Code that changes the tree holds an
 * NBusyGuard so that the tree's change handler stays mute.
 */
#include "NFile.h"

#include "EditorLog.h"
#include "NBusyGuard.h"
#include "NControl.h"
#include "NEditorHost.h"
#include "NLanguage.h"
#include "NParamPanel.h"
#include "NProgram.h"
#include "NRegion.h"
#include "NSetting.h"
#include "NqzFile.h"
#include "TG_NWindow.h"

#include <QTreeWidget>

#include <algorithm>

namespace {
constexpr int ScreenImage = 0;
}

// Window and node stay null here: NControl::NewScreen shows the settings dialog for this object
// first, and a cancelled screen is destroyed without ever having had a view.
NFile::NFile(NControl& owner) : m_owner(owner), m_doc(std::make_unique<NqzFile>())
{
    NBusyGuard busy(m_owner.Host());
    m_doc->SetFolder(m_owner.Host().Settings().ProjectFolder);
    m_doc->SetFileName(m_owner.MakeUniqueFileName());
}

NFile::NFile(NControl& owner, std::unique_ptr<NqzFile> document) : m_owner(owner), m_doc(std::move(document))
{
    NBusyGuard busy(m_owner.Host());
    BuildView();
    for (int i = 0; i < m_doc->GetProgramCount(); ++i)
        m_programs.push_back(std::make_unique<NProgram>(*this, m_doc->GetProgram(i)));
    m_currentProgram = -1;
    ShowScreenPanel();
    // NControl appends this object only after the constructor returns, so the present count is the
    // index it will get: with two screens open, that is 2.
    m_owner.SetCurrentIndex(m_owner.GetFileCount());
}

NFile::~NFile()
{
    NBusyGuard busy(m_owner.Host());
    // The panels drop their references first, while the screen and its programs are still whole.
    m_owner.ForgetInPanels(*this);
    // Without this, focus changes during the teardown could call OnWindowFocus on a half-destroyed
    // screen.
    if (m_window)
        QObject::disconnect(m_window, &TG_NWindow::onFocus, nullptr, nullptr);
    // Each reset empties its slot before deleting the program, so GetProgram returns null for it
    // instead of a dying object, and the other indices do not shift meanwhile.
    for (std::unique_ptr<NProgram>& program : m_programs)
        program.reset();
    m_programs.clear();
    // The pointer is null if the window was already destroyed elsewhere, and the delete then does
    // nothing.
    delete m_window.data();
    // Deleting the item also takes it out of the tree.
    m_node.reset();
    // The document goes last, since the programs were built from what it handed out.
    m_doc.reset();
}

void NFile::CreateView()
{
    NBusyGuard busy(m_owner.Host());
    BuildView();
    m_currentProgram = -1;
    ShowScreenPanel();
    m_owner.SetCurrentIndex(m_owner.GetFileCount());
}

void NFile::BuildView()
{
    const NLanguage& language = m_owner.Host().Language();
    m_window = new TG_NWindow(m_doc->GetFileName(), [&language](const QString& key) { return language.GetParam(key); });
    m_window->SetScreenSize(m_doc->preview, int(m_doc->width), int(m_doc->height));
    m_owner.Host().AddScreenWindow(*m_window);
    // Bound once the window sits in the work area, so that its first
    // activation does not count as the user bringing it forward.
    QObject::connect(m_window, &TG_NWindow::onZoom, m_window, [this](int zoom) { OnWindowZoom(zoom); });
    QObject::connect(m_window, &TG_NWindow::onFocus, m_window, [this] { OnWindowFocus(); });
    // Queued: closing the screen destroys the window, which must first have
    // returned from its close event.
    QObject::connect(m_window, &TG_NWindow::onClose, m_window,
                     [this] { m_owner.CloseFile(m_owner.IndexOfFile(this)); }, Qt::QueuedConnection);

    m_node = std::make_unique<QTreeWidgetItem>(QStringList{m_doc->GetFileName()});
    m_node->setData(0, NControl::ImageIndexRole, ScreenImage);
    // As with the current index, the count is the position this screen is about to take.
    NControl::SetStateIndex(m_node.get(), m_owner.GetFileCount());
    if (QTreeWidget* tree = m_owner.Tree())
        tree->addTopLevelItem(m_node.get());
    m_owner.SelectNode(m_node.get());
}

TG_NWindow* NFile::Window() const
{
    return m_window.data();
}

FileResult NFile::Save()
{
    return m_doc->Save();
}

bool NFile::HasUnsavedChanges() const
{
    return m_doc->HasUnsavedChanges();
}

QString NFile::ProjectPath() const
{
    return m_doc->GetPath();
}

bool NFile::Rename(const QString& newName)
{
    // Keeping the name must succeed early, because IsNotOpen would find this very screen at the
    // path and refuse it.
    if (newName == m_doc->GetFileName())
        return true;
    const QString newPath = m_doc->GetFolder() + newName;
    // The check against open screens also covers one that has a path but has not been written to
    // disk yet.
    const FileResult renamed = m_owner.IsNotOpen(newPath)
        ? m_doc->Rename(newName)
        : FileResult::failure(LanguageMessage("ScreenAlreadyOpen").about(newPath));
    if (!renamed) {
        qCInfo(lcEditor) << "rename refused:" << renamed.message();
        m_owner.ShowTipFor(renamed.message(), m_node.get());
        return false;
    }
    if (m_window)
        m_window->setWindowTitle(newName);
    if (m_node)
        m_node->setText(0, newName);
    return true;
}

FileResult NFile::SaveAs(const QString& path) const
{
    // The test ignores case: "A.QZL" stays as it is, while "show.v2" becomes "show.v2.qzl".
    const bool hasExtension = path.endsWith(QStringLiteral(".qzl"), Qt::CaseInsensitive);
    return m_doc->SaveToFile(hasExtension ? path : path + QStringLiteral(".qzl"));
}

void NFile::ShowScreenPanel()
{
    // The panel is loaded before it is hosted, because hosting also runs its language refresh.
    if (NParamPanel* panel = m_owner.GetPanel(NControl::ScreenPanel))
        panel->LoadScreen(*this);
    m_owner.HostPanel(NControl::ScreenPanel);
}

int NFile::GetFontSizeCount() const
{
    return m_doc->GetCardFontSizeCount();
}

void NFile::AddProgram()
{
    if (GetProgramCount() >= MaxPrograms || m_doc->GetProgramCount() >= NqzFile::MaxPrograms) {
        m_owner.ShowTipFor(QStringLiteral("NumberOfProgramHasReachedItsMaximum"));
        return;
    }
    m_programs.push_back(std::make_unique<NProgram>(*this));
    m_currentProgram = GetProgramCount() - 1;
}

int NFile::IndexOfProgram(const NProgram* program) const
{
    for (int i = 0; i < GetProgramCount(); ++i)
        if (m_programs[i].get() == program)
            return i;
    return -1;
}

NProgram* NFile::GetProgram(int index) const
{
    return index >= 0 && index < GetProgramCount() ? m_programs[index].get() : nullptr;
}

// Hands ownership to the caller, who decides when the program is destroyed; a program not in the
// list gives null. m_currentProgram is not adjusted, so DeleteCurrentProgram sets it to -1
// beforehand.
std::unique_ptr<NProgram> NFile::RemoveProgram(NProgram* program)
{
    const int index = IndexOfProgram(program);
    if (index < 0)
        return nullptr;
    NBusyGuard busy(m_owner.Host());
    std::unique_ptr<NProgram> removed = std::move(m_programs[index]);
    m_programs.erase(m_programs.begin() + index);
    // Later programs moved down one place: removing index 1 of four renumbers the old 2 and 3 as 1
    // and 2.
    for (int k = index; k < GetProgramCount(); ++k)
        NControl::SetStateIndex(m_programs[k]->Node(), k);
    return removed;
}

void NFile::SwapPrograms(int a, int b)
{
    // Both pointers are fetched before the swap, since afterwards the same indices name the
    // opposite objects.
    NProgram* wasAtA = GetProgram(a);
    NProgram* wasAtB = GetProgram(b);
    if (!wasAtA || !wasAtB || a == b)
        return;
    NBusyGuard busy(m_owner.Host());
    std::swap(m_programs[a], m_programs[b]);
    m_doc->SwapProgram(a, b);
    NControl::SetStateIndex(wasAtA->Node(), b);
    NControl::SetStateIndex(wasAtB->Node(), a);

    // Moving a node out and back loses the tree's selection and expansion;
    // both are put back so the user sees the same node.
    QTreeWidget* tree = m_owner.Tree();
    // Taking a node out only detaches it, so this pointer stays valid even when it is the moving
    // node.
    QTreeWidgetItem* selected = tree ? tree->currentItem() : nullptr;
    QTreeWidgetItem* moving = wasAtA->Node();
    const bool expanded = moving->isExpanded();
    m_node->takeChild(m_node->indexOfChild(moving));
    m_node->insertChild(m_node->indexOfChild(wasAtB->Node()), moving);
    moving->setExpanded(expanded);
    if (selected)
        m_owner.SelectNode(selected);
}

void NFile::ApplyScreenSettings()
{
    if (m_window) {
        m_window->SetScreenSize(m_doc->preview, int(m_doc->width), int(m_doc->height));
        m_window->RefreshPanelImage();
    }
    for (const std::unique_ptr<NProgram>& program : m_programs)
        program->FitToScreen(true);
    // The screen panel stays hosted through the settings dialog, so nothing
    // else would show it the new values.
    if (NParamPanel* panel = m_owner.GetPanel(NControl::ScreenPanel))
        panel->ShowScreenSettings(*this);
}

// Stops at the first program with overlapping regions and reports that one alone.
bool NFile::CheckOverlaps(QString* error) const
{
    for (const std::unique_ptr<NProgram>& program : m_programs) {
        if (!program->HasOverlappingRegions())
            continue;
        const QString text = program->GetName() + QStringLiteral(" : ")
                             + m_owner.Host().Language().GetParam(QStringLiteral("ContainOverlappingRegions"));
        // The caller's choice of `error` decides the route: NCreateDataThread passes a string, so
        // its worker thread never reaches ShowTip, which belongs to the main window.
        if (error)
            *error = text;
        else
            m_owner.Host().ShowTip(text);
        return false;
    }
    return true;
}

bool NFile::BuildSendData(QByteArray& stream, QString* error) const
{
    // On refusal the stream is left untouched.
    if (!CheckOverlaps(error))
        return false;
    m_doc->WriteImage(stream);
    return true;
}

void NFile::OnWindowZoom(int zoom)
{
    // The clamped value is stored before the programs apply it: 0 becomes 1 and 5 becomes 3.
    m_doc->preview = std::clamp(zoom, 1, 3);
    for (const std::unique_ptr<NProgram>& program : m_programs)
        program->ApplyZoom();
}

void NFile::OnWindowFocus()
{
    // The index is -1 while the screen is not yet in NControl's list or has already been taken out
    // for closing, and focus is then ignored.
    const int index = m_owner.IndexOfFile(this);
    if (index < 0)
        return;
    NBusyGuard busy(m_owner.Host());
    m_owner.SetCurrentIndex(index);
    QTreeWidgetItem* node = m_node.get();
    // An index of -1 means that no program is current, so the lookup gives null and the screen's
    // own panel is shown.
    if (NProgram* program = GetProgram(m_currentProgram)) {
        if (NRegion* region = program->GetRegion(program->GetCurrentRegionIndex())) {
            region->Select();
            node = region->Node();
        } else {
            program->Select();
            node = program->Node();
        }
    } else {
        ShowScreenPanel();
    }
    // The node is selected with the guard still held, so the tree's handler does not repeat the
    // selection just made.
    m_owner.SelectNode(node);
}
