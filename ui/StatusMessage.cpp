/*
 * Draws one line of rich text and cuts it with an ellipsis when the panel is too narrow. setText
 * measures the uncut text in a separate document, sizeHint asks for that width, and Refit compares
 * it with the width really given. The html is kept whole, so each refit starts from the full text,
 * while m_shown holds the possibly cut version that is painted.
 */
#include "StatusMessage.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextCursor>

#include <cmath>

namespace {

const QString Ellipsis(QChar(0x2026));

int widthOf(const QTextDocument& document)
{
    return int(std::ceil(document.idealWidth()));
}

} // namespace

StatusMessage::StatusMessage(QWidget* parent) : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    Load(m_shown);
}

void StatusMessage::setWidthFloor(int width)
{
    m_widthFloor = width;
    updateGeometry();
}

void StatusMessage::setText(const QString& html)
{
    m_html = html;
    QTextDocument whole;
    Load(whole);
    // Measured apart from m_shown: a hint taken from a cut text would never ask for the full room
    // again.
    m_wholeWidth = widthOf(whole);
    // A longer report asks the bar for more room; the new size comes back
    // through resizeEvent, which fits the text again.
    updateGeometry();
    Refit();
}

QSize StatusMessage::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int height = qMax(fontMetrics().height(), int(std::ceil(m_shown.size().height())));
    return QSize(qMax(m_widthFloor, m_wholeWidth + margins.left() + margins.right()),
                 height + margins.top() + margins.bottom());
}

QSize StatusMessage::minimumSizeHint() const
{
    // Narrower than the text on purpose, so a layout may squeeze the panel and leave the rest to
    // the cutting.
    return QSize(m_widthFloor, sizeHint().height());
}

void StatusMessage::Load(QTextDocument& document) const
{
    document.setDocumentMargin(0);
    document.setDefaultFont(font());
    document.setHtml(m_html);
}

void StatusMessage::Refit()
{
    Load(m_shown);
    // Taken before CutTo replaces the content, as the tooltip needs the whole text.
    const QString whole = m_shown.toPlainText();
    const int room = contentsRect().width();
    m_cut = m_wholeWidth > room;
    if (m_cut)
        CutTo(room);
    setToolTip(m_cut ? QStringLiteral("<p>") + whole.toHtmlEscaped() + QStringLiteral("</p>") : QString());
    update();
}

// Keeps the longest start of the text that fits `width` with an ellipsis
// after it, in the formats the text had there.
void StatusMessage::CutTo(int width)
{
    const auto cutAt = [this](int keep, QTextDocument& into) {
        Load(into);
        QTextCursor cursor(&into);
        cursor.setPosition(keep);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.insertText(Ellipsis);
    };
    QTextDocument trial;
    int fits = 0;
    int tooLong = m_shown.characterCount() - 1;
    // Halves the range between a length that fits and one that does not. With 10 characters of
    // which 6 fit, it tries 5, 7 and 6 and stops at 6. Length 0 is never tried, so in a very
    // narrow panel the lone ellipsis may be clipped.
    while (tooLong - fits > 1) {
        const int keep = (fits + tooLong) / 2;
        cutAt(keep, trial);
        (widthOf(trial) <= width ? fits : tooLong) = keep;
    }
    cutAt(fits, m_shown);
}

void StatusMessage::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect room = contentsRect();
    painter.setClipRect(room);
    painter.translate(room.left(), room.top() + (room.height() - int(std::ceil(m_shown.size().height()))) / 2);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The layout draws with the palette's text colour, so the widget's own foreground colour is
    // put there.
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    m_shown.documentLayout()->draw(&painter, context);
}

void StatusMessage::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Refit();
}

void StatusMessage::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // A new font changes the whole width too, so a refit alone would compare with an old measure.
    if (event->type() == QEvent::FontChange)
        setText(m_html);
}
