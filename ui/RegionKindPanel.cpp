/*
 * Keeps track of the region a panel shows and guards the way edits reach it. TakeRegion sets the
 * region and its document together, Forget clears both, and the handlers test Editing() before
 * they write and render.
 */
#include "RegionKindPanel.h"

#include "NEditorHost.h"
#include "NRegion.h"
#include "NSetting.h"
#include "NqzRegion.h"
#include "RegionPanelParts.h"

#include <QHBoxLayout>

RegionKindPanel::RegionKindPanel(NEditorHost& host, QWidget* parent) : NParamPanel(parent), m_host(host) {}

QHBoxLayout* RegionKindPanel::StartRow()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);

    AdvPanel1 = new RegionRectBox(this);
    EditX = AdvPanel1->EditX;
    EditY = AdvPanel1->EditY;
    EditW = AdvPanel1->EditW;
    EditH = AdvPanel1->EditH;
    connect(AdvPanel1, &RegionRectBox::exited, this, &RegionKindPanel::EditXExit);
    row->addWidget(AdvPanel1);
    return row;
}

void RegionKindPanel::ReplaceLanguage()
{
    const int language = int(m_host.Settings().language);
    // The remembered language starts at -1, so the first call does translate.
    if (language == m_lastLanguage)
        return;
    const NLanguage& texts = m_host.Language();
    AdvPanel1->ReplaceLanguage(texts);
    ReplaceTexts(texts);
    m_lastLanguage = language;
}

bool RegionKindPanel::TakeRegion(NRegion& region)
{
    // Loading stays on after this method returns true; the derived panel fills its controls and
    // then switches it off. For the region already shown, only the rectangle is refreshed.
    const bool taken = &region != m_region;
    if (taken) {
        m_loading = true;
        m_region = &region;
        m_doc = &region.Document();
    }
    AdvPanel1->ShowRegion(region);
    return taken;
}

void RegionKindPanel::ShowPosition(const NRegion& region, int tag, qint64 value)
{
    if (&region == m_region)
        AdvPanel1->ShowValue(tag, value);
}

void RegionKindPanel::Forget(const NRegion& region)
{
    if (&region != m_region)
        return;
    // Both pointers go together, because Editing() tests only the region before the document is
    // used.
    m_region = nullptr;
    m_doc = nullptr;
}

void RegionKindPanel::EditXExit(int tag)
{
    if (!Editing())
        return;
    // Renders only when the rectangle box reports that it applied the edit.
    if (AdvPanel1->ApplyTo(*m_region, tag))
        m_region->Render();
}

void RegionKindPanel::FillSizeList(QComboBox* box, const QString& name)
{
    if (m_region)
        RegionPanelParts::FillSizeList(box, m_host.Language(), *m_region, name);
}

void RegionKindPanel::SetAttribute(const char* name, int value)
{
    if (!Editing())
        return;
    m_doc->SetAttribute(QString::fromLatin1(name), value);
    m_region->Render();
}
