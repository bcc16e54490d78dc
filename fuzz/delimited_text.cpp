// Delimited text: any bytes split into the records a plain reading by the rules gives, line numbers
// included; every value turns into well-formed UTF-8 that reads as its text, and its length is that
// text's; a record is blank exactly when its values' texts are.
#include "import/DelimitedReader.h"
#include "import/ImportText.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// The reader's messages are not under test.
QString LocalText(const char*, const char* danish) {
    return QString::fromUtf8(danish);
}

namespace {
struct TPlainRecord {
    int Line = 0;
    bool Unclosed = false;
    std::vector<QByteArray> Cells;
};

// The rules read one byte at a time: a value may open with a quote, inside which a doubled quote is
// one quote and everything else is the value's; what follows the closing quote up to a separator or
// line end is the value's too. CR LF, LF and CR each end a line.
std::vector<TPlainRecord> PlainRead(const QByteArray& bytes, char separator) {
    std::vector<TPlainRecord> records;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    int line = 1;
    const auto lineEnd = [&](qsizetype at) {
        return bytes[at] == '\n' || (bytes[at] == '\r' && (at + 1 >= n || bytes[at + 1] != '\n'));
    };
    while (i < n) {
        TPlainRecord record;
        record.Line = line;
        for (;;) {
            QByteArray cell;
            if (bytes[i] == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    if (bytes[i] == '"') {
                        if (i + 1 < n && bytes[i + 1] == '"') {
                            cell += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    line += lineEnd(i) ? 1 : 0;
                    cell += bytes[i++];
                }
                record.Unclosed = record.Unclosed || !closed;
            }
            while (i < n && bytes[i] != separator && bytes[i] != '\n' && bytes[i] != '\r') {
                cell += bytes[i++];
            }
            record.Cells.push_back(cell);
            if (i < n && bytes[i] == separator) {
                ++i;
                if (i < n) {
                    continue;
                }
                record.Cells.emplace_back();
            }
            break;
        }
        if (i < n) {
            i += bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n' ? 2 : 1;
            ++line;
        }
        records.push_back(std::move(record));
    }
    return records;
}

void CheckValue(QByteArrayView value, TValueBytes kind) {
    const QString text = TImportText::ValueText(value, kind);
    QByteArray buffer;
    const QByteArrayView utf8 = TImportText::ValueUtf8(value, kind, buffer);
    if (!TImportText::IsValidUtf8(utf8) || QString::fromUtf8(utf8) != text) {
        std::abort();
    }
    if (TImportText::ValueLength(value, kind) != text.size()) {
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool utf8 = TImportText::IsValidUtf8(bytes);
    for (const char separator : {';', ',', '\t'}) {
        const std::vector<TPlainRecord> plain = PlainRead(bytes, separator);
        for (const TValueBytes kind : {vbUtf8, vbUnsureUtf8, vbWindows1252}) {
            if (kind == vbUtf8 && !utf8) {
                continue;
            }
            const TImportRecords records = TDelimitedReader::Read(bytes, kind, separator);
            if (records.Size() != plain.size()) {
                std::abort();
            }
            for (size_t r = 0; r < records.Size(); ++r) {
                const TImportRecordView record = records[r];
                if (record.Line() != plain[r].Line || record.Unclosed() != plain[r].Unclosed ||
                    record.Size() != qsizetype(plain[r].Cells.size())) {
                    std::abort();
                }
                bool blank = true;
                for (qsizetype c = 0; c < record.Size(); ++c) {
                    if (record.Bytes(c) != plain[r].Cells[size_t(c)]) {
                        std::abort();
                    }
                    CheckValue(record.Bytes(c), kind);
                    blank = blank && record.Cell(c).trimmed().isEmpty();
                }
                if (record.IsBlank() != blank) {
                    std::abort();
                }
            }
        }
    }
    TDelimitedReader::DetectSeparator(bytes);
    return 0;
}
