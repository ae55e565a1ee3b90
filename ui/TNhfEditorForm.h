#pragma once

#include "NFileEdit.h"
#include "NStreamEdit.h"
#include "RichTextFormatControls.h"

#include <QDialog>

#include <functional>
#include <optional>

class NLanguage;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class QToolButton;
class RichTextFormatRow;
class TableMenu;

// The rich-text editor dialog: edits one document, either a document file
// (".hf") or a region's stored content, with character and paragraph
// formatting, file insertion, tables, a vertical alignment for the whole
// document and a single-line mode for the effects that keep text on one line.
//
// Closing always saves: a region's content is rewritten, a file is written to
// its path, and a new document is written under the first free name
// "hypertext<N>.hf" in the project folder, which goes into the record. A
// document that could not be read is not written over unless the user edits.
class TNhfEditorForm : public QDialog, public RichTextFormatControls
{
    Q_OBJECT

public:
    TNhfEditorForm(QWidget* owner, const NLanguage& language, const QString& projectFolder, NFileEdit& edit);
    TNhfEditorForm(QWidget* owner, const NLanguage& language, const QString& projectFolder, NStreamEdit& edit);

    // Inserts a file at the caret by its lower-case extension: pictures (gif,
    // bmp, png, jpg, jpeg), plain text (txt), RTF (rtf), our own documents
    // (hf); anything else inserts nothing. False when nothing was inserted.
    bool InsertFile(const QString& path);

    // The first "hypertext<N>.hf" in `folder`, N from 1, that is not on disk.
    static QString FreeDocumentName(const QString& folder);

    // Asks for a file to open or insert: the starting folder and the filter;
    // empty when the user chose none. The caller puts the main window's open
    // dialog here.
    std::function<QString(const QString& folder, const QString& filter)> ChooseFile;

    // --- components, named as the handlers know them ---
    QToolButton *openBtn = nullptr, *saveBtn = nullptr, *insertBtn = nullptr;
    QMenu* insertMenu = nullptr;
    QAction *insertText = nullptr, *insertRTF = nullptr, *insertHF = nullptr, *insertPicture = nullptr;
    QToolButton* tableBtn = nullptr;
    TableMenu* tableMenu = nullptr;
    QLabel *charSpacingLabel = nullptr, *lineSpacingLabel = nullptr;
    QComboBox *charSpacing = nullptr, *lineSpacing = nullptr;
    QTextEdit* rve = nullptr;
    QMenu* editMenu = nullptr;
    QAction *N1 = nullptr, *N4 = nullptr, *N5 = nullptr, *N6 = nullptr;

public slots:
    void openBtnClick();
    // Writes a file document; does nothing for a region's content, which is
    // written when the editor closes.
    void saveBtnClick();
    // Drops the insert menu down.
    void insertBtnClick();
    void insertTextClick();
    void insertRTFClick();
    void insertHFClick();
    void insertPictureClick();
    // Opens the new-table dialog on the document. Nothing in single-line
    // mode, where a table could not stay.
    void tmNewClick();
    void EditFontClick();
    void EditSizeClick();
    void EditColorClick();
    // Bold, italic, underline by Tag 1, 2, 3.
    void EditBoldClick(int tag);
    void EditAlignLeftClick();
    void charSpacingClick();
    void lineSpacingClick();
    // The vertical alignment by Tag: 0 top, 1 bottom, 2 centre.
    void EditValignTopClick(int tag);
    // The pop-up menu by Tag: 0 undo, 1 copy, 2 paste, 3 cut.
    void N1Click(int tag);
    void rveChange();
    void rveCurTextStyleChanged(const QTextCharFormat& format);
    void rveCurParaStyleChanged();
    // Every dropped file, in order, through InsertFile.
    void rveDropFiles(const QStringList& paths);

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing ends here, so the document is saved whatever
    // closes the dialog.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TNhfEditorForm(QWidget* owner, const NLanguage& language, const QString& projectFolder, bool singleLine,
                   int valign);
    void BuildToolRow();
    void BuildEditMenu();
    void TranslateCaptions();
    void ResetDocument();
    void SetDocument(QTextDocument* document);
    bool LoadDocument(const QByteArray& bytes, const QString& source);
    std::optional<QByteArray> ReadFile(const QString& path);
    bool WriteFile();
    void FormClose();
    void InsertChosen(const QString& key, const QString& patterns);
    QToolButton* Button(const QString& name);
    QString Text(const char* key) const;

    const NLanguage& m_language;
    const QString m_projectFolder;
    NFileEdit* m_file = nullptr;
    NStreamEdit* m_stream = nullptr;
    const bool m_singleLine;
    RichTextFormatRow* m_row = nullptr;
    bool m_reducing = false;
    bool m_loading = false; // the document is being replaced, not edited
    // What was stored could not be read: it is kept until the user edits.
    bool m_keepStored = false;
    bool m_closed = false;
};
