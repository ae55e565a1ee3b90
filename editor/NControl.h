#pragma once

#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class LanguageMessage;
class NEditorHost;
class NFile;
class NParamPanel;
class NProgram;
class NRegion;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The root of the editor's object model: the open screens in tree order, the
// current one, the eight parameter panels, and the model commands the main
// window passes on (new, open, close, add, delete, select).
class NControl
{
public:
    // The eight parameter panels, in creation order.
    enum PanelKind {
        ScreenPanel,
        ProgramPanel,
        TextPanel,
        HypertextPanel,
        TimePanel,
        ClockPanel,
        CountdownPanel,
        TemperaturePanel,
        PanelCount
    };

    // Item data roles of the project tree's nodes. StateIndexRole holds the
    // object's position in its owner's list; ImageIndexRole the node's image
    // in the main window's image list.
    static constexpr int StateIndexRole = 0x0100 + 1; // Qt::UserRole + 1
    static constexpr int ImageIndexRole = 0x0100 + 2;

    // `tree` is the main window's project tree; it must outlive this object.
    NControl(QTreeWidget* tree, NEditorHost& host);
    // Records every open screen's path in the settings and writes the
    // screens with unsaved changes, unless SaveBeforeExit has run and the
    // user let them go; a file that cannot be written is named to the user
    // (the program ends anyway).
    ~NControl();

    NControl(const NControl&) = delete;
    NControl& operator=(const NControl&) = delete;

    void NewScreen();
    // Opens the project file at `path`; a missing file is ignored and a file
    // that is already open is brought forward instead of opened twice.
    void OpenFile(const QString& path);
    // Saves the screen when it has unsaved changes, then closes it. When the
    // save fails the user is asked whether to close it anyway, losing the
    // changes, or keep it open to save it elsewhere.
    void CloseFile(int index);
    // Saves every screen with unsaved changes before the program ends. For a
    // screen that cannot be saved the user is asked whether to end anyway,
    // losing its changes: false keeps the program running.
    bool SaveBeforeExit();

    NFile* GetCurrentFile() const;
    NFile* GetFile(int index) const;
    NProgram* GetCurrentProgram() const;
    NRegion* GetCurrentRegion() const;
    int GetFileCount() const { return int(m_files.size()); }
    int GetCurrentIndex() const { return m_current; }
    void SetCurrentIndex(int index) { m_current = index; }
    int IndexOfFile(const NFile* file) const;

    void AddProgram();
    void AddRegion(int kind);
    void DeleteCurrentProgram();
    void DeleteCurrentRegion();

    void SelectFile(int i);
    void SelectProgram(int i, int p);
    void SelectRegion(int i, int p, int r);

    QString MakeUniqueFileName() const;
    bool IsNotOpen(const QString& path) const;

    NParamPanel* GetPanel(PanelKind kind) const;
    // Hosts `kind`'s panel in the main window, its refresh routine first. The
    // caller has loaded the panel with its object.
    void HostPanel(PanelKind kind);
    // Lets every panel know that the object is about to be destroyed.
    void ForgetInPanels(const NFile& screen);
    void ForgetInPanels(const NProgram& program);
    void ForgetInPanels(const NRegion& region);

    NEditorHost& Host() const { return m_host; }
    QTreeWidget* Tree() const { return m_tree; }
    // The language text of `key`; empty for a missing key.
    QString Text(const QString& key) const;
    void ShowTipFor(const QString& key) const;
    // The tip of a refusal that model code below the language tables worded.
    void ShowTipFor(const LanguageMessage& message) const;
    // The same tip beside `node`, the tree node it is about.
    void ShowTipFor(const LanguageMessage& message, const QTreeWidgetItem* node) const;
    // The tip about a project file that is not in the tree, below its screens.
    void ShowTipBelowScreens(const LanguageMessage& message) const;

    // Tree helpers: a node's position in its owner's list.
    static int StateIndex(const QTreeWidgetItem* node);
    static void SetStateIndex(QTreeWidgetItem* node, int index);
    // Selects `node` in the tree with the busy flag set.
    void SelectNode(QTreeWidgetItem* node);

private:
    // Saves `file` when it has unsaved changes. When that fails, asks with
    // `question` (which names the file, the changes lost and a folder the user
    // can write to, where it can be saved instead) whether to go on; true to
    // go on.
    bool SaveOrLetGo(NFile& file, const char* question);
    void RenumberFiles();
    const QTreeWidgetItem* LastRow() const;
    void SelectAfterClose(int closedIndex, int previousCurrent);

    QTreeWidget* m_tree;
    NEditorHost& m_host;
    std::vector<std::unique_ptr<NFile>> m_files;
    int m_current = -1;
    bool m_exitAgreed = false;
    std::array<QPointer<NParamPanel>, PanelCount> m_panels;
};
