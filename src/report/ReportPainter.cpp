/*
 * Turns laid-out report pages into painting on a paged device or an image, converting millimetres
 * to device dots. Paint prepares the device through Begin and paints each page with one
 * TReportGlyphs for the whole document. PaintPage walks a page's items in order: fills, pictures
 * and text lines. It keeps the painter's font, pen and cached ascent for as long as consecutive
 * styles agree. Text goes through the glyph batcher first and falls back to drawText. The batcher
 * is flushed before anything that must be drawn over earlier text or that changes pen or clip, so
 * the drawing order stays as laid out.
 */
#include "ReportPainter.h"

#include "ReportError.h"
#include "ReportGlyphs.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <unordered_map>

QPageLayout TReportPainter::PageLayout(const QSizeF& sizeMm, QPageLayout::Orientation orientation) {
    // The size is given as it lies on the page, so a landscape page is turned back to portrait for
    // the page size: 297 x 210 landscape becomes a 210 x 297 paper with landscape orientation.
    const QSizeF portrait = orientation == QPageLayout::Landscape ? sizeMm.transposed() : sizeMm;
    QPageLayout layout(QPageSize(portrait, QPageSize::Millimeter), orientation, QMarginsF(),
                       QPageLayout::Millimeter);
    // Full-page mode puts the origin at the paper's corner rather than inside margins.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

void TReportPainter::Paint(QPagedPaintDevice& device, const std::vector<TReportPage>& pages,
                           const QPageLayout& layout) {
    QPainter painter;
    const double dotsPerMm = Begin(painter, device, layout);
    // One batcher for the document keeps each font's glyph and kerning caches from page to page.
    TReportGlyphs glyphs(painter);
    for (size_t i = 0; i < pages.size(); ++i) {
        // newPage only goes between pages; with no pages nothing is painted, and beginning and
        // ending the painter leaves the one blank page.
        if (i > 0) {
            device.newPage();
        }
        PaintPage(painter, pages[i], dotsPerMm, glyphs);
    }
    painter.end();
}

double TReportPainter::Begin(QPainter& painter, QPagedPaintDevice& device, const QPageLayout& layout) {
    // A printer also needs full-page mode, or its origin would sit at the printable area.
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) {
        printer->setFullPage(true);
    }
    // The layout is only set when it differs from the device's.
    if (!device.pageLayout().isEquivalentTo(layout)) {
        device.setPageLayout(layout);
    }
    if (!painter.begin(&device)) {
        throw EReportError(
            QStringLiteral("The report cannot be printed: the printer or file could not be opened"));
    }
    // For example, 300 logical dpi gives 300 / 25.4 ≈ 11.81 dots per mm.
    return device.logicalDpiX() / 25.4;
}

void TReportPainter::PaintPage(QPainter& painter, const TReportPage& page, double dotsPerMm) {
    // This batcher and its caches last for one page only.
    TReportGlyphs glyphs(painter);
    PaintPage(painter, page, dotsPerMm, glyphs);
}

void TReportPainter::PaintPage(QPainter& painter, const TReportPage& page, double dotsPerMm,
                               TReportGlyphs& glyphs) {
    const auto toDevice = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.left() * dotsPerMm, mm.top() * dotsPerMm, mm.width() * dotsPerMm,
                      mm.height() * dotsPerMm);
    };
    // The current style and the ascent measured for each style pointer save setting and measuring
    // again when neighbouring items share a style.
    const TReportStyle* current = nullptr;
    double ascent = 0;
    std::unordered_map<const TReportStyle*, double> ascents;
    for (const TReportItem& item : page.Items) {
        const TReportStyle& style = *item.Style;
        const QRectF box = toDevice(item.Rect);
        switch (item.Kind) {
        case rikFill:
            glyphs.Flush(); // texts before it lie under it
            painter.fillRect(box, style.Background);
            break;
        case rikPicture:
            glyphs.Flush();
            painter.save();
            if (item.Overflows) {
                painter.setClipRect(box);
            }
            painter.drawImage(toDevice(item.PictureRect), style.Picture);
            painter.restore();
            break;
        case rikText: {
            // A text's own background goes under its text but over earlier texts, so pending
            // glyphs are drawn first.
            if (style.Background.isValid()) {
                glyphs.Flush();
                painter.fillRect(box, style.Background);
            }
            if (current != &style) {
                // Every element has a style of its own, mostly with the same font and colour as its
                // neighbours: setting an equal font again makes the painter look its font engine up anew
                // for each text.
                if (!current || current->Font != style.Font) {
                    painter.setFont(style.Font);
                }
                if (!current || current->FontColor != style.FontColor) {
                    glyphs.Flush(); // drawn with the pen it was gathered under
                    painter.setPen(style.FontColor);
                }
                current = &style;
                auto found = ascents.find(current);
                if (found == ascents.end()) {
                    // The ascent is measured for the painter's device so that it is in the same
                    // dots as the boxes.
                    found =
                        ascents.emplace(current, QFontMetricsF(style.Font, painter.device()).ascent()).first;
                }
                ascent = found->second;
            }
            if (item.Overflows) {
                // Pending glyphs are drawn before the clip is set, so this item's clip does not
                // cut earlier texts; the save and restore keep the clip to this item.
                glyphs.Flush();
                painter.save();
                painter.setClipRect(box);
            }
            // Left-aligned lines are drawn at their baseline: much cheaper than laying out into a rectangle.
            const bool left = style.Alignment == Qt::AlignLeft;
            // Line heights scale like boxes: 4.5 mm at 11.81 dots per mm is about 53.1 dots.
            const double lineHeight = style.LineHeight * dotsPerMm;
            const int flags = int(style.Alignment) | Qt::AlignTop | Qt::TextSingleLine;
            QRectF lineBox(box.left(), box.top(), box.width(), lineHeight);
            for (const QStringView line : QStringView(item.Text).tokenize(QLatin1Char('\n'))) {
                if (!glyphs.Add(style.Font, lineBox, ascent, style.Alignment, line)) {
                    // Flushing before drawText keeps earlier gathered lines below this one, in
                    // item order.
                    glyphs.Flush();
                    if (left) {
                        painter.drawText(QPointF(lineBox.left(), lineBox.top() + ascent), line.toString());
                    } else {
                        painter.drawText(lineBox, flags, line.toString());
                    }
                }
                lineBox.translate(0, lineHeight);
            }
            if (item.Overflows) {
                glyphs.Flush();
                painter.restore(); // back to the same font and pen
            }
            break;
        }
        }
    }
    // The page's last gathered lines are drawn before the caller starts a new page or ends
    // painting.
    glyphs.Flush();
}

QImage TReportPainter::Render(const TReportPage& page, double dpi) {
    const double dotsPerMm = dpi / 25.4;
    // At 96 dpi, 3.78 dots per mm, an A4 page of 210 x 297 mm gives 794 x 1123 pixels.
    QImage image(qRound(page.Size.width() * dotsPerMm), qRound(page.Size.height() * dotsPerMm),
                 QImage::Format_RGB32);
    // 3.78 dots per mm is stored as 3780 dots per metre, so the image carries its resolution.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    // The image is filled white first because a new QImage's pixels are undefined.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The batcher made here is disabled, since an image's paint engine is not the PDF one, so
    // every line goes through drawText.
    PaintPage(painter, page, dotsPerMm);
    return image;
}
