/*
 * Ties one document program to its tree node, area panel and region objects, and keeps them in
 * step as regions are added, removed, selected, snapped and rendered. m_currentRegion is an index
 * into m_regions, -1 for none; the snap and page handlers look the region up through it on each
 * click, so they follow the selection without being bound again. Select loads the program's
 * parameter panel, hosts its area panel in the window and binds the window's signals to this
 * program. The document program belongs to the screen's document, and the destructor removes it
 * there last.
 */
#include "NProgram.h"

#include "BorderData.h"
#include "EditorLog.h"
#include "NBusyGuard.h"
#include "NControl.h"
#include "NEditorHost.h"
#include "NFile.h"
#include "NPanel.h"
#include "NParamPanel.h"
#include "NRegion.h"
#include "NSnap.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "TG_NWindow.h"

#include <QTreeWidgetItem>
#include <QWidget>

namespace {

constexpr int ProgramImage = 1;

NSnap::Rect RectOf(const NRegion& region)
{
    return {region.GetX(), region.GetY(), region.GetWidth(), region.GetHeight()};
}

} // namespace

NProgram::NProgram(NFile& owner) : m_owner(owner)
{
    NControl& control = m_owner.Owner();
    NBusyGuard busy(control.Host());
    // Serves as the node's zero-based state index and as the number in the name: with two programs
    // in the list, both are 2.
    const int position = m_owner.GetProgramCount();
    // The document gives the new program the lowest ID no other program of
    // the screen uses, so deleting and adding programs never repeats an ID.
    m_doc = m_owner.Document().AddProgram();
    m_doc->name = control.Text(QStringLiteral("program")) + QLatin1Char(' ') + QString::number(position);
    CreateAreaPanel();
    m_node = std::make_unique<QTreeWidgetItem>(QStringList{m_doc->name});
    m_node->setData(0, NControl::ImageIndexRole, ProgramImage);
    NControl::SetStateIndex(m_node.get(), position);
    m_owner.Node()->addChild(m_node.get());
    control.SelectNode(m_node.get());
    Select();
    m_currentRegion = -1;
}

NProgram::NProgram(NFile& owner, NqzProgram* document) : m_owner(owner), m_doc(document)
{
    NBusyGuard busy(m_owner.Owner().Host());
    CreateAreaPanel();
    m_node = std::make_unique<QTreeWidgetItem>(QStringList{m_doc->name});
    m_node->setData(0, NControl::ImageIndexRole, ProgramImage);
    NControl::SetStateIndex(m_node.get(), m_owner.GetProgramCount());
    m_owner.Node()->addChild(m_node.get());
    // Each region takes the size of m_regions as its state index while it is built, before
    // push_back adds it, so the nodes are numbered 0, 1, 2 in document order.
    for (int i = 0; i < m_doc->GetRegionCount(); ++i)
        m_regions.push_back(std::make_unique<NRegion>(*this, m_doc->GetRegion(i)));
    m_currentRegion = -1;
}

NProgram::~NProgram()
{
    NBusyGuard busy(m_owner.Owner().Host());
    m_owner.Owner().ForgetInPanels(*this);
    // The regions go before the area panel and the node: their nodes are children of m_node, and
    // Qt deletes child items with their parent, which would leave the regions owning dead nodes.
    // Their destructors also remove their document regions from m_doc, which must still exist.
    for (std::unique_ptr<NRegion>& region : m_regions)
        region.reset();
    m_regions.clear();
    delete m_areaPanel.data();
    m_node.reset();
    // Dropping the document program's handle destroys it.
    m_owner.Document().RemoveProgram(m_doc);
}

void NProgram::CreateAreaPanel()
{
    // The panel has no parent until a window hosts it. The QPointer turns null if a parent deletes
    // it first, and deleting null in the destructor does nothing.
    m_areaPanel = new QWidget;
    m_areaPanel->setObjectName(QStringLiteral("areaPanel"));
    m_areaPanel->setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QWidget* NProgram::AreaPanel() const
{
    return m_areaPanel.data();
}

QString NProgram::GetName() const
{
    return m_doc->name;
}

void NProgram::MoveUp()
{
    const int i = m_owner.IndexOfProgram(this);
    // Index 0 is at the top already, and -1 means that the program is not in the list.
    if (m_owner.GetProgramCount() == 1 || i <= 0)
        return;
    m_owner.SwapPrograms(i, i - 1);
    m_owner.SetCurrentProgramIndex(m_owner.GetCurrentProgramIndex() - 1);
}

void NProgram::MoveDown()
{
    const int i = m_owner.IndexOfProgram(this);
    const int n = m_owner.GetProgramCount();
    if (i < 0 || i == n - 1 || n == 1)
        return;
    m_owner.SwapPrograms(i + 1, i);
    m_owner.SetCurrentProgramIndex(m_owner.GetCurrentProgramIndex() + 1);
}

void NProgram::Select()
{
    NControl& control = m_owner.Owner();
    if (NParamPanel* panel = control.GetPanel(NControl::ProgramPanel))
        panel->LoadProgram(*this);
    control.HostPanel(NControl::ProgramPanel);
    if (TG_NWindow* window = m_owner.Window())
        window->SetProgramPanel(m_areaPanel);
    BindWindowEvents();
    // No region is current, so the label must not go on counting the pages
    // of one selected before; regions shown after this post their own.
    TG_NWindow::PostPageLabel(m_owner.Window(), 0, -1);
}

void NProgram::BindWindowEvents()
{
    TG_NWindow* window = m_owner.Window();
    if (!window)
        return;
    // Old bindings go first, because connect adds a connection each time: after a second Select
    // one click would otherwise turn two pages.
    window->ClearMoveAndPageEvents();
    // The area panel is the context: the bindings end with this program.
    QObject::connect(window, &TG_NWindow::onMoveLeft, m_areaPanel, [this] { SnapRegionLeft(); });
    QObject::connect(window, &TG_NWindow::onMoveRight, m_areaPanel, [this] { SnapRegionRight(); });
    QObject::connect(window, &TG_NWindow::onMoveUp, m_areaPanel, [this] { SnapRegionUp(); });
    QObject::connect(window, &TG_NWindow::onMoveDown, m_areaPanel, [this] { SnapRegionDown(); });
    QObject::connect(window, &TG_NWindow::onPreviousPage, m_areaPanel, [this] { ShowPreviousPage(); });
    QObject::connect(window, &TG_NWindow::onNextPage, m_areaPanel, [this] { ShowNextPage(); });
}

NRegion* NProgram::GetRegion(int index) const
{
    // An index out of range, such as -1, gives null, which the snap and page handlers take as no
    // current region.
    return index >= 0 && index < GetRegionCount() ? m_regions[index].get() : nullptr;
}

int NProgram::IndexOfRegion(const NRegion* region) const
{
    for (int i = 0; i < GetRegionCount(); ++i)
        if (m_regions[i].get() == region)
            return i;
    return -1;
}

int NProgram::CountRegionsOfType(int kind) const
{
    int count = 0;
    for (const std::unique_ptr<NRegion>& region : m_regions)
        if (region->GetKind() == kind)
            ++count;
    return count;
}

void NProgram::SetCurrentRegion(int index)
{
    // Set before the loop, because UpdateFrameColours asks each region whether it is the current
    // one. With -1 no region is selected, and the controls all take the frame of a region that is
    // not current.
    m_currentRegion = index;
    for (int i = 0; i < GetRegionCount(); ++i) {
        NRegion& region = *m_regions[i];
        if (i == index)
            region.Select();
        if (NPanel* control = region.Control()) {
            control->UpdateFrameColours(false);
            if (i == index)
                control->raise();
        }
    }
}

void NProgram::AddRegion(int kind)
{
    NControl& control = m_owner.Owner();
    if (GetRegionCount() >= m_owner.Document().GetCardMaxRegions()) {
        control.ShowTipFor(QStringLiteral("NumberOfRegionHasReachedItsMaximum"));
        return;
    }
    // Time, clock and temperature regions are limited to one each per program; the other kinds
    // meet only the total above.
    if (kind == NRegion::Time && CountRegionsOfType(NRegion::Time) > 0) {
        control.ShowTipFor(QStringLiteral("OnlyAllowContainsATimeRegion"));
        return;
    }
    if (kind == NRegion::Clock && CountRegionsOfType(NRegion::Clock) > 0) {
        control.ShowTipFor(QStringLiteral("OnlyAllowContainsAClockRegion"));
        return;
    }
    if (kind == NRegion::Temperature && CountRegionsOfType(NRegion::Temperature) > 0) {
        control.ShowTipFor(QStringLiteral("OnlyAllowContainsATempRegion"));
        return;
    }
    m_regions.push_back(std::make_unique<NRegion>(*this, kind));
    NRegion& region = *m_regions.back();
    // Selecting works by index, so the region has to be in m_regions by now.
    SetCurrentRegion(GetRegionCount() - 1);
    region.Render();
}

std::unique_ptr<NRegion> NProgram::RemoveRegion(NRegion* region)
{
    const int index = IndexOfRegion(region);
    if (index < 0)
        return nullptr;
    NBusyGuard busy(m_owner.Owner().Host());
    std::unique_ptr<NRegion> removed = std::move(m_regions[index]);
    m_regions.erase(m_regions.begin() + index);
    // The regions behind the gap move up by one: with index 1 taken out of four, the former 2 and
    // 3 become 1 and 2. Only the state index changes; the names keep their numbers, and
    // m_currentRegion is not adjusted here.
    for (int k = index; k < GetRegionCount(); ++k)
        NControl::SetStateIndex(m_regions[k]->Node(), k);
    return removed;
}

// Two regions overlap when they share an LED, also when they cross without
// either holding a corner of the other.
bool NProgram::HasOverlappingRegions() const
{
    // Starting b at a + 1 tests a pair once and no region against itself, so four regions take at
    // most six tests.
    for (int a = 0; a < GetRegionCount(); ++a)
        for (int b = a + 1; b < GetRegionCount(); ++b)
            if (NSnap::Intersects(RectOf(*m_regions[a]), RectOf(*m_regions[b])))
                return true;
    return false;
}

namespace {

// Does the shared work of the four snap handlers: it gathers the rectangles of the other regions,
// asks `snap` for the new coordinate and hands that to `apply`, whose setter clamps it and moves
// the control. Without a current region or a target, nothing changes.
template <typename Snap, typename Apply>
void SnapCurrent(const std::vector<std::unique_ptr<NRegion>>& regions, NRegion* current, Snap snap, Apply apply)
{
    if (!current)
        return;
    QList<NSnap::Rect> others;
    for (const std::unique_ptr<NRegion>& region : regions)
        if (region.get() != current)
            others.append(RectOf(*region));
    const NSnap::Area area{current->AreaLeft(), current->AreaTop(), current->AreaRight(), current->AreaBottom()};
    if (const std::optional<qint64> target = snap(RectOf(*current), others, area))
        apply(*current, *target);
}

} // namespace

void NProgram::SnapRegionLeft()
{
    SnapCurrent(m_regions, GetRegion(m_currentRegion), &NSnap::Left, [](NRegion& r, qint64 v) { r.SetX(v); });
}

void NProgram::SnapRegionRight()
{
    SnapCurrent(m_regions, GetRegion(m_currentRegion), &NSnap::Right, [](NRegion& r, qint64 v) { r.SetX(v); });
}

void NProgram::SnapRegionUp()
{
    SnapCurrent(m_regions, GetRegion(m_currentRegion), &NSnap::Up, [](NRegion& r, qint64 v) { r.SetY(v); });
}

void NProgram::SnapRegionDown()
{
    SnapCurrent(m_regions, GetRegion(m_currentRegion), &NSnap::Down, [](NRegion& r, qint64 v) { r.SetY(v); });
}

void NProgram::ShowPreviousPage()
{
    if (NRegion* region = GetRegion(m_currentRegion); region && region->Control())
        region->Control()->PreviousPage();
}

void NProgram::ShowNextPage()
{
    if (NRegion* region = GetRegion(m_currentRegion); region && region->Control())
        region->Control()->NextPage();
}

bool NProgram::IsCurrent() const
{
    const int index = m_owner.IndexOfProgram(this);
    // The first test matters for a program that is not in the list: its -1 would otherwise equal a
    // current index of -1 and count as current.
    return index >= 0 && index == m_owner.GetCurrentProgramIndex();
}

void NProgram::DrawWindowBorder()
{
    TG_NWindow* window = m_owner.Window();
    if (!window)
        return;
    BorderPatternSource* patterns = m_owner.Owner().Host().BorderPatterns();
    const std::optional<BorderData::WindowBorder> border =
        patterns ? BorderData::ForWindow(*m_doc, *patterns) : std::nullopt;
    if (!border) {
        if (m_doc->BorderMode == BorderData::PatternBorder)
            qCDebug(lcEditor) << "pattern border of" << m_doc->name << "has no pattern to show";
        window->RefreshPanelImage();
        return;
    }
    window->DrawBorderBackground(border->data, border->length, m_owner.Document().color, border->width);
}

void NProgram::BuildSendData()
{
    BorderPatternSource* patterns = m_owner.Owner().Host().BorderPatterns();
    // Without a pattern source the border data is emptied, so bytes from an earlier build do not
    // stay in the document.
    m_doc->borderData = patterns ? BorderData::Build(*m_doc, *patterns) : QByteArray();
    for (const auto& region : m_regions)
        region->BuildSendData();
}

void NProgram::ShowBorderAndRegions()
{
    DrawWindowBorder();
    for (const std::unique_ptr<NRegion>& region : m_regions)
        region->Render();
}

void NProgram::ApplyZoom()
{
    if (IsCurrent()) {
        if (TG_NWindow* window = m_owner.Window()) {
            window->SetProgramPanel(nullptr);
            window->SetProgramPanel(m_areaPanel);
        }
        DrawWindowBorder();
    }
    // Controls of a program that is not current are resized too, so that they fit when it is shown
    // later.
    for (const std::unique_ptr<NRegion>& region : m_regions)
        if (NPanel* control = region->Control())
            control->UpdateBounds();
}

void NProgram::FitToScreen(bool redraw)
{
    // The border is fitted before the regions are clamped, because the area that ClampToArea works
    // with depends on the border's width.
    if (BorderPatternSource* patterns = m_owner.Owner().Host().BorderPatterns();
        patterns && m_doc->BorderMode == BorderData::PatternBorder)
        BorderData::FitToWidth(*m_doc, *patterns, m_doc->GetMaxBorderWidth());
    if (IsCurrent() && redraw)
        DrawWindowBorder();
    for (const std::unique_ptr<NRegion>& region : m_regions)
        region->ClampToArea();
}
