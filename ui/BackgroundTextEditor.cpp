/*
 * Puts rows of formatting tools over a rich-text editor and keeps the two in step. A tool's slot
 * hands the change to the format row, which is bound to the editor, and the two rveCur slots set
 * the tools from the text at the caret. Stored bytes come in through LoadContent and leave through
 * SaveContent. Both loaded and empty documents pass through SetDocument, which holds back
 * contentChanged so that loading does not count as an edit.
 */
#include "BackgroundTextEditor.h"

#include "CaptionRoom.h"
#include "NEditorHost.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "ResourceIcon.h"
#include "RichTextFormat.h"
#include "RichTextFormatRow.h"
#include "RichTextInsert.h"
#include "RichTextStyle.h"
#include "UiLog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int LargestSize = 199;

} // namespace

// The tools have to exist before InitEditor, which puts a document into the editor and sets both
// spacings.
BackgroundTextEditor::BackgroundTextEditor(NEditorHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("AdvPanel3"));
    BuildTools();
    InitEditor();
    CaptionRoom::FitLists(this);
}

void BackgroundTextEditor::BuildTools()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    m_row = new RichTextFormatRow(LargestSize, this);
    // Copies the row's control pointers into this object's own base, so that EditFont and the
    // others below name the very widgets the row works with.
    RichTextFormatControls::operator=(*m_row);
    charSpacing = new QSpinBox(this);
    charSpacing->setObjectName(QStringLiteral("charSpacing"));
    charSpacing->setRange(0, 99);
    lineSpacing = new QSpinBox(this);
    lineSpacing->setObjectName(QStringLiteral("lineSpacing"));
    lineSpacing->setRange(0, 999);
    lineSpacing->setSingleStep(5);
    // Arrows only: no typing into the two spacings.
    for (QSpinBox* spacing : {charSpacing, lineSpacing})
        spacing->findChild<QLineEdit*>()->setReadOnly(true);
    InsertPic = new QToolButton(this);
    InsertPic->setObjectName(QStringLiteral("InsertPic"));
    InsertPic->setIcon(ResourceIcon(QStringLiteral("picture")));
    // The tools stand in short rows, no wider than the font list, each row
    // one kind of formatting: the panels that hold the editor put it beside
    // their parameters within the width of the window.
    const std::initializer_list<std::initializer_list<QWidget*>> rows{
        {EditFont},
        {EditSize, EditColor},
        {EditBold, EditItalic, EditUnderline, charSpacing},
        {EditAlignLeft, EditAlignCenter, EditAlignRight, EditAlignNone, lineSpacing},
        {EditValignTop, EditValignCenter, EditValignBottom, InsertPic},
    };
    // Kept from one row to the next, so the tab chain does not break at a row's end: EditFont
    // leads to EditSize, EditColor, then EditBold.
    QWidget* previous = nullptr;
    for (const auto& tools : rows) {
        auto* row = new QHBoxLayout;
        for (QWidget* tool : tools) {
            row->addWidget(tool);
            // The keyboard takes the tools in the order they stand.
            if (previous)
                setTabOrder(previous, tool);
            previous = tool;
        }
        row->addStretch(1);
        column->addLayout(row);
    }

    rve = new QTextEdit(this);
    rve->setObjectName(QStringLiteral("rve"));
    // Text is pasted without its formatting, so a paste brings no foreign styles into the
    // document.
    rve->setAcceptRichText(false);
    RichTextStyle::ShowAsLeds(rve);
    column->addWidget(rve, 1);

    m_row->Bind(rve, this);
    connect(m_row, &RichTextFormatRow::valignClicked, this, &BackgroundTextEditor::valignClicked);
    connect(charSpacing, &QSpinBox::valueChanged, this, &BackgroundTextEditor::charSpacingChange);
    connect(lineSpacing, &QSpinBox::valueChanged, this, &BackgroundTextEditor::lineSpacingChange);
    connect(InsertPic, &QToolButton::clicked, this, &BackgroundTextEditor::InsertPicClick);
    connect(rve, &QTextEdit::textChanged, this, [this] {
        if (!m_loading)
            emit contentChanged();
    });
}

// An empty document whose normal text is Arial in red; the row then follows
// the caret.
void BackgroundTextEditor::InitEditor()
{
    SetDocument(RichTextStyle::EmptyDocument());
}

// The flag spans only the replacement, whose textChanged is no edit by the user. The tools are
// then set from the new document's caret, as they may still show the old one.
void BackgroundTextEditor::SetDocument(QTextDocument* document)
{
    m_loading = true;
    RichTextStyle::ReplaceDocument(rve, document);
    m_loading = false;
    rveCurTextStyleChanged(rve->currentCharFormat());
    rveCurParaStyleChanged();
}

void BackgroundTextEditor::ReplaceLanguage()
{
    const NLanguage& language = m_host.Language();
    charSpacing->setToolTip(language.GetParam(QStringLiteral("CharSpacing")));
    lineSpacing->setToolTip(language.GetParam(QStringLiteral("LineSpacing")));
    InsertPic->setToolTip(language.GetParam(QStringLiteral("Pictrue")));
    m_row->ReplaceLanguage(language);
}

void BackgroundTextEditor::LoadContent(const QByteArray& content)
{
    if (content.isEmpty()) {
        InitEditor();
        return;
    }
    RichTextFormat::ReadResult read = RichTextFormat::read(content);
    // Unreadable content is logged and an empty document shown instead. This emits no
    // contentChanged, so the holder's stored bytes stay as they are until the first edit, which
    // replaces them.
    if (!read.ok()) {
        qCWarning(lcUi) << "region background not shown:" << read.error;
        InitEditor();
        return;
    }
    SetDocument(read.document.release());
}

QByteArray BackgroundTextEditor::SaveContent() const
{
    return RichTextFormat::write(*rve->document());
}

void BackgroundTextEditor::ShowVAlign(quint32 valign)
{
    // The argument is unsigned, so 0 to 2 press a button, while a stored 7, for instance, releases
    // them.
    if (valign < 3)
        m_row->ShowValign(int(valign));
    else
        m_row->ReleaseValign();
}

bool BackgroundTextEditor::InsertFile(const QString& path)
{
    // The cursor is a copy, but what is inserted through it goes into the editor's document and is
    // reported like typing.
    QTextCursor caret = rve->textCursor();
    return RichTextInsert::InsertFile(caret, path, this, m_host.Language());
}

void BackgroundTextEditor::EditFontClick()
{
    m_row->ApplyFont();
}

void BackgroundTextEditor::EditSizeClick()
{
    m_row->ApplySize();
}

void BackgroundTextEditor::EditColorClick()
{
    m_row->ApplyColour();
}

void BackgroundTextEditor::EditBoldClick(int tag)
{
    m_row->ApplyEmphasis(tag);
}

void BackgroundTextEditor::charSpacingChange()
{
    if (!charSpacing->text().isEmpty())
        m_row->ApplyCharSpacing(charSpacing->value());
}

void BackgroundTextEditor::lineSpacingChange()
{
    m_row->ApplyLineSpacing(lineSpacing->value());
}

void BackgroundTextEditor::EditAlignLeftClick()
{
    m_row->ApplyAlignment();
}

void BackgroundTextEditor::rveCurTextStyleChanged(const QTextCharFormat& format)
{
    // Held until the slot ends, so that it spans setValue below: that emits valueChanged and
    // enters charSpacingChange, although the caret has only moved and no text is to be formatted.
    const auto following = m_row->Following();
    m_row->ShowCharFormat(format);
    charSpacing->setValue(RichTextStyle::CharSpacingOf(format));
}

void BackgroundTextEditor::rveCurParaStyleChanged()
{
    const auto following = m_row->Following();
    lineSpacing->setValue(m_row->ShowParagraph());
}

void BackgroundTextEditor::InsertPicClick()
{
    // Calling an empty std::function would throw, so without a chooser the button does nothing.
    if (!ChooseFile)
        return;
    const QString filter = m_host.Language().GetParam(QStringLiteral("Pictrue"))
                         + QStringLiteral(" (*.gif *.jpg *.jpeg *.png *.bmp)");
    const QString path = ChooseFile(m_host.Settings().ProjectFolder, filter);
    if (!path.isEmpty())
        InsertFile(path);
}
