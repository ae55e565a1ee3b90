#include "RichTextTable.h"

#include "RichTextFormat.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace RichTextTable {

namespace {

constexpr WinColor kBorderColors[] = {WinColor(255), WinColor(32768), WinColor(39423)};

Cells cellsOf(const QTextTableCell& cell)
{
    return {cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan()};
}

Cells united(const Cells& a, const Cells& b)
{
    const int top = std::min(a.top, b.top);
    const int left = std::min(a.left, b.left);
    const int bottom = std::max(a.top + a.rowSpan, b.top + b.rowSpan);
    const int right = std::max(a.left + a.columnSpan, b.left + b.columnSpan);
    return {top, left, bottom - top, right - left};
}

// The cells whose top-left corner lies in `area`, columns outer and rows
// inner; a cell covered by a merged one has none of its own.
std::vector<Cells> cellsIn(const QTextTable& table, const Cells& area)
{
    std::vector<Cells> cells;
    for (int c = area.left; c < area.left + area.columnSpan; ++c) {
        for (int r = area.top; r < area.top + area.rowSpan; ++r) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.isValid() && cell.row() == r && cell.column() == c)
                cells.push_back(cellsOf(cell));
        }
    }
    return cells;
}

// The table seen along one direction, so that rows and columns share one
// implementation of splitting and clean-up: "lines" are rows (or columns),
// a cell's "start" and "span" count along them, "across" counts the other way.
class Axis
{
public:
    Axis(QTextTable& table, bool columns) : m_table(table), m_columns(columns) {}

    int lines() const { return m_columns ? m_table.columns() : m_table.rows(); }
    int acrossLines() const { return m_columns ? m_table.rows() : m_table.columns(); }
    int start(const QTextTableCell& cell) const { return m_columns ? cell.column() : cell.row(); }
    int span(const QTextTableCell& cell) const { return m_columns ? cell.columnSpan() : cell.rowSpan(); }
    int acrossStart(const QTextTableCell& cell) const { return m_columns ? cell.row() : cell.column(); }
    int acrossSpan(const QTextTableCell& cell) const { return m_columns ? cell.rowSpan() : cell.columnSpan(); }
    QTextTableCell at(int line, int across) const
    {
        return m_columns ? m_table.cellAt(across, line) : m_table.cellAt(line, across);
    }

    // Qt widens the merged cells that cross `line`; the others get new cells.
    void insert(int line, int count)
    {
        m_columns ? m_table.insertColumns(line, count) : m_table.insertRows(line, count);
    }
    // Removes `count` lines one by one. Qt removes a line cleanly only when
    // every cell on it lies on that line alone: it would keep a cell that
    // goes on past the line, one line shorter, without laying the table out
    // anew. So each such cell is first cut into the part before the line,
    // a piece on the line and the part after it; once the line has gone the
    // parts before and after are joined again. A cell that begins on the
    // line keeps its content in the part after it.
    void remove(int line, int count)
    {
        for (int l = line + count - 1; l >= line; --l) {
            std::vector<Cells> rejoin;
            for (int k = 0; k < acrossLines(); ++k) {
                const QTextTableCell cell = at(l, k);
                const int first = start(cell);
                const int lines = span(cell);
                const int width = acrossSpan(cell);
                if (lines == 1 || acrossStart(cell) != k)
                    continue;
                const int after = first + lines - l - 1;
                if (first < l) {
                    shrink(first, k, l - first, width);
                    merge(l, k, 1, width);
                    merge(l + 1, k, after, width);
                    if (after > 0)
                        rejoin.push_back({first, k, lines - 1, width}); // in the axis' terms
                } else {
                    shrink(l, k, 1, width);
                    merge(l + 1, k, after, width);
                    moveContent(at(l, k), at(l + 1, k));
                }
            }
            m_columns ? m_table.removeColumns(l, 1) : m_table.removeRows(l, 1);
            for (const Cells& c : rejoin)
                merge(c.top, c.left, c.rowSpan, c.columnSpan);
        }
    }
    void merge(int line, int across, int span, int acrossSpan)
    {
        if (span * acrossSpan > 1)
            m_columns ? m_table.mergeCells(across, line, acrossSpan, span) : m_table.mergeCells(line, across, span, acrossSpan);
    }
    // Shrinks the cell to `span` x `acrossSpan`; what it gave up becomes single cells.
    void shrink(int line, int across, int span, int acrossSpan)
    {
        const QTextTableCell cell = at(line, across);
        if (this->span(cell) == span && this->acrossSpan(cell) == acrossSpan)
            return; // Qt would record a change that changes nothing
        m_columns ? m_table.splitCell(across, line, acrossSpan, span) : m_table.splitCell(line, across, span, acrossSpan);
    }

    // A line in which no cell begins: every slot is covered from before it.
    bool isEmpty(int line) const
    {
        for (int k = 0; k < acrossLines(); ++k) {
            if (start(at(line, k)) == line)
                return false;
        }
        return true;
    }

private:
    static void moveContent(const QTextTableCell& from, const QTextTableCell& to)
    {
        QTextCursor content = from.firstCursorPosition();
        content.setPosition(from.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        if (!content.hasSelection())
            return;
        const QTextDocumentFragment fragment = content.selection();
        content.removeSelectedText();
        to.firstCursorPosition().insertFragment(fragment);
    }

    QTextTable& m_table;
    bool m_columns;
};

// Shrinks the cell at (`line`, `across`) to its first piece and makes the
// lines after it into cells of the other `spans`, each as wide across as the
// cell was. The first piece keeps the content.
void cut(Axis& axis, int line, int across, int width, const std::vector<int>& spans)
{
    axis.shrink(line, across, spans[0], width);
    int next = line + spans[0];
    for (size_t i = 1; i < spans.size(); ++i) {
        axis.merge(next, across, spans[i], width);
        next += spans[i];
    }
}

// Cuts the cell at (`line`, `across`) along its own lines into `pieces`
// cells of spans as equal as they can be.
void divide(Axis& axis, int line, int across, int pieces)
{
    const QTextTableCell cell = axis.at(line, across);
    const int span = axis.span(cell);
    pieces = std::min(pieces, span);
    if (pieces < 2)
        return;
    std::vector<int> spans(size_t(pieces), span / pieces);
    for (int i = 0; i < span % pieces; ++i)
        ++spans[size_t(i)];
    cut(axis, line, across, axis.acrossSpan(cell), spans);
}

// Splits the cell at (`line`, `across`) into `count` cells along the axis.
// A cell spanning fewer lines first gets new lines after its last one, and
// becomes one cell on each line; the neighbouring cells that ended with it
// grow over the new lines, so only the split cell changes shape.
void splitInto(Axis& axis, int line, int across, int count)
{
    const QTextTableCell cell = axis.at(line, across);
    const int span = axis.span(cell);
    const int width = axis.acrossSpan(cell);
    if (span >= count) {
        divide(axis, line, across, count);
        return;
    }
    const int end = line + span;
    const int added = count - span;
    axis.insert(end, added);
    for (int k = 0; k < axis.acrossLines(); ++k) {
        if (k >= across && k < across + width)
            continue;
        const QTextTableCell neighbour = axis.at(end - 1, k);
        const bool endedHere = axis.start(neighbour) + axis.span(neighbour) == end;
        if (endedHere && axis.acrossStart(neighbour) == k)
            axis.merge(axis.start(neighbour), k, axis.span(neighbour) + added, axis.acrossSpan(neighbour));
    }
    cut(axis, line, across, width, std::vector<int>(size_t(count), 1));
}

void splitAll(QTextTable& table, const Cells& area, bool columns, int count)
{
    if (count < 2)
        return;
    // From the last cell back, so that the lines a split adds never move a
    // cell still to be split.
    std::vector<Cells> cells = cellsIn(table, area);
    Axis axis(table, columns);
    std::sort(cells.begin(), cells.end(), [columns](const Cells& a, const Cells& b) {
        const auto key = [columns](const Cells& c) {
            return columns ? std::pair(c.left, c.top) : std::pair(c.top, c.left);
        };
        return key(a) > key(b);
    });
    for (const Cells& c : cells)
        splitInto(axis, columns ? c.left : c.top, columns ? c.top : c.left, count);
}

void unmerge(QTextTable& table, const Cells& area, bool rows, bool columns)
{
    for (const Cells& c : cellsIn(table, area)) {
        if (rows && columns) {
            if (c.rowSpan > 1 || c.columnSpan > 1)
                table.splitCell(c.top, c.left, 1, 1);
        } else {
            Axis axis(table, columns);
            divide(axis, columns ? c.left : c.top, columns ? c.top : c.left, columns ? c.columnSpan : c.rowSpan);
        }
    }
}

void removeEmptyLines(QTextTable& table)
{
    for (bool columns : {false, true}) {
        Axis axis(table, columns);
        for (int line = axis.lines() - 1; line >= 0; --line) {
            if (axis.isEmpty(line))
                axis.remove(line, 1);
        }
    }
}

void deleteTable(QTextCursor& edit, const QTextTable& table)
{
    // The table's own markers lie just before its first and after its last position.
    edit.setPosition(table.firstPosition() - 1);
    edit.setPosition(table.lastPosition() + 1, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
}

void align(QTextTable& table, const Cells& area, QTextCharFormat::VerticalAlignment alignment)
{
    for (const Cells& c : cellsIn(table, area)) {
        QTextTableCell cell = table.cellAt(c.top, c.left);
        QTextCharFormat format = cell.format();
        format.setVerticalAlignment(alignment);
        cell.setFormat(format);
    }
}

void setBorder(QTextTable& table, int width)
{
    QTextTableFormat format = table.format();
    format.setBorder(width);
    format.setCellSpacing(-width);
    table.setFormat(format);
}

void setBorderColor(QTextTable& table, WinColor color)
{
    QTextTableFormat format = table.format();
    format.setBorderBrush(color.toQColor());
    table.setFormat(format);
}

bool fits(qint64 rows, qint64 columns)
{
    return rows >= 1 && columns >= 1 && rows * columns <= RichTextFormat::MaxTableCells;
}

// Whether the table stays within what a stored document holds after `command`.
bool fitsAfter(const QTextTable& table, Command command, const Cells& area, int number)
{
    if (command == Command::BorderWidth && number > MaxBorder)
        return false;
    qint64 rows = table.rows();
    qint64 columns = table.columns();
    switch (command) {
    case Command::InsertRowAbove:
    case Command::InsertRowBelow: ++rows; break;
    case Command::InsertColumnLeft:
    case Command::InsertColumnRight: ++columns; break;
    // Each row (column) of the area gains at most count - 1 new ones.
    case Command::SplitIntoRows:
        if (number > 1)
            rows += qint64(number - 1) * area.rowSpan;
        break;
    case Command::SplitIntoColumns:
        if (number > 1)
            columns += qint64(number - 1) * area.columnSpan;
        break;
    default: break;
    }
    return fits(rows, columns);
}

int depthAt(const QTextCursor& caret)
{
    int depth = 0;
    const QTextFrame* root = caret.document()->rootFrame();
    for (const QTextFrame* frame = caret.currentFrame(); frame && frame != root; frame = frame->parentFrame())
        ++depth;
    return depth;
}

void run(QTextCursor& edit, QTextTable& table, Command command, const Cells& area, int number)
{
    switch (command) {
    case Command::InsertRowAbove: table.insertRows(area.top, 1); break;
    case Command::InsertRowBelow: table.insertRows(area.top + area.rowSpan, 1); break;
    case Command::InsertColumnLeft: table.insertColumns(area.left, 1); break;
    case Command::InsertColumnRight: table.insertColumns(area.left + area.columnSpan, 1); break;
    case Command::DeleteRows:
        if (area.rowSpan == table.rows()) {
            deleteTable(edit, table);
            return;
        }
        Axis(table, false).remove(area.top, area.rowSpan);
        removeEmptyLines(table);
        break;
    case Command::DeleteColumns:
        if (area.columnSpan == table.columns()) {
            deleteTable(edit, table);
            return;
        }
        Axis(table, true).remove(area.left, area.columnSpan);
        removeEmptyLines(table);
        break;
    case Command::Merge:
        table.mergeCells(area.top, area.left, area.rowSpan, area.columnSpan);
        removeEmptyLines(table);
        break;
    case Command::UnmergeRows: unmerge(table, area, true, false); break;
    case Command::UnmergeColumns: unmerge(table, area, false, true); break;
    case Command::UnmergeAll: unmerge(table, area, true, true); break;
    case Command::SplitIntoRows: splitAll(table, area, false, number); break;
    case Command::SplitIntoColumns: splitAll(table, area, true, number); break;
    case Command::AlignTop: align(table, area, QTextCharFormat::AlignTop); break;
    case Command::AlignBottom: align(table, area, QTextCharFormat::AlignBottom); break;
    case Command::AlignMiddle: align(table, area, QTextCharFormat::AlignMiddle); break;
    case Command::BorderRed:
    case Command::BorderGreen:
    case Command::BorderYellow:
        setBorderColor(table, kBorderColors[int(command) - int(Command::BorderRed)]);
        break;
    case Command::BorderWidth: setBorder(table, std::max(number, 0)); break;
    }
}

} // namespace

Result insert(QTextCursor& caret, const NewTable& table)
{
    if (!fits(table.rows, table.columns) || table.border < 0 || table.border > MaxBorder
        || depthAt(caret) + 1 > RichTextFormat::MaxDepth)
        return Result::TooLarge;
    QTextTableFormat format;
    format.clearBackground();
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(table.borderColor.toQColor());
    format.setBorder(table.border);
    format.setCellSpacing(-table.border);
    format.setPadding(0);
    format.setMargin(0);
    if (table.cellWidth > 0)
        format.setColumnWidthConstraints(
            QList<QTextLength>(table.columns, QTextLength(QTextLength::FixedLength, table.cellWidth)));
    caret.insertTable(table.rows, table.columns, format);
    return Result::Done;
}

QTextTable* tableAt(const QTextCursor& caret)
{
    return caret.isNull() ? nullptr : caret.currentTable();
}

Cells selection(const QTextCursor& caret, const QTextTable& table)
{
    int top = -1, rows = 0, left = 0, columns = 0;
    caret.selectedTableCells(&top, &rows, &left, &columns);
    Cells area{top, left, rows, columns};
    if (top < 0) {
        const QTextTableCell cell = table.cellAt(caret.position());
        area = cell.isValid() ? cellsOf(cell) : Cells{0, 0, 1, 1};
    }
    // Widen until every cell the edges touch lies inside.
    for (bool grown = true; grown;) {
        grown = false;
        for (int r = area.top; r < area.top + area.rowSpan && !grown; ++r) {
            for (int c = area.left; c < area.left + area.columnSpan && !grown; ++c) {
                const Cells wider = united(area, cellsOf(table.cellAt(r, c)));
                grown = !(wider == area);
                area = wider;
            }
        }
    }
    return area;
}

Result apply(const QTextCursor& caret, Command command, int number)
{
    QTextTable* table = tableAt(caret);
    if (!table)
        return Result::NoTable;
    const Cells area = selection(caret, *table);
    if (!fitsAfter(*table, command, area, number))
        return Result::TooLarge;
    QTextCursor edit(caret);
    edit.beginEditBlock();
    run(edit, *table, command, area, number);
    edit.endEditBlock();
    return Result::Done;
}

WinColor borderColor(const QTextTable& table)
{
    return WinColor::fromQColor(table.format().borderBrush().color());
}

int borderWidth(const QTextTable& table)
{
    return int(table.format().border());
}

} // namespace RichTextTable
