/*
 * Draws lines of plain Latin text on a PDF painter as batched glyph runs, so the painter does not
 * shape each text on its own. Add first checks that the painter, the characters and the font
 * qualify. It then takes the per-font glyph cache, kept by font key with a shortcut for the font
 * used last, and sums each character's cached advance plus the pair kerning. It places the glyphs
 * and appends them to the pending run. Flush draws the pending run with whatever pen the painter
 * holds then. Changing font flushes first, because one run carries one raw font.
 */
#include "ReportGlyphs.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QVarLengthArray>

namespace {
// Characters the shaper lays out glyph by glyph: Latin letters left to right, no combining marks.
constexpr char16_t PlainEnd = 0x0250;

bool IsPlainLatin(QStringView line) {
    for (const QChar c : line) {
        // Control characters, DEL and anything at or above PlainEnd send the line to the full
        // layout; this also keeps every character a valid index into the per-font arrays sized
        // PlainEnd.
        if (c.unicode() < 0x20 || c.unicode() >= PlainEnd || c.unicode() == 0x7f) {
            return false;
        }
    }
    return true;
}

bool IsPlainFont(const QFont& font) {
    // Any decoration, extra spacing, case change, disabled kerning or stretch would make the
    // shaper's output differ from separate advances plus pair kerning, so such fonts fall back.
    return !font.underline() && !font.strikeOut() && !font.overline() && font.letterSpacing() == 0 &&
           font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase && font.kerning() &&
           font.stretch() == QFont::AnyStretch;
}
} // namespace

// A device font with its glyphs, advances and kerning looked up once each.
struct TReportGlyphs::TFontGlyphs {
    explicit TFontGlyphs(QRawFont raw) : Raw(std::move(raw)) { Known.fill(false); }

    // False when the font lacks the character.
    bool Glyph(char16_t c, quint32* glyph, double* advance) {
        // Each character is looked up once and the result is cached even when the font lacks it,
        // so a missing character costs one lookup. Index 0 marks a missing glyph, and its advance
        // stays 0.
        if (!Known[c]) {
            const QChar ch(c);
            int count = 1;
            quint32 index = 0;
            QPointF separate;
            if (Raw.glyphIndexesForChars(&ch, 1, &index, &count) && count == 1 && index != 0) {
                Raw.advancesForGlyphIndexes(&index, &separate, 1, QRawFont::SeparateAdvances);
            }
            Glyphs[c] = index;
            Advances[c] = separate.x();
            Known[c] = true;
        }
        *glyph = Glyphs[c];
        *advance = Advances[c];
        return *glyph != 0;
    }

    // What the pair's kerning adds to the first glyph's advance.
    double Kerning(quint32 first, quint32 second) {
        // Both 32-bit glyph indexes are packed into one 64-bit key, first in the high half.
        const quint64 pair = (quint64(first) << 32) | second;
        auto found = Kernings.find(pair);
        if (found == Kernings.end()) {
            const quint32 glyphs[2] = {first, second};
            QPointF separate[2];
            QPointF kerned[2];
            Raw.advancesForGlyphIndexes(glyphs, separate, 2, QRawFont::SeparateAdvances);
            Raw.advancesForGlyphIndexes(glyphs, kerned, 2, QRawFont::KernedAdvances);
            // The kerning is the kerned advance minus the separate one: a separate 6.0 and a
            // kerned 5.6 store -0.4.
            found = Kernings.emplace(pair, kerned[0].x() - separate[0].x()).first;
        }
        return found->second;
    }

    QRawFont Raw;
    std::array<bool, PlainEnd> Known;
    std::array<quint32, PlainEnd> Glyphs{};
    std::array<double, PlainEnd> Advances{};
    std::unordered_map<quint64, double> Kernings;
};

TReportGlyphs::TReportGlyphs(QPainter& painter)
    : m_painter(painter),
      m_enabled(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf) {}

TReportGlyphs::~TReportGlyphs() = default;

TReportGlyphs::TFontGlyphs* TReportGlyphs::Glyphs(const QFont& font) {
    // Consecutive texts in the same font skip computing and hashing the font key.
    if (m_last && font == m_lastFont) {
        return m_last;
    }
    auto& glyphs = m_fonts[font.key()];
    if (!glyphs) {
        // The raw font is made from the font as resolved for the painter's device, so advances and
        // glyphs are in device units.
        glyphs = std::make_unique<TFontGlyphs>(QRawFont::fromFont(QFont(font, m_painter.device())));
    }
    m_lastFont = font;
    m_last = glyphs.get();
    return m_last;
}

bool TReportGlyphs::Add(const QFont& font, const QRectF& lineBox, double ascent, Qt::Alignment alignment,
                        QStringView line) {
    if (!m_enabled || line.isEmpty() || !IsPlainLatin(line) || !IsPlainFont(font)) {
        return false;
    }
    TFontGlyphs* glyphs = Glyphs(font);
    if (!glyphs->Raw.isValid()) {
        return false;
    }
    // A character the font lacks leaves the line to the layout, which finds it in a fallback font.
    QVarLengthArray<quint32, 64> indexes(line.size());
    QVarLengthArray<double, 64> advances(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!glyphs->Glyph(line[i].unicode(), &indexes[i], &advances[i])) {
            return false;
        }
        if (i > 0) {
            // A pair's kerning is added to the earlier glyph, so the last glyph of a line keeps
            // its plain advance.
            advances[i - 1] += glyphs->Kerning(indexes[i - 1], indexes[i]);
        }
    }
    double width = 0;
    for (const double advance : advances) {
        width += advance;
    }
    // A run holds glyphs of one raw font only, so glyphs gathered in another font are drawn before
    // this line joins.
    if (glyphs != m_run) {
        Flush();
        m_run = glyphs;
    }
    double x = lineBox.left();
    if (alignment & Qt::AlignRight) {
        x = lineBox.right() - width;
    } else if (alignment & Qt::AlignHCenter) {
        x = lineBox.left() + (lineBox.width() - width) / 2;
    }
    const double baseline = lineBox.top() + ascent;
    for (qsizetype i = 0; i < line.size(); ++i) {
        m_glyphs.append(indexes[i]);
        m_positions.append(QPointF(x, baseline));
        x += advances[i];
    }
    return true;
}

// Does nothing when no glyphs are pending; otherwise draws them as one run at their absolute
// positions and empties the pending lists.
void TReportGlyphs::Flush() {
    if (m_glyphs.isEmpty()) {
        return;
    }
    QGlyphRun run;
    run.setRawFont(m_run->Raw);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    m_painter.drawGlyphRun(QPointF(0, 0), run);
    m_glyphs.clear();
    m_positions.clear();
}
