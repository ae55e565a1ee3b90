#pragma once

#include "RichTextFormatControls.h"

#include <QWidget>

#include <functional>

class NEditorHost;
class QSpinBox;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class QToolButton;
class RichTextFormatRow;

// The rich-text background of the countdown and temperature panels: the
// formatting tools (font, size, colour, bold, italic, underline, paragraph and
// vertical alignment, character and line spacing, picture) over the editor.
// Formatting applies to the selection, or to what is typed next, and the row
// follows the caret. The panel that holds it writes the document and the
// vertical alignment into its region when told.
class BackgroundTextEditor : public QWidget, public RichTextFormatControls
{
    Q_OBJECT

public:
    explicit BackgroundTextEditor(NEditorHost& host, QWidget* parent = nullptr);

    // Re-translates the hints and refills the colour list.
    void ReplaceLanguage();
    // Shows a stored background. Content that is not a readable document of
    // ours shows an empty editor; the caller keeps the bytes until the user
    // edits.
    void LoadContent(const QByteArray& content);
    QByteArray SaveContent() const;
    // Presses the button of a vertical alignment (0 top, 1 bottom, 2 centre);
    // another value presses none.
    void ShowVAlign(quint32 valign);
    // Inserts a file at the caret by the editor's insertion rule.
    bool InsertFile(const QString& path);

    // Asks for a picture file: the starting folder and the filter; empty when
    // the user chose none. The main window puts its open dialog here.
    std::function<QString(const QString& folder, const QString& filter)> ChooseFile;

    QSpinBox *charSpacing = nullptr, *lineSpacing = nullptr;
    QToolButton* InsertPic = nullptr;
    QTextEdit* rve = nullptr;

signals:
    // The user changed the document.
    void contentChanged();
    // A vertical-alignment button was clicked: its Tag (0 top, 2 centre, 1 bottom).
    void valignClicked(int tag);

public slots:
    void EditFontClick();
    void EditSizeClick();
    void EditColorClick();
    // Bold, italic, underline by Tag 1, 2, 3.
    void EditBoldClick(int tag);
    void charSpacingChange();
    void lineSpacingChange();
    void EditAlignLeftClick();
    void InsertPicClick();
    void rveCurTextStyleChanged(const QTextCharFormat& format);
    void rveCurParaStyleChanged();

private:
    void BuildTools();
    void InitEditor();
    void SetDocument(QTextDocument* document);

    NEditorHost& m_host;
    RichTextFormatRow* m_row = nullptr;
    bool m_loading = false;
};
