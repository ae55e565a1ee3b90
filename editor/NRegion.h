#pragma once

#include "LanguageMessage.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class NPanel;
class NParamPanel;
class NProgram;
class NqzRegion;
class QTreeWidgetItem;
class QWidget;

// One region of a program in the editor: its document region, its tree node
// and its on-screen control. Keeps the geometry inside the program's area.
class NRegion
{
public:
    // Region kind codes, one ASCII digit.
    enum Kind { Text = 48, Hypertext = 49, Time = 50, Clock = 51, Countdown = 52, Temperature = 53 };
    static constexpr int MinimumSize = 8;

    // A new region of `kind` added to the program's document, named,
    // selected and rendered.
    NRegion(NProgram& owner, int kind);
    // A region of an opened document; nothing is selected or rendered.
    NRegion(NProgram& owner, NqzRegion* document);
    ~NRegion();

    NRegion(const NRegion&) = delete;
    NRegion& operator=(const NRegion&) = delete;

    static bool IsKnownKind(int kind) { return kind >= Text && kind <= Temperature; }
    // The language key of a kind's name and its tree image; empty / -1
    // outside the six kinds.
    static QString NameKey(int kind);
    static int ImageIndex(int kind);

    int GetKind() const;
    int GetX() const;
    int GetY() const;
    int GetWidth() const;
    int GetHeight() const;
    void SetX(qint64 value);
    void SetY(qint64 value);
    void SetWidth(qint64 value);
    void SetHeight(qint64 value);
    void ClampToArea();

    // The program's area inside its border; right and bottom exclusive.
    qint64 AreaLeft() const;
    qint64 AreaTop() const;
    qint64 AreaRight() const;
    qint64 AreaBottom() const;

    NParamPanel* GetParamFrame() const;
    void Select();
    bool IsCurrent() const;
    int GetIndex() const;
    bool Contains(qint64 px, qint64 py) const;
    bool IsDualColor() const;
    int GetZoom() const;
    void Render();
    // Rebuilds the region data the preview plays; a text region's control
    // shows the new pages too.
    void BuildSendData();

    NProgram& Owner() const { return m_owner; }
    NqzRegion& Document() const { return *m_doc; }
    NPanel* Control() const;
    QTreeWidgetItem* Node() const { return m_node.get(); }

private:
    void ReportUnreadable(const QList<LanguageMessage>& what);
    void CreateNode(const QString& name);
    void SetDefaultAttributes();
    void PlaceControl();
    void ShowPositionInPanel(int tag, qint64 value) const;

    NProgram& m_owner;
    NqzRegion* m_doc; // owned through the program document's list
    std::unique_ptr<QTreeWidgetItem> m_node;
    QPointer<NPanel> m_control;
};
