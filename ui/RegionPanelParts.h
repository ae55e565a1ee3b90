#pragma once

#include <QGroupBox>

class NLanguage;
class NqzRegion;
class NRegion;
class QComboBox;
class QLabel;
class QLineEdit;

// What the parameter panels of the drawn region kinds (time, clock, countdown,
// temperature) share that works on the region: the built-in font size list
// and the box with the region's rectangle.
namespace RegionPanelParts {

// Cuts the region's built-in font size attribute `name` to the screen's
// model (the largest size it has) and writes the cut value back; fills `box`
// with "Small", "Middle", "Large" as far as the model has sizes and selects
// the size.
void FillSizeList(QComboBox* box, const NLanguage& language, NRegion& region, const QString& name);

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
