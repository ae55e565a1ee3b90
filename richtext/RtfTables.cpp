// The RTF reader's paragraphs and tables: finished paragraphs go into the
// document, or into the cells of the row being read; rows gather into a
// table that is laid out on one grid of columns when it ends, merged cells
// and all.

#include "RtfParser.h"

#include "RtfReader.h"

#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace Rtf {

// Cell words collect in m_row.pending until the next cell edge turns them into a cell. The
// definition outlives the end of a row: endRow copies m_row, so a following row without row
// defaults of its own uses the same one.
void Parser::applyTableWord(Word word, int n)
{
    CellDef& cell = m_row.pending;
    switch (word) {
    case Word::RowDefaults:
        m_row = RowDef{};
        m_borderTarget = false;
        break;
    case Word::CellEdge:
        if (int(m_row.cells.size()) >= RtfReader::MaxTableCells) {
            fail(LanguageMessage("RtfTableTooLarge", RtfReader::MaxTableCells));
            return;
        }
        cell.geometry.right = std::clamp(n, -kMaxTwips, kMaxTwips);
        m_row.cells.push_back(cell);
        // Merge marks, alignment and shading hold for one cell, so the next starts from the
        // defaults.
        cell = CellDef{};
        m_borderTarget = false;
        break;
    case Word::MergeFirst: cell.geometry.horizontal = RtfTableLayout::Merge::First; break;
    case Word::MergeNext: cell.geometry.horizontal = RtfTableLayout::Merge::Next; break;
    case Word::VerticalMergeFirst: cell.geometry.vertical = RtfTableLayout::Merge::First; break;
    case Word::VerticalMergeNext: cell.geometry.vertical = RtfTableLayout::Merge::Next; break;
    case Word::CellTop: cell.alignment = QTextCharFormat::AlignTop; break;
    case Word::CellMiddle: cell.alignment = QTextCharFormat::AlignMiddle; break;
    case Word::CellBottom: cell.alignment = QTextCharFormat::AlignBottom; break;
    case Word::CellShading: cell.shading = n; break;
    case Word::RowGap: m_row.gap = std::clamp(n, 0, kMaxTwips); break;
    case Word::RowLeft: m_row.left = std::clamp(n, -kMaxTwips, kMaxTwips); break;
    case Word::RowCenter: m_row.alignment = Qt::AlignHCenter; break;
    case Word::RowRight: m_row.alignment = Qt::AlignRight; break;
    case Word::CellBorder:
    case Word::RowBorder: m_borderTarget = true; break;
    // One border style on any cell or on the row turns borders on for the row, and a later "none"
    // does not turn them off again. Without a border target the style has no effect here.
    case Word::BorderStyle: m_row.borders = m_row.borders || m_borderTarget; break;
    case Word::BorderNone: break;
    case Word::BorderWidth:
        if (m_borderTarget)
            m_row.borderTwips = std::clamp(n, 0, kMaxTwips);
        break;
    case Word::BorderColor:
        if (m_borderTarget)
            m_row.borderColor = n;
        break;
    default: break;
    }
}

// The formats are taken from the state at the paragraph's end, so the paragraph settings in force
// there apply to all of it, while its runs keep the character states they were read with.
Paragraph Parser::takeParagraph()
{
    Paragraph p = std::move(m_paragraph);
    m_paragraph = Paragraph{};
    p.format = blockFormat(state().para);
    p.mark = state().chars;
    return p;
}

bool Parser::countParagraph()
{
    if (++m_paragraphs > RtfReader::MaxParagraphs)
        return fail(LanguageMessage("RtfTooManyParagraphs", RtfReader::MaxParagraphs));
    return true;
}

// A paragraph goes to the open cell if it ends a cell or is marked as in a table; otherwise it
// goes into the document.
void Parser::endParagraph(bool endsCell)
{
    if (!countParagraph())
        return;
    Paragraph p = takeParagraph();
    if (endsCell || state().para.inTable) {
        m_cell.push_back(std::move(p));
        if (endsCell)
            endCell();
        return;
    }
    // The first paragraph outside a table ends the table, which must be written before it to keep
    // the order of the text.
    closeTable();
    writeMain(p);
}

// Cells left without a row end become a last row, so their text is kept.
void Parser::closeTable()
{
    if (!m_cell.empty() || !m_rowCells.empty())
        endRow();
    finishTable();
}

void Parser::endCell()
{
    // Counts the finished rows' cells and those of the open row before adding one, so memory stays
    // bounded even if no row end comes.
    if (m_tableCells + qint64(m_rowCells.size()) >= RtfReader::MaxTableCells) {
        fail(LanguageMessage("RtfTableTooLarge", RtfReader::MaxTableCells));
        return;
    }
    m_rowCells.push_back(std::move(m_cell));
    m_cell.clear();
}

// Makes the row's definition and contents equally long before storing it: fillCell uses one index
// for both.
void Parser::endRow()
{
    if (!m_cell.empty())
        endCell();
    TableRow row{m_row, std::move(m_rowCells)};
    m_rowCells.clear();
    // Rows that define fewer cells than they hold get one-inch cells;
    // defined cells without content stay empty.
    while (row.def.cells.size() < row.cells.size()) {
        CellDef extra;
        // With a left edge of 0 and no defined cells, two cells held get right edges of 1440 and
        // 2880. At kMaxTwips the edges stop growing, and the layout then gives such cells a width
        // of one twip.
        extra.geometry.right = std::min(
            (row.def.cells.empty() ? row.def.left : row.def.cells.back().geometry.right) + kDefaultCellTwips,
            kMaxTwips);
        row.def.cells.push_back(extra);
    }
    row.cells.resize(row.def.cells.size());
    // Neither cells defined nor cells held: there is no row to store.
    if (row.cells.empty())
        return;
    m_tableCells += qint64(row.cells.size());
    if (m_tableCells > RtfReader::MaxTableCells) {
        fail(LanguageMessage("RtfTableTooLarge", RtfReader::MaxTableCells));
        return;
    }
    m_table.push_back(std::move(row));
}

// m_fillBlock is true while an empty block stands ready, as after a table; without the reset, the
// next paragraph would reformat this one's block instead of adding its own.
void Parser::writeMain(const Paragraph& p)
{
    writeParagraph(m_cursor, p, m_fillBlock, false);
    m_fillBlock = false;
}

// `fill`: the cursor's block is new and empty and takes the paragraph;
// otherwise a block is added. The first block of a table cell keeps its
// character format, which is the cell's own.
void Parser::writeParagraph(QTextCursor& cursor, const Paragraph& p, bool fill, bool cellStart)
{
    if (!fill) {
        cursor.insertBlock(p.format, charFormat(p.mark));
    } else {
        cursor.setBlockFormat(p.format);
        if (!cellStart)
            cursor.setBlockCharFormat(charFormat(p.mark));
    }
    for (const Run& run : p.runs) {
        if (run.picture >= 0)
            cursor.insertText(run.text, m_pictureFormats[size_t(run.picture)]);
        else
            cursor.insertText(run.text, charFormat(run.state));
    }
}

// Lays out the gathered rows, checks the limits, and only then inserts the table, merges its cells
// and fills them.
void Parser::finishTable()
{
    if (m_table.empty())
        return;
    std::vector<TableRow> rows = std::move(m_table);
    m_table.clear();
    m_tableCells = 0;
    std::vector<RtfTableLayout::Row> layoutRows;
    for (const TableRow& row : rows) {
        RtfTableLayout::Row r{row.def.left, {}};
        for (const CellDef& cell : row.def.cells)
            r.cells.push_back(cell.geometry);
        layoutRows.push_back(std::move(r));
    }
    const RtfTableLayout::Grid grid = RtfTableLayout::layOut(layoutRows);
    // The grid can be far larger than the number of cells read: 100 rows of two cells, with common
    // outer edges and 100 different middle ones, make 101 columns and 10100 grid cells. So the
    // limit is checked again here, before the table is inserted.
    const qint64 cells = qint64(rows.size()) * qint64(grid.columnWidths.size());
    m_allTableCells += cells;
    if (cells > RtfReader::MaxTableCells || m_allTableCells > 4 * qint64(RtfReader::MaxTableCells)) {
        fail(LanguageMessage("RtfTableTooLarge", RtfReader::MaxTableCells));
        return;
    }
    // Every cell is a paragraph of its own, empty or not.
    m_paragraphs += int(cells);
    // Adds one more paragraph to the cells and checks the total against the limit.
    if (!countParagraph())
        return;
    // Alignment, padding and borders come from the first row's definition and hold for the whole
    // table.
    QTextTable* table = m_cursor.insertTable(int(rows.size()), int(grid.columnWidths.size()),
                                             tableFormat(rows.front().def, grid));
    // Merging comes before filling, while the cells are still empty, so that fillCell finds the
    // final cells and writes all their text in order.
    for (const RtfTableLayout::Placement& cell : grid.cells) {
        if (cell.rowSpan > 1 || cell.columnSpan > 1)
            table->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    }
    for (const RtfTableLayout::Placement& cell : grid.cells)
        fillCell(*table, cell, rows);
    // Moves on to the block after the table, which is empty and takes the next paragraph.
    m_cursor.setPosition(table->lastPosition() + 1);
    m_fillBlock = true;
}

QTextTableFormat Parser::tableFormat(const RowDef& def, const RtfTableLayout::Grid& grid) const
{
    QTextTableFormat f;
    f.setAlignment(def.alignment);
    f.setCellSpacing(0);
    f.setCellPadding(pixels(def.gap));
    f.setBorderCollapse(true);
    if (def.borders) {
        // A border that is on stays visible: 10 twips would be less than a pixel and are drawn as
        // one.
        f.setBorder(std::max(1.0, pixels(def.borderTwips)));
        f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        if (const QColor c = color(def.borderColor); c.isValid())
            f.setBorderBrush(c);
    } else {
        f.setBorder(0);
    }
    QList<QTextLength> widths;
    for (int twips : grid.columnWidths)
        widths << QTextLength(QTextLength::FixedLength, std::max(1.0, pixels(twips)));
    f.setColumnWidthConstraints(widths);
    return f;
}

// Alignment and shading come from the first source cell, the text from all of them in order.
void Parser::fillCell(QTextTable& table, const RtfTableLayout::Placement& placement, const std::vector<TableRow>& rows)
{
    // There is at least one source, since each placement is made from a span that holds a cell.
    const auto [sourceRow, sourceCell] = placement.sources.front();
    const CellDef& def = rows[size_t(sourceRow)].def.cells[size_t(sourceCell)];
    QTextTableCell cell = table.cellAt(placement.row, placement.column);
    // Setting a cell's format replaces its spans too.
    QTextTableCellFormat format;
    format.setTableCellRowSpan(placement.rowSpan);
    format.setTableCellColumnSpan(placement.columnSpan);
    if (def.alignment != QTextCharFormat::AlignTop)
        format.setVerticalAlignment(def.alignment);
    if (const QColor c = color(def.shading); c.isValid())
        format.setBackground(c);
    cell.setFormat(format);
    QTextCursor cursor = cell.firstCursorPosition();
    bool first = true;
    // Cells merged into this one give their text too; nothing is lost.
    for (const auto& [r, c] : placement.sources) {
        const CellContent& content = rows[size_t(r)].cells[size_t(c)];
        const bool empty = std::all_of(content.begin(), content.end(),
                                       [](const Paragraph& p) { return p.runs.empty(); });
        // An empty cell merged in would only add blank lines. Before anything is written even an
        // empty one goes through, so that its paragraph formats the cell's first block.
        if (!first && empty)
            continue;
        for (const Paragraph& p : content) {
            // The first paragraph written fills the block the cell already has; the later ones add
            // blocks.
            writeParagraph(cursor, p, first, true);
            first = false;
        }
    }
}

// Text after the last paragraph end still becomes a paragraph, but no empty one is added. It may
// belong to a cell, so the table is closed after it. Both steps can fail without returning a
// result, which is why the outcome is asked for at the end.
bool Parser::finishDocument()
{
    if (!m_paragraph.runs.empty())
        endParagraph(false);
    closeTable();
    m_cursor.endEditBlock();
    m_document->setUndoRedoEnabled(true);
    return !failed();
}

} // namespace Rtf
