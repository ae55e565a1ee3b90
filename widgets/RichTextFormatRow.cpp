/*
 * Builds the format controls and carries formatting both ways between them and the bound editor.
 * Button clicks leave as signals; the Apply methods read a control or take a value, have
 * RichTextStyle build a format and merge it into the editor's text. ShowCharFormat and
 * ShowParagraph go the other way, from the caret to the controls, and raise m_following meanwhile,
 * which turns the Apply methods into no-ops. Bind has to run before these methods, because
 * m_editor is null until then.
 */
#include "RichTextFormatRow.h"

#include "FormParts.h"
#include "RichTextStyle.h"

#include <QButtonGroup>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace {

constexpr int SmallestSize = 5;

// The values serve both as button Tags and as indexes into ShowValign's array, so the two orders
// must agree.
enum Valign { ValignTop = 0, ValignBottom = 1, ValignCenter = 2 };

} // namespace

RichTextFormatRow::RichTextFormatRow(int largestSize, QWidget* owner) : QObject(owner), m_owner(owner)
{
    EditFont = new QComboBox(owner);
    EditFont->setObjectName(QStringLiteral("EditFont"));
    EditFont->addItems(RichTextStyle::FontFamilies());
    EditSize = new QComboBox(owner);
    EditSize->setObjectName(QStringLiteral("EditSize"));
    // The upper bound is included: a largest size of 7 gives 5, 6 and 7, and one below 5 gives an
    // empty list.
    for (int size = SmallestSize; size <= largestSize; ++size)
        EditSize->addItem(QString::number(size));
    EditColor = new QComboBox(owner);
    EditColor->setObjectName(QStringLiteral("EditColor"));

    EditBold = Button(QStringLiteral("B"), QStringLiteral("EditBold"), 1, true);
    EditItalic = Button(QStringLiteral("I"), QStringLiteral("EditItalic"), 2, true);
    EditUnderline = Button(QStringLiteral("U"), QStringLiteral("EditUnderline"), 3, true);
    // The alignment Tags are RichTextStyle's own indexes, so CurrentAlignment can hand a Tag
    // straight to Aligned.
    EditAlignLeft = Button(QStringLiteral("⇤"), QStringLiteral("EditAlignLeft"), RichTextStyle::AlignLeft, true);
    EditAlignCenter =
        Button(QStringLiteral("↔"), QStringLiteral("EditAlignCenter"), RichTextStyle::AlignCenter, true);
    EditAlignRight = Button(QStringLiteral("⇥"), QStringLiteral("EditAlignRight"), RichTextStyle::AlignRight, true);
    EditAlignNone = Button(QStringLiteral("☰"), QStringLiteral("EditAlignNone"), RichTextStyle::AlignJustify, true);
    EditValignTop = Button(QStringLiteral("⤒"), QStringLiteral("EditValignTop"), ValignTop, true);
    EditValignBottom = Button(QStringLiteral("⤓"), QStringLiteral("EditValignBottom"), ValignBottom, true);
    EditValignCenter = Button(QStringLiteral("↕"), QStringLiteral("EditValignCenter"), ValignCenter, true);

    // A button group is exclusive by default, so pressing one button releases the others. No
    // alignment button is pressed until ShowParagraph or a click does so.
    m_align = new QButtonGroup(this);
    for (QToolButton* button : {EditAlignLeft, EditAlignCenter, EditAlignRight, EditAlignNone})
        m_align->addButton(button);
    m_valign = new QButtonGroup(this);
    for (QToolButton* button : {EditValignTop, EditValignBottom, EditValignCenter})
        m_valign->addButton(button);
    EditValignTop->setChecked(true);

    // Listens to clicked rather than toggled: ShowCharFormat's setChecked calls then emit nothing
    // here.
    for (QToolButton* button : {EditBold, EditItalic, EditUnderline}) {
        const int tag = button->property("Tag").toInt();
        connect(button, &QToolButton::clicked, this, [this, tag] { emit emphasisClicked(tag); });
    }
    connect(m_align, &QButtonGroup::buttonClicked, this, &RichTextFormatRow::alignClicked);
    connect(m_valign, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* button) { emit valignClicked(button->property("Tag").toInt()); });
}

QToolButton* RichTextFormatRow::Button(const QString& text, const QString& name, int tag, bool checkable)
{
    auto* button = new QToolButton(m_owner);
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(checkable);
    button->setProperty("Tag", tag);
    return button;
}

void RichTextFormatRow::ReplaceLanguage(const NLanguage& language)
{
    FormParts::FillColours(EditColor, language, 0);
}

// Merging changes the selected text, or what is typed next when nothing is selected, and touches
// just the properties set in the format. With `focus` the keyboard returns to the text after a
// choice, unless the owner is hidden.
void RichTextFormatRow::ApplyText(const QTextCharFormat& format, bool focus)
{
    if (m_following)
        return;
    m_editor->mergeCurrentCharFormat(format);
    if (focus && m_owner->isVisible())
        m_editor->setFocus();
}

void RichTextFormatRow::ApplyFont()
{
    // The index is -1 after ShowCharFormat met a font that the list lacks; there is no choice to
    // apply then.
    if (EditFont->currentIndex() >= 0)
        ApplyText(RichTextStyle::Family(EditFont->currentText()), true);
}

void RichTextFormatRow::ApplySize()
{
    if (EditSize->currentIndex() >= 0)
        ApplyText(RichTextStyle::PointSize(EditSize->currentText().toInt()), true);
}

void RichTextFormatRow::ApplyColour()
{
    if (EditColor->currentIndex() >= 0)
        ApplyText(RichTextStyle::Colour(EditColor->currentData().toUInt()), false);
}

void RichTextFormatRow::ApplyEmphasis(int tag)
{
    // A checkable button toggles before it reports the click, so isChecked is already the new
    // state. Tag 2 reads buttons[1], the italic one; the range check keeps other Tags out of the
    // array.
    QToolButton* const buttons[] = {EditBold, EditItalic, EditUnderline};
    if (tag >= 1 && tag <= 3)
        ApplyText(RichTextStyle::Emphasis(tag, buttons[tag - 1]->isChecked()), false);
}

void RichTextFormatRow::ApplyCharSpacing(int pixels)
{
    ApplyText(RichTextStyle::CharSpacing(pixels), true);
}

int RichTextFormatRow::CurrentAlignment() const
{
    const QAbstractButton* pressed = m_align->checkedButton();
    // With no button pressed the answer is justified, the same fallback Aligned uses for an
    // unknown index.
    return pressed ? pressed->property("Tag").toInt() : RichTextStyle::AlignJustify;
}

// Each paragraph of the selection keeps what the command does not set: the
// caret's paragraph speaks for none of the others.
void RichTextFormatRow::ApplyAlignment()
{
    if (!m_following)
        m_editor->textCursor().mergeBlockFormat(RichTextStyle::Aligned(CurrentAlignment()));
}

void RichTextFormatRow::ApplyLineSpacing(int percent)
{
    // textCursor returns a copy, but its edits go to the document itself, so the cursor need not
    // be set back.
    if (!m_following)
        m_editor->textCursor().mergeBlockFormat(RichTextStyle::LineSpacing(percent));
}

QScopedValueRollback<bool> RichTextFormatRow::Following()
{
    // The guard restores the earlier value rather than false, so a Show method called while a form
    // holds this guard does not end it early.
    return QScopedValueRollback<bool>(m_following, true);
}

void RichTextFormatRow::ShowCharFormat(const QTextCharFormat& format)
{
    const QScopedValueRollback<bool> following(m_following, true);
    RichTextStyle::ShowCharFormat({EditFont, EditSize, EditColor, EditBold, EditItalic, EditUnderline}, format,
                                  m_editor->document()->defaultFont());
}

int RichTextFormatRow::ShowParagraph()
{
    const QScopedValueRollback<bool> following(m_following, true);
    const QTextBlockFormat format = m_editor->textCursor().blockFormat();
    // Ordered by the Alignment values, with right before centre, unlike the order of creation
    // above. A centred paragraph gives 2, and buttons[2] is EditAlignCenter.
    QToolButton* const buttons[] = {EditAlignLeft, EditAlignRight, EditAlignCenter, EditAlignNone};
    buttons[RichTextStyle::AlignmentOf(format)]->setChecked(true);
    return RichTextStyle::LineSpacingOf(format);
}

void RichTextFormatRow::ShowValign(int valign)
{
    // Needs no m_following guard: setChecked does not raise buttonClicked, so valignClicked stays
    // silent.
    QToolButton* const buttons[] = {EditValignTop, EditValignBottom, EditValignCenter};
    if (valign >= ValignTop && valign <= ValignCenter)
        buttons[valign]->setChecked(true);
}

void RichTextFormatRow::ReleaseValign()
{
    // An exclusive group refuses to release its pressed button, so exclusivity is lifted for the
    // loop and put back afterwards.
    m_valign->setExclusive(false);
    for (QToolButton* button : {EditValignTop, EditValignBottom, EditValignCenter})
        button->setChecked(false);
    m_valign->setExclusive(true);
}
