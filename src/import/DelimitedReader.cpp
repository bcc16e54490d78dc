/*
 * Splits bytes into records in one pass, cell by cell. Each cell goes to TImportRecords as a byte
 * range of the file, or as a copied value when quotes had to be undone. A line counter follows
 * physical lines, including breaks inside quoted values, and each record is started with the line
 * it begins on. DetectSeparator reruns Read on the first lines with each candidate separator and
 * keeps the one that gives the most lines of equal width.
 */
#include "DelimitedReader.h"

#include <QHash>
#include <array>
#include <cstring>

namespace {
// CR LF, LF and CR each end a line.
int LineBreaks(QByteArrayView bytes) {
    int breaks = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++breaks;
        } else if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) {
            ++breaks;
        }
    }
    return breaks;
}
} // namespace

TImportRecords TDelimitedReader::Read(const QByteArray& file, TValueBytes kind, char separator, int limit) {
    TImportRecords records(file, kind);
    const QByteArrayView bytes(file);
    const qsizetype n = bytes.size();
    const char* const data = bytes.data();
    qsizetype i = 0;
    int line = 1;
    // A negative limit reads to the end. An empty file gives no records, and a file ending in a
    // line break gives no empty last record. A blank line inside the file becomes a record of one
    // empty cell.
    while (i < n && (limit < 0 || int(records.Size()) < limit)) {
        records.StartRecord(line, i);
        bool endOfRecord = false;
        while (!endOfRecord) {
            // The value's bytes are those from `from` to `to`, unless a doubled quote or text after the
            // closing quote makes them a copy in `joined`.
            qsizetype from = i;
            qsizetype to = i;
            QByteArray joined;
            bool isJoined = false;
            const auto join = [&] {
                if (!isJoined) {
                    joined = bytes.sliced(from, to - from).toByteArray();
                    isJoined = true;
                }
            };
            if (i < n && data[i] == '"') {
                // A quoted value runs to the quote that is not doubled; what follows it up to the
                // separator is kept as written.
                ++i;
                bool closed = false;
                while (i < n) {
                    // memchr jumps straight to the next quote; when there is none, the value runs
                    // to the end of the file and the record is marked unclosed. For "a""b" the
                    // stretch a is first kept as a range, the doubled quote forces a copy a", and
                    // b is appended, giving a"b with i just past the closing quote.
                    const auto* quote = static_cast<const char*>(std::memchr(data + i, '"', size_t(n - i)));
                    const qsizetype end = quote ? quote - data : n;
                    line += LineBreaks(bytes.sliced(i, end - i));
                    if (isJoined) {
                        joined += bytes.sliced(i, end - i);
                    } else {
                        from = i;
                        to = end;
                    }
                    i = end;
                    if (!quote) {
                        break;
                    }
                    if (i + 1 < n && data[i + 1] == '"') {
                        join();
                        joined += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (!closed) {
                    records.MarkUnclosed();
                }
            }
            // For an unquoted value this loop reads the whole value, quotes included. After a
            // quoted part it reads what follows the closing quote, which is appended to it; after
            // an empty pair of quotes that text becomes the whole value as a range.
            const qsizetype start = i;
            while (i < n && data[i] != separator && data[i] != '\n' && data[i] != '\r') {
                ++i;
            }
            if (i > start) {
                if (to > from || isJoined) {
                    join();
                    joined += bytes.sliced(start, i - start);
                } else {
                    from = start;
                    to = i;
                }
            }
            if (isJoined) {
                records.AppendJoinedCell(std::move(joined));
            } else {
                records.AppendCell(from, to);
            }
            if (i < n && data[i] == separator) {
                ++i;
                continue;
            }
            endOfRecord = true;
            if (i < n) {
                // CR LF is consumed as one break; at the end of the file there is no break to
                // count, so the line number stays.
                if (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n') {
                    ++i;
                }
                ++i;
                ++line;
            }
        }
    }
    return records;
}

TImportRecords TDelimitedReader::Read(QStringView text, QChar separator, int limit) {
    return Read(text.toUtf8(), vbUtf8, separator.toLatin1(), limit);
}

QChar TDelimitedReader::DetectSeparator(QStringView text) {
    return QLatin1Char(DetectSeparator(text.toUtf8()));
}

char TDelimitedReader::DetectSeparator(QByteArrayView bytes) {
    constexpr int sample = 50;
    const std::array<char, 3> candidates{';', '\t', ','};
    char best = candidates[0];
    int bestScore = 0;
    for (const char separator : candidates) {
        // Windows-1252 read as UTF-8 splits the same: only the values' texts would differ.
        const TImportRecords records =
            Read(QByteArray::fromRawData(bytes.data(), bytes.size()), vbUnsureUtf8, separator, sample);
        // The most common number of values among the lines that are not blank, and how many lines have it.
        QHash<qsizetype, int> counts;
        // Only lines of at least two values count, so a separator that never occurs in the sample
        // scores 0.
        for (size_t r = 0; r < records.Size(); ++r) {
            if (!records[r].IsBlank() && records[r].Size() > 1) {
                ++counts[records[r].Size()];
            }
        }
        int score = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            score = std::max(score, it.value());
        }
        // Ties keep the earlier candidate in the order ';', tab, ','. For example, 45 lines of 4
        // values by ';' beat 40 lines of 6 values by ','.
        if (score > bestScore) {
            best = separator;
            bestScore = score;
        }
    }
    return best;
}
