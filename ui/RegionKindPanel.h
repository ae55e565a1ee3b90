#pragma once

#include "NParamPanel.h"

class NEditorHost;
class NLanguage;
class NqzRegion;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class RegionRectBox;

// The base of the parameter panels of the drawn region kinds: the region they
// show, the box with its rectangle in front of their row, and what their
// handlers share. A handler changes nothing while a region is being loaded
// or when no region is shown.
class RegionKindPanel : public NParamPanel
{
    Q_OBJECT

public:
    // Re-translates the captions when the host's language is not theirs yet:
    // the rectangle box's, then the panel's own.
    void ReplaceLanguage() final;
    void ShowPosition(const NRegion& region, int tag, qint64 value) override;
    void Forget(const NRegion& region) override;

    NRegion* Region() const { return m_region; }

    // --- components, named as the handlers know them ---
    RegionRectBox* AdvPanel1 = nullptr;
    QLineEdit *EditX = nullptr, *EditY = nullptr, *EditW = nullptr, *EditH = nullptr;

public slots:
    // The rectangle edits by Tag: 0 x, 1 y, 2 width, 3 height.
    virtual void EditXExit(int tag);

protected:
    RegionKindPanel(NEditorHost& host, QWidget* parent);

    // The panel's row, holding the rectangle box so far.
    QHBoxLayout* StartRow();
    // The panel's own captions in `texts`.
    virtual void ReplaceTexts(const NLanguage& texts) = 0;
    // Shows the region's rectangle. For a region the panel does not show yet,
    // makes it the panel's region, starts loading and returns true.
    bool TakeRegion(NRegion& region);
    // A handler may change the region.
    bool Editing() const { return !m_loading && m_region; }

    // Fills a built-in font size list from the region's attribute `name`.
    void FillSizeList(QComboBox* box, const QString& name);
    void SetAttribute(const char* name, int value);

    NEditorHost& m_host;
    NRegion* m_region = nullptr;
    NqzRegion* m_doc = nullptr;
    bool m_loading = false;

private:
    int m_lastLanguage = -1;
};
