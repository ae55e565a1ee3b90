#include "BackgroundTextEditor.h"

#include "CaptionRoom.h"
#include "NEditorHost.h"
#include "NLanguage.h"
#include "NSetting.h"
#include "RegionPanelParts.h"
#include "RichTextFormat.h"
#include "RichTextInsert.h"
#include "RichTextStyle.h"
#include "UiLog.h"
#include "WinColor.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int EditorMargin = 3;
constexpr int SmallestSize = 5;
constexpr int LargestSize = 199;

} // namespace

BackgroundTextEditor::BackgroundTextEditor(NEditorHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("AdvPanel3"));
    BuildRow();
    InitEditor();
    CaptionRoom::FitLists(this);
}

QToolButton* BackgroundTextEditor::Button(const QString& text, int tag, bool checkable)
{
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setCheckable(checkable);
    button->setProperty("Tag", tag);
    return button;
}

void BackgroundTextEditor::BuildRow()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The tools in two rows, the character tools above the paragraph tools,
    // so that the panel stays narrow enough for the window beside the
    // parameters.
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    auto* paragraphRow = new QHBoxLayout;
    column->addLayout(paragraphRow);

    EditFont = new QComboBox(this);
    EditFont->setObjectName(QStringLiteral("EditFont"));
    EditFont->addItems(RichTextStyle::FontFamilies());
    EditSize = new QComboBox(this);
    EditSize->setObjectName(QStringLiteral("EditSize"));
    for (int size = SmallestSize; size <= LargestSize; ++size)
        EditSize->addItem(QString::number(size));
    EditColor = new QComboBox(this);
    EditColor->setObjectName(QStringLiteral("EditColor"));
    EditBold = Button(QStringLiteral("B"), 1, true);
    EditItalic = Button(QStringLiteral("I"), 2, true);
    EditUnderline = Button(QStringLiteral("U"), 3, true);
    EditAlignLeft = Button(QStringLiteral("⇤"), RichTextStyle::AlignLeft, true);
    EditAlignCenter = Button(QStringLiteral("↔"), RichTextStyle::AlignCenter, true);
    EditAlignRight = Button(QStringLiteral("⇥"), RichTextStyle::AlignRight, true);
    EditAlignNone = Button(QStringLiteral("☰"), RichTextStyle::AlignJustify, true);
    EditValignTop = Button(QStringLiteral("⤒"), 0, true);
    EditValignCenter = Button(QStringLiteral("↕"), 2, true);
    EditValignBottom = Button(QStringLiteral("⤓"), 1, true);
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
    InsertPic = Button(QStringLiteral("🖼"), 0, false);

    m_align = new QButtonGroup(this);
    for (QToolButton* button : {EditAlignLeft, EditAlignCenter, EditAlignRight, EditAlignNone})
        m_align->addButton(button);
    m_valign = new QButtonGroup(this);
    for (QToolButton* button : {EditValignTop, EditValignCenter, EditValignBottom})
        m_valign->addButton(button);
    EditValignTop->setChecked(true);

    for (QWidget* widget : std::initializer_list<QWidget*>{EditFont, EditSize, EditColor, EditBold, EditItalic,
                                                           EditUnderline})
        row->addWidget(widget);
    row->addStretch(1);
    for (QWidget* widget : std::initializer_list<QWidget*>{EditAlignLeft, EditAlignCenter, EditAlignRight,
                                                           EditAlignNone, EditValignTop, EditValignCenter,
                                                           EditValignBottom, charSpacing, lineSpacing, InsertPic})
        paragraphRow->addWidget(widget);
    paragraphRow->addStretch(1);

    rve = new QTextEdit(this);
    rve->setObjectName(QStringLiteral("rve"));
    rve->setAcceptRichText(false);
    // Text shows as on the LEDs: normal text is red on black.
    QPalette palette = rve->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, WinColor(RegionPanelParts::Colours[0]).toQColor());
    rve->setPalette(palette);
    column->addWidget(rve, 1);

    connect(EditFont, &QComboBox::activated, this, &BackgroundTextEditor::EditFontClick);
    connect(EditSize, &QComboBox::activated, this, &BackgroundTextEditor::EditSizeClick);
    connect(EditColor, &QComboBox::activated, this, &BackgroundTextEditor::EditColorClick);
    for (QToolButton* button : {EditBold, EditItalic, EditUnderline}) {
        const int tag = button->property("Tag").toInt();
        connect(button, &QToolButton::clicked, this, [this, tag] { EditBoldClick(tag); });
    }
    connect(m_align, &QButtonGroup::buttonClicked, this, &BackgroundTextEditor::EditAlignLeftClick);
    connect(m_valign, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* button) { emit valignClicked(button->property("Tag").toInt()); });
    connect(charSpacing, &QSpinBox::valueChanged, this, &BackgroundTextEditor::charSpacingChange);
    connect(lineSpacing, &QSpinBox::valueChanged, this, &BackgroundTextEditor::lineSpacingChange);
    connect(InsertPic, &QToolButton::clicked, this, &BackgroundTextEditor::InsertPicClick);
    connect(rve, &QTextEdit::currentCharFormatChanged, this, &BackgroundTextEditor::rveCurTextStyleChanged);
    connect(rve, &QTextEdit::cursorPositionChanged, this, &BackgroundTextEditor::rveCurParaStyleChanged);
    connect(rve, &QTextEdit::textChanged, this, [this] {
        if (!m_loading)
            emit contentChanged();
    });
}

// An empty document whose normal text is Arial in red, with the editor's
// margins; the row then follows the caret.
void BackgroundTextEditor::InitEditor()
{
    auto* document = new QTextDocument(rve);
    document->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    SetDocument(document);
}

void BackgroundTextEditor::SetDocument(QTextDocument* document)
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
    m_styleUpdating = false;
    m_paraUpdating = false;
}

void BackgroundTextEditor::ReplaceLanguage()
{
    const NLanguage& language = m_host.Language();
    charSpacing->setToolTip(language.GetParam(QStringLiteral("CharSpacing")));
    lineSpacing->setToolTip(language.GetParam(QStringLiteral("LineSpacing")));
    InsertPic->setToolTip(language.GetParam(QStringLiteral("Pictrue")));
    RegionPanelParts::FillColours(EditColor, language, 0);
}

void BackgroundTextEditor::LoadContent(const QByteArray& content)
{
    if (content.isEmpty()) {
        InitEditor();
        return;
    }
    RichTextFormat::ReadResult read = RichTextFormat::read(content);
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
    QToolButton* const buttons[] = {EditValignTop, EditValignBottom, EditValignCenter};
    if (valign < 3) {
        buttons[valign]->setChecked(true);
        return;
    }
    m_valign->setExclusive(false);
    for (QToolButton* button : buttons)
        button->setChecked(false);
    m_valign->setExclusive(true);
}

bool BackgroundTextEditor::InsertFile(const QString& path)
{
    QTextCursor caret = rve->textCursor();
    return RichTextInsert::InsertFile(caret, path, this, m_host.Language());
}

void BackgroundTextEditor::ApplyText(const QTextCharFormat& format, bool focus)
{
    rve->mergeCurrentCharFormat(format);
    if (focus && isVisible())
        rve->setFocus();
}

void BackgroundTextEditor::EditFontClick()
{
    if (EditFont->currentIndex() >= 0 && !m_styleUpdating)
        ApplyText(RichTextStyle::Family(EditFont->currentText()), true);
}

void BackgroundTextEditor::EditSizeClick()
{
    if (EditSize->currentIndex() >= 0 && !m_styleUpdating)
        ApplyText(RichTextStyle::PointSize(EditSize->currentText().toInt()), true);
}

void BackgroundTextEditor::EditColorClick()
{
    if (EditColor->currentIndex() >= 0 && !m_styleUpdating)
        ApplyText(RichTextStyle::Colour(EditColor->currentData().toUInt()), false);
}

void BackgroundTextEditor::EditBoldClick(int tag)
{
    QToolButton* const buttons[] = {EditBold, EditItalic, EditUnderline};
    if (tag >= 1 && tag <= 3)
        ApplyText(RichTextStyle::Emphasis(tag, buttons[tag - 1]->isChecked()), false);
}

void BackgroundTextEditor::charSpacingChange()
{
    if (charSpacing->text().isEmpty() || m_styleUpdating)
        return;
    m_charSpacing = charSpacing->value();
    ApplyText(RichTextStyle::CharSpacing(m_charSpacing), true);
}

void BackgroundTextEditor::lineSpacingChange()
{
    if (m_paraUpdating)
        return;
    m_lineSpacing = lineSpacing->value();
    ApplyParagraph();
}

void BackgroundTextEditor::EditAlignLeftClick()
{
    ApplyParagraph();
}

int BackgroundTextEditor::CurrentAlignment() const
{
    if (EditAlignLeft->isChecked())
        return RichTextStyle::AlignLeft;
    if (EditAlignRight->isChecked())
        return RichTextStyle::AlignRight;
    if (EditAlignCenter->isChecked())
        return RichTextStyle::AlignCenter;
    return RichTextStyle::AlignJustify;
}

// Alignment and line spacing go together, to the paragraphs of the selection.
void BackgroundTextEditor::ApplyParagraph()
{
    QTextCursor caret = rve->textCursor();
    caret.mergeBlockFormat(RichTextStyle::Paragraph(CurrentAlignment(), m_lineSpacing));
}

void BackgroundTextEditor::rveCurTextStyleChanged(const QTextCharFormat& format)
{
    m_styleUpdating = true;
    RichTextStyle::ShowCharFormat({EditFont, EditSize, EditColor, EditBold, EditItalic, EditUnderline}, format,
                                  rve->document()->defaultFont());
    charSpacing->setValue(qRound(format.fontLetterSpacing()));
    m_styleUpdating = false;
}

void BackgroundTextEditor::rveCurParaStyleChanged()
{
    m_paraUpdating = true;
    const QTextBlockFormat format = rve->textCursor().blockFormat();
    QToolButton* const buttons[] = {EditAlignLeft, EditAlignRight, EditAlignCenter, EditAlignNone};
    buttons[RichTextStyle::AlignmentOf(format)]->setChecked(true);
    m_lineSpacing = RichTextStyle::LineSpacingOf(format);
    lineSpacing->setValue(m_lineSpacing);
    m_paraUpdating = false;
}

void BackgroundTextEditor::InsertPicClick()
{
    if (!ChooseFile)
        return;
    const QString filter = m_host.Language().GetParam(QStringLiteral("Pictrue"))
                         + QStringLiteral(" (*.gif *.jpg *.jpeg *.png *.bmp)");
    const QString path = ChooseFile(m_host.Settings().ProjectFolder, filter);
    if (!path.isEmpty())
        InsertFile(path);
}
