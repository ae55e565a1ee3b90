#include "RichTextStyle.h"

#include "FontSubstitutes.h"
#include "RegionPanelParts.h"
#include "WinColor.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace RichTextStyle {

QTextBlockFormat Paragraph(int alignment, int lineSpacing)
{
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    QTextBlockFormat format;
    format.setAlignment(alignments[alignment >= AlignLeft && alignment <= AlignJustify ? alignment : AlignJustify]);
    format.setLineHeight(lineSpacing, QTextBlockFormat::ProportionalHeight);
    return format;
}

int AlignmentOf(const QTextBlockFormat& format)
{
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
    return format.lineHeightType() == QTextBlockFormat::ProportionalHeight ? qRound(format.lineHeight())
                                                                            : SingleSpacing;
}

QTextCharFormat CharSpacing(int pixels)
{
    QTextCharFormat format;
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(pixels);
    return format;
}

int ColourEntry(const QComboBox* box, const QTextCharFormat& format)
{
    const QColor colour = format.foreground().style() == Qt::NoBrush
                              ? WinColor(RegionPanelParts::Colours[0]).toQColor()
                              : format.foreground().color();
    for (int i = 0; i < box->count(); ++i) {
        if (WinColor(box->itemData(i).toUInt()).toQColor() == colour)
            return i;
    }
    return -1;
}

QStringList FontFamilies()
{
    QStringList families = QFontDatabase::families();
    for (const QString& windows : FontSubstitutes::windowsFamilies()) {
        if (!families.contains(windows, Qt::CaseInsensitive))
            families << windows;
    }
    families.sort(Qt::CaseInsensitive);
    return families;
}

} // namespace RichTextStyle
