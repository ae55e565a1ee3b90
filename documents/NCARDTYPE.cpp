/*
 * Serves the built-in table of controller models and looks up rows by identifier. The table has
 * static storage, so a pointer from Find stays valid for the whole run.
 */
#include "NCARDTYPE.h"

const std::array<NCARDTYPE, NCARDTYPE::RowCount>& NCARDTYPE::Table()
{
    static constexpr std::array<NCARDTYPE, RowCount> rows = {{
        {"QZ-T3", 0, 40960, "64*640", "64*320", 1280, 64, 3, 1, 2, "QZ_T3.jpg"},
        {"QZ-T8", 1, 131072, "128*1024", "128*512", 2048, 128, 5, 3, 3, "QZ_T8.jpg"},
        {"QZ-T4", 2, 65536, "128*512", "128*256", 2048, 128, 5, 3, 3, "QZ_T4.jpg"},
        {"QZ-T1", 3, 65536, "128*512", "128*256", 1536, 128, 5, 4, 3, "QZ_T1.jpg"},
        {"QZ-T10", 4, 131072, "256*512", "256*256", 2048, 256, 5, 3, 3, "QZ_T10.jpg"},
        {"QZ-T5", 5, 65536, "64*1024", "64*512", 1536, 64, 5, 3, 3, "QZ_T5.jpg"},
        {"QZ-T7", 6, 16384, "32*512", "32*256", 512, 32, 2, 1, 2, "QZ_T7.jpg"},
        {"QZ-T2", 7, 131072, "128*1024", "128*512", 2048, 128, 5, 1, 3, "QZ_T2.jpg"},
        {"QZ-T9", 8, 131072, "256*512", "256*256", 2048, 256, 5, 1, 3, "QZ_T10.jpg"},
        {"QZ-T6", 10, 131072, "64*2048", "64*1024", 2048, 64, 1, 3, 2, "QZ_T6.jpg"},
    }};
    return rows;
}

const NCARDTYPE* NCARDTYPE::Find(qint64 identifier)
{
    // The scan compares identifiers, not positions: 10 finds the QZ-T6 row at index 9, while 9
    // matches no row and gives null.
    for (const NCARDTYPE& row : Table())
        if (row.identifier == identifier)
            return &row;
    return nullptr;
}
