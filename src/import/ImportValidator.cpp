/*
 * Checks each record of an import file against the item table's fields before anything is written.
 * Check builds a TImportReading once per mapping, holding the column-to-field indexes, the fixed
 * category in UTF-8 and a cache of category verdicts. It hands that reading and one reused values
 * vector to CheckRecord for each non-blank record. CheckRecord reports unclosed quotes and surplus
 * cells, reads the values through Read and ReadValue, then checks the category and, for rows not
 * refused, the stored keys. Read is public, so the same values can be read again later by the same
 * reading.
 */
#include "ImportValidator.h"

#include "localisation/TextCatalogue.h"
#include "store/ItemFields.h"

#include <QVarLengthArray>

namespace {
// True only when the view is at most `most` bytes and every byte is below 0x80. Each such byte
// then maps to one QChar through Latin-1 and fits the stack buffer.
bool IsShortAscii(QByteArrayView bytes, qsizetype most) {
    return bytes.size() <= most && std::all_of(bytes.begin(), bytes.end(),
                                               [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
} // namespace

TImportValidator::TImportValidator(std::vector<TFieldDef> fields, QSet<QString> categories,
                                   TStoredItemKeys stored)
    : m_fields(std::move(fields)), m_categories(std::move(categories)), m_stored(std::move(stored)) {
    // Each index is -1 when the table has no such field. For the category, that turns off the
    // category check and leaves its part of the duplicate key empty.
    m_category = FieldIndex(ItemField::Kategori);
    m_description = FieldIndex(ItemField::Beskrivelse);
    m_identification = FieldIndex(ItemField::Identifikation);
}

// Linear search in table order where the first equal name wins; -1 when no field has the name.
int TImportValidator::FieldIndex(const QString& name) const {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].Name == name) {
            return int(i);
        }
    }
    return -1;
}

TImportReading TImportValidator::Reading(const TImportMapping& mapping) const {
    TImportReading reading;
    reading.Mapping = &mapping;
    for (const QString& name : mapping.ColumnFields) {
        // An empty column name and an unknown field name both give -1, and Read then skips that
        // column.
        reading.ColumnFields.push_back(name.isEmpty() ? -1 : FieldIndex(name));
    }
    // Stored as UTF-8 so Read can give the fixed category the same kind of text value that bytes
    // from the file get.
    reading.FixedCategory = mapping.FixedCategory.toUtf8();
    return reading;
}

std::vector<TImportRow> TImportValidator::Check(const TImportRecords& records,
                                                const TImportMapping& mapping) const {
    TImportReading reading = Reading(mapping);
    std::vector<TImportValue> values;
    std::vector<TImportRow> rows;
    rows.reserve(records.Size());
    // The record index is kept in the row so the row can be read again from the records later.
    // Index 0 is skipped when it holds the headings.
    for (size_t i = mapping.HasHeadings ? 1 : 0; i < records.Size(); ++i) {
        if (!records[i].IsBlank()) {
            rows.push_back(CheckRecord(records[i], reading, values));
            rows.back().Record = i;
        }
    }
    return rows;
}

void TImportValidator::Read(const TImportRecordView& record, const TImportReading& reading,
                            std::vector<TImportValue>& values, QStringList& problems) const {
    const TImportMapping& mapping = *reading.Mapping;
    // Every field is reset on each call because the vector is reused from record to record.
    values.assign(m_fields.size(), TImportValue());
    const qsizetype columns = qsizetype(reading.ColumnFields.size());
    // Cells past the mapped columns are not read here, and CheckRecord reports them instead. A
    // short record leaves the fields of its missing cells empty.
    for (qsizetype c = 0; c < columns && c < record.Size(); ++c) {
        const int field = reading.ColumnFields[size_t(c)];
        // With a fixed category the file's category column is never read, so it can add no
        // problems. The fixed value is set after the loop.
        if (field >= 0 && !(field == m_category && !mapping.FixedCategory.isEmpty())) {
            ReadValue(values[size_t(field)], m_fields[size_t(field)], record.Bytes(c), record.Kind(), mapping,
                      problems);
        }
    }
    if (m_category >= 0 && !mapping.FixedCategory.isEmpty()) {
        values[size_t(m_category)] = {TImportValue::ivText, reading.FixedCategory, vbUtf8};
    }
}

bool TImportValidator::IsCategory(const TImportValue& value, TImportReading& reading) const {
    if (!reading.Mapping->FixedCategory.isEmpty()) {
        return m_categories.contains(reading.Mapping->FixedCategory);
    }
    // A file names a few categories many times over: each is looked up once.
    const QByteArray bytes = QByteArray::fromRawData(value.Bytes.data(), value.Bytes.size());
    const auto known = reading.Categories.constFind(bytes);
    if (known != reading.Categories.cend()) {
        return known.value();
    }
    // A category is decoded and looked up only the first time its bytes are seen. Later rows with
    // the same bytes get the cached answer.
    const bool category = m_categories.contains(TImportText::ValueText(value.Bytes, value.Encoding));
    reading.Categories.insert(QByteArray(bytes.constData(), bytes.size()), category);
    return category;
}

TImportRow TImportValidator::CheckRecord(const TImportRecordView& record, TImportReading& reading,
                                         std::vector<TImportValue>& values) const {
    TImportRow row;
    row.Line = record.Line();
    if (record.Unclosed()) {
        row.Problems << LocalText("Import.Unclosed", "et anførselstegn lukkes ikke før filens slutning");
    }
    const qsizetype columns = qsizetype(reading.ColumnFields.size());
    // Only a surplus cell that holds more than blanks counts, and the problem is reported at most
    // once per row.
    for (qsizetype c = columns; c < record.Size(); ++c) {
        if (!record.Cell(c).trimmed().isEmpty()) {
            row.Problems << LocalText("Import.TooManyValues",
                                      "linjen har %1 værdier, men filen har kun %2 kolonner")
                                .arg(record.Size())
                                .arg(columns);
            break;
        }
    }
    Read(record, reading, values, row.Problems);
    if (m_category >= 0) {
        const TImportValue& category = values[size_t(m_category)];
        if (category.Kind != TImportValue::ivText) {
            row.Problems << LocalText("Import.NoCategory", "kategorien mangler");
        } else if (!IsCategory(category, reading)) {
            row.Problems << LocalText("Import.BadCategory", "\"%1\" er ikke en af de 21 kategorier")
                                .arg(category.ToVariant().toString());
        }
    }
    // Any problem refuses the row before the duplicate check.
    if (!row.Problems.isEmpty()) {
        row.Status = irRefused;
        return row;
    }
    const auto text = [&](int field) {
        return field >= 0 ? values[size_t(field)].ToVariant().toString() : QString();
    };
    // The key is built from the texts of the three fields, with an empty text for a field the
    // table lacks. The lookup is skipped when nothing is stored.
    if (m_stored.Size() > 0 && m_stored.Contains(TStoredItemKeys::Key(text(m_category), text(m_description),
                                                                      text(m_identification)))) {
        row.Status = irDuplicate;
        row.Problems << LocalText(
            "Import.Duplicate",
            "findes allerede i registeret (samme kategori, beskrivelse og identifikation)");
    }
    return row;
}

void TImportValidator::ReadValue(TImportValue& value, const TFieldDef& def, QByteArrayView bytes,
                                 TValueBytes kind, const TImportMapping& mapping,
                                 QStringList& problems) const {
    if (def.DataType == ftString || def.DataType == ftMemo) {
        // No text has more characters than bytes, so only a longer value is counted.
        if (def.DataType == ftString && def.Size > 0 && bytes.size() > def.Size) {
            if (const qsizetype length = TImportText::ValueLength(bytes, kind); length > def.Size) {
                problems << LocalText("Import.TooLong", "%1 har %2 tegn, men feltet rummer kun %3")
                                .arg(Caption(def))
                                .arg(length)
                                .arg(def.Size);
            }
        }
        // An empty cell leaves the value empty, which for the category becomes "kategorien
        // mangler".
        if (!bytes.isEmpty()) {
            value = {TImportValue::ivText, bytes, kind};
        }
        return;
    }
    // Amounts, dates and numbers are short and mostly ASCII: read from a copy on the stack.
    QVarLengthArray<QChar, 48> ascii;
    QString decoded;
    QStringView text;
    // Anything longer or non-ASCII is decoded into a heap QString instead.
    if (IsShortAscii(bytes, ascii.capacity())) {
        for (const char c : bytes) {
            ascii.push_back(QLatin1Char(c));
        }
        text = QStringView(ascii.constData(), ascii.size());
    } else {
        decoded = TImportText::ValueText(bytes, kind);
        text = decoded;
    }
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    switch (def.DataType) {
    case ftDate:
        // Two-digit years are resolved against m_today.
        if (const auto date = mapping.Conventions.ReadDate(trimmed, m_today)) {
            value.Kind = TImportValue::ivDate;
            value.Date = *date;
        } else {
            problems << LocalText("Import.BadDate", "%1 \"%2\" kan ikke læses som en dato")
                            .arg(Caption(def), text);
        }
        break;
    case ftBCD:
        if (const auto amount = mapping.Conventions.ReadAmount(trimmed)) {
            value.Kind = TImportValue::ivNumber;
            // The amount is kept as a whole number of cents.
            value.Number = amount->Cents();
        } else {
            problems << LocalText("Import.BadAmount", "%1 \"%2\" kan ikke læses som et beløb")
                            .arg(Caption(def), text);
        }
        break;
    case ftInteger: {
        bool ok = false;
        // Parsing uses the trimmed text, while the message quotes the cell's text untrimmed.
        const qint64 number = trimmed.toLongLong(&ok);
        if (ok) {
            value.Kind = TImportValue::ivNumber;
            value.Number = number;
        } else {
            problems
                << LocalText("Import.BadNumber", "%1 \"%2\" er ikke et helt tal").arg(Caption(def), text);
        }
        break;
    }
    case ftString:
    case ftMemo:
        break;
    }
}
