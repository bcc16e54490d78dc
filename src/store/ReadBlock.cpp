/*
 * Copies rows out of a running SQLite statement into one block that owns their bytes. Keep reads
 * each cell, appends its bytes to Text and records where they start. Cells hold their original
 * views until PlaceText points them into Text, which is done once no more bytes are appended,
 * because a growing vector moves its data. Fill keeps only the rows whose rowid is asked for;
 * FillRows keeps the next rows up to a limit.
 */
#include "ReadBlock.h"

#include <algorithm>

void TReadBlock::Fill(TSqliteStatement& query, const std::vector<qint64>& keys, int columns) {
    Cells.reserve(keys.size() * size_t(columns));
    // Where each cell's text starts, until the bytes stop moving.
    std::vector<qsizetype> offsets;
    offsets.reserve(Cells.capacity());
    auto next = keys.begin();
    while (query.Step()) {
        const qint64 stepped = query.Int64(0);
        // Skip the rows in between that are not asked for.
        next = std::lower_bound(next, keys.end(), stepped);
        if (next == keys.end() || *next != stepped) {
            continue;
        }
        Keys.push_back(stepped);
        Keep(query, 1, columns, offsets);
    }
    PlaceText(offsets);
}

bool TReadBlock::FillRows(TSqliteStatement& query, int columns, size_t most) {
    Cells.reserve(most * size_t(columns));
    std::vector<qsizetype> offsets;
    offsets.reserve(Cells.capacity());
    bool more = true;
    try {
        for (size_t rows = 0; rows < most && more; ++rows) {
            more = query.Step();
            if (more) {
                Keep(query, 0, columns, offsets);
            }
        }
    } catch (...) {
        // Rows kept before the failing step are repointed into Text before the error goes on, so
        // they stay whole.
        PlaceText(offsets);
        throw;
    }
    PlaceText(offsets);
    return more;
}

void TReadBlock::Keep(const TSqliteStatement& query, int first, int columns,
                      std::vector<qsizetype>& offsets) {
    // A first byte gives empty text a place.
    if (Text.empty()) {
        Text.push_back('\0');
    }
    for (int c = first; c < first + columns; ++c) {
        TStoredCell cell = TStoredCell::Read(query, c);
        offsets.push_back(qsizetype(Text.size()));
        Text.insert(Text.end(), cell.Text.begin(), cell.Text.end());
        Cells.push_back(cell);
    }
}

void TReadBlock::PlaceText(const std::vector<qsizetype>& offsets) {
    for (size_t i = 0; i < Cells.size(); ++i) {
        TStoredCell& cell = Cells[i];
        // Null text stays null rather than becoming an empty view, so a missing value stays
        // distinct from empty text.
        if (!cell.Text.isNull()) {
            cell.Text = QByteArrayView(Text.data() + offsets[i], cell.Text.size());
        }
    }
}
