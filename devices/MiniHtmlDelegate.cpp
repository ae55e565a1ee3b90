/*
 * Lets the style draw the item without its text, then paints the text as rich text in the place
 * the style reserves for it. Painting and measuring prepare the document in the same way, so the
 * size asked for matches what is drawn.
 */
#include "MiniHtmlDelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

namespace {

void prepare(QTextDocument& doc, const QStyleOptionViewItem& option, const QString& html)
{
    doc.setDocumentMargin(1);
    doc.setDefaultFont(option.font);
    // The line's closing break would show as an empty second line.
    QString body = html;
    if (body.endsWith(QLatin1String("<br>")))
        body.chop(4);
    doc.setHtml(body);
}

} // namespace

QString MiniHtmlDelegate::Line(const QString& content, WinColor colour)
{
    // Two digits per channel, padded with zero: 255, 128, 0 gives FF8000. Without the padding a
    // small value would shift the digits after it.
    const QString digits = QStringLiteral("%1%2%3")
                               .arg(colour.red(), 2, 16, QLatin1Char('0'))
                               .arg(colour.green(), 2, 16, QLatin1Char('0'))
                               .arg(colour.blue(), 2, 16, QLatin1Char('0'))
                               .toUpper();
    return QStringLiteral("<font color = \"#") + digits + QStringLiteral("\">") + content.toHtmlEscaped()
           + QStringLiteral("</font><br>");
}

void MiniHtmlDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString html = opt.text;
    // Emptied so that the style draws check box, selection and background but not the raw tags.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    QTextDocument doc;
    prepare(doc, opt, html);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    painter->save();
    painter->translate(textRect.topLeft());
    // The painter's origin now lies at the text's corner, so the clip is moved back to start at 0,
    // 0. It keeps a long line inside its item.
    painter->setClipRect(textRect.translated(-textRect.topLeft()));
    QAbstractTextDocumentLayout::PaintContext context;
    doc.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize MiniHtmlDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument doc;
    prepare(doc, opt, opt.text);
    const QSize base = QStyledItemDelegate::sizeHint(opt, index);
    const int markup = opt.fontMetrics.horizontalAdvance(opt.text);
    // The base width counts the tags as visible text. With a base of 300, markup of 260 and a
    // rendered line of 80, the item asks for 120, which keeps the room for check box and margins.
    return {base.width() - markup + int(doc.idealWidth()), std::max(base.height(), int(doc.size().height()))};
}
