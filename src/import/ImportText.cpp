/*
 * A file's bytes are classed once, when it is built, as UTF-16 by its mark, as UTF-8 when
 * well-formed, or else as Windows-1252. They can then be decoded whole or turned into the bytes
 * the delimited reader takes. The per-value helpers work on slices of those bytes, so a value is
 * decoded, measured or re-encoded only when used. Windows-1252 goes through a local table and
 * falls back to QStringDecoder when a byte the code page leaves undefined turns up.
 */
#include "ImportText.h"

#include "ImportError.h"

#include "localisation/TextCatalogue.h"

#include <QFile>
#include <QStringDecoder>

namespace {
bool StartsWithUtf16Mark(const QByteArray& bytes) {
    // FF FE is the little-endian mark, FE FF the big-endian one.
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

} // namespace

bool TImportText::IsValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        // The second-byte bounds reject overlong forms, surrogates and code points past U+10FFFF:
        // E0 80 80, ED A0 80 and F4 90 80 80 all fail, and C0, C1 and F5 to FF cannot lead at all.
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // Checking the remaining length first keeps p[1] inside the bytes.
        if (end - p < length || p[1] < low || p[1] > high) {
            return false;
        }
        // Bytes after the second need only the 10xxxxxx continuation form.
        for (int i = 2; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
        }
        p += length;
    }
    return true;
}

namespace {
// The characters of 0x80 to 0x9F in Windows-1252; 0 where the code page has none.
constexpr char16_t HighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The character of a Windows-1252 byte; 0 for a byte the code page leaves undefined, which only the
// converter reads.
char16_t Windows1252Code(char c) {
    const auto b = static_cast<unsigned char>(c);
    // Outside 0x80 to 0x9F a byte is its own code point: 0xE6 gives U+00E6, while 0x80 gives
    // U+20AC.
    return b >= 0x80 && b < 0xA0 ? HighControls[b - 0x80] : char16_t(b);
}

// Windows-1252 bytes as text into room for as many characters; how many were written, or -1 when an
// undefined byte turns up.
qsizetype Windows1252Into(QByteArrayView bytes, QChar* out) {
    QChar* const start = out;
    for (const char c : bytes) {
        const char16_t code = Windows1252Code(c);
        // A zero byte maps to 0 as itself; 0x81 maps to 0 as undefined and ends the fast path. The
        // caller gives room for bytes.size() characters.
        if (code == 0 && c != 0) {
            return -1;
        }
        *out++ = QChar(code);
    }
    return out - start;
}
} // namespace

TImportText::TImportText(QByteArray bytes) : m_bytes(std::move(bytes)) {
    // A file holding only a UTF-8 mark counts as empty.
    if (m_bytes.isEmpty() || m_bytes == "\xEF\xBB\xBF") {
        throw EImportError(LocalText("Import.EmptyFile", "Filen er tom"));
    }
    if (StartsWithUtf16Mark(m_bytes)) {
        m_detected = ieUtf16;
    } else if (m_bytes.contains('\0')) {
        throw EImportError(LocalText("Import.NotText", "Filen er ikke en tekstfil"));
    } else {
        // ASCII-only files are well-formed UTF-8 and so are detected as UTF-8.
        m_detected = IsValidUtf8(m_bytes) ? ieUtf8 : ieWindows1252;
    }
}

TImportText TImportText::FromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EImportError(
            LocalText("Import.CannotRead", "Filen \"%1\" kan ikke læses: %2").arg(path, file.errorString()));
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw EImportError(
            LocalText("Import.CannotRead", "Filen \"%1\" kan ikke læses: %2").arg(path, file.errorString()));
    }
    try {
        return TImportText(std::move(bytes));
    } catch (const EImportError& error) {
        // The constructor's message is raised again with the path in front.
        throw EImportError(QStringLiteral("%1: %2").arg(path, error.Message()));
    }
}

QString TImportText::Decode(TImportEncoding encoding) const {
    switch (encoding) {
    case ieUtf16: {
        // Without FE FF at the start the bytes are read as little-endian, the order of the FF FE
        // mark.
        QStringDecoder decoder(m_bytes.startsWith("\xFE\xFF") ? QStringDecoder::Utf16BE
                                                              : QStringDecoder::Utf16LE);
        QString text = decoder.decode(m_bytes);
        if (text.startsWith(QChar(0xFEFF))) {
            text.remove(0, 1);
        }
        return text;
    }
    case ieWindows1252:
        return FromWindows1252(m_bytes);
    case ieUtf8:
        break;
    }
    // Faults become replacement characters; a leading U+FEFF from a mark is dropped below.
    QString text = QString::fromUtf8(m_bytes);
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    return text;
}

QByteArray TImportText::Readable(TImportEncoding encoding) const {
    switch (encoding) {
    case ieUtf16:
        // UTF-16 is re-encoded so the reader sees one-byte separators and quotes.
        return Decode(ieUtf16).toUtf8();
    case ieWindows1252:
        // Windows-1252 bytes stay as they are, since its separators and quotes are the same ASCII
        // bytes.
        return m_bytes;
    case ieUtf8:
        break;
    }
    return m_bytes.startsWith("\xEF\xBB\xBF") ? m_bytes.sliced(3) : m_bytes;
}

QString TImportText::FromWindows1252(QByteArrayView bytes) {
    // Each byte gives exactly one character, so the text is sized to the bytes and filled in
    // place.
    QString text(bytes.size(), Qt::Uninitialized);
    if (Windows1252Into(bytes, text.data()) >= 0) {
        return text;
    }
    // The fast path met an undefined byte, so the decoder reads the whole value.
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

QString TImportText::EncodingName(TImportEncoding encoding) {
    switch (encoding) {
    case ieUtf8:
        return QStringLiteral("UTF-8");
    case ieWindows1252:
        return QStringLiteral("Windows-1252");
    case ieUtf16:
        return QStringLiteral("UTF-16");
    }
    return {};
}

QString TImportText::ValueText(QByteArrayView bytes, TValueBytes kind) {
    if (bytes.isEmpty()) {
        return {};
    }
    return kind == vbWindows1252 ? FromWindows1252(bytes) : QString::fromUtf8(bytes);
}

qsizetype TImportText::ValueLength(QByteArrayView bytes, TValueBytes kind) {
    switch (kind) {
    case vbWindows1252:
        // Each Windows-1252 character is one UTF-16 unit, so the count is the byte count.
        return bytes.size();
    case vbUnsureUtf8:
        // Faults turn into replacement characters whose count only decoding tells.
        return ValueText(bytes, kind).size();
    case vbUtf8:
        break;
    }
    // A character takes one UTF-16 unit per lead byte, two when it is past U+FFFF (a four-byte form).
    qsizetype length = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // C3 A9 counts 1; F0 9F 98 80 counts 2, a surrogate pair.
        length += (b & 0xC0) != 0x80 ? 1 : 0;
        length += b >= 0xF0 ? 1 : 0;
    }
    return length;
}

QByteArrayView TImportText::ValueUtf8(QByteArrayView bytes, TValueBytes kind, QByteArray& buffer) {
    switch (kind) {
    case vbUtf8:
        return bytes;
    case vbUnsureUtf8:
        // Decoding and re-encoding replaces each fault, giving well-formed bytes.
        buffer = QString::fromUtf8(bytes).toUtf8();
        return buffer;
    case vbWindows1252:
        break;
    }
    // No Windows-1252 character needs more than three UTF-8 bytes: 0x80 becomes E2 82 AC.
    buffer.resize(bytes.size() * 3);
    char* out = buffer.data();
    for (const char c : bytes) {
        const char16_t code = Windows1252Code(c);
        if (code == 0 && c != 0) {
            // An undefined byte sends the whole value through the decoder instead.
            buffer = FromWindows1252(bytes).toUtf8();
            return buffer;
        }
        if (code < 0x80) {
            *out++ = char(code);
        } else if (code < 0x800) {
            *out++ = char(0xC0 | (code >> 6));
            *out++ = char(0x80 | (code & 0x3F));
        } else {
            *out++ = char(0xE0 | (code >> 12));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        }
    }
    // The buffer is cut down to the bytes written.
    buffer.truncate(out - buffer.constData());
    return buffer;
}
