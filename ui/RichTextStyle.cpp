/*
 * Translates between plain style numbers and Qt's text formats, in both directions. Paragraph and
 * the character builders each return a format holding only the properties they are about, so
 * merging it into existing text leaves the rest as it was. AlignmentOf, LineSpacingOf and
 * ShowCharFormat read a format back, the last one straight into the toolbar controls.
 */
#include "RichTextStyle.h"

#include "FontSubstitutes.h"
#include "RegionPanelParts.h"
#include "WinColor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontDatabase>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextEdit>

namespace RichTextStyle {

QTextBlockFormat Paragraph(int alignment, int lineSpacing)
{
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    QTextBlockFormat format;
    // The number is an index into the table above, so the table's order must follow the alignment
    // constants. A number outside their range becomes justified.
    format.setAlignment(alignments[alignment >= AlignLeft && alignment <= AlignJustify ? alignment : AlignJustify]);
    format.setLineHeight(lineSpacing, QTextBlockFormat::ProportionalHeight);
    return format;
}

int AlignmentOf(const QTextBlockFormat& format)
{
    // The mask drops the vertical flags. A format with none of the flags tested below reads as
    // left.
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
    // A proportional height is a percentage, so 150 means one and a half lines. Heights of other
    // types are not percentages and read as single spacing.
    return format.lineHeightType() == QTextBlockFormat::ProportionalHeight ? qRound(format.lineHeight())
                                                                            : SingleSpacing;
}

QTextCharFormat CharSpacing(int pixels)
{
    QTextCharFormat format;
    // Without this type Qt takes the spacing as a percentage of the character width, not as
    // pixels.
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(pixels);
    return format;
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
    // Off is set explicitly, since a merged format can only change properties it contains. An
    // unknown tag gives an empty format, which changes nothing.
    case 1: format.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case 2: format.setFontItalic(on); break;
    case 3: format.setFontUnderline(on); break;
    default: break;
    }
    return format;
}

void ShowCharFormat(const CharControls& controls, const QTextCharFormat& format, const QFont& normal)
{
    // What the format leaves open is taken from the normal font.
    const QFont font = format.font().resolve(normal);
    controls.font->setCurrentIndex(controls.font->findText(font.family(), Qt::MatchFixedString));
    // Sizes are listed as whole numbers, so 10.5 points looks for "11". A size that is not listed
    // gives -1 and clears the selection.
    controls.size->setCurrentIndex(controls.size->findText(QString::number(qRound(font.pointSizeF()))));
    controls.colour->setCurrentIndex(ColourEntry(controls.colour, format));
    controls.bold->setChecked(font.bold());
    controls.italic->setChecked(font.italic());
    controls.underline->setChecked(font.underline());
}

int ColourEntry(const QComboBox* box, const QTextCharFormat& format)
{
    // Text without a brush of its own counts as the first shared colour.
    const QColor colour = format.foreground().style() == Qt::NoBrush
                              ? WinColor(RegionPanelParts::Colours[0]).toQColor()
                              : format.foreground().color();
    for (int i = 0; i < box->count(); ++i) {
        if (WinColor(box->itemData(i).toUInt()).toQColor() == colour)
            return i;
    }
    return -1;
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
        // Compared without case, so an installed "arial" keeps "Arial" from being listed twice.
        if (!families.contains(windows, Qt::CaseInsensitive))
            families << windows;
    }
    families.sort(Qt::CaseInsensitive);
    return families;
}

} // namespace RichTextStyle
