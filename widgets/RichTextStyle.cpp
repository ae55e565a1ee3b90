/*
 * Translates between the plain values the editors' controls carry (alignment index, percent,
 * pixels, points, Windows colour) and Qt's text formats. One set of functions builds partial
 * formats meant for merging; the others read a format back into a number, a list index or button
 * states. FormParts::Colours[0] stands for text without its own colour both in ColourEntry and in
 * ShowAsLeds, so the list and the screen agree. The remaining functions create, swap and edit
 * documents and list the fonts.
 */
#include "RichTextStyle.h"

#include "FontSubstitutes.h"
#include "FormParts.h"
#include "WinColor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontDatabase>
#include <QPointer>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace RichTextStyle {

namespace {

constexpr int EditorMargin = 3;

} // namespace

QTextBlockFormat Aligned(int alignment)
{
    // The order must follow the Alignment values. An index outside 0 to 3, such as 7, gives
    // justified.
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    QTextBlockFormat format;
    format.setAlignment(alignments[alignment >= AlignLeft && alignment <= AlignJustify ? alignment : AlignJustify]);
    return format;
}

QTextBlockFormat LineSpacing(int percent)
{
    QTextBlockFormat format;
    format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    return format;
}

int AlignmentOf(const QTextBlockFormat& format)
{
    // The mask drops the vertical flags. Whatever is not right, centred or justified counts as
    // left, including a paragraph with no alignment set.
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        return AlignRight;
    if (horizontal & Qt::AlignHCenter)
        return AlignCenter;
    if (horizontal & Qt::AlignJustify)
        return AlignJustify;
    return AlignLeft;
}

int LineSpacingOf(const QTextBlockFormat& format)
{
    // Other height types hold no percentage: a fixed height of 20 reports 100, not 20.
    return format.lineHeightType() == QTextBlockFormat::ProportionalHeight ? qRound(format.lineHeight())
                                                                            : SingleSpacing;
}

QTextCharFormat CharSpacing(int pixels)
{
    QTextCharFormat format;
    // Without the type the number would count as a percentage of the normal spacing instead of
    // pixels.
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(pixels);
    return format;
}

int CharSpacingOf(const QTextCharFormat& format)
{
    // Text with no letter spacing set gives 0.
    return qRound(format.fontLetterSpacing());
}

QTextCharFormat Family(const QString& family)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    return format;
}

QTextCharFormat PointSize(int points)
{
    QTextCharFormat format;
    format.setFontPointSize(points);
    return format;
}

QTextCharFormat Colour(quint32 windowsColour)
{
    QTextCharFormat format;
    format.setForeground(WinColor(windowsColour).toQColor());
    return format;
}

QTextCharFormat Emphasis(int tag, bool on)
{
    QTextCharFormat format;
    switch (tag) {
    // Off is written out as a value too: a merge skips unset properties, so an empty format would
    // leave bold text bold.
    case 1: format.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case 2: format.setFontItalic(on); break;
    case 3: format.setFontUnderline(on); break;
    default: break;
    }
    return format;
}

void ShowCharFormat(const CharControls& controls, const QTextCharFormat& format, const QFont& normal)
{
    // Fills in just what the text leaves unset: a format with only bold set, in an Arial 10
    // document, shows Arial, 10 and bold.
    const QFont font = format.font().resolve(normal);
    // The match ignores case. A family missing from the list gives -1, which clears the choice
    // instead of showing a wrong font; size and colour behave alike.
    controls.font->setCurrentIndex(controls.font->findText(font.family(), Qt::MatchFixedString));
    // The list holds whole sizes, so 10.5 points looks up "11".
    controls.size->setCurrentIndex(controls.size->findText(QString::number(qRound(font.pointSizeF()))));
    controls.colour->setCurrentIndex(ColourEntry(controls.colour, format));
    controls.bold->setChecked(font.bold());
    controls.italic->setChecked(font.italic());
    controls.underline->setChecked(font.underline());
}

int ColourEntry(const QComboBox* box, const QTextCharFormat& format)
{
    const QColor colour = format.foreground().style() == Qt::NoBrush
                              ? WinColor(FormParts::Colours[0]).toQColor()
                              : format.foreground().color();
    // If two entries have the same colour, the first one wins.
    for (int i = 0; i < box->count(); ++i) {
        if (WinColor(box->itemData(i).toUInt()).toQColor() == colour)
            return i;
    }
    return -1;
}

void ShowAsLeds(QTextEdit* editor)
{
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, WinColor(FormParts::Colours[0]).toQColor());
    editor->setPalette(palette);
}

QTextDocument* EmptyDocument()
{
    // Made without a parent: the caller owns it until ReplaceDocument gives it to an editor.
    auto* document = new QTextDocument;
    document->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    return document;
}

void ReplaceDocument(QTextEdit* editor, QTextDocument* document)
{
    document->setParent(editor);
    // The margin belongs to the document, not to the editor, so it has to be set on each one that
    // comes in.
    document->setDocumentMargin(EditorMargin);
    // The pointer turns null if setDocument itself deletes the old document, which prevents a
    // second delete below. A document owned elsewhere, or the same one passed again, is kept.
    const QPointer<QTextDocument> previous = editor->document();
    editor->setDocument(document);
    if (previous && previous != document && previous->parent() == editor)
        delete previous.data();
    editor->setTextCursor(QTextCursor(document));
    if (document->isEmpty())
        editor->setCurrentCharFormat(QTextCharFormat());
}

void EditCommand(QTextEdit* editor, int tag)
{
    switch (tag) {
    case 0: editor->undo(); break;
    case 1: editor->copy(); break;
    case 2: editor->paste(); break;
    case 3: editor->cut(); break;
    default: break;
    }
}

QStringList FontFamilies()
{
    QStringList families = QFontDatabase::families();
    for (const QString& windows : FontSubstitutes::windowsFamilies()) {
        // Ignoring case avoids a double entry when an installed family differs from the Windows
        // name only in case. Sorting comes after the loop so that the added names fall into place.
        if (!families.contains(windows, Qt::CaseInsensitive))
            families << windows;
    }
    families.sort(Qt::CaseInsensitive);
    return families;
}

} // namespace RichTextStyle
