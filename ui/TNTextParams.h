#pragma once

#include "EffectsBox.h"
#include "NParamPanel.h"

#include <QTimer>

#include <array>
#include <functional>

class AnsiCodec;
class NEditorHost;
class NqzRegion;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTextCharFormat;
class QTextEdit;

// The parameter panel of text regions: the region's rectangle, its effects,
// speeds, dwell time, font size and colour, and a rich-text editor on its
// content. Every edit goes straight into the region's document (the content
// in our stored form and, whenever the content changes, here or in the
// editor dialog, the 8-bit plain text that goes to the controller) and the
// region is rendered again.
class TNTextParams : public NParamPanel, public EffectsControls
{
    Q_OBJECT

public:
    // One entry of the font size list: the size in the editor, in points, its
    // bold state, the screen height it needs and the entry taken instead on
    // a lower screen (-1: none needed).
    struct FontSize {
        int points;
        bool bold;
        int needsHeight;
        int otherwise;
    };
    static constexpr int FontSizeCount = 7;
    static const std::array<FontSize, FontSizeCount>& FontSizes();
    // The size entry a screen `screenHeight` LEDs high gets for `index`; the
    // rule is applied once, so the entry taken instead may not fit either.
    static int FitFontSize(int index, int screenHeight);

    // Effects that keep the text on one line, and those without a clear effect.
    static bool IsSingleLineEffect(quint32 code) { return code == 102 || code == 203; }
    static bool HasNoClearEffect(quint32 code) { return IsSingleLineEffect(code) || code == 204 || code == 205; }

    TNTextParams(NEditorHost& host, QWidget* parent = nullptr);

    void ReplaceLanguage() override;
    void LoadRegion(NRegion& region) override;
    void ShowPosition(const NRegion& region, int tag, qint64 value) override;
    void Forget(const NRegion& region) override;

    NRegion* Region() const { return m_region; }
    // Whether the editor takes line breaks (not for the one-line effects).
    bool AcceptsLineBreaks() const { return m_acceptsLineBreaks; }

    // Asks for a picture file to insert: the starting folder and the filter;
    // empty when the user chose none. The main window puts its open dialog here.
    std::function<QString(const QString& folder, const QString& filter)> ChooseFile;

    // Inserts a file at the editor's caret by its extension: pictures, plain
    // text, RTF, our own documents (".hf"); anything else inserts nothing.
    // False when nothing was inserted.
    bool InsertFile(const QString& path);

    // --- components, named as the handlers know them ---
    QGroupBox* AdvPanel1 = nullptr; // the region rectangle, shown disabled
    EffectsBox* AdvPanel2 = nullptr; // the effects
    QWidget* AdvPanel3 = nullptr;   // the editor
    QLabel *LabelX = nullptr, *LabelY = nullptr, *LabelW = nullptr, *LabelH = nullptr;
    QLineEdit *EditX = nullptr, *EditY = nullptr, *EditW = nullptr, *EditH = nullptr;
    QComboBox *EditColor = nullptr, *EditSize = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QTextEdit* rve = nullptr;
    // Shown beside the editor while the text holds characters the code page
    // lacks; its tooltip says what happens to them and the way out.
    QLabel* CodePageMark = nullptr;
    QMenu* editMenu = nullptr;
    QAction *N1 = nullptr, *N4 = nullptr, *N5 = nullptr, *N6 = nullptr, *N7 = nullptr, *N8 = nullptr;

public slots:
    void DispEffectsChange();
    void ClearEffectsClick();
    // The number edits by their tag: 0 to 3 position, 4 display speed, 5 clear
    // speed, 6 dwell time.
    void EditXExit(int tag);
    void EditSizeClick();
    void EditColorClick();
    void rveChange();
    void rveCurTextStyleChanged(const QTextCharFormat& format);
    // The pop-up menu by tag: 0 undo, 1 copy, 2 paste, 3 cut.
    void N1Click(int tag);
    void InsertPicClick();
    void EditorClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void BuildMenu();
    QLineEdit* PositionEdit(int tag);
    void ResetEditor();
    void LoadContent();
    void SetAcceptsLineBreaks(bool accepts);
    void ShowClearEnabled(quint32 dispEffect);
    bool MakeSingleLine(bool ask);
    void SaveContent();
    void SavePlainText();
    void ReportLostCharacters(const AnsiCodec& codec, const QString& text);
    void ShowCodePageMark();
    void SetCodePageMark(const AnsiCodec& codec, bool lost);
    QString CodePageNotice(const AnsiCodec& codec) const;
    void ApplyToAllText(const QTextCharFormat& format);
    QString Text(const QString& key) const;
    int ScreenHeight() const;

    NEditorHost& m_host;
    NRegion* m_region = nullptr;
    NqzRegion* m_doc = nullptr;
    bool m_loading = false;
    bool m_styleUpdating = false;
    bool m_acceptsLineBreaks = true;
    bool m_lossReported = false;
    int m_lastLanguage = -1;
    QTimer m_renderDelay;
};
