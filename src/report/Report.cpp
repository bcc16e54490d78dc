/*
 * Lays out a report of bands onto A4 pages and sends the result to a paged device, a PDF file or
 * the platform's print preview. The page size in millimetres comes from the orientation, and the
 * usable band width is that size less the side margins. Print and Preview first collect every page
 * from TReportLayout and then paint them. SaveToPdf paints each page as soon as the layout hands
 * it over.
 */
#include "Report.h"

#include "ReportError.h"
#include "ReportGlyphs.h"
#include "ReportLayout.h"
#include "ReportPainter.h"
#include "toolkit/ErrorDisplay.h"
#include "toolkit/Platform.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#ifdef __GLIBC__
#include <malloc.h>
#endif

TReport::TReport() = default;

TReport::~TReport() = default;

// A4 is 210 × 297 mm; landscape swaps it to 297 × 210.
QSizeF TReport::PageSize() const {
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    return m_orientation == QPageLayout::Landscape ? a4.transposed() : a4;
}

// With 10 mm side margins in portrait this gives 210 − 10 − 10 = 190 mm.
double TReport::BandWidth() const {
    return PageSize().width() - m_margins.left() - m_margins.right();
}

QPageLayout TReport::PageLayout() const {
    return TReportPainter::PageLayout(PageSize(), m_orientation);
}

// Keeps one band per type: a second call for the same type returns the band already made, and its
// height argument is ignored.
TReportBand& TReport::AddBand(TReportBandType type, double height) {
    auto& band = m_bands.at(size_t(type));
    if (!band) {
        band = std::make_unique<TReportBand>(type, height);
    }
    return *band;
}

// Bands are searched in type order and absent ones are skipped; the first element found with the
// name wins.
TReportElement* TReport::FindElement(const QString& name) const {
    for (const auto& band : m_bands) {
        if (TReportElement* element = band ? band->FindElement(name) : nullptr) {
            return element;
        }
    }
    return nullptr;
}

std::vector<TReportPage> TReport::Layout(const TProgress& progress) {
    return TReportLayout(*this, progress).Run();
}

void TReport::Print(QPagedPaintDevice& device) {
    const std::vector<TReportPage> pages = Layout();
    TReportPainter::Paint(device, pages, PageLayout());
}

// QSaveFile replaces the file at path only on commit, so if layout throws partway, an existing
// file keeps its old content.
void TReport::SaveToPdf(const QString& path, const TProgress& progress) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw EReportError(
            QStringLiteral("The report cannot be saved as \"%1\": %2").arg(path, file.errorString()));
    }
    {
        // The writer and painter live in this block so that the PDF is finished before commit.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Habitra"));
        writer.setTitle(m_title);
        QPainter painter;
        const double dotsPerMm = TReportPainter::Begin(painter, writer, PageLayout());
        TReportGlyphs glyphs(painter);
        bool first = true;
        // Pages are painted one at a time as they are laid out. A new page is started before every
        // page except the first.
        TReportLayout(*this, progress).Run([&](TReportPage&& page) {
            if (!first) {
                writer.newPage();
            }
            first = false;
            TReportPainter::PaintPage(painter, page, dotsPerMm, glyphs);
        });
        painter.end(); // an empty report is one blank page
    }
    if (!file.commit()) {
        throw EReportError(
            QStringLiteral("The report cannot be saved as \"%1\": %2").arg(path, file.errorString()));
    }
}

// The pages and printer are freed at the end of this block, before the trim below runs.
void TReport::Preview(const TProgress& progress) {
    {
        const std::vector<TReportPage> pages = Layout(progress);
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setPageLayout(PageLayout());
        printer.setCopyCount(1);
        printer.setDocName(m_title);
        const QPageLayout layout = PageLayout();
        TPlatform::Instance().PrintPreview(printer, [&pages, &layout](QPrinter& target) {
            // A painting error is shown here rather than carried out through the platform's
            // preview call.
            ErrorDisplay::Guarded([&] { TReportPainter::Paint(target, pages, layout); });
        });
    }
    // A long list leaves hundreds of megabytes of freed pages behind; the allocator keeps them unless
    // told to give them back.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
