/*
 * Measures an element's text in millimetres and places it on a report page. BeginLayout must run
 * first: MakeStyle builds the shared style, creates font metrics on a fixed 1200 dpi image, and
 * fills a table of advances for the first 256 characters. When Place runs, BreakLines splits the
 * text into lines, taking a cheap estimate where it can. PlaceText then sizes and aligns the box
 * and adds a text item to the page.
 */
#include "ReportElement.h"

#include "ReportBand.h"

#include <QImage>
#include <QTextLayout>
#include <cmath>

namespace {
// Texts are measured at a fixed resolution, never the screen's, so layouts match on every machine.
constexpr double MeasureDpi = 1200.0;
// One dot is 25.4 / 1200 ≈ 0.0212 mm.
constexpr double MmPerDot = 25.4 / MeasureDpi;
constexpr double Tolerance = 0.001; // mm

// One 1 × 1 image is shared by every element and made on the first call, at 1200 / 0.0254 ≈ 47244
// dots per metre.
QPaintDevice* MeasureDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(MeasureDpi / 0.0254));
        image.setDotsPerMeterY(qRound(MeasureDpi / 0.0254));
        return image;
    }();
    return &device;
}
} // namespace

TReportElement::TReportElement(const QString& name) : m_name(name), m_font(QStringLiteral("Arial"), 10) {}

TReportElement::~TReportElement() = default;

void TReportElement::SetBounds(double left, double top, double width, double height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

void TReportElement::BeginLayout(TReportContext&, const TReportBand& band) {
    m_style = MakeStyle(band);
}

void TReportElement::Accumulate(TReportContext&) {}

void TReportElement::Place(TReportContext& context, const QRectF& bandRect, TReportPage& page) {
    PlaceText(Text(context), bandRect, page);
}

QString TReportElement::Text(const TReportContext&) const {
    return {};
}

std::shared_ptr<TReportStyle> TReportElement::MakeStyle(const TReportBand& band) {
    m_metrics.emplace(m_font, MeasureDevice());
    auto style = std::make_shared<TReportStyle>();
    style->Name = m_name;
    style->Font = m_font;
    style->FontColor = m_fontColor;
    // A box of the band's own colour needs no painting.
    if (!m_transparent && m_color.isValid() && m_color != band.Color()) {
        style->Background = m_color;
    }
    style->Alignment = m_alignment == taRightJustify ? Qt::AlignRight
                       : m_alignment == taCenter     ? Qt::AlignHCenter
                                                     : Qt::AlignLeft;
    // Line height and the advance table are converted from dots to millimetres. A character that
    // is not printable gets −1, which makes EstimatedWidth give up.
    style->LineHeight = m_metrics->lineSpacing() * MmPerDot;
    for (int c = 0; c < 256; ++c) {
        m_latin1Advances[size_t(c)] =
            QChar::isPrint(char32_t(c)) ? m_metrics->horizontalAdvance(QChar(c)) * MmPerDot : -1;
    }
    return style;
}

double TReportElement::TextWidth(const QString& text) const {
    return m_metrics->horizontalAdvance(text) * MmPerDot;
}

// Sums the cached advances and ignores kerning. It returns −1 as soon as a character lies above
// 255 or is not printable, and the caller then measures exactly.
double TReportElement::EstimatedWidth(const QString& text) const {
    double sum = 0;
    for (const QChar c : text) {
        const double advance = c.unicode() > 255 ? -1 : m_latin1Advances[c.unicode()];
        if (advance < 0) {
            return -1;
        }
        sum += advance;
    }
    return sum;
}

QStringList TReportElement::BreakLines(const QString& text, double width, double* widest) const {
    QStringList lines;
    *widest = 0;
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        // Measuring shapes the text, which is slow over a hundred thousand rows. A fixed box only needs
        // to know whether the text sticks out, and kerning never moves it by anything near this margin.
        constexpr double Margin = 0.5; // mm
        // Example with width 40 mm: an estimate of 39.4 ≤ 39.5 is accepted as one line. An
        // estimate of 40.6 is also accepted as one line when there is no wrapping or the text is a
        // single word. An estimate between 39.5 and 40.5 is measured exactly. Auto-sized elements
        // always measure, because their box takes the width.
        const double estimate = m_autoSize ? -1 : EstimatedWidth(text);
        const bool singleWord = !text.contains(QLatin1Char(' '));
        if (estimate >= 0 &&
            (estimate <= width - Margin || (estimate >= width + Margin && (!m_wordWrap || singleWord)))) {
            *widest = estimate;
            return {text};
        }
        const double textWidth = TextWidth(text);
        // A single word stays whole on its line however wide it is.
        if (!m_wordWrap || textWidth <= width + Tolerance || singleWord) {
            *widest = textWidth;
            return {text};
        }
    }
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Line breaks are normalised first. An empty paragraph is kept as an empty line, so "a\n\nb"
    // gives three lines.
    for (const QString& paragraph : plain.split(QLatin1Char('\n'))) {
        if (!m_wordWrap || paragraph.isEmpty()) {
            lines << paragraph;
            *widest = std::max(*widest, TextWidth(paragraph));
            continue;
        }
        QTextLayout layout(paragraph, m_font, MeasureDevice());
        QTextOption option;
        // A word longer than the line stays whole and is cut at the box's edge.
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The line width is given in dots: 40 mm becomes 40 / 0.0212 ≈ 1890. A negative width
            // is treated as zero.
            line.setLineWidth(std::max(width, 0.0) / MmPerDot);
            const QString part = paragraph.mid(line.textStart(), line.textLength());
            lines << part;
            *widest = std::max(*widest, TextWidth(part.trimmed()));
        }
        layout.endLayout();
    }
    // Wrapped lines keep the space they broke at, so trailing spaces are chopped here.
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char(' '))) {
            line.chop(1);
        }
    }
    return lines;
}

void TReportElement::PlaceText(const QString& text, const QRectF& bandRect, TReportPage& page,
                               std::optional<TMoney> value) const {
    QRectF box(bandRect.left() + m_left, bandRect.top() + m_top, m_width, m_height);
    const double lineHeight = m_style->LineHeight;
    double widest = 0;
    QStringList lines;
    // An auto-sized box shrinks to its widest line, but no wider than the room it has, and grows
    // to fit every line. Right-aligned boxes keep their old right edge and centred boxes keep
    // their old centre.
    if (m_autoSize) {
        const double room = m_alignToBand ? bandRect.width() : bandRect.right() - box.left();
        lines = BreakLines(text, room, &widest);
        const double oldCentre = box.center().x();
        const double oldRight = box.right();
        box.setWidth(std::min(widest, room));
        box.setHeight(lines.size() * lineHeight);
        if (!m_alignToBand && m_alignment == taRightJustify) {
            box.moveRight(oldRight);
        } else if (!m_alignToBand && m_alignment == taCenter) {
            box.moveLeft(oldCentre - box.width() / 2);
        }
    } else {
        lines = BreakLines(text, box.width(), &widest);
        // Whole lines only; the first one always shows, cut at the box's edge by the painter.
        const int fitting = std::max(1, int(std::floor((box.height() + Tolerance) / lineHeight)));
        if (lines.size() > fitting) {
            lines = lines.mid(0, fitting);
        }
    }
    if (m_alignToBand) {
        if (m_alignment == taCenter) {
            box.moveLeft(bandRect.left() + (bandRect.width() - box.width()) / 2);
        } else if (m_alignment == taRightJustify) {
            box.moveRight(bandRect.right());
        } else {
            box.moveLeft(bandRect.left());
        }
    }
    TReportItem item;
    item.Kind = rikText;
    item.Rect = box;
    item.Text = lines.size() == 1 ? lines.front() : lines.join(QLatin1Char('\n'));
    // The painter is told when the widest line or the total line height exceeds the box by more
    // than the tolerance.
    item.Overflows = widest > box.width() + Tolerance || lines.size() * lineHeight > box.height() + Tolerance;
    item.Value = value;
    item.Style = m_style;
    page.Items.push_back(std::move(item));
}
