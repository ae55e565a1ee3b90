/*
 * Checks how a report lays out a rich text document, cuts it into pages and paints one of them.
 * The tests hand over a document with setDocument or load, give format a width, and then call
 * formatNextPage until it returns false, after which heights can be read and pages drawn. Expected
 * heights are multiples of a line height measured through the report itself, so they hold whatever
 * the metrics of the substituted font are.
 */
#include "FontSubstitutes.h"
#include "RichTextFormat.h"
#include "RichTextReport.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<QTextDocument> lines(int count, int pixelSize = 16)
{
    auto doc = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    doc->setDefaultFont(font);
    QStringList text;
    for (int i = 0; i < count; ++i)
        text << QStringLiteral("line %1").arg(i + 1);
    doc->setPlainText(text.join(u'\n'));
    return doc;
}

class RichTextReportTest : public ::testing::Test
{
protected:
    // Runs once before the first test, because the line heights are measured in Arial and must
    // come from the same font throughout.
    static void SetUpTestSuite() { FontSubstitutes::install(); }

    // The height of one line of the test font, as the report lays it out.
    static int lineHeight()
    {
        RichTextReport report;
        report.setDocument(lines(1));
        report.format(200);
        return report.documentHeight();
    }
};

} // namespace

TEST_F(RichTextReportTest, pagesBreakAfterTheLastLineThatFits)
{
    const int line = lineHeight();
    // A height near zero would let the multiples below agree without proving anything.
    ASSERT_GT(line, 8);
    RichTextReport report;
    report.setDocument(lines(5));
    report.format(200);
    EXPECT_EQ(report.documentHeight(), 5 * line);

    // Two and a half lines per page: two lines each, the last page one.
    const int pageHeight = 2 * line + line / 2;
    int pages = 0;
    // Each call adds one page and the false return ends the count: five lines give pages of 2, 2
    // and 1.
    while (report.formatNextPage(pageHeight))
        ++pages;
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(report.pageCount(), 3);
    EXPECT_EQ(report.textHeight(1), 2 * line);
    EXPECT_EQ(report.textHeight(3), line);
    EXPECT_EQ(report.lastPageTextHeight(), line);
    EXPECT_FALSE(report.hasMoreText());
}

TEST_F(RichTextReportTest, aLineTallerThanThePageIsCutAtThePageHeight)
{
    const int line = lineHeight();
    RichTextReport report;
    report.setDocument(lines(1));
    report.format(200);
    // The first page shows all but 4 pixels of the line, so the second page gets those 4 and the
    // third call finds nothing left.
    ASSERT_TRUE(report.formatNextPage(line - 4));
    EXPECT_EQ(report.textHeight(1), line - 4);
    EXPECT_TRUE(report.hasMoreText());
    ASSERT_TRUE(report.formatNextPage(line - 4));
    EXPECT_EQ(report.textHeight(2), 4);
    EXPECT_FALSE(report.formatNextPage(line - 4));
}

TEST_F(RichTextReportTest, pointSizesBecomeWholePixelsAt96DpiWithoutAntialiasing)
{
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor c(doc.get());
    QTextCharFormat points;
    points.setFontPointSize(9); // 12 px on a 96-dpi Windows screen
    points.setFontFamilies({QStringLiteral("Arial")});
    c.insertText(QStringLiteral("x"), points);
    RichTextReport report;
    report.setDocument(std::move(doc));
    // QTextCursor takes only a non-const document; the probe reads and changes nothing.
    QTextCursor probe(const_cast<QTextDocument*>(&report.document()));
    // A cursor reports the format of the character before it, so position 1 reads that of the "x".
    probe.setPosition(1);
    EXPECT_EQ(probe.charFormat().intProperty(QTextFormat::FontPixelSize), 12);
    EXPECT_FALSE(probe.charFormat().hasProperty(QTextFormat::FontPointSize));
    EXPECT_TRUE(probe.charFormat().font().styleStrategy() & QFont::NoAntialias);
    EXPECT_EQ(report.document().documentMargin(), 0);
}

TEST_F(RichTextReportTest, drawsOnlyInsideThePageAndTheGivenHeightOnBlack)
{
    const int line = lineHeight();
    RichTextReport report;
    report.setDocument(lines(3));
    report.format(64);
    ASSERT_TRUE(report.formatNextPage(3 * line));

    // The text is 64 wide and starts at x = 8, which leaves 8 white columns on either side of the
    // 80 to show any stray drawing.
    QImage image(80, 3 * line + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    report.drawPage(1, painter, QPoint(8, 5), line); // the first line only
    painter.end();

    int lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const bool inside = x >= 8 && x < 72 && y >= 5 && y < 5 + line;
            if (!inside) {
                ASSERT_EQ(p, qRgb(255, 255, 255)) << x << "," << y;
                continue;
            }
            // Smoothed glyph edges would give mixtures of red and black, so exactly two colours
            // may occur.
            ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 0, 0)) << "anti-aliased pixel at " << x << "," << y;
            lit += p == qRgb(255, 0, 0);
        }
    }
    EXPECT_GT(lit, 20); // text without a colour of its own is red
}

TEST_F(RichTextReportTest, anUnreadableDocumentLeavesAnEmptyOneAndSaysWhy)
{
    RichTextReport report;
    EXPECT_FALSE(report.load(QByteArray("{\\rtf1 not ours}")));
    EXPECT_FALSE(report.error().isEmpty());
    EXPECT_TRUE(report.document().isEmpty());
    // The same report is loaded again to show that a failure leaves no error text behind.
    EXPECT_TRUE(report.load(RichTextFormat::write(*lines(2))));
    EXPECT_TRUE(report.error().isEmpty());
    EXPECT_EQ(report.document().blockCount(), 2);
}

TEST_F(RichTextReportTest, preparingForLedsKeepsTableCellsAndSpans)
{
    auto doc = lines(1);
    QTextCursor c(doc.get());
    c.movePosition(QTextCursor::End);
    QTextTable* table = c.insertTable(2, 2);
    table->mergeCells(0, 0, 1, 2);
    QTextTableCellFormat middle;
    middle.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    table->cellAt(0, 0).setFormat(middle);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("merged"));

    RichTextReport report;
    report.setDocument(std::move(doc));
    const auto* prepared = qobject_cast<QTextTable*>(report.document().rootFrame()->childFrames().value(0));
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(prepared->cellAt(0, 0).format().verticalAlignment(), QTextCharFormat::AlignMiddle);
    report.format(200);
    // The text line and two table rows, the lower one empty, must come to more than two lines.
    EXPECT_GT(report.documentHeight(), 2 * lineHeight());
}
