#pragma once

#include "RichTextFormatControls.h"

#include <QComboBox>
#include <QObject>
#include <QScopedValueRollback>
#include <QTextEdit>

class NLanguage;
class QButtonGroup;
class QTextCharFormat;
class QWidget;

// The formatting controls the rich-text editors share (font, size, colour,
// bold, italic, underline, paragraph and vertical alignment) and what they do
// to the editor's text: each command changes its one property of the
// selection's text or paragraphs, or of what is typed next, and the controls
// follow the caret. The form that holds the row lays the controls out, keeps
// the spacing controls of its own kind and binds everything to its handlers.
class RichTextFormatRow : public QObject, public RichTextFormatControls
{
    Q_OBJECT

public:
    // Makes the controls as children of `owner`; the size list runs from 5
    // to `largestSize`.
    RichTextFormatRow(int largestSize, QWidget* owner);

    // Binds the row to the editor it formats, and the controls and the
    // editor's caret to the handlers `form` publishes under these names.
    template <class Form>
    void Bind(QTextEdit* editor, Form* form);

    // Refills the colour list in `language`, with red chosen.
    void ReplaceLanguage(const NLanguage& language);

    // The commands. None does anything while the controls follow the caret.
    void ApplyFont();
    void ApplySize();
    void ApplyColour();
    // Bold, italic, underline by Tag 1, 2, 3, as the button now stands.
    void ApplyEmphasis(int tag);
    void ApplyCharSpacing(int pixels);
    // The pressed alignment button's alignment, and nothing else.
    void ApplyAlignment();
    void ApplyLineSpacing(int percent);

    // While the returned guard lives the controls follow the caret, and the
    // commands their changes would start do nothing.
    [[nodiscard]] QScopedValueRollback<bool> Following();
    // Shows the caret's character format in the controls.
    void ShowCharFormat(const QTextCharFormat& format);
    // Presses the alignment button of the caret's paragraph; gives the
    // paragraph's line spacing, for the form's spacing control.
    int ShowParagraph();
    // Presses the vertical-alignment button of `valign` (0 top, 1 bottom,
    // 2 centre); another value leaves the buttons as they are.
    void ShowValign(int valign);
    // Releases all three vertical-alignment buttons.
    void ReleaseValign();

signals:
    // An alignment button was clicked.
    void alignClicked();
    // A vertical-alignment button was clicked: its Tag (0 top, 1 bottom, 2 centre).
    void valignClicked(int tag);
    // Bold, italic or underline was clicked: its Tag.
    void emphasisClicked(int tag);

private:
    QToolButton* Button(const QString& text, const QString& name, int tag, bool checkable);
    void ApplyText(const QTextCharFormat& format, bool focus);
    int CurrentAlignment() const;

    QTextEdit* m_editor = nullptr;
    QWidget* m_owner;
    QButtonGroup* m_align = nullptr;
    QButtonGroup* m_valign = nullptr;
    bool m_following = false;
};

template <class Form>
void RichTextFormatRow::Bind(QTextEdit* editor, Form* form)
{
    m_editor = editor;
    connect(EditFont, &QComboBox::activated, form, &Form::EditFontClick);
    connect(EditSize, &QComboBox::activated, form, &Form::EditSizeClick);
    connect(EditColor, &QComboBox::activated, form, &Form::EditColorClick);
    connect(this, &RichTextFormatRow::emphasisClicked, form, &Form::EditBoldClick);
    connect(this, &RichTextFormatRow::alignClicked, form, &Form::EditAlignLeftClick);
    connect(m_editor, &QTextEdit::currentCharFormatChanged, form, &Form::rveCurTextStyleChanged);
    connect(m_editor, &QTextEdit::cursorPositionChanged, form, &Form::rveCurParaStyleChanged);
}
