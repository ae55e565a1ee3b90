#pragma once

#include "WinColor.h"

class QTextCursor;
class QTextTable;

// Tables in rich-text documents as the editor makes and changes them.
//
// A table draws flat borders of one width in one colour around every cell.
// Its cell spacing is minus the border width, so the borders of neighbouring
// cells fall on one line; Qt keeps one spacing for both directions, which is
// all these tables ever need. The border colour is kept by the table and is
// the colour of every one of its cells' borders.
//
// Every change is one undo step of the document.
namespace RichTextTable {

// The widest cell border, in pixels.
constexpr int MaxBorder = 99;

// What a new table is made of.
struct NewTable
{
    int rows = 2;
    int columns = 2;
    int border = 1;             // cell border width in pixels
    WinColor borderColor{255};  // red
    int cellWidth = 0;          // preferred width of every cell; 0 for none
};

// A rectangle of grid cells.
struct Cells
{
    int top = 0;
    int left = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    bool operator==(const Cells&) const = default;
};

// The cell commands, numbered as the editor's table menu tags them.
enum class Command {
    InsertRowAbove = 1,
    InsertRowBelow,
    InsertColumnLeft,
    InsertColumnRight,
    DeleteRows,
    DeleteColumns,
    Merge,
    UnmergeRows,
    UnmergeColumns,
    UnmergeAll,
    SplitIntoRows,
    SplitIntoColumns,
    AlignTop,
    AlignBottom,
    AlignMiddle,
    BorderRed,
    BorderGreen,
    BorderYellow,
    BorderWidth,
};
constexpr int FirstCommand = int(Command::InsertRowAbove);
constexpr int LastCommand = int(Command::BorderWidth);

enum class Result {
    Done,
    NoTable,  // the caret is in no table; nothing changed
    TooLarge, // more cells than a stored document holds, a border wider than
              // MaxBorder or tables nested too deep; nothing changed
};

// Inserts a new table at the caret, which moves into its first cell.
// TooLarge when the table has no cells or too many, a border wider than
// MaxBorder, or would be nested too deep.
Result insert(QTextCursor& caret, const NewTable& table);

// The innermost table the caret is in, or null.
QTextTable* tableAt(const QTextCursor& caret);

// The cells the caret's selection covers, the cell being edited included,
// widened until no merged cell is cut by its edges.
Cells selection(const QTextCursor& caret, const QTextTable& table);

// Runs `command` on the innermost table at the caret. `number` is the count of
// the split commands (a count under 2 changes nothing) and the width of
// BorderWidth (a negative width counts as 0).
Result apply(const QTextCursor& caret, Command command, int number = 0);

// The border colour and width the table's cells are drawn with.
WinColor borderColor(const QTextTable& table);
int borderWidth(const QTextTable& table);

} // namespace RichTextTable
