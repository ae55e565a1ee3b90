#pragma once

#include "NParamPanel.h"

#include <QGroupBox>

#include <array>

class BackgroundTextEditor;
class NEditorHost;
class NLanguage;
class NqzRegion;
class NRegion;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

// What the parameter panels of the drawn region kinds (time, clock, countdown,
// temperature) share: the colour lists, the built-in font size list and the
// box with the region's rectangle.
namespace RegionPanelParts {

// The Windows colours of the colour lists, by the index a region stores:
// red, green, yellow.
inline constexpr std::array<quint32, 3> Colours{0x0000FF, 0x008000, 0x0099FF};

// Empties `box` and fills it with the language's "Red", "Green" and
// "Yellow", each with its swatch and its Windows colour as item data, then
// selects `index` (nothing when it is not in the list).
void FillColours(QComboBox* box, const NLanguage& language, int index);

// Cuts the region's built-in font size attribute `name` to the screen's
// model (the largest size it has) and writes the cut value back; fills `box`
// with "Small", "Middle", "Large" as far as the model has sizes and selects
// the size.
void FillSizeList(QComboBox* box, const NLanguage& language, NRegion& region, const QString& name);

// A right-aligned edit that takes only digits, at most `digits` of them.
QLineEdit* NumberEdit(QWidget* parent, int digits);

} // namespace RegionPanelParts

// The box with a region's x, y, width and height (Tags 0 to 3). Leaving an
// edit, or Return in it, reports the edit's Tag.
class RegionRectBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit RegionRectBox(QWidget* parent);

    void ReplaceLanguage(const NLanguage& language);
    void ShowRegion(const NRegion& region);
    // Shows one value of the region's rectangle by its Tag.
    void ShowValue(int tag, qint64 value);
    // The integer in the edit of `tag`.
    qint64 Value(int tag) const;
    // Gives the region the value of the edit of `tag`; the region clamps it
    // into its program's area and shows what it took. False for another tag.
    bool ApplyTo(NRegion& region, int tag) const;

    QLabel *LabelX = nullptr, *LabelY = nullptr, *LabelW = nullptr, *LabelH = nullptr;
    QLineEdit *EditX = nullptr, *EditY = nullptr, *EditW = nullptr, *EditH = nullptr;

signals:
    void exited(int tag);

private:
    QLineEdit* Edit(int tag) const;
};

// The base of the parameter panels of the drawn region kinds: the region they
// show, the box with its rectangle in front of their row, and what their
// handlers share. A handler changes nothing while a region is being loaded
// or when no region is shown.
class RegionKindPanel : public NParamPanel
{
    Q_OBJECT

public:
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
    // False while the captions are in the host's current language.
    bool LanguageChanged() const;
    // Notes the host's current language as the captions' one.
    void LanguageReplaced();
    // Shows the region's rectangle. For a region the panel does not show yet,
    // makes it the panel's region, starts loading and returns true.
    bool TakeRegion(NRegion& region);
    // A handler may change the region.
    bool Editing() const { return !m_loading && m_region; }

    // Fills a built-in font size list from the region's attribute `name`.
    void FillSizeList(QComboBox* box, const QString& name);
    void SetAttribute(const char* name, int value);
    // A negative position goes back to 0, which the edit then writes.
    void PositionChange(QSpinBox* edit, const char* name);
    // A centred position has no value to edit.
    void CentreClick(QSpinBox* edit, const QCheckBox* centre, const char* name);
    void SetVAlign(int tag);
    void SetContent(const BackgroundTextEditor& editor);

    NEditorHost& m_host;
    NRegion* m_region = nullptr;
    NqzRegion* m_doc = nullptr;
    bool m_loading = false;

private:
    int m_lastLanguage = -1;
};
