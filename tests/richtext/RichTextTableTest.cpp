/*
 * Checks the table commands on real documents: inserting and deleting rows and columns, merging,
 * splitting, aligning, and setting borders. Most tests start from a 3 x 3 table with a merged
 * corner, apply a command at a caret or selection, and compare the resulting shape as a short
 * string. The document is then written and read back to show that the stored form keeps the
 * change, and undone to show that the change was a single step. Cases in a loop share one
 * document, so each must be undone before the next unless the test means them to add up.
 */
#include "RichTextFormat.h"
#include "RichTextTable.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using RichTextTable::Command;
using RichTextTable::Result;

namespace {

// A table's shape, row by row ("/" between rows): the cells that begin in
// the row, by the first line of their text ("-" when empty), with their
// spans when larger than one cell ("00[2x2]" is two rows by two columns).
std::string shape(const QTextTable& table)
{
    QStringList rows;
    for (int r = 0; r < table.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // cellAt returns the same cell for each grid position it spans, so only the position
            // where the cell begins is listed. In the fixture, positions 0,1 and 1,0 and 1,1 all
            // give the cell at 0,0 and are skipped.
            if (cell.row() != r || cell.column() != c)
                continue;
            // Only the first paragraph is read, so a cell that took in others by merging still
            // shows one short label.
            QString label = cell.firstCursorPosition().block().text();
            if (label.isEmpty())
                label = QStringLiteral("-");
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                label += QStringLiteral("[%1x%2]").arg(cell.rowSpan()).arg(cell.columnSpan());
            cells << label;
        }
        rows << cells.join(u' ');
    }
    return rows.join(u'/').toStdString();
}

// Looks only at frames directly under the root, so a table nested in a cell is not found by
// itself. Returns null when there is none, which the deletion tests rely on.
QTextTable* firstTable(const QTextDocument& doc)
{
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame))
            return table;
    }
    return nullptr;
}

// "before", a 3 x 3 table as the table dialog makes it whose cells hold their
// row and column ("12"), with the top-left 2 x 2 cells merged, and "after".
class TableFixture : public ::testing::Test
{
protected:
    // The order matters: the insertion leaves the cursor inside the new table, which is how
    // `table` is found, and the merge comes before the labels so that the covered cells have no
    // text to join. The closing shape check stops a test early if the starting point is not the
    // one its expectations were written for.
    void SetUp() override
    {
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("before"));
        c.insertBlock();
        RichTextTable::NewTable made;
        made.rows = 3;
        made.columns = 3;
        made.cellWidth = 40;
        ASSERT_EQ(RichTextTable::insert(c, made), Result::Done);
        table = c.currentTable();
        ASSERT_NE(table, nullptr);
        table->mergeCells(0, 0, 2, 2);
        // Without the origin check the covered positions would write "01", "10" and "11" into the
        // merged cell as well.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                if (table->cellAt(r, k).row() == r && table->cellAt(r, k).column() == k)
                    table->cellAt(r, k).firstCursorPosition().insertText(QStringLiteral("%1%2").arg(r).arg(k));
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral("after"));
        // Drops the steps made while building, so that a test can ask whether its own command was
        // the only thing to undo.
        doc.clearUndoRedoStacks();
        ASSERT_EQ(shape(*table), std::string("00[2x2] 02/12/20 21 22"));
    }

    // A caret in cell "rc", or a selection from cell `from` to cell `to`.
    QTextCursor caret(const char* from, const char* to = nullptr) const
    {
        // Turns two digits into a row and a column: "12" gives '1' - '0' = 1 and '2' - '0' = 2. It
        // serves single digits only, which is enough for this table.
        const auto cell = [this](const char* rc) { return table->cellAt(rc[0] - '0', rc[1] - '0'); };
        QTextCursor c = cell(from).firstCursorPosition();
        // The anchor stays in `from` and the caret ends in `to`, both at the start of the cell's
        // text. A covered position such as "11" leads to the start of the merged cell.
        if (to)
            c.setPosition(cell(to).firstCursorPosition().position(), QTextCursor::KeepAnchor);
        return c;
    }

    QTextDocument doc;
    // Owned by the document. Once a command or an undo has removed the table, this pointer must be
    // looked up again before it is used.
    QTextTable* table = nullptr;
};

} // namespace

TEST_F(TableFixture, eachCellCommandGivesItsShapeIsOneUndoStepAndIsStoredAsItIs)
{
    const struct
    {
        // Each case starts from "00[2x2] 02/12/20 21 22", since the loop undoes the one before.
        Command command;
        const char* from;
        // Null means a plain caret in `from`, not a selection.
        const char* to;
        // How many parts a split should make; the other commands in this list get 0. Splitting an
        // unmerged cell into 0 or 1 parts succeeds and changes nothing.
        int number;
        // For example, SplitIntoRows with 3 on the merged cell, which spans two rows, needs one
        // new row: the cell becomes three pieces of one row by two columns, and its neighbour 12
        // grows to two rows to cover the new line.
        const char* shape;
    } cases[] = {
        // a row inserted inside a merged cell's rows widens it
        {Command::InsertRowAbove, "12", nullptr, 0, "00[3x2] 02/-/12/20 21 22"},
        {Command::InsertRowBelow, "12", nullptr, 0, "00[2x2] 02/12/- - -/20 21 22"},
        {Command::InsertColumnLeft, "02", nullptr, 0, "00[2x2] - 02/- 12/20 21 - 22"},
        {Command::InsertColumnRight, "20", nullptr, 0, "00[2x3] 02/12/20 - 21 22"},
        {Command::DeleteRows, "12", nullptr, 0, "00[1x2] 02/20 21 22"},
        // the merged cell is selected whole: rows 0 and 1 go
        {Command::DeleteRows, "00", nullptr, 0, "20 21 22"},
        {Command::DeleteColumns, "21", nullptr, 0, "00[2x1] 02/12/20 22"},
        // row 1 is left with no cell of its own and goes too
        {Command::DeleteColumns, "12", nullptr, 0, "00[1x2]/20 21"},
        // row 1 is left with no cell of its own
        {Command::Merge, "02", "12", 0, "00[1x2] 02/20 21 22"},
        // the merged cells' texts join with a blank on a line, by paragraphs across lines
        {Command::Merge, "00", "22", 0, "00 02"},
        // column 1 is left with no cell of its own
        {Command::Merge, "20", "21", 0, "00[2x1] 02/12/20 21 22"},
        {Command::UnmergeRows, "00", nullptr, 0, "00[1x2] 02/-[1x2] 12/20 21 22"},
        {Command::UnmergeColumns, "00", nullptr, 0, "00[2x1] -[2x1] 02/12/20 21 22"},
        {Command::UnmergeAll, "00", nullptr, 0, "00 - 02/- - 12/20 21 22"},
        {Command::UnmergeAll, "21", nullptr, 0, "00[2x2] 02/12/20 21 22"},
        // a cell spanning as many rows as asked for splits along them
        {Command::SplitIntoRows, "00", nullptr, 2, "00[1x2] 02/-[1x2] 12/20 21 22"},
        // a cell spanning fewer gets new rows; its neighbours grow over them
        {Command::SplitIntoRows, "00", nullptr, 3, "00[1x2] 02/-[1x2] 12[2x1]/-[1x2]/20 21 22"},
        {Command::SplitIntoRows, "21", nullptr, 2, "00[2x2] 02/12/20[2x1] 21 22[2x1]/-"},
        {Command::SplitIntoRows, "20", "22", 2, "00[2x2] 02/12/20 21 22/- - -"},
        {Command::SplitIntoRows, "21", nullptr, 0, "00[2x2] 02/12/20 21 22"},
        {Command::SplitIntoRows, "21", nullptr, 1, "00[2x2] 02/12/20 21 22"},
        {Command::SplitIntoColumns, "12", nullptr, 2, "00[2x2] 02[1x2]/12 -/20 21 22[1x2]"},
        {Command::SplitIntoColumns, "00", nullptr, 2, "00[2x1] -[2x1] 02/12/20 21 22"},
        {Command::SplitIntoColumns, "00", nullptr, 3, "00[2x1] -[2x1] -[2x1] 02/12/20 21[1x2] 22"},
        {Command::SplitIntoColumns, "12", nullptr, 0, "00[2x2] 02/12/20 21 22"},
    };
    // The stored bytes serve as the yardstick for undo, since they show differences in format that
    // the shape string leaves out.
    const QByteArray original = RichTextFormat::write(doc);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << int(c.command) << " at " << c.from << (c.to ? c.to : "")
                                        << " number " << c.number);
        ASSERT_EQ(RichTextTable::apply(caret(c.from, c.to), c.command, c.number), Result::Done);
        EXPECT_EQ(shape(*firstTable(doc)), std::string(c.shape));
        // Commands that add or remove columns must keep one width per column.
        EXPECT_EQ(firstTable(doc)->format().columnWidthConstraints().size(), firstTable(doc)->columns());

        const QByteArray stored = RichTextFormat::write(doc);
        RichTextFormat::ReadResult read = RichTextFormat::read(stored);
        ASSERT_TRUE(read.ok()) << read.error.key().toStdString();
        // The shape is compared first because it gives a readable failure; the HTML comparison
        // after it covers formats and text.
        EXPECT_EQ(shape(*firstTable(*read.document)), std::string(c.shape));
        EXPECT_EQ(read.document->toHtml(), doc.toHtml());

        // One undo takes the document back to where it was, with nothing left to undo.
        EXPECT_EQ(doc.isUndoAvailable(), stored != original);
        // For a case that changed nothing there is no step to take back, and this call leaves the
        // document as it is.
        doc.undo();
        EXPECT_EQ(RichTextFormat::write(doc), original);
        EXPECT_FALSE(doc.isUndoAvailable());
        // The undone command is still there to be redone; clearing it gives the next case an empty
        // history.
        doc.clearUndoRedoStacks();
        // The command or its undo may have replaced the table object, and caret() reads this
        // pointer in the next round.
        table = firstTable(doc);
    }
}

TEST_F(TableFixture, deletingEveryRowOrColumnDeletesTheTableInOneUndoStep)
{
    const QByteArray original = RichTextFormat::write(doc);
    // Each selection touches all three lines: "02" to "22" spans rows 0 to 2, and "20" to "22"
    // spans columns 0 to 2. The last one starts in the merged cell and needs only "21" to reach
    // the bottom row.
    for (const auto& [command, from, to] : {std::tuple{Command::DeleteRows, "02", "22"},
                                            std::tuple{Command::DeleteColumns, "20", "22"},
                                            std::tuple{Command::DeleteRows, "00", "21"}}) {
        SCOPED_TRACE(int(command));
        ASSERT_EQ(RichTextTable::apply(caret(from, to), command), Result::Done);
        EXPECT_EQ(firstTable(doc), nullptr);
        // The paragraphs on either side of the table stay separate and are not run together.
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("before\nafter"));
        doc.undo();
        EXPECT_EQ(RichTextFormat::write(doc), original);
        EXPECT_FALSE(doc.isUndoAvailable());
        doc.clearUndoRedoStacks();
        // The table was gone from the document, so the undo brings it back as a new object and the
        // old pointer must not be used.
        table = firstTable(doc);
    }
}

TEST_F(TableFixture, alignmentReachesEveryCellOfTheSelectionThatExists)
{
    // Gives one letter per cell that begins at its grid position: T, M or B, or "?" when the cell
    // has none of these three alignments. It reads `table` at each call, so it can be used before
    // and after an undo.
    const auto alignments = [this] {
        QString s;
        for (int r = 0; r < table->rows(); ++r)
            for (int k = 0; k < table->columns(); ++k) {
                const QTextTableCell cell = table->cellAt(r, k);
                if (cell.row() == r && cell.column() == k)
                    s += "?TMB"[int(cell.format().verticalAlignment()) == QTextCharFormat::AlignTop      ? 1
                                : cell.format().verticalAlignment() == QTextCharFormat::AlignMiddle ? 2
                                : cell.format().verticalAlignment() == QTextCharFormat::AlignBottom ? 3
                                                                                                      : 0];
            }
        return s;
    };
    // Cells in origin order: 00 02 12 20 21 22.
    const struct
    {
        Command command;
        const char* from;
        const char* to;
        const char* alignments;
    } cases[] = {
        {Command::AlignTop, "12", nullptr, "??T???"},
        {Command::AlignBottom, "21", "22", "????BB"},
        // a selection from a covered corner takes in the merged cell
        {Command::AlignMiddle, "02", "21", "MMMMMM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.command));
        const std::string before = shape(*table);
        ASSERT_EQ(RichTextTable::apply(caret(c.from, c.to), c.command), Result::Done);
        EXPECT_EQ(alignments(), QString::fromLatin1(c.alignments));
        // Aligning must not split or join cells.
        EXPECT_EQ(shape(*table), before);
        const RichTextFormat::ReadResult read = RichTextFormat::read(RichTextFormat::write(doc));
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.document->toHtml(), doc.toHtml());
        doc.undo();
        // The undo also resets the table for the next case, so the expected strings need not add
        // up.
        EXPECT_EQ(alignments(), QStringLiteral("??????"));
    }
}

TEST_F(TableFixture, borderColourAndWidthApplyToTheWholeTable)
{
    EXPECT_EQ(RichTextTable::borderColor(*table), WinColor(255));
    EXPECT_EQ(RichTextTable::borderWidth(*table), 1);
    // The spacing is the border width negated, which makes neighbouring cells' borders fall on
    // each other instead of side by side.
    EXPECT_EQ(table->format().cellSpacing(), -1);
    const struct
    {
        Command command;
        // Used by BorderWidth only. A negative width counts as 0, so -3 gives a border of 0.
        int number;
        WinColor color;
        int width;
        double spacing;
    } cases[] = {
        {Command::BorderGreen, 0, WinColor(32768), 1, -1},
        {Command::BorderYellow, 0, WinColor(39423), 1, -1},
        {Command::BorderRed, 0, WinColor(255), 1, -1},
        {Command::BorderWidth, 2, WinColor(255), 2, -2},
        {Command::BorderWidth, -3, WinColor(255), 0, 0},
        {Command::BorderWidth, 0, WinColor(255), 0, 0},
    };
    // These cases build on one another with no undo between them: the widths keep the 255 set by
    // BorderRed, and the undo checks after the loop need the whole chain of six steps.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.command) << " " << c.number);
        // from any cell, even one covered by the merge
        ASSERT_EQ(RichTextTable::apply(caret("11"), c.command, c.number), Result::Done);
        const RichTextFormat::ReadResult read = RichTextFormat::read(RichTextFormat::write(doc));
        ASSERT_TRUE(read.ok());
        // The live table and the one read back from storage must agree with the same expectations.
        for (const QTextTable* t : {table, firstTable(*read.document)}) {
            EXPECT_EQ(RichTextTable::borderColor(*t), c.color);
            EXPECT_EQ(RichTextTable::borderWidth(*t), c.width);
            EXPECT_EQ(t->format().cellSpacing(), c.spacing);
            EXPECT_EQ(t->format().borderStyle(), QTextFrameFormat::BorderStyle_Solid);
        }
        EXPECT_EQ(shape(*table), std::string("00[2x2] 02/12/20 21 22"));
    }
    // Each a step of its own.
    doc.undo();
    doc.undo();
    // The two undos took back the last two cases, widths 0 and -3, so the width of 2 is showing
    // again. The last case set 0 over 0 and still counts as a step.
    EXPECT_EQ(RichTextTable::borderWidth(*table), 2);
    doc.undo();
    EXPECT_EQ(RichTextTable::borderWidth(*table), 1);
    // Three undos have removed the three width changes, which leaves the colour of BorderRed; one
    // more gives that of BorderYellow.
    EXPECT_EQ(RichTextTable::borderColor(*table), WinColor(255));
    doc.undo();
    EXPECT_EQ(RichTextTable::borderColor(*table), WinColor(39423));
}

TEST_F(TableFixture, aCaretOutsideEveryTableChangesNothing)
{
    // A new cursor stands at position 0, in the paragraph "before".
    QTextCursor outside(&doc);
    const QByteArray original = RichTextFormat::write(doc);
    // Goes through the tag numbers from the first command to the last, so a command added inside
    // that range is covered without changing the test. The 2 is a usable number for the commands
    // that take one.
    for (int tag = RichTextTable::FirstCommand; tag <= RichTextTable::LastCommand; ++tag)
        EXPECT_EQ(RichTextTable::apply(outside, Command(tag), 2), Result::NoTable);
    EXPECT_EQ(RichTextFormat::write(doc), original);
    EXPECT_FALSE(doc.isUndoAvailable());
}

TEST_F(TableFixture, aTableInsideACellIsTheOneTheCommandsChange)
{
    // The inner table goes into the bottom right cell, which the merge leaves alone. The insertion
    // moves `c` into the new table, so the commands below act there.
    QTextCursor c = caret("22");
    RichTextTable::NewTable inner;
    ASSERT_EQ(RichTextTable::insert(c, inner), Result::Done);
    QTextTable* nested = c.currentTable();
    ASSERT_NE(nested, table);
    ASSERT_EQ(RichTextTable::apply(c, Command::InsertRowBelow), Result::Done);
    ASSERT_EQ(RichTextTable::apply(c, Command::BorderGreen), Result::Done);
    // The inner table had the default two rows and gained one; the outer one also has three, but
    // those are its own.
    EXPECT_EQ(nested->rows(), 3);
    EXPECT_EQ(RichTextTable::borderColor(*nested), WinColor(32768));
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(RichTextTable::borderColor(*table), WinColor(255));
    // Deleting the inner table's rows one by one deletes it at the last one
    // and leaves the outer table as it was.
    for (int rows = 3; rows > 0; --rows) {
        ASSERT_EQ(nested->rows(), rows);
        // The caret is set again each round because the row it stood in has just been deleted.
        c = nested->cellAt(0, 0).firstCursorPosition();
        ASSERT_EQ(RichTextTable::apply(c, Command::DeleteRows), Result::Done);
    }
    EXPECT_EQ(c.currentTable(), table);
    // The current frame of a cursor in a cell is the table around it, so this asks whether the
    // outer table still has a frame inside it.
    EXPECT_TRUE(table->cellAt(2, 2).firstCursorPosition().currentFrame()->childFrames().isEmpty());
    EXPECT_EQ(shape(*table), std::string("00[2x2] 02/12/20 21 22"));
}

TEST_F(TableFixture, aCommandThatWouldMakeATableTooLargeChangesNothing)
{
    const QByteArray original = RichTextFormat::write(doc);
    // The largest border allowed is accepted; it is undone at once so that the document can be
    // compared with the original after the refusals.
    EXPECT_EQ(RichTextTable::apply(caret("21"), Command::BorderWidth, RichTextTable::MaxBorder), Result::Done);
    doc.undo();
    EXPECT_EQ(RichTextTable::apply(caret("21"), Command::SplitIntoRows, 1'000'000), Result::TooLarge);
    // This is the largest 32-bit int, so adding it to the existing columns before checking the
    // limit would overflow.
    EXPECT_EQ(RichTextTable::apply(caret("21"), Command::SplitIntoColumns, 2'147'483'647), Result::TooLarge);
    EXPECT_EQ(RichTextTable::apply(caret("21"), Command::BorderWidth, RichTextTable::MaxBorder + 1), Result::TooLarge);
    EXPECT_EQ(RichTextFormat::write(doc), original);
    // A refused command must leave no empty step in the history.
    EXPECT_FALSE(doc.isUndoAvailable());

    QTextCursor c(&doc);
    RichTextTable::NewTable huge;
    // 101 x 100 makes 10,100 cells, though neither side is large by itself.
    huge.rows = 101;
    huge.columns = 100;
    EXPECT_EQ(RichTextTable::insert(c, huge), Result::TooLarge);
    // A table with no rows is refused with the same result as one that is too large.
    huge.rows = 0;
    EXPECT_EQ(RichTextTable::insert(c, huge), Result::TooLarge);
    // The row count is valid again, so the border is what gets this one refused.
    huge.rows = 1;
    huge.border = RichTextTable::MaxBorder + 1;
    EXPECT_EQ(RichTextTable::insert(c, huge), Result::TooLarge);
    EXPECT_EQ(RichTextFormat::write(doc), original);
}

TEST(RichTextTable, aNewTableHasTheDialogsFormat)
{
    const struct
    {
        // The values stand for rows, columns, border, border colour and cell width, in that order.
        RichTextTable::NewTable made;
        // One fixed width per column is expected; a cell width of 0 sets none and leaves the
        // columns free.
        QList<QTextLength> widths;
    } cases[] = {
        {{2, 2, 1, WinColor(255), 100}, {QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 100)}},
        {{1, 3, 0, WinColor(39423), 0}, {}},
        {{4, 1, 5, WinColor(32768), 7}, {QTextLength(QTextLength::FixedLength, 7)}},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        QTextCursor caret(&doc);
        caret.insertText(QStringLiteral("ab"));
        // Between the two letters, so the insertion has to split a paragraph and keep the text on
        // both sides.
        caret.setPosition(1);
        ASSERT_EQ(RichTextTable::insert(caret, c.made), Result::Done);
        const RichTextFormat::ReadResult read = RichTextFormat::read(RichTextFormat::write(doc));
        ASSERT_TRUE(read.ok());
        // The same checks run on the new table and on its stored copy, so a property lost in
        // saving shows up here.
        for (const QTextDocument* d : {&doc, read.document.get()}) {
            const QTextTable* table = firstTable(*d);
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->rows(), c.made.rows);
            EXPECT_EQ(table->columns(), c.made.columns);
            const QTextTableFormat f = table->format();
            EXPECT_EQ(f.background().style(), Qt::NoBrush);
            EXPECT_EQ(f.borderStyle(), QTextFrameFormat::BorderStyle_Solid);
            EXPECT_EQ(RichTextTable::borderColor(*table), c.made.borderColor);
            EXPECT_EQ(f.border(), c.made.border);
            EXPECT_EQ(f.cellSpacing(), -c.made.border);
            EXPECT_EQ(f.padding(), 0);
            EXPECT_EQ(f.margin(), 0);
            EXPECT_EQ(f.columnWidthConstraints(), c.widths);
        }
        EXPECT_EQ(doc.toPlainText().left(1), QStringLiteral("a"));
        EXPECT_EQ(doc.toPlainText().right(1), QStringLiteral("b"));
        // One undo must both remove the table and join the split paragraph again.
        doc.undo();
        EXPECT_EQ(firstTable(doc), nullptr);
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("ab"));
    }
}

TEST(RichTextTable, deletingALineThatCrossesMergedCellsKeepsEveryCellInItsPlace)
{
    // A 3 x 3 table whose left column is one cell "A" and whose right column
    // has "C" over its first two rows.
    QTextDocument doc;
    QTextCursor c(&doc);
    RichTextTable::NewTable made;
    made.rows = 3;
    made.columns = 3;
    ASSERT_EQ(RichTextTable::insert(c, made), Result::Done);
    QTextTable* table = c.currentTable();
    // After both merges row 0 holds A, b and C, row 1 has only d of its own, and row 2 has e and
    // f. This gives a merged cell that begins, passes through or ends on each row that is deleted.
    table->mergeCells(0, 0, 3, 1);
    table->mergeCells(0, 2, 2, 1);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("A"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("b"));
    table->cellAt(0, 2).firstCursorPosition().insertText(QStringLiteral("C"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("d"));
    table->cellAt(2, 1).firstCursorPosition().insertText(QStringLiteral("e"));
    table->cellAt(2, 2).firstCursorPosition().insertText(QStringLiteral("f"));
    ASSERT_EQ(shape(*table), "A[3x1] b C[2x1]/d/e f");
    doc.clearUndoRedoStacks();

    const struct
    {
        // The row to delete. Deleting row 1 shortens A from 3 to 2 and C from 2 to 1, and only d
        // is lost. Deleting row 2 shortens A alone, since C ends above it.
        int row;
        const char* shape;
    } cases[] = {
        // "A" goes on over the row before and after it
        {1, "A[2x1] b C/e f"},
        // "A" and "C" begin on the row and keep their text below it
        {0, "A[2x1] d C/e f"},
        {2, "A[2x1] b C[2x1]/d"},
    };
    const QByteArray original = RichTextFormat::write(doc);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.row);
        // The caret goes into the middle column, where no cell is merged. In "A" it would select
        // all three rows and delete the table.
        ASSERT_EQ(RichTextTable::apply(table->cellAt(k.row, 1).firstCursorPosition(), Command::DeleteRows), Result::Done);
        EXPECT_EQ(shape(*table), std::string(k.shape));
        const RichTextFormat::ReadResult read = RichTextFormat::read(RichTextFormat::write(doc));
        ASSERT_TRUE(read.ok()) << read.error.key().toStdString();
        EXPECT_EQ(shape(*firstTable(*read.document)), std::string(k.shape));
        doc.undo();
        EXPECT_EQ(RichTextFormat::write(doc), original);
        EXPECT_FALSE(doc.isUndoAvailable());
    }
}
