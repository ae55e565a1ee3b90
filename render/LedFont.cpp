/*
 * Makes fonts with hard-edged glyphs and draws text with them, placed by its top left corner.
 */
#include "LedFont.h"

#include "FontSubstitutes.h"

#include <QFontMetrics>
#include <QPainter>

QFont LedFont::Make(const QString& family, int pixelSize)
{
    // A static initialiser, so the substitutes are installed once, before the first font is made.
    static const bool substitutesInstalled = (FontSubstitutes::install(), true);
    Q_UNUSED(substitutesInstalled);
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void LedFont::Draw(QPainter& painter, const QFont& font, const QString& text, int left, int top, WinColor colour)
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(colour.toQColor());
    const QFontMetrics metrics(font, painter.device());
    // drawText places text by its baseline, so the ascent is added to the top.
    painter.drawText(QPoint(left, top + metrics.ascent()), text);
    painter.restore();
}
