/*
 * Views read their values out of TImportRecords, which stores per record its start offset, line
 * and the index of its first cell, and per cell either an offset and size within that record or an
 * index into the values kept apart. A record's cells run from its first cell to the next record's
 * first cell, so each cell must be appended to the record begun last, before another record
 * starts. No bytes are decoded until Cell or Cells asks.
 */
#include "ImportRecords.h"

#include "ImportError.h"

#include "localisation/TextCatalogue.h"

#include <limits>

int TImportRecordView::Line() const {
    return m_records->m_records[m_index].Line;
}

bool TImportRecordView::Unclosed() const {
    return m_records->m_records[m_index].Unclosed;
}

qsizetype TImportRecordView::Size() const {
    // A record whose cells start at 0 while the next record's start at 3 holds cells 0 to 2: size
    // 3.
    return qsizetype(m_records->CellEnd(m_index) - m_records->m_records[m_index].FirstCell);
}

TValueBytes TImportRecordView::Kind() const {
    return m_records->m_kind;
}

QByteArrayView TImportRecordView::Bytes(qsizetype column) const {
    if (column < 0 || column >= Size()) {
        return {};
    }
    const TImportRecords::TEntry& record = m_records->m_records[m_index];
    const TImportRecords::TCell& cell = m_records->m_cells[record.FirstCell + size_t(column)];
    if (cell.Joined) {
        // For a joined cell, Offset indexes the values kept apart, not the file's bytes.
        return m_records->m_joined[cell.Offset];
    }
    // Offsets count from the record's start: a record at byte 1000 with a cell at offset 5 and
    // size 4 reads bytes 1005 to 1008.
    return QByteArrayView(m_records->m_bytes).sliced(record.Start + cell.Offset, cell.Size);
}

QStringList TImportRecordView::Cells() const {
    QStringList cells;
    for (qsizetype c = 0; c < Size(); ++c) {
        cells << Cell(c);
    }
    return cells;
}

bool TImportRecordView::IsBlank() const {
    for (qsizetype c = 0; c < Size(); ++c) {
        for (const char b : Bytes(c)) {
            if (static_cast<unsigned char>(b) >= 0x80) {
                // Blanks past ASCII, such as the no-break space, are told by the text.
                if (!Cell(c).trimmed().isEmpty()) {
                    return false;
                }
                // The decoded value answered for the whole cell, so its remaining bytes need no
                // look.
                break;
            }
            if (b != ' ' && b != '\t' && b != '\n' && b != '\r' && b != '\v' && b != '\f') {
                return false;
            }
        }
    }
    // A record with no values, or only ASCII white space in them, is blank.
    return true;
}

TImportRecords::TImportRecords(QByteArray bytes, TValueBytes kind)
    : m_bytes(std::move(bytes)), m_kind(kind) {}

void TImportRecords::StartRecord(int line, qsizetype at) {
    m_records.push_back({at, line, false, m_cells.size()});
}

void TImportRecords::AppendCell(qsizetype from, qsizetype to) {
    const qsizetype offset = from - m_records.back().Start;
    // Measuring the end from the record's start bounds both the offset and the size, so each fits
    // its 32-bit offset and 31-bit size.
    if (to - m_records.back().Start > std::numeric_limits<qint32>::max()) {
        throw EImportError(LocalText("Import.LineTooLong", "Linje %1 er længere end 2 GB og kan ikke læses")
                               .arg(m_records.back().Line));
    }
    m_cells.push_back({quint32(offset), quint32(to - from), 0});
}

void TImportRecords::AppendJoinedCell(QByteArray bytes) {
    // Offset is the index the value gets in m_joined, taken before it is pushed.
    m_cells.push_back({quint32(m_joined.size()), 0, 1});
    m_joined.push_back(std::move(bytes));
}
