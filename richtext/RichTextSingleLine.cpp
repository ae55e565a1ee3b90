/*
 * Edits a QTextDocument in place through cursors, in an order that matters. Frames and ruler
 * paragraphs are deleted first, so that the joining loop afterwards meets plain paragraphs only;
 * soft line breaks inside the one remaining paragraph go last. The two query functions change
 * nothing and share the ruler test with the reduction.
 */
#include "RichTextSingleLine.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace {

bool isHorizontalLine(const QTextBlock& block)
{
    return block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

void removeFrames(QTextDocument& document)
{
    // The child list is read afresh on each pass because a deletion changes it. Reaching one
    // position beyond both ends takes in the frame's own markers, so the frame goes along with its
    // content, nested frames included.
    QTextCursor cursor(&document);
    while (!document.rootFrame()->childFrames().isEmpty()) {
        QTextFrame* frame = document.rootFrame()->childFrames().constFirst();
        cursor.setPosition(frame->firstPosition() - 1);
        cursor.setPosition(frame->lastPosition() + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

void removeHorizontalLines(QTextDocument& document)
{
    // The previous block is fetched before the edit, since deleting this paragraph would leave
    // nothing to step back from. A ruler in the first block has no paragraph before it, so it
    // stays as an empty one.
    for (QTextBlock block = document.lastBlock(); block.isValid();) {
        const QTextBlock previous = block.previous();
        if (isHorizontalLine(block)) {
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
            cursor.setBlockFormat(format);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            if (previous.isValid())
                cursor.deletePreviousChar(); // the empty paragraph itself
        }
        block = previous;
    }
}

} // namespace

bool RichTextSingleLine::hasOtherItems(const QTextDocument& document)
{
    if (!document.rootFrame()->childFrames().isEmpty())
        return true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (isHorizontalLine(block))
            return true;
    }
    return false;
}

bool RichTextSingleLine::isOneLine(const QTextDocument& document)
{
    // A soft line break starts a new line without starting a new block, so the block count alone
    // would not do.
    return !hasOtherItems(document) && document.blockCount() == 1
        && !document.firstBlock().text().contains(QChar::LineSeparator);
}

void RichTextSingleLine::apply(QTextDocument& document)
{
    removeFrames(document);
    removeHorizontalLines(document);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // Join from the end so block positions ahead of the cursor stay valid.
    while (document.blockCount() > 1) {
        // The character before the last block's start is the paragraph separator. "A", "B", "C"
        // become "A", "BC" and then "ABC", with no space put in between.
        cursor.setPosition(document.lastBlock().position());
        cursor.deletePreviousChar();
    }
    cursor.endEditBlock();
    const QString lineBreak(QChar::LineSeparator);
    for (QTextCursor found = document.find(lineBreak); !found.isNull(); found = document.find(lineBreak))
        found.removeSelectedText();
}
