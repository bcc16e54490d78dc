#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QStringView>
#include <array>
#include <memory>
#include <unordered_map>

class QPainter;
class QRectF;

// Draws single lines of plain Latin text on a PDF as glyph runs of the device's own font, without
// the painter shaping each text anew, and gathers consecutive lines of one font into one run: shaping
// and the PDF's per-text set-up are most of the cost of a list of many short texts. Glyphs and kerned
// advances are the ones the shaper gives such text, so the page looks the same.
class TReportGlyphs {
public:
    explicit TReportGlyphs(QPainter& painter);
    ~TReportGlyphs();

    // Adds the line in the box, aligned as given and with its baseline at the box's top plus the
    // ascent, to the run drawn by the next Flush with the painter's pen as it is then; false, and
    // nothing added, when the line needs the full text layout.
    bool Add(const QFont& font, const QRectF& lineBox, double ascent, Qt::Alignment alignment,
             QStringView line);
    // Draws what was added. Call it before the painter's pen, clip or anything drawn on top changes.
    void Flush();

private:
    struct TFontGlyphs;
    TFontGlyphs* Glyphs(const QFont& font);

    QPainter& m_painter;
    bool m_enabled = false;
    std::unordered_map<QString, std::unique_ptr<TFontGlyphs>> m_fonts; // by QFont::key()
    QFont m_lastFont;
    TFontGlyphs* m_last = nullptr;
    TFontGlyphs* m_run = nullptr;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
};
