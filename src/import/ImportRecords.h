#pragma once

#include "ImportText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

class TImportRecords;

// One record of a delimited file: the line it starts on (1-based) and its values as written, quotes
// removed. `Unclosed` marks a record whose quoted value the file never closes. A view into its
// records, valid while they are.
class TImportRecordView {
public:
    int Line() const;
    bool Unclosed() const;
    qsizetype Size() const;
    // A value's bytes in the file's encoding; empty for a column past the record's end.
    QByteArrayView Bytes(qsizetype column) const;
    TValueBytes Kind() const;
    QString Cell(qsizetype column) const { return TImportText::ValueText(Bytes(column), Kind()); }
    QStringList Cells() const;
    bool IsBlank() const;

private:
    friend class TImportRecords;
    TImportRecordView(const TImportRecords& records, size_t index) : m_records(&records), m_index(index) {}

    const TImportRecords* m_records;
    size_t m_index;
};

// The records of a file, kept as where their values lie in the file's bytes: a file of a hundred
// thousand lines takes a few blocks of memory beside its bytes, and no value is copied or decoded
// until it is used. A value that is not a run of the file's bytes (a doubled quote inside it, text
// after its closing quote) is kept apart.
class TImportRecords {
public:
    // Records of `bytes`, which they share.
    TImportRecords(QByteArray bytes, TValueBytes kind);

    size_t Size() const { return m_records.size(); }
    bool IsEmpty() const { return m_records.empty(); }
    TImportRecordView operator[](size_t index) const { return {*this, index}; }
    TValueBytes Kind() const { return m_kind; }
    const QByteArray& Bytes() const { return m_bytes; }

    // Records start and end at the position of their first byte; a record may span at most 2 GiB.
    void StartRecord(int line, qsizetype at);
    // A value of the record begun last: its bytes from `from` to `to` in the file.
    void AppendCell(qsizetype from, qsizetype to);
    // A value of the record begun last that is not a run of the file's bytes.
    void AppendJoinedCell(QByteArray bytes);
    void MarkUnclosed() { m_records.back().Unclosed = true; }

private:
    friend class TImportRecordView;
    struct TEntry {
        qsizetype Start = 0;
        int Line = 0;
        bool Unclosed = false;
        size_t FirstCell = 0;
    };
    // Where a value lies from its record's start, or (`Joined`) which of the values kept apart it is.
    struct TCell {
        quint32 Offset = 0;
        quint32 Size : 31;
        quint32 Joined : 1;
    };

    size_t CellEnd(size_t record) const {
        return record + 1 < m_records.size() ? m_records[record + 1].FirstCell : m_cells.size();
    }

    QByteArray m_bytes;
    TValueBytes m_kind;
    std::vector<TCell> m_cells;
    std::vector<TEntry> m_records;
    std::vector<QByteArray> m_joined;
};
