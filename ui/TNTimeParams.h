#pragma once

#include "NParamPanel.h"

#include <QImage>

class NEditorHost;
class NqzRegion;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class RegionRectBox;

// The parameter panel of time regions: which of date, weekday and time are
// shown, their styles and colours, one line or one part per line, the gap
// between the parts and the built-in font size, with a sample of the drawn
// content. Every change goes straight into the region's attributes and the
// region is rendered again.
class TNTimeParams : public NParamPanel
{
    Q_OBJECT

public:
    enum Part { DatePart, WeekPart, TimePart };

    explicit TNTimeParams(NEditorHost& host, QWidget* parent = nullptr);

    void ReplaceLanguage() override;
    void LoadRegion(NRegion& region) override;
    void ShowPosition(const NRegion& region, int tag, qint64 value) override;
    void Forget(const NRegion& region) override;

    NRegion* Region() const { return m_region; }
    const QImage& Sample() const { return m_sample; }

    // --- components, named as the handlers know them ---
    RegionRectBox* AdvPanel1 = nullptr;
    QGroupBox* AdvPanel2 = nullptr;
    QGroupBox* AdvPanel3 = nullptr;
    QLineEdit *EditX = nullptr, *EditY = nullptr, *EditW = nullptr, *EditH = nullptr;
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
    // The rectangle edits by Tag: 0 x, 1 y, 2 width, 3 height.
    void EditXExit(int tag);
    // The radio buttons by Tag: 0 one line, 1 one part per line.
    void useSingleLineClick(int tag);
    // The lists and the location box by Tag: 0 size, 1 to 3 styles, 4 to 6
    // colours, 7 location swap.
    void unitSizeClick(int tag);
    void showDateClick(int part);
    void unitSpaceChange();
    void AdvPanel3Resize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void FillSizeList();
    void SetPartShown(int part, bool shown);
    void RefreshSample();
    void RenderAndRefresh();
    QComboBox* List(int tag) const;

    NEditorHost& m_host;
    NRegion* m_region = nullptr;
    NqzRegion* m_doc = nullptr;
    bool m_loading = false;
    int m_lastLanguage = -1;
    QImage m_sample;
};
