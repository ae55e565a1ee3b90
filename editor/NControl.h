#pragma once

#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <vector>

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
    // Writes every open project file and records its path in the settings;
    // a file that cannot be written is named to the user (the program ends
    // anyway).
    ~NControl();

    NControl(const NControl&) = delete;
    NControl& operator=(const NControl&) = delete;

    void NewScreen();
    // Opens the project file at `path`; a missing file is ignored and a file
    // that is already open is brought forward instead of opened twice.
    void OpenFile(const QString& path);
    // Saves the screen, then closes it. A screen that cannot be saved stays
    // open and the user is told why.
    void CloseFile(int index);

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

    // Tree helpers: a node's position in its owner's list.
    static int StateIndex(const QTreeWidgetItem* node);
    static void SetStateIndex(QTreeWidgetItem* node, int index);
    // Selects `node` in the tree with the busy flag set.
    void SelectNode(QTreeWidgetItem* node);

private:
    void RenumberFiles();
    void SelectAfterClose(int closedIndex, int previousCurrent);

    QTreeWidget* m_tree;
    NEditorHost& m_host;
    std::vector<std::unique_ptr<NFile>> m_files;
    int m_current = -1;
    std::array<QPointer<NParamPanel>, PanelCount> m_panels;
};
