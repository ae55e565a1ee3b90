#include "TNhfEditorForm.h"

#include "AtomicFile.h"
#include "MessageService.h"
#include "NLanguage.h"
#include "RegionPanelParts.h"
#include "RichTextFormat.h"
#include "RichTextInsert.h"
#include "RichTextSingleLine.h"
#include "RichTextStyle.h"
#include "TableMenu.h"
#include "UiLog.h"
#include "WinColor.h"

#include <QAction>
#include <QButtonGroup>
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
#include <QPointer>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int EditorMargin = 3;
constexpr int SmallestSize = 5;
constexpr int LargestSize = 99;
constexpr int WidestSpacing = 99;
constexpr int TightestLineSpacing = 50;
constexpr int WidestLineSpacing = 195;
constexpr int LineSpacingStep = 5;

enum Valign { ValignTop = 0, ValignBottom = 1, ValignCenter = 2 };

// The document an empty editor starts from: normal text is Arial, in the
// editor's margins.
QTextDocument* EmptyDocument()
{
    auto* document = new QTextDocument;
    document->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    return document;
}

} // namespace

TNhfEditorForm::TNhfEditorForm(QWidget* owner, const NLanguage& language, const QString& projectFolder,
                               bool singleLine, int valign)
    : QDialog(owner), m_language(language), m_projectFolder(projectFolder), m_singleLine(singleLine)
{
    setObjectName(QStringLiteral("TNhfEditorForm"));
    setModal(true);
    BuildToolRow();
    BuildEditMenu();
    TranslateCaptions();
    ResetDocument();
    ShowValign(valign);
}

TNhfEditorForm::TNhfEditorForm(QWidget* owner, const NLanguage& language, const QString& projectFolder,
                               NFileEdit& edit)
    : TNhfEditorForm(owner, language, projectFolder, edit.singleLine, edit.valign)
{
    m_file = &edit;
    if (edit.path.isEmpty())
        return;
    // A path that names no file yet is where closing creates the document.
    if (!QFileInfo::exists(edit.path))
        return;
    const std::optional<QByteArray> bytes = ReadFile(edit.path);
    m_keepStored = !bytes || !LoadDocument(*bytes, edit.path);
}

TNhfEditorForm::TNhfEditorForm(QWidget* owner, const NLanguage& language, const QString& projectFolder,
                               NStreamEdit& edit)
    : TNhfEditorForm(owner, language, projectFolder, edit.singleLine, edit.valign)
{
    m_stream = &edit;
    if (!edit.stream.isEmpty())
        m_keepStored = !LoadDocument(edit.stream, Text("Editor"));
}

QString TNhfEditorForm::Text(const char* key) const
{
    return m_language.GetParam(QString::fromLatin1(key));
}

QToolButton* TNhfEditorForm::Button(const QString& text, const QString& name, int tag, bool checkable)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(checkable);
    button->setProperty("Tag", tag);
    return button;
}

void TNhfEditorForm::BuildToolRow()
{
    auto* column = new QVBoxLayout(this);
    auto* files = new QHBoxLayout;
    auto* formats = new QHBoxLayout;
    column->addLayout(files);
    column->addLayout(formats);

    openBtn = Button(QString(), QStringLiteral("openBtn"), 0, false);
    saveBtn = Button(QString(), QStringLiteral("saveBtn"), 0, false);
    insertBtn = Button(QString(), QStringLiteral("insertBtn"), 0, false);
    insertMenu = new QMenu(this);
    insertMenu->setObjectName(QStringLiteral("insertMenu"));
    insertText = insertMenu->addAction(QString());
    insertRTF = insertMenu->addAction(QString());
    insertHF = insertMenu->addAction(QString());
    insertPicture = insertMenu->addAction(QString());
    tableBtn = Button(QString(), QStringLiteral("tableBtn"), 0, false);
    tableBtn->setPopupMode(QToolButton::InstantPopup);
    tableBtn->setEnabled(!m_singleLine);

    EditFont = new QComboBox(this);
    EditFont->setObjectName(QStringLiteral("EditFont"));
    EditFont->addItems(RichTextStyle::FontFamilies());
    EditSize = new QComboBox(this);
    EditSize->setObjectName(QStringLiteral("EditSize"));
    for (int size = SmallestSize; size <= LargestSize; ++size)
        EditSize->addItem(QString::number(size));
    EditColor = new QComboBox(this);
    EditColor->setObjectName(QStringLiteral("EditColor"));
    charSpacingLabel = new QLabel(this);
    charSpacing = new QComboBox(this);
    charSpacing->setObjectName(QStringLiteral("charSpacing"));
    for (int spacing = -WidestSpacing; spacing <= WidestSpacing; ++spacing)
        charSpacing->addItem(QString::number(spacing));
    lineSpacingLabel = new QLabel(this);
    lineSpacing = new QComboBox(this);
    lineSpacing->setObjectName(QStringLiteral("lineSpacing"));
    for (int spacing = TightestLineSpacing; spacing <= WidestLineSpacing; spacing += LineSpacingStep)
        lineSpacing->addItem(QString::number(spacing));

    EditBold = Button(QStringLiteral("B"), QStringLiteral("EditBold"), 1, true);
    EditItalic = Button(QStringLiteral("I"), QStringLiteral("EditItalic"), 2, true);
    EditUnderline = Button(QStringLiteral("U"), QStringLiteral("EditUnderline"), 3, true);
    EditAlignLeft = Button(QStringLiteral("⇤"), QStringLiteral("EditAlignLeft"), RichTextStyle::AlignLeft, true);
    EditAlignCenter =
        Button(QStringLiteral("↔"), QStringLiteral("EditAlignCenter"), RichTextStyle::AlignCenter, true);
    EditAlignRight = Button(QStringLiteral("⇥"), QStringLiteral("EditAlignRight"), RichTextStyle::AlignRight, true);
    EditAlignNone = Button(QStringLiteral("☰"), QStringLiteral("EditAlignNone"), RichTextStyle::AlignJustify, true);
    EditValignTop = Button(QStringLiteral("⤒"), QStringLiteral("EditValignTop"), ValignTop, true);
    EditValignBottom = Button(QStringLiteral("⤓"), QStringLiteral("EditValignBottom"), ValignBottom, true);
    EditValignCenter = Button(QStringLiteral("↕"), QStringLiteral("EditValignCenter"), ValignCenter, true);
    m_align = new QButtonGroup(this);
    for (QToolButton* button : {EditAlignLeft, EditAlignCenter, EditAlignRight, EditAlignNone})
        m_align->addButton(button);
    m_valign = new QButtonGroup(this);
    for (QToolButton* button : {EditValignTop, EditValignBottom, EditValignCenter})
        m_valign->addButton(button);
    EditValignTop->setChecked(true);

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
    // Text shows as on the LEDs: normal text is red on black.
    QPalette palette = rve->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, WinColor(RegionPanelParts::Colours[0]).toQColor());
    rve->setPalette(palette);
    rve->installEventFilter(this);
    rve->viewport()->installEventFilter(this);
    column->addWidget(rve, 1);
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
    connect(EditFont, &QComboBox::activated, this, &TNhfEditorForm::EditFontClick);
    connect(EditSize, &QComboBox::activated, this, &TNhfEditorForm::EditSizeClick);
    connect(EditColor, &QComboBox::activated, this, &TNhfEditorForm::EditColorClick);
    connect(charSpacing, &QComboBox::activated, this, &TNhfEditorForm::charSpacingClick);
    connect(lineSpacing, &QComboBox::activated, this, &TNhfEditorForm::lineSpacingClick);
    for (QToolButton* button : {EditBold, EditItalic, EditUnderline}) {
        const int tag = button->property("Tag").toInt();
        connect(button, &QToolButton::clicked, this, [this, tag] { EditBoldClick(tag); });
    }
    connect(m_align, &QButtonGroup::buttonClicked, this, &TNhfEditorForm::EditAlignLeftClick);
    connect(m_valign, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* button) { EditValignTopClick(button->property("Tag").toInt()); });
    connect(rve, &QTextEdit::textChanged, this, &TNhfEditorForm::rveChange);
    connect(rve, &QTextEdit::currentCharFormatChanged, this, &TNhfEditorForm::rveCurTextStyleChanged);
    connect(rve, &QTextEdit::cursorPositionChanged, this, &TNhfEditorForm::rveCurParaStyleChanged);
}

void TNhfEditorForm::BuildEditMenu()
{
    editMenu = new QMenu(this);
    editMenu->setObjectName(QStringLiteral("editMenu"));
    N1 = editMenu->addAction(QString());
    N4 = editMenu->addAction(QString());
    N5 = editMenu->addAction(QString());
    N6 = editMenu->addAction(QString());
    const QList<QAction*> items{N1, N4, N5, N6};
    for (int tag = 0; tag < items.size(); ++tag)
        connect(items[tag], &QAction::triggered, this, [this, tag] { N1Click(tag); });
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
    RegionPanelParts::FillColours(EditColor, m_language, 0);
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
    SetDocument(EmptyDocument());
}

void TNhfEditorForm::SetDocument(QTextDocument* document)
{
    document->setParent(rve);
    document->setDocumentMargin(EditorMargin);
    const QPointer<QTextDocument> previous = rve->document();
    m_loading = true;
    rve->setDocument(document);
    if (previous && previous != document && previous->parent() == rve)
        delete previous.data();
    // The editor keeps the format typed last across documents: the caret
    // goes to the start of the new one, and an empty one starts in the
    // normal text style.
    rve->setTextCursor(QTextCursor(document));
    if (document->isEmpty())
        rve->setCurrentCharFormat(QTextCharFormat());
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
    SetDocument(read.document.release());
    return true;
}

std::optional<QByteArray> TNhfEditorForm::ReadFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() <= RichTextFormat::MaxBytes)
        return file.readAll();
    const QString why = file.isOpen() ? QStringLiteral("larger than %1 bytes").arg(RichTextFormat::MaxBytes)
                                      : file.errorString();
    MessageService::instance().show(this, Text("Editor"), QDir::toNativeSeparators(path) + QStringLiteral(": ") + why,
                                    MessageService::Kind::Warning);
    return std::nullopt;
}

void TNhfEditorForm::ShowValign(int valign)
{
    QToolButton* const buttons[] = {EditValignTop, EditValignBottom, EditValignCenter};
    if (valign >= ValignTop && valign <= ValignCenter)
        buttons[valign]->setChecked(true);
}

QString TNhfEditorForm::FreeDocumentName(const QString& folder)
{
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString candidate = dir.filePath(QStringLiteral("hypertext%1.hf").arg(n));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

void TNhfEditorForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    rve->setFocus();
}

void TNhfEditorForm::openBtnClick()
{
    if (!ChooseFile)
        return;
    const QString path = ChooseFile(m_projectFolder, Text(".HFFile") + QStringLiteral(" (*.hf)"));
    if (path.isEmpty())
        return;
    if (const std::optional<QByteArray> bytes = ReadFile(path); bytes && LoadDocument(*bytes, path))
        m_keepStored = false;
}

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
    m_file->path = path;
    return true;
}

void TNhfEditorForm::FormClose()
{
    if (m_keepStored)
        return;
    if (m_stream)
        m_stream->stream = RichTextFormat::write(*rve->document());
    else if (m_file)
        WriteFile();
}

void TNhfEditorForm::done(int result)
{
    if (!std::exchange(m_closed, true))
        FormClose();
    QDialog::done(result);
}

bool TNhfEditorForm::InsertFile(const QString& path)
{
    QTextCursor caret = rve->textCursor();
    return RichTextInsert::InsertFile(caret, path, this, m_language);
}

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

void TNhfEditorForm::rveDropFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        InsertFile(path);
}

void TNhfEditorForm::ApplyText(const QTextCharFormat& format, bool focus)
{
    rve->mergeCurrentCharFormat(format);
    if (focus && isVisible())
        rve->setFocus();
}

void TNhfEditorForm::EditFontClick()
{
    if (EditFont->currentIndex() >= 0 && !m_textLoading)
        ApplyText(RichTextStyle::Family(EditFont->currentText()), true);
}

void TNhfEditorForm::EditSizeClick()
{
    if (EditSize->currentIndex() >= 0 && !m_textLoading)
        ApplyText(RichTextStyle::PointSize(EditSize->currentText().toInt()), true);
}

void TNhfEditorForm::EditColorClick()
{
    if (EditColor->currentIndex() >= 0 && !m_textLoading)
        ApplyText(RichTextStyle::Colour(EditColor->currentData().toUInt()), false);
}

void TNhfEditorForm::EditBoldClick(int tag)
{
    QToolButton* const buttons[] = {EditBold, EditItalic, EditUnderline};
    if (tag >= 1 && tag <= 3)
        ApplyText(RichTextStyle::Emphasis(tag, buttons[tag - 1]->isChecked()), false);
}

void TNhfEditorForm::charSpacingClick()
{
    if (charSpacing->currentText().isEmpty() || m_textLoading)
        return;
    m_charSpacing = charSpacing->currentText().toInt();
    ApplyText(RichTextStyle::CharSpacing(m_charSpacing), true);
}

void TNhfEditorForm::lineSpacingClick()
{
    if (m_paraLoading || lineSpacing->currentIndex() < 0)
        return;
    m_lineSpacing = lineSpacing->currentText().toInt();
    ApplyParagraph();
}

void TNhfEditorForm::EditAlignLeftClick()
{
    ApplyParagraph();
}

int TNhfEditorForm::CurrentAlignment() const
{
    const QAbstractButton* pressed = m_align->checkedButton();
    return pressed ? pressed->property("Tag").toInt() : RichTextStyle::AlignJustify;
}

// Alignment and line spacing go together, to the paragraphs of the selection.
void TNhfEditorForm::ApplyParagraph()
{
    QTextCursor caret = rve->textCursor();
    caret.mergeBlockFormat(RichTextStyle::Paragraph(CurrentAlignment(), m_lineSpacing));
}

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
    m_keepStored = false;
    if (!m_singleLine)
        return;
    m_reducing = true;
    RichTextSingleLine::apply(*rve->document());
    m_reducing = false;
}

void TNhfEditorForm::rveCurTextStyleChanged(const QTextCharFormat& format)
{
    m_textLoading = true;
    RichTextStyle::ShowCharFormat({EditFont, EditSize, EditColor, EditBold, EditItalic, EditUnderline}, format,
                                  rve->document()->defaultFont());
    charSpacing->setCurrentIndex(charSpacing->findText(QString::number(qRound(format.fontLetterSpacing()))));
    m_textLoading = false;
}

void TNhfEditorForm::rveCurParaStyleChanged()
{
    m_paraLoading = true;
    const QTextBlockFormat format = rve->textCursor().blockFormat();
    QToolButton* const buttons[] = {EditAlignLeft, EditAlignRight, EditAlignCenter, EditAlignNone};
    buttons[RichTextStyle::AlignmentOf(format)]->setChecked(true);
    m_lineSpacing = RichTextStyle::LineSpacingOf(format);
    lineSpacing->setCurrentIndex(lineSpacing->findText(QString::number(m_lineSpacing)));
    m_paraLoading = false;
}

bool TNhfEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rve && event->type() == QEvent::KeyPress && m_singleLine) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    // Dropped files go through the insertion rule; the editor's own drop
    // handling keeps only text dragged within it.
    if (watched == rve->viewport()) {
        const auto* drag = dynamic_cast<const QDropEvent*>(event);
        if (drag && drag->mimeData()->hasUrls()) {
            if (event->type() == QEvent::Drop) {
                QStringList paths;
                for (const QUrl& url : drag->mimeData()->urls()) {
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
