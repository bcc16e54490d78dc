#pragma once

#include "StoredCell.h"

#include <vector>

// Rows as the engine held them, copied out so that they outlive the statement: the keys found, in
// key order, and their columns row after row, with the bytes their text points into.
struct TReadBlock {
    std::vector<qint64> Keys;
    std::vector<TStoredCell> Cells;
    std::vector<char> Text;

    // Steps through a query of the rowid and `columns` columns, in key order, keeping the rows whose
    // keys are among `keys` (ascending).
    void Fill(TSqliteStatement& query, const std::vector<qint64>& keys, int columns);
    // Steps on through a query of `columns` columns, keeping its next rows, at most `most` of them (no
    // keys); false once the query has no more. When a step fails, the rows kept before it stay whole.
    bool FillRows(TSqliteStatement& query, int columns, size_t most);

private:
    void Keep(const TSqliteStatement& query, int first, int columns, std::vector<qsizetype>& offsets);
    // Points the kept cells' text into Text, which has stopped moving.
    void PlaceText(const std::vector<qsizetype>& offsets);
};
