/*
 * Checks two ways of reducing a rich document: RichTextPlainText turns it into text or code page
 * bytes, and RichTextSingleLine::apply rewrites the document itself as one paragraph.
 * hasOtherItems tells whether a document holds tables or horizontal lines, which apply removes, so
 * it is asked before apply.
 */
#include "AnsiCodec.h"
#include "RichTextPlainText.h"
#include "RichTextSingleLine.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// Without bold the weight stays unset instead of being set to normal.
QTextCharFormat coloured(const QColor& colour, bool bold = false)
{
    QTextCharFormat f;
    f.setForeground(colour);
    if (bold)
        f.setFontWeight(QFont::Bold);
    return f;
}

// The cursor must belong to `doc`, since the inserted image finds its pixels by name there.
void insertPicture(QTextDocument& doc, QTextCursor& c)
{
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), QImage(4, 4, QImage::Format_RGB32));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("p"));
    c.insertImage(picture);
}

void insertHorizontalLine(QTextCursor& c)
{
    QTextBlockFormat line;
    line.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    c.insertBlock(line);
    // The plain format is passed explicitly; without it the new paragraph would copy the line's
    // format and be a horizontal line too.
    c.insertBlock(QTextBlockFormat());
}

} // namespace

TEST(RichTextPlainText, oneLinePerParagraphAndCellWithoutPictures)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("first"));
    insertPicture(doc, c);
    c.insertText(QStringLiteral(" para") + QChar::LineSeparator + QStringLiteral("broken"));
    insertHorizontalLine(c);
    c.insertText(QStringLiteral("before"));
    QTextTable* table = c.insertTable(1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("a"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("b"));
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("after"));

    // The picture leaves no trace, the line separator and paragraph ends become CR LF, the
    // horizontal line becomes "-", and each cell gets a line.
    EXPECT_EQ(RichTextPlainText::toText(doc),
              QStringLiteral("first para\r\nbroken\r\n-\r\nbefore\r\na\r\nb\r\nafter"));
}

TEST(RichTextPlainText, isEncodedInTheAnsiCodePage)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("欢迎 LED\n€"));
    // Each Chinese character takes two bytes in code page 936 but becomes one "?" in 1252. The
    // euro sign is 0x80 in both.
    EXPECT_EQ(RichTextPlainText::toAnsi(doc, AnsiCodec(936)), QByteArray("\xBB\xB6\xD3\xAD LED\r\n\x80"));
    EXPECT_EQ(RichTextPlainText::toAnsi(doc, AnsiCodec(1252)), QByteArray("?? LED\r\n\x80"));
}

TEST(RichTextSingleLine, joinsParagraphsAndBreaksKeepingRunsAndPictures)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("red "), coloured(Qt::red));
    c.insertBlock();
    c.insertText(QStringLiteral("green"), coloured(Qt::green, true));
    c.insertText(QString(QChar::LineSeparator));
    insertPicture(doc, c);
    c.insertBlock();
    c.insertText(QStringLiteral("red again"), coloured(Qt::red));

    // Pictures and line breaks do not count as other items.
    ASSERT_FALSE(RichTextSingleLine::hasOtherItems(doc));
    RichTextSingleLine::apply(doc);

    ASSERT_EQ(doc.blockCount(), 1);
    // Nothing is put in at the joints: the space after "red" is the run's own.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("red green") + QChar::ObjectReplacementCharacter + QStringLiteral("red again"));
    QTextCursor probe(&doc);
    // charFormat() describes the character before the position. "green" occupies 4 to 8, the
    // picture 9, and "red again" starts at 10.
    probe.setPosition(6); // inside "green"
    EXPECT_EQ(probe.charFormat().foreground().color(), QColor(Qt::green));
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
    probe.setPosition(12);
    EXPECT_EQ(probe.charFormat().foreground().color(), QColor(Qt::red));
}

TEST(RichTextSingleLine, tablesAndHorizontalLinesAreOtherItemsAndGo)
{
    QTextDocument withTable;
    QTextCursor c(&withTable);
    c.insertText(QStringLiteral("a"));
    c.insertTable(2, 2)->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("cell"));
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("b"));
    EXPECT_TRUE(RichTextSingleLine::hasOtherItems(withTable));
    RichTextSingleLine::apply(withTable);
    // The table's frame must go along with its text, "cell" included.
    EXPECT_TRUE(withTable.rootFrame()->childFrames().isEmpty());
    EXPECT_EQ(withTable.toPlainText(), QStringLiteral("ab"));

    QTextDocument withLine;
    QTextCursor l(&withLine);
    l.insertText(QStringLiteral("a"));
    insertHorizontalLine(l);
    l.insertText(QStringLiteral("b"));
    EXPECT_TRUE(RichTextSingleLine::hasOtherItems(withLine));
    RichTextSingleLine::apply(withLine);
    // Joining the paragraphs is not enough; the line property must not linger on the remaining
    // one.
    EXPECT_FALSE(RichTextSingleLine::hasOtherItems(withLine));
    EXPECT_EQ(withLine.toPlainText(), QStringLiteral("ab"));
}
