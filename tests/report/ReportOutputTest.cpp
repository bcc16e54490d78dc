/*
 * Tests what reports put on screen and in PDF files, and how they fail or stop before anything is
 * shown. Each test installs the report fonts, builds a page or a whole report through
 * TReportFixture, and draws it with TReportPainter, Preview or SaveToPdf. Output is checked
 * against a separately drawn reference, or read back through PdfText and PdfPicture with poppler's
 * tools. Preview tests put a TPdfPreviewPlatform in place with TPlatformScope, so the preview
 * becomes a PDF in a temporary folder and its Previews counter shows whether it ran. The failure
 * and cancel tests then check that no file is left and that the table keeps its record and its
 * enabled controls.
 */
#include "ReportFixture.h"
#include "TestRegistry.h"
#include "report/ReportDataField.h"
#include "report/ReportError.h"
#include "report/ReportExpression.h"
#include "report/ReportFonts.h"
#include "report/ReportImage.h"
#include "report/ReportPainter.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

// The preview, PDF output, fonts and failures before anything is shown.
class TReportOutputTest : public QObject {
    Q_OBJECT

private slots:
    // Install must run before the lookup; the test expects a request for Arial to resolve to the
    // Liberation Sans family.
    void ArialResolvesToItsMetricTwin() {
        ReportFonts::Install();
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"), 10)).family(), QStringLiteral("Liberation Sans"));
    }

    // The painter keeps the font and pen of one text for the next when they are equal: each text must
    // still look exactly as it does when drawn alone, whatever was drawn before it.
    void EachTextKeepsItsOwnFontAndColour() {
        ReportFonts::Install();
        // Each call makes a new style object, so the first two entries are equal in value but are
        // different objects. A LineHeight of 5 mm matches each item's 5 mm height.
        const auto style = [](const QColor& colour, bool bold, Qt::Alignment alignment) {
            auto made = std::make_shared<TReportStyle>();
            made->Font = QFont(QStringLiteral("Arial"), 10);
            made->Font.setBold(bold);
            made->FontColor = colour;
            made->Alignment = alignment;
            made->LineHeight = 5;
            return made;
        };
        // Equal looks in styles of their own, a colour change alone, a font change alone, and back.
        const std::vector<std::shared_ptr<TReportStyle>> styles = {
            style(Qt::black, false, Qt::AlignLeft), style(Qt::black, false, Qt::AlignLeft),
            style(Qt::red, false, Qt::AlignLeft),   style(Qt::red, true, Qt::AlignRight),
            style(Qt::black, true, Qt::AlignLeft),  style(Qt::black, false, Qt::AlignHCenter),
        };
        TReportPage page;
        // Each text gets a 10 mm band, so six styles give an 80 x 60 mm page.
        page.Size = QSizeF(80, 10.0 * double(styles.size()));
        for (size_t i = 0; i < styles.size(); ++i) {
            TReportItem item;
            // Item i lies inside band i. For example, item 3 spans y 32 to 37 mm within the band
            // from 30 to 40 mm.
            item.Rect = QRectF(5, 2 + 10.0 * double(i), 60, 5);
            item.Text = QStringLiteral("Wergeland %1").arg(i);
            item.Style = styles[i];
            page.Items.push_back(item);
        }
        const double dpi = 150;
        const QImage together = TReportPainter::Render(page, dpi);
        // 150 dpi / 25.4 gives about 5.906 dots per millimetre.
        const double dotsPerMm = dpi / 25.4;
        for (size_t i = 0; i < page.Items.size(); ++i) {
            // The copy keeps the page size but holds only item i, so no earlier text can leave its
            // font or pen behind.
            TReportPage alone = page;
            alone.Items = {page.Items[i]};
            const QRectF mm(0, 10.0 * double(i), page.Size.width(), 10);
            // Millimetres are rounded to pixels. For i = 2 the band starts at round(20 × 5.906) =
            // 118, is 59 pixels high and 472 wide.
            const QRect band(qRound(mm.left() * dotsPerMm), qRound(mm.top() * dotsPerMm),
                             qRound(mm.width() * dotsPerMm), qRound(mm.height() * dotsPerMm));
            const QImage expected = TReportPainter::Render(alone, dpi).copy(band);
            // A band that drew nothing would compare equal trivially, so the lone text must first
            // differ from an empty image of the same size.
            QVERIFY2(expected != QImage(expected.size(), expected.format()), "the text drew nothing");
            QVERIFY2(together.copy(band) == expected, qPrintable(QStringLiteral("text %1 differs").arg(i)));
        }
    }

    // A PDF's plain lines are drawn as glyph runs without the shaper, gathered over the page until the
    // pen changes or something is drawn on top: each must read and look as the shaper draws it, and a
    // line it cannot draw so must still be drawn.
    void PdfLinesLookAsTheShaperDrawsThem_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("clipped");
        QTest::addColumn<bool>("covered");
        const int left = Qt::AlignLeft;
        const int right = Qt::AlignRight;
        // Each row gives the text, its alignment, boldness, whether its box cuts it off and
        // whether a fill is drawn over it after it.
        QTest::newRow("left, kerned pairs")
            << QStringLiteral("AVATAR Tå To. Wa Ærø") << left << false << false << false;
        QTest::newRow("right, an amount")
            << QStringLiteral("12.345.678,90") << right << false << false << false;
        QTest::newRow("centred, bold")
            << QStringLiteral("Side 17") << int(Qt::AlignHCenter) << true << false << false;
        QTest::newRow("right, bold, two lines")
            << QStringLiteral("Kr 1.234,50\nVærdi") << right << true << false << false;
        // Clipped rows get a 40 mm box, too narrow for this text, so the drawing must stop at the
        // box edge.
        QTest::newRow("cut at the box") << QStringLiteral("Fabrikat LTÅ ff fi fl Genstand nummer 123456789")
                                        << left << false << true << false;
        QTest::newRow("half covered by a fill drawn after it")
            << QStringLiteral("Genstand nummer 42 Ærø") << left << false << false << true;
        // These last rows hold a fallback glyph, a combining accent and right-to-left letters,
        // which a plain glyph run may not be able to draw. They must still come out as the shaper
        // draws them.
        QTest::newRow("a glyph from a fallback font")
            << QStringLiteral("Vase 漢字 Ming") << left << false << false << false;
        QTest::newRow("a combining mark")
            << QStringLiteral("Cafe\u0301 Noir") << right << false << false << false;
        QTest::newRow("right to left")
            << QStringLiteral("Lampe \u05e9\u05dc\u05d5\u05dd") << left << false << false << false;
    }

    void PdfLinesLookAsTheShaperDrawsThem() {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(bool, bold);
        QFETCH(bool, clipped);
        QFETCH(bool, covered);
        ReportFonts::Install();
        const auto style = [](bool boldFont, Qt::Alignment align, const QColor& colour) {
            auto made = std::make_shared<TReportStyle>();
            made->Font = QFont(QStringLiteral("Arial"), 10);
            made->Font.setBold(boldFont);
            made->FontColor = colour;
            made->Alignment = align;
            // Black text gets no background and so is plain text. Any other colour gets a yellow
            // background, so the red sum line and the blue fill both paint yellow rectangles.
            made->Background = colour == Qt::black ? QColor() : QColor(Qt::yellow);
            made->LineHeight = 5;
            return made;
        };
        const auto textItem = [](const QString& lines, const QRectF& rect,
                                 std::shared_ptr<TReportStyle> look) {
            TReportItem item;
            item.Rect = rect;
            item.Text = lines;
            item.Style = std::move(look);
            return item;
        };
        // The first and last texts share this style object, so only the red line between them
        // changes the pen.
        const auto rowStyle = style(bold, Qt::Alignment(alignment), Qt::black);
        TReportPage page;
        page.Size = QSizeF(100, 40);
        // The box is 12 mm high, which holds two 5 mm lines. The width is 40 mm when clipped and
        // 90 mm otherwise.
        page.Items.push_back(textItem(text, QRectF(5, 3, clipped ? 40 : 90, 12), rowStyle));
        page.Items.back().Overflows = clipped;
        if (covered) {
            TReportItem fill;
            fill.Kind = rikFill;
            // The fill spans x 30 to 95 mm and y 3 to 7 mm, so it covers the top part of the first
            // text's first line.
            fill.Rect = QRectF(30, 3, 65, 4);
            fill.Style = style(false, Qt::AlignLeft, Qt::blue);
            page.Items.push_back(fill);
        }
        // Another pen and a background between two texts of the same font.
        page.Items.push_back(textItem(QStringLiteral("Sum 1.234,50"), QRectF(5, 20, 90, 5),
                                      style(false, Qt::AlignRight, Qt::red)));
        page.Items.push_back(textItem(QStringLiteral("Kr 99,00"), QRectF(5, 28, 90, 5), rowStyle));

        // Both PDFs use the same layout, so their pages and coordinates match.
        const QPageLayout layout = TReportPainter::PageLayout(page.Size, QPageLayout::Portrait);
        QTemporaryDir dir;
        const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
        {
            // The writer is destroyed at the closing brace, which finishes the file before poppler
            // reads it.
            QPdfWriter writer(ours);
            TReportPainter::Paint(writer, {page}, layout);
        }
        // The same page through the painter's own text drawing, item by item.
        const QString shaped = dir.filePath(QStringLiteral("shaped.pdf"));
        {
            QPdfWriter writer(shaped);
            QPainter painter;
            // Begin returns the device's dots per millimetre, which scales every millimetre
            // rectangle below.
            const double dotsPerMm = TReportPainter::Begin(painter, writer, layout);
            for (const TReportItem& item : page.Items) {
                const TReportStyle& look = *item.Style;
                const QRectF box(item.Rect.left() * dotsPerMm, item.Rect.top() * dotsPerMm,
                                 item.Rect.width() * dotsPerMm, item.Rect.height() * dotsPerMm);
                // Fills and backgrounds are painted in item order before each item's text, so a
                // later fill lies over earlier text.
                if (item.Kind == rikFill || look.Background.isValid()) {
                    painter.fillRect(box, look.Background);
                }
                if (item.Kind == rikFill) {
                    continue;
                }
                painter.save();
                painter.setFont(look.Font);
                painter.setPen(look.FontColor);
                // Clipping applies only to items marked Overflows, which matches the clipped row.
                if (item.Overflows) {
                    painter.setClipRect(box);
                }
                // The ascent is measured on the writer, so it is in device units like the box.
                // Adding it to the line's top gives the baseline.
                const double ascent = QFontMetricsF(look.Font, &writer).ascent();
                QRectF lineBox(box.left(), box.top(), box.width(), look.LineHeight * dotsPerMm);
                for (const QString& line : item.Lines()) {
                    // Left-aligned lines are drawn at a baseline point; other alignments go
                    // through the rectangle overload as single lines. Each line moves down by
                    // LineHeight millimetres.
                    if (look.Alignment == Qt::AlignLeft) {
                        painter.drawText(QPointF(lineBox.left(), lineBox.top() + ascent), line);
                    } else {
                        painter.drawText(lineBox, int(look.Alignment) | Qt::AlignTop | Qt::TextSingleLine,
                                         line);
                    }
                    lineBox.translate(0, look.LineHeight * dotsPerMm);
                }
                painter.restore();
            }
        }
        bool ran = false;
        // The extracted text must match first; then the page rendered at 300 dpi must match pixel
        // for pixel.
        QCOMPARE(PdfText(ours, &ran), PdfText(shaped, &ran));
        QVERIFY2(ran, "pdftotext (poppler-utils) could not read the PDF");
        const QImage drawn = PdfPicture(ours, 300);
        QVERIFY2(!drawn.isNull(), "pdftoppm (poppler-utils) could not render the PDF");
        QVERIFY2(drawn != QImage(drawn.size(), drawn.format()), "the text drew nothing");
        QVERIFY(drawn == PdfPicture(shaped, 300));
    }

    void PreviewRendersPagesThatPdftotextReads() {
        TReportFixture fixture;
        // The 45 values are 100000 + i cents, that is 1000.01 to 1000.45 kroner.
        for (int i = 1; i <= 45; ++i) {
            fixture.AddItem(QStringLiteral("Genstand %1").arg(i), 100000 + i, QStringLiteral("Møbler"),
                            QStringLiteral("Ærø Møbler"));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.pdf"));
        auto platform = std::make_unique<TPdfPreviewPlatform>(path);
        // The raw pointer is kept because ownership moves into the scope, and the Previews counter
        // is read after Preview.
        TPdfPreviewPlatform* preview = platform.get();
        TPlatformScope scope(std::move(platform));
        auto report = TReportFixture::ListReport(fixture.Table(), TFormatSettings::Danish());
        report->SetTitle(QStringLiteral("Møbler"));
        report->Preview();
        QCOMPARE(preview->Previews, 1);

        bool ran = false;
        const QString text = PdfText(path, &ran);
        QVERIFY2(ran, "pdftotext (poppler-utils) could not read the PDF");
        // pdftotext ends each page with a form feed, so two form feeds mean two pages.
        QCOMPARE(text.count(QLatin1Char('\f')), 2); // two pages
        const QString firstPage = text.section(QLatin1Char('\f'), 0, 0);
        const QString secondPage = text.section(QLatin1Char('\f'), 1, 1);
        // The first line of the first page must be the title set above.
        QCOMPARE(firstPage.section(QLatin1Char('\n'), 0, 0).trimmed(), QStringLiteral("Møbler"));
        // "Genstand 1 " ends in a space so that "Genstand 10" to "Genstand 19" cannot satisfy it.
        // "1000,01" is the first item's 100001 cents.
        for (const QString& expected :
             {QStringLiteral("Beskrivelse"), QStringLiteral("Købsdato"), QStringLiteral("Værdi"),
              QStringLiteral("Genstand 1 "), QStringLiteral("Ærø Møbler"), QStringLiteral("1000,01"),
              QStringLiteral("01-03-2004"), QStringLiteral("Side 1")}) {
            QVERIFY2(firstPage.contains(expected),
                     qPrintable(expected + QStringLiteral(" missing from:\n") + firstPage));
        }
        // 39 rows of 1000 plus 1..39 øre on the first page; the grand total on the second.
        QVERIFY2(firstPage.contains(QStringLiteral("Kr 39.007,80")), qPrintable(firstPage));
        QVERIFY(secondPage.contains(QStringLiteral("Genstand 45")));
        QVERIFY(secondPage.contains(QStringLiteral("Side 2")));
        // The grand total is 45 × 1000 kr plus 1 + … + 45 = 1035 øre, which gives 45.010,35.
        QVERIFY(secondPage.contains(QStringLiteral("Kr 45.010,35")));
        QVERIFY(secondPage.contains(QStringLiteral("Beskrivelse"))); // column header on every page
    }

    void FailuresStopBeforeThePreview_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        // Each row names the fault to inject and a piece of text the error message must contain.
        QTest::newRow("unknown field") << QStringLiteral("field") << QStringLiteral("\"Farve\"");
        QTest::newRow("bad expression") << QStringLiteral("expression") << QStringLiteral("\"Avg(Vaerdi)\"");
        QTest::newRow("text summed") << QStringLiteral("text sum")
                                     << QStringLiteral("\"Fabrikat\" holds text");
        QTest::newRow("closed table") << QStringLiteral("closed") << QStringLiteral("is not open");
        QTest::newRow("no picture") << QStringLiteral("picture") << QStringLiteral("\"QRImage1\"");
    }
    void FailuresStopBeforeThePreview() {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        TReportFixture fixture;
        // The make "ikke et tal" makes Fabrikat a text column, which the "text sum" row relies on.
        fixture.AddItem(QStringLiteral("Sofa"), 100, QStringLiteral("Møbler"), QStringLiteral("ikke et tal"));
        auto report = TReportFixture::ListReport(fixture.Table(), TFormatSettings::Danish());
        TReportBand& footer = *report->Band(rbPageFooter);
        if (fault == QLatin1String("field")) {
            // Farve is not a column of the table.
            footer.Add<TReportDataField>(QStringLiteral("Extra"), QStringLiteral("Farve"));
        } else if (fault == QLatin1String("expression")) {
            footer.Add<TReportExpression>(QStringLiteral("Extra"), QStringLiteral("Avg(Vaerdi)"));
        } else if (fault == QLatin1String("text sum")) {
            footer.Add<TReportExpression>(QStringLiteral("Extra"), QStringLiteral("Sum(Fabrikat)"));
        } else if (fault == QLatin1String("closed")) {
            // The table is closed after the report is built, so the failure can only come from
            // Preview.
            fixture.Table().Close();
        } else {
            report->AddBand(rbPage, 0).Add<TReportImage>(QStringLiteral("QRImage1"));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fejl.pdf"));
        auto platform = std::make_unique<TPdfPreviewPlatform>(path);
        TPdfPreviewPlatform* preview = platform.get();
        TPlatformScope scope(std::move(platform));
        // Preview must throw EReportError; returning normally fails the test.
        try {
            report->Preview();
            QFAIL("the report did not fail");
        } catch (const EReportError& error) {
            QVERIFY2(error.Message().contains(message), qPrintable(error.Message()));
        }
        // After the throw, no preview has run, no file exists and the table's controls are enabled
        // again.
        QCOMPARE(preview->Previews, 0);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!fixture.Table().ControlsDisabled());
    }

    // Stopped on its first or third page, a PDF leaves nothing behind: no file, an earlier file of the
    // same name untouched, the table on the record it was on. Run to its end it reports every record.
    void CancelledPdfLeavesNoFileAndTheTableWhereItWas_data() {
        // stopAtCall is the progress call that returns false; 0 never stops the run.
        QTest::addColumn<int>("stopAtCall");
        QTest::addColumn<bool>("earlierFile");
        QTest::newRow("before the first page") << 1 << false;
        QTest::newRow("after two pages") << 3 << false;
        QTest::newRow("over an earlier file") << 3 << true;
        QTest::newRow("not stopped") << 0 << true;
    }
    void CancelledPdfLeavesNoFileAndTheTableWhereItWas() {
        QFETCH(int, stopAtCall);
        QFETCH(bool, earlierFile);
        TReportFixture fixture;
        for (int i = 1; i <= 130; ++i) { // four pages
            fixture.AddItem(QStringLiteral("Genstand %1").arg(i), 100 * i);
        }
        TTable& table = fixture.Table();
        // Moving off the first record lets the test see whether the report puts the table back on
        // its record.
        table.MoveBy(16);
        const int recNo = table.RecNo();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.pdf"));
        const QByteArray earlier("an earlier list");
        if (earlierFile) {
            // The earlier file is written and closed when this block ends, before the report runs.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        auto report = TReportFixture::ListReport(table, TFormatSettings::Danish());
        int calls = 0;
        QList<int> done;
        QSet<int> totals;
        // The callback receives the records done and the total. It returns false on call number
        // stopAtCall, while a value of 0 lets every call return true.
        const auto progress = [&](int records, int total) {
            done << records;
            totals << total;
            return ++calls != stopAtCall;
        };
        if (stopAtCall == 0) {
            // A full run reports 0 first and 130 last, always with 130 as the total, and its
            // counts never go down.
            report->SaveToPdf(path, progress);
            QCOMPARE(done.front(), 0);
            QCOMPARE(done.back(), 130);
            QCOMPARE(totals, QSet<int>{130});
            QVERIFY(std::is_sorted(done.begin(), done.end()));
            bool ran = false;
            QVERIFY(PdfText(path, &ran).contains(QStringLiteral("Genstand 130")));
            QVERIFY(ran);
            return;
        }
        // A stopped run throws EReportCancelled after exactly stopAtCall calls and leaves the
        // table on the record it was on.
        QVERIFY_THROWS_EXCEPTION(EReportCancelled, report->SaveToPdf(path, progress));
        QCOMPARE(calls, stopAtCall);
        QCOMPARE(table.RecNo(), recNo);
        QVERIFY(!table.ControlsDisabled());
        QFile file(path);
        QCOMPARE(file.exists(), earlierFile);
        if (earlierFile) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), earlier);
        }
        // The folder holds only the earlier file, or nothing, so no temporary or partial file is
        // left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 earlierFile ? QStringList{"liste.pdf"} : QStringList{});
    }
};

HABITRA_TEST(TReportOutputTest)
#include "ReportOutputTest.moc"
