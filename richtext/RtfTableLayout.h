#pragma once

#include <utility>
#include <vector>

// Turns the rows of an RTF table, each a list of cells given by their right
// edges (\cellx) and merge marks, into one grid of columns with row and
// column spans. Rows may have different edges: the grid's columns lie between
// all edges of all rows, and a cell spans the columns between its own edges.
class RtfTableLayout
{
public:
    enum class Merge { None, First, Next };

    struct Cell
    {
        int right = 0;                     // edge in twips
        Merge horizontal = Merge::None;    // \clmgf, \clmrg
        Merge vertical = Merge::None;      // \clvmgf, \clvmrg
    };

    struct Row
    {
        int left = 0; // edge of the first cell in twips
        std::vector<Cell> cells;
    };

    // Where one cell of the grid lies, and which cells of the rows it holds:
    // its own first, then those merged into it.
    struct Placement
    {
        int row = 0;
        int column = 0;
        int rowSpan = 1;
        int columnSpan = 1;
        std::vector<std::pair<int, int>> sources; // (row, index in that row's cells)
    };

    struct Grid
    {
        std::vector<int> columnWidths; // twips
        std::vector<Placement> cells;  // grid cells no row defines are left out
    };

    static Grid layOut(const std::vector<Row>& rows);
};
