/*
 * The session reads a file's text in the encoding in force, splits it into records by the
 * separator, and proposes a column mapping and value conventions from those records. Parse must
 * follow any change to the readable bytes, and Propose must follow Parse because it sizes the
 * mapping from the records. Each setter for encoding, separator or headings runs them again and so
 * replaces the user's column choices. Rows and Values check or read the records through the
 * validator by the current mapping.
 */
#include "ImportSession.h"

#include "DelimitedReader.h"

TImportSession::TImportSession(TImportText text, THeaderMatcher matcher, TImportValidator validator,
                               TImportConventions regional)
    : m_text(std::move(text)), m_matcher(std::move(matcher)), m_validator(std::move(validator)),
      m_regional(regional), m_encoding(m_text.Detected()) {
    m_readable = m_text.Readable(m_encoding);
    m_separator = QLatin1Char(TDelimitedReader::DetectSeparator(m_readable));
    Parse();
    // Whether the first record holds headings is guessed only here; later reads keep the user's
    // choice.
    m_mapping.HasHeadings = !m_records.IsEmpty() && m_matcher.LooksLikeHeadings(m_records[0].Cells());
    Propose();
}

void TImportSession::SetEncoding(TImportEncoding encoding) {
    m_encoding = encoding;
    m_readable = m_text.Readable(m_encoding);
    Parse();
    Propose();
}

void TImportSession::SetSeparator(QChar separator) {
    m_separator = separator;
    Parse();
    Propose();
}

void TImportSession::SetHasHeadings(bool headings) {
    m_mapping.HasHeadings = headings;
    Propose();
}

void TImportSession::Parse() {
    // The text decides what the bytes are; a file read as UTF-8 against what it holds may have faults.
    const TValueBytes kind = m_encoding == ieWindows1252                           ? vbWindows1252
                             : m_encoding == ieUtf8 && m_text.Detected() != ieUtf8 ? vbUnsureUtf8
                                                                                   : vbUtf8;
    m_records = TDelimitedReader::Read(m_readable, kind, m_separator.toLatin1());
}

QStringList TImportSession::Headings() const {
    return m_mapping.HasHeadings && !m_records.IsEmpty() ? m_records[0].Cells() : QStringList();
}

void TImportSession::Propose() {
    qsizetype columns = 0;
    // With headings the heading record fixes the column count; without them the widest record
    // does: records of 3, 5 and 4 values give 5.
    if (m_mapping.HasHeadings && !m_records.IsEmpty()) {
        columns = m_records[0].Size();
    } else {
        for (size_t r = 0; r < m_records.Size(); ++r) {
            columns = std::max(columns, m_records[r].Size());
        }
    }
    m_mapping.ColumnFields = m_mapping.HasHeadings ? m_matcher.Propose(Headings()) : QStringList();
    // Columns past what the matcher proposed stay unmapped.
    while (m_mapping.ColumnFields.size() < columns) {
        m_mapping.ColumnFields << QString();
    }
    // The conventions of the values in the columns that hold amounts and dates.
    QStringList amounts;
    QStringList dates;
    const int first = m_mapping.HasHeadings ? 1 : 0;
    for (int c = 0; c < int(columns); ++c) {
        const int field = m_validator.FieldIndex(m_mapping.ColumnFields[c]);
        if (field < 0) {
            continue;
        }
        const TFieldType type = m_validator.Fields()[size_t(field)].DataType;
        if (type != ftBCD && type != ftDate) {
            continue;
        }
        QStringList& values = type == ftBCD ? amounts : dates;
        // A sample is enough to tell the conventions.
        for (size_t r = size_t(first); r < m_records.Size() && r < size_t(first) + 2000; ++r) {
            const QString value = m_records[r].Cell(c);
            if (!value.trimmed().isEmpty()) {
                values << value;
            }
        }
    }
    m_mapping.Conventions = TImportConventions::Detect(amounts, dates, m_regional);
}

void TImportSession::SetColumnField(int column, const QString& field) {
    if (column < 0 || column >= ColumnCount()) {
        return;
    }
    // Only a non-empty field is kept unique; any number of columns may be ignored.
    if (!field.isEmpty()) {
        for (QString& other : m_mapping.ColumnFields) {
            if (other == field) {
                other.clear();
            }
        }
    }
    m_mapping.ColumnFields[column] = field;
}

std::vector<TImportRow> TImportSession::Rows() const {
    return m_validator.Check(m_records, m_mapping);
}

std::vector<QVariant> TImportSession::Values(const TImportRow& row) const {
    std::vector<TImportValue> values;
    QStringList problems;
    const TImportReading reading = m_validator.Reading(m_mapping); // the values may refer to it
    m_validator.Read(m_records[row.Record], reading, values, problems);
    std::vector<QVariant> variants;
    // Each value becomes a QVariant here, while the reading and records it may point into are
    // still alive.
    for (const TImportValue& value : values) {
        variants.push_back(value.ToVariant());
    }
    return variants;
}
