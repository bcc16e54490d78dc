#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

enum TImportEncoding { ieUtf8, ieWindows1252, ieUtf16 };
// How the bytes of a value read: well-formed UTF-8, UTF-8 that may have faults (a file the user reads
// as UTF-8 against what it holds), or Windows-1252.
enum TValueBytes { vbUtf8, vbUnsureUtf8, vbWindows1252 };

// The bytes of a file to import and how they turn into text: UTF-8 with or without a byte-order mark,
// Windows-1252 as the program's own export writes, or UTF-16 with its mark as some spreadsheets save.
class TImportText {
public:
    // Raises EImportError for an empty file or one that is not text (zero bytes without a UTF-16 mark).
    explicit TImportText(QByteArray bytes);
    // Reads the file; raises EImportError naming it when it cannot be read.
    static TImportText FromFile(const QString& path);

    const QByteArray& Bytes() const { return m_bytes; }
    // UTF-16 when the file starts with its mark; UTF-8 when the bytes are valid UTF-8; Windows-1252 else.
    TImportEncoding Detected() const { return m_detected; }
    // The text in an encoding, without a byte-order mark.
    QString Decode(TImportEncoding encoding) const;
    // The bytes the delimited reader takes for an encoding, without a byte-order mark: the file's own
    // for UTF-8 and Windows-1252, UTF-16 turned into UTF-8. They are Windows-1252 only for that encoding.
    QByteArray Readable(TImportEncoding encoding) const;
    // Windows-1252 bytes as text.
    static QString FromWindows1252(QByteArrayView bytes);

    static QString EncodingName(TImportEncoding encoding);

    // Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
    // U+10FFFF), told without decoding them.
    static bool IsValidUtf8(QByteArrayView bytes);
    // A value's bytes as text; faults in UTF-8 read as replacement characters.
    static QString ValueText(QByteArrayView bytes, TValueBytes kind);
    // The length of a value's text, in UTF-16 units as a field counts them.
    static qsizetype ValueLength(QByteArrayView bytes, TValueBytes kind);
    // A value's text as well-formed UTF-8: the bytes themselves where they are, else written into `buffer`.
    static QByteArrayView ValueUtf8(QByteArrayView bytes, TValueBytes kind, QByteArray& buffer);

private:
    QByteArray m_bytes;
    TImportEncoding m_detected = ieUtf8;
};
