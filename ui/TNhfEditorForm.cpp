/*
 * Runs a modal rich-text editor on a document that belongs to its caller, either a file on disk or
 * a byte stream in memory. A private common constructor path builds the tools and an empty
 * document; the two others then attach the caller's record and load what it holds. Changes stay in
 * the editor until a save or the closing of the dialog writes them back, and closing writes
 * whatever the dialog's result is. The flag m_keepStored holds back that write while a document
 * that could not be read is still untouched. In single-line mode line breaks are stopped at the
 * keyboard and removed after every other change.
 */
#include "TNhfEditorForm.h"

#include "AtomicFile.h"
#include "CaptionRoom.h"
#include "MessageService.h"
#include "NLanguage.h"
#include "RichTextFormat.h"
#include "RichTextFormatRow.h"
#include "RichTextInsert.h"
#include "RichTextSingleLine.h"
#include "RichTextStyle.h"
#include "TableMenu.h"
#include "UiLog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The limits of the size and spacing lists. A value outside them, or between two steps of the line
// spacing, has no entry and is shown as an empty list.
constexpr int LargestSize = 99;
constexpr int WidestSpacing = 99;
constexpr int TightestLineSpacing = 50;
constexpr int WidestLineSpacing = 195;
constexpr int LineSpacingStep = 5;

} // namespace

// Shared by the two constructors below. The order matters: the menu and the captions need the
// editor and buttons made by BuildToolRow, and ResetDocument needs the editor and the format row.
// Neither m_file nor m_stream is attached yet at this stage.
TNhfEditorForm::TNhfEditorForm(QWidget* owner, const NLanguage& language, const QString& projectFolder,
                               bool singleLine, int valign)
    : QDialog(owner), m_language(language), m_projectFolder(projectFolder), m_singleLine(singleLine)
{
    CaptionRoom::TitleRoom(this);
    setObjectName(QStringLiteral("TNhfEditorForm"));
    setModal(true);
    BuildToolRow();
    BuildEditMenu();
    TranslateCaptions();
    ResetDocument();
    m_row->ShowValign(valign);
}

TNhfEditorForm::TNhfEditorForm(QWidget* owner, const NLanguage& language, const QString& projectFolder,
                               NFileEdit& edit)
    : TNhfEditorForm(owner, language, projectFolder, edit.singleLine, edit.valign)
{
    // The address is kept and written to on save, on a change of vertical alignment and on
    // closing, so the caller's record must outlive the dialog.
    m_file = &edit;
    if (edit.path.isEmpty())
        return;
    // A path that names no file yet is where closing creates the document.
    if (!QFileInfo::exists(edit.path))
        return;
    const std::optional<QByteArray> bytes = ReadFile(edit.path);
    // Set both when the file cannot be read and when its bytes are no valid document. The editor
    // is then empty, and closing it untouched must not overwrite the file with that emptiness.
    m_keepStored = !bytes || !LoadDocument(*bytes, edit.path);
}

TNhfEditorForm::TNhfEditorForm(QWidget* owner, const NLanguage& language, const QString& projectFolder,
                               NStreamEdit& edit)
    : TNhfEditorForm(owner, language, projectFolder, edit.singleLine, edit.valign)
{
    m_stream = &edit;
    // An empty stream is a new document, not a failure, so the flag is not raised and closing
    // stores the result. The caption stands in for a file name in the error message.
    if (!edit.stream.isEmpty())
        m_keepStored = !LoadDocument(edit.stream, Text("Editor"));
}

QString TNhfEditorForm::Text(const char* key) const
{
    return m_language.GetParam(QString::fromLatin1(key));
}

QToolButton* TNhfEditorForm::Button(const QString& name)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    return button;
}

void TNhfEditorForm::BuildToolRow()
{
    auto* column = new QVBoxLayout(this);
    auto* files = new QHBoxLayout;
    auto* formats = new QHBoxLayout;
    column->addLayout(files);
    column->addLayout(formats);

    openBtn = Button(QStringLiteral("openBtn"));
    saveBtn = Button(QStringLiteral("saveBtn"));
    insertBtn = Button(QStringLiteral("insertBtn"));
    insertMenu = new QMenu(this);
    insertMenu->setObjectName(QStringLiteral("insertMenu"));
    insertText = insertMenu->addAction(QString());
    insertRTF = insertMenu->addAction(QString());
    insertHF = insertMenu->addAction(QString());
    insertPicture = insertMenu->addAction(QString());
    tableBtn = Button(QStringLiteral("tableBtn"));
    tableBtn->setPopupMode(QToolButton::InstantPopup);
    // Tables cannot live on one line; tmNewClick looks at this state too, so the rule holds for
    // both ways in.
    tableBtn->setEnabled(!m_singleLine);

    m_row = new RichTextFormatRow(LargestSize, this);
    // Copies the row's control pointers into this form's own members of the same base. It has to
    // come before the tab order and the layout below, which use EditColor, EditFont and the others
    // through those members.
    RichTextFormatControls::operator=(*m_row);
    charSpacingLabel = new QLabel(this);
    charSpacing = new QComboBox(this);
    charSpacing->setObjectName(QStringLiteral("charSpacing"));
    // Gives 199 entries from -99 to 99, with 0 at index 99. Entries are looked up and applied by
    // their text, not by index.
    for (int spacing = -WidestSpacing; spacing <= WidestSpacing; ++spacing)
        charSpacing->addItem(QString::number(spacing));
    lineSpacingLabel = new QLabel(this);
    lineSpacing = new QComboBox(this);
    lineSpacing->setObjectName(QStringLiteral("lineSpacing"));
    // Runs 50, 55, up to 195, which makes 30 entries; 100 is at index 10.
    for (int spacing = TightestLineSpacing; spacing <= WidestLineSpacing; spacing += LineSpacingStep)
        lineSpacing->addItem(QString::number(spacing));
    // The keyboard goes along the first line of tools before the second.
    setTabOrder(EditColor, charSpacing);
    setTabOrder(charSpacing, lineSpacing);

    for (QWidget* widget :
         std::initializer_list<QWidget*>{openBtn, saveBtn, insertBtn, tableBtn, EditFont, EditSize, EditColor,
                                         charSpacingLabel, charSpacing, lineSpacingLabel, lineSpacing})
        files->addWidget(widget);
    files->addStretch(1);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             EditBold, EditItalic, EditUnderline, EditAlignLeft, EditAlignCenter, EditAlignRight, EditAlignNone,
             EditValignTop, EditValignBottom, EditValignCenter})
        formats->addWidget(widget);
    formats->addStretch(1);

    rve = new QTextEdit(this);
    rve->setObjectName(QStringLiteral("rve"));
    rve->setAcceptRichText(true);
    RichTextStyle::ShowAsLeds(rve);
    // Both filters are needed: key presses reach the editor itself, while drag and drop events
    // reach its viewport.
    rve->installEventFilter(this);
    rve->viewport()->installEventFilter(this);
    column->addWidget(rve, 1);
    // Made only now because it works on the editor, so the button gets its menu later than the
    // rest of its set-up.
    tableMenu = new TableMenu(rve, m_language, this);
    tableBtn->setMenu(tableMenu);
    resize(760, 420);

    connect(openBtn, &QToolButton::clicked, this, &TNhfEditorForm::openBtnClick);
    connect(saveBtn, &QToolButton::clicked, this, &TNhfEditorForm::saveBtnClick);
    connect(insertBtn, &QToolButton::clicked, this, &TNhfEditorForm::insertBtnClick);
    connect(insertText, &QAction::triggered, this, &TNhfEditorForm::insertTextClick);
    connect(insertRTF, &QAction::triggered, this, &TNhfEditorForm::insertRTFClick);
    connect(insertHF, &QAction::triggered, this, &TNhfEditorForm::insertHFClick);
    connect(insertPicture, &QAction::triggered, this, &TNhfEditorForm::insertPictureClick);
    connect(charSpacing, &QComboBox::activated, this, &TNhfEditorForm::charSpacingClick);
    connect(lineSpacing, &QComboBox::activated, this, &TNhfEditorForm::lineSpacingClick);
    m_row->Bind(rve, this);
    connect(m_row, &RichTextFormatRow::valignClicked, this, &TNhfEditorForm::EditValignTopClick);
    connect(rve, &QTextEdit::textChanged, this, &TNhfEditorForm::rveChange);
}

void TNhfEditorForm::BuildEditMenu()
{
    editMenu = new QMenu(this);
    editMenu->setObjectName(QStringLiteral("editMenu"));
    N1 = editMenu->addAction(QString());
    N4 = editMenu->addAction(QString());
    N5 = editMenu->addAction(QString());
    N6 = editMenu->addAction(QString());
    // The position in this list is the tag given to N1Click: 0 undo, 1 copy, 2 paste, 3 cut.
    const QList<QAction*> items{N1, N4, N5, N6};
    for (int tag = 0; tag < items.size(); ++tag)
        connect(items[tag], &QAction::triggered, this, [this, tag] { N1Click(tag); });
    // Replaces the text editor's built-in context menu. The requested position is relative to the
    // viewport, so it is mapped from there.
    rve->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rve, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { editMenu->popup(rve->viewport()->mapToGlobal(at)); });
}

// Captions are translated once, when the editor is made.
void TNhfEditorForm::TranslateCaptions()
{
    setWindowTitle(Text("Editor"));
    openBtn->setText(Text("Open"));
    saveBtn->setText(Text("Save"));
    insertBtn->setText(Text("Insert"));
    tableBtn->setText(Text("Table"));
    m_row->ReplaceLanguage(m_language);
    charSpacingLabel->setText(Text("CharSpacing"));
    lineSpacingLabel->setText(Text("LineSpacing"));
    insertText->setText(Text("TextFile"));
    insertRTF->setText(Text("RTFFile"));
    insertHF->setText(Text(".HFFile"));
    insertPicture->setText(Text("Pictrue"));
    N1->setText(Text("Undo"));
    N4->setText(Text("Copy"));
    N5->setText(Text("Paste"));
    N6->setText(Text("Cut"));
}

void TNhfEditorForm::ResetDocument()
{
    SetDocument(RichTextStyle::EmptyDocument());
}

// Puts a document into the editor without counting it as an edit. While m_loading is set,
// rveChange ignores the text change, so m_keepStored survives and no reduction to one line runs.
// The two style handlers are then called directly so that the tools show the formats at the new
// caret.
void TNhfEditorForm::SetDocument(QTextDocument* document)
{
    m_loading = true;
    RichTextStyle::ReplaceDocument(rve, document);
    m_loading = false;
    rveCurTextStyleChanged(rve->currentCharFormat());
    rveCurParaStyleChanged();
}

// Shows a stored document; one that cannot be read is reported and leaves
// the editor as it was.
bool TNhfEditorForm::LoadDocument(const QByteArray& bytes, const QString& source)
{
    RichTextFormat::ReadResult read = RichTextFormat::read(bytes);
    if (!read.ok()) {
        qCWarning(lcUi) << "document not shown:" << source << read.error;
        MessageService::instance().show(this, Text("Editor"), m_language.Message(read.error.about(source)),
                                        MessageService::Kind::Warning);
        return false;
    }
    // release() gives up the reader's ownership, so from here on the document is in the hands of
    // SetDocument.
    SetDocument(read.document.release());
    return true;
}

// Returns nothing after telling the user why. An empty file is not a failure: it gives an empty
// byte array, and LoadDocument decides about that.
std::optional<QByteArray> TNhfEditorForm::ReadFile(const QString& path)
{
    QFile file(path);
    // The size is checked before reading, so an oversized file never gets into memory. If the file
    // is open further down, the size was the reason; otherwise opening failed and the file's own
    // error text applies.
    if (file.open(QIODevice::ReadOnly) && file.size() <= RichTextFormat::MaxBytes)
        return file.readAll();
    const QString why = file.isOpen() ? QStringLiteral("larger than %1 bytes").arg(RichTextFormat::MaxBytes)
                                      : file.errorString();
    MessageService::instance().show(this, Text("Editor"), QDir::toNativeSeparators(path) + QStringLiteral(": ") + why,
                                    MessageService::Kind::Warning);
    return std::nullopt;
}

// Tries hypertext1.hf, hypertext2.hf and so on; with the first two present it returns the third.
// The name is only looked up, not reserved, so the file should be written soon after.
QString TNhfEditorForm::FreeDocumentName(const QString& folder)
{
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString candidate = dir.filePath(QStringLiteral("hypertext%1.hf").arg(n));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Typing can start at once, instead of the focus resting on the first tool button.
void TNhfEditorForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    rve->setFocus();
}

// Replaces the content only. The path in the caller's record stays, so the opened document is
// later saved under the name being edited, not back into the file it came from.
void TNhfEditorForm::openBtnClick()
{
    if (!ChooseFile)
        return;
    const QString path = ChooseFile(m_projectFolder, Text(".HFFile") + QStringLiteral(" (*.hf)"));
    if (path.isEmpty())
        return;
    // LoadDocument does not count as an edit, so the flag is cleared here by hand; the content is
    // now a real document that closing may store. After a failure both the editor and the flag
    // stay as they were.
    if (const std::optional<QByteArray> bytes = ReadFile(path); bytes && LoadDocument(*bytes, path))
        m_keepStored = false;
}

// A stream has no file to write; it receives its content in FormClose.
void TNhfEditorForm::saveBtnClick()
{
    if (m_file)
        WriteFile();
}

// A new document takes the first free name and keeps it for the next save.
// A failed save is reported; a new document then gets no name, so its caller
// adds no entry for a file that is not there.
bool TNhfEditorForm::WriteFile()
{
    const bool named = !m_file->path.isEmpty();
    const QString path = named ? m_file->path : FreeDocumentName(m_projectFolder);
    QString error;
    if (!AtomicFile::write(path, RichTextFormat::write(*rve->document()), &error)) {
        MessageService::instance().show(this, Text("Save"), QDir::toNativeSeparators(path) + QStringLiteral(": ") + error,
                                        MessageService::Kind::Error);
        return false;
    }
    // Set only after the write has succeeded, which is what lets the caller take a nonempty path
    // as a saved document.
    m_file->path = path;
    return true;
}

// An unreadable document that was neither edited nor replaced keeps its stored bytes. Otherwise
// the content goes back to the stream or the file, even if nothing was changed.
void TNhfEditorForm::FormClose()
{
    if (m_keepStored)
        return;
    if (m_stream)
        m_stream->stream = RichTextFormat::write(*rve->document());
    else if (m_file)
        WriteFile();
}

// Accepting, rejecting and closing the window all end in this call, so it is the one place to
// store the content. The flag makes sure this happens once even if done() is called again, and it
// comes before the base call so that the caller finds the result ready when the dialog finishes.
void TNhfEditorForm::done(int result)
{
    if (!std::exchange(m_closed, true))
        FormClose();
    QDialog::done(result);
}

bool TNhfEditorForm::InsertFile(const QString& path)
{
    // textCursor() returns a copy, but inserting through it changes the editor's document, so
    // rveChange follows as it does for typing.
    QTextCursor caret = rve->textCursor();
    return RichTextInsert::InsertFile(caret, path, this, m_language);
}

// Despite its name, `key` is the translated caption; it becomes the label of the filter, for
// example "Text file (*.txt)". No chooser or an empty path means nothing is inserted.
void TNhfEditorForm::InsertChosen(const QString& key, const QString& patterns)
{
    if (!ChooseFile)
        return;
    const QString path = ChooseFile(m_projectFolder, key + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    if (!path.isEmpty())
        InsertFile(path);
}

void TNhfEditorForm::insertBtnClick()
{
    insertMenu->popup(insertBtn->mapToGlobal(QPoint(0, insertBtn->height())));
}

void TNhfEditorForm::insertTextClick()
{
    InsertChosen(Text("TextFile"), QStringLiteral("*.txt"));
}

void TNhfEditorForm::insertRTFClick()
{
    InsertChosen(Text("RTFFile"), QStringLiteral("*.rtf"));
}

void TNhfEditorForm::insertHFClick()
{
    InsertChosen(Text(".HFFile"), QStringLiteral("*.hf"));
}

void TNhfEditorForm::insertPictureClick()
{
    InsertChosen(Text("Pictrue"), QStringLiteral("*.gif *.jpg *.jpeg *.png *.bmp"));
}

void TNhfEditorForm::tmNewClick()
{
    if (tableBtn->isEnabled())
        tableMenu->tmNewClick();
}

// Each file is inserted at the caret as it stands at that moment, in the order given; a file that
// cannot be inserted does not stop the ones after it.
void TNhfEditorForm::rveDropFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        InsertFile(path);
}

void TNhfEditorForm::EditFontClick()
{
    m_row->ApplyFont();
}

void TNhfEditorForm::EditSizeClick()
{
    m_row->ApplySize();
}

void TNhfEditorForm::EditColorClick()
{
    m_row->ApplyColour();
}

void TNhfEditorForm::EditBoldClick(int tag)
{
    m_row->ApplyEmphasis(tag);
}

void TNhfEditorForm::charSpacingClick()
{
    // The list is empty when the text at the caret has a spacing without an entry. toInt() would
    // turn that into 0 and reset the spacing, so nothing is applied.
    if (!charSpacing->currentText().isEmpty())
        m_row->ApplyCharSpacing(charSpacing->currentText().toInt());
}

void TNhfEditorForm::lineSpacingClick()
{
    if (lineSpacing->currentIndex() >= 0)
        m_row->ApplyLineSpacing(lineSpacing->currentText().toInt());
}

void TNhfEditorForm::EditAlignLeftClick()
{
    m_row->ApplyAlignment();
}

// Written into the caller's record at once, not on closing, so it takes effect even when
// m_keepStored holds the content back.
void TNhfEditorForm::EditValignTopClick(int tag)
{
    if (m_file)
        m_file->valign = tag;
    else if (m_stream)
        m_stream->valign = tag;
}

void TNhfEditorForm::N1Click(int tag)
{
    RichTextStyle::EditCommand(rve, tag);
}

// In single-line mode every change is followed by the reduction to one line;
// the reduction's own changes come back here and find nothing more to do.
void TNhfEditorForm::rveChange()
{
    if (m_loading || m_reducing)
        return;
    // From the first real edit the content is the user's own, so closing may replace a stored
    // document that could not be read.
    m_keepStored = false;
    if (!m_singleLine)
        return;
    m_reducing = true;
    RichTextSingleLine::apply(*rve->document());
    m_reducing = false;
}

// Shows the format at the caret in the tools. findText() gives -1 for a spacing without an entry,
// which empties the list instead of showing a wrong number.
void TNhfEditorForm::rveCurTextStyleChanged(const QTextCharFormat& format)
{
    const auto following = m_row->Following();
    m_row->ShowCharFormat(format);
    charSpacing->setCurrentIndex(charSpacing->findText(QString::number(RichTextStyle::CharSpacingOf(format))));
}

// Works like the handler above for the paragraph: a line spacing of 102 has no entry, so the list
// goes blank.
void TNhfEditorForm::rveCurParaStyleChanged()
{
    const auto following = m_row->Following();
    lineSpacing->setCurrentIndex(lineSpacing->findText(QString::number(m_row->ShowParagraph())));
}

bool TNhfEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    // Swallows both Enter keys, with or without modifiers, in single-line mode. Breaks that arrive
    // by paste or insertion do not pass here and are removed by rveChange.
    if (watched == rve && event->type() == QEvent::KeyPress && m_singleLine) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    // Dropped files go through the insertion rule; the editor's own drop
    // handling keeps only text dragged within it.
    if (watched == rve->viewport()) {
        // The drag enter and drag move events derive from QDropEvent, so the cast catches them as
        // well. They must be accepted too, or Qt would not deliver the drop that follows.
        const auto* drag = dynamic_cast<const QDropEvent*>(event);
        if (drag && drag->mimeData()->hasUrls()) {
            if (event->type() == QEvent::Drop) {
                QStringList paths;
                for (const QUrl& url : drag->mimeData()->urls()) {
                    // Web addresses and other remote links are skipped, yet the drop still counts
                    // as handled, so the editor does not insert them as text.
                    if (url.isLocalFile())
                        paths << url.toLocalFile();
                }
                rveDropFiles(paths);
            }
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
