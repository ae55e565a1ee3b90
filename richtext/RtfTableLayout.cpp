/*
 * Works in two passes over the rows. The first joins horizontally merged cells into spans and
 * gathers the edges of all spans; sorted and without duplicates, these edges become the grid's
 * columns. The second places each span by looking its edges up, or lengthens the cell above it
 * when a vertical merge continues. Every span carries the row and index of its source cells into
 * the placement, so the caller can find their contents again.
 */
#include "RtfTableLayout.h"

#include <algorithm>
#include <unordered_map>

namespace {

// A cell of one row after horizontal merging: its edges and the row's cells
// it holds.
struct Span
{
    int left = 0;
    int right = 0;
    RtfTableLayout::Merge vertical = RtfTableLayout::Merge::None;
    std::vector<std::pair<int, int>> sources;
};

std::vector<Span> rowSpans(const RtfTableLayout::Row& row, int rowIndex)
{
    std::vector<Span> spans;
    // The right edge of the cell before, so the cells of a row abut. Right edges of 1440 and 1000
    // give a second cell from 1440 to 1441.
    int x = row.left;
    for (int i = 0; i < int(row.cells.size()); ++i) {
        const RtfTableLayout::Cell& cell = row.cells[size_t(i)];
        // Edges that do not go right still give the cell a width.
        const int right = std::max(cell.right, x + 1);
        // A continuation at the start of a row has nothing to join and becomes a cell of its own.
        if (cell.horizontal == RtfTableLayout::Merge::Next && !spans.empty()) {
            spans.back().right = right;
            spans.back().sources.emplace_back(rowIndex, i);
        } else {
            // The vertical mark of a merged cell is that of its first part; the marks of the parts
            // joined later are not used.
            spans.push_back({x, right, cell.vertical, {{rowIndex, i}}});
        }
        x = right;
    }
    return spans;
}

} // namespace

RtfTableLayout::Grid RtfTableLayout::layOut(const std::vector<Row>& rows)
{
    std::vector<std::vector<Span>> spans;
    std::vector<int> edges;
    for (int r = 0; r < int(rows.size()); ++r) {
        spans.push_back(rowSpans(rows[size_t(r)], r));
        for (const Span& s : spans.back()) {
            edges.push_back(s.left);
            edges.push_back(s.right);
        }
    }
    // Rows with edges 0, 1000, 3000 and 0, 2000, 3000 give the edges 0, 1000, 2000, 3000: three
    // columns, of which the first row's second cell spans the last two.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    Grid grid;
    for (size_t i = 1; i < edges.size(); ++i)
        grid.columnWidths.push_back(edges[i] - edges[i - 1]);
    // Every edge looked up is in the list, so the search finds the exact column.
    const auto column = [&edges](int x) { return int(std::lower_bound(edges.begin(), edges.end(), x) - edges.begin()); };

    // By first column, the cells whose vertical merge is open at the row above.
    std::unordered_map<int, int> open;
    for (int r = 0; r < int(spans.size()); ++r) {
        std::unordered_map<int, int> stillOpen;
        for (Span& span : spans[size_t(r)]) {
            const int first = column(span.left);
            const int width = column(span.right) - first;
            const auto origin = open.find(first);
            if (span.vertical == Merge::Next && origin != open.end()) {
                Placement& above = grid.cells[size_t(origin->second)];
                // Only a cell of the same columns that ends just above is lengthened, which keeps
                // merged cells rectangular. Otherwise the continuation is placed as a cell of its
                // own and can be continued in turn.
                if (above.columnSpan == width && above.row + above.rowSpan == r) {
                    ++above.rowSpan;
                    above.sources.insert(above.sources.end(), span.sources.begin(), span.sources.end());
                    stillOpen[first] = origin->second;
                    continue;
                }
            }
            grid.cells.push_back({r, first, 1, width, std::move(span.sources)});
            // An index is kept, not a pointer, because grid.cells may move its elements as it
            // grows.
            if (span.vertical != Merge::None)
                stillOpen[first] = int(grid.cells.size()) - 1;
        }
        // Merges that this row did not start or continue end here.
        open = std::move(stillOpen);
    }
    return grid;
}
