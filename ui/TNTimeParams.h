#pragma once

#include "RegionKindPanel.h"

#include <QImage>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The parameter panel of time regions: which of date, weekday and time are
// shown, their styles and colours, one line or one part per line, the gap
// between the parts and the built-in font size, with a sample of the drawn
// content. Every change goes straight into the region's attributes and the
// region is rendered again.
class TNTimeParams : public RegionKindPanel
{
    Q_OBJECT

public:
    enum Part { DatePart, WeekPart, TimePart };

    explicit TNTimeParams(NEditorHost& host, QWidget* parent = nullptr);

    void LoadRegion(NRegion& region) override;
    const QImage& Sample() const { return m_sample; }

    // --- components, named as the handlers know them ---
    QGroupBox* AdvPanel2 = nullptr;
    QGroupBox* AdvPanel3 = nullptr;
    QRadioButton *useSingleLine = nullptr, *useMultiLine = nullptr;
    QComboBox* unitSize = nullptr;
    QLabel* LabelSpace = nullptr;
    QLineEdit* unitSpace = nullptr;
    QCheckBox* replaceLocation = nullptr;
    QCheckBox *showDate = nullptr, *showWeek = nullptr, *showTime = nullptr;
    QComboBox *dateStyle = nullptr, *weekStyle = nullptr, *timeStyle = nullptr;
    QComboBox *dateColor = nullptr, *weekColor = nullptr, *timeColor = nullptr;
    QFrame* previewPanel = nullptr;
    QLabel* previewImage = nullptr;

public slots:
    // The radio buttons by Tag: 0 one line, 1 one part per line.
    void useSingleLineClick(int tag);
    // The lists and the location box by Tag: 0 size, 1 to 3 styles, 4 to 6
    // colours, 7 location swap.
    void unitSizeClick(int tag);
    void showDateClick(int part);
    void unitSpaceChange();

protected:
    void ReplaceTexts(const NLanguage& texts) override;

private:
    void BuildLayout();
    void SetPartShown(int part, bool shown);
    void RefreshSample();
    void RenderAndRefresh();
    QComboBox* List(int tag) const;

    QImage m_sample;
};
