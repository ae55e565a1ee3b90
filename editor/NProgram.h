#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class NFile;
class NRegion;
class NqzProgram;
class QTreeWidgetItem;
class QWidget;

// One program of a screen in the editor: its document program, its regions as
// editor objects, its tree node and its area panel, on which the region
// controls lie and which the screen window hosts while the program is shown.
class NProgram
{
public:
    // A new program added to the screen's document, named, selected and shown.
    explicit NProgram(NFile& owner);
    // A program of an opened document, with its regions; nothing is selected.
    NProgram(NFile& owner, NqzProgram* document);
    ~NProgram();

    NProgram(const NProgram&) = delete;
    NProgram& operator=(const NProgram&) = delete;

    QString GetName() const;
    void MoveUp();
    void MoveDown();
    void Select();

    NRegion* GetRegion(int index) const;
    int IndexOfRegion(const NRegion* region) const;
    int GetRegionCount() const { return int(m_regions.size()); }
    int CountRegionsOfType(int kind) const;
    int GetCurrentRegionIndex() const { return m_currentRegion; }
    void SetCurrentRegion(int index);
    void SetCurrentRegionIndex(int index) { m_currentRegion = index; }
    void AddRegion(int kind);
    // Takes the region out of the list and renumbers the region nodes.
    std::unique_ptr<NRegion> RemoveRegion(NRegion* region);

    bool HasOverlappingRegions() const;

    void SnapRegionLeft();
    void SnapRegionRight();
    void SnapRegionUp();
    void SnapRegionDown();
    void ShowPreviousPage();
    void ShowNextPage();

    // Binds the screen window's move and page buttons to this program.
    void BindWindowEvents();
    // Draws the program's border on the screen window and renders every region.
    void ShowBorderAndRegions();
    // Rebuilds the border data and every region's data, for the preview.
    void BuildSendData();
    // Re-lays the area panel, border and region controls after a zoom change.
    void ApplyZoom();
    // Keeps the regions inside the area after the screen size changed.
    void FitToScreen(bool redraw);
    bool IsCurrent() const;

    NFile& Owner() const { return m_owner; }
    NqzProgram& Document() const { return *m_doc; }
    QWidget* AreaPanel() const;
    QTreeWidgetItem* Node() const { return m_node.get(); }

private:
    void CreateAreaPanel();
    void DrawWindowBorder();

    NFile& m_owner;
    NqzProgram* m_doc; // owned through the screen document's list
    QPointer<QWidget> m_areaPanel;
    std::unique_ptr<QTreeWidgetItem> m_node;
    std::vector<std::unique_ptr<NRegion>> m_regions;
    int m_currentRegion = -1;
};
