/*
 * Tests the semicolon-separated text export against item tables built by the fixture. Each test
 * exports to an in-memory buffer or to a device that stops taking bytes, then compares whole bytes
 * or single lines. The tests cover quoting and trimming, number, date and currency formatting
 * under different regional settings, and export settings. They check that reading the file
 * directly and walking the table's cursor write the same bytes, and that errors leave the table as
 * it was.
 */
#include "ExportFixture.h"
#include "TestRegistry.h"
#include "export/DataExportASCII.h"
#include "export/ExportError.h"
#include "store/DataSource.h"
#include "store/NumberFormat.h"
#include "store/Schema.h"
#include "store/Sqlite.h"

#include <QBuffer>
#include <QTest>

namespace {
// The exported columns in table order; TItem carries one more value, the eighth, which belongs to
// a field that is not exported.
const QStringList ExportedNames = {"Beskrivelse", "Fabrikat", "Model", "Identifikation", "Kobssted",
                                   "Kobsdato",    "Vaerdi",   "Foto",  "Kategori"};

QByteArray ExportToBytes(TDataExportASCII& exporter) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    exporter.ExportTo(buffer);
    return buffer.data();
}

// A data line with "" everywhere except one column.
QString LineWith(const QString& field, const QString& cell) {
    QStringList cells;
    for (const QString& name : ExportedNames) {
        // A cell with no value is written as a pair of quotes.
        cells << (name == field ? cell : QStringLiteral("\"\""));
    }
    return cells.join(QLatin1Char(';'));
}

// Takes fewer bytes than it is given once its room is used up.
class TFailingDevice : public QIODevice {
public:
    explicit TFailingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    QByteArray Written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // With room 50 and 40 bytes written, a 30-byte write takes 10 and returns 10, which is
        // less than asked.
        const qint64 taken = std::min(size, m_room - qint64(Written.size()));
        Written.append(data, taken);
        return taken;
    }

private:
    qint64 m_room;
};
} // namespace

class DataExportTest : public QObject {
    Q_OBJECT
private slots:
    // Traces two items through a whole export. Blanks and control codes around texts are trimmed
    // and quotes are doubled. A semicolon stays inside its quoted cell. 123456750 hundredths
    // become "1.234.567,50" and picture number 1234 becomes "1.234". The note is not written. Each
    // Danish letter takes one byte, and lines end in CR LF. The second item shows that null dates
    // and numbers become empty quoted cells.
    void WholeFile() {
        TItemTable items;
        items.Add({QStringLiteral("  Stol \"Arne\"  "), QStringLiteral("Fritz; Hansen"), QString(),
                   QStringLiteral(" \tX1\r\n"), QString::fromUtf8("Bøger & æøå"), QDate(2024, 3, 5),
                   123456750, QStringLiteral("note\nmed \"citat\""), 1234, QString::fromUtf8("Møbler")});
        items.Add({QStringLiteral("Tom"),
                   {},
                   {},
                   {},
                   {},
                   QDate(),
                   std::nullopt,
                   {},
                   std::nullopt,
                   QString::fromUtf8("Møbler")});
        auto exporter = MakeExporter(items.Table());
        const QByteArray expected =
            "\"Beskrivelse\";\"Fabrikat\";\"Model\";\"Identifikation\";\"Kobssted\";\"Kobsdato\";\"Vaerdi\";"
            "\"Foto\";\"Kategori\"\r\n"
            "\"Stol \"\"Arne\"\"\";\"Fritz; Hansen\";\"\";\"X1\";\"B\xf8ger & \xe6\xf8\xe5\";\"05-03-2024\";"
            "\"1.234.567,50\";\"1.234\";\"M\xf8"
            "bler\"\r\n"
            "\"Tom\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"M\xf8"
            "bler\"\r\n";
        QCOMPARE(ExportToBytes(*exporter), expected);
    }

    void Cells_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("cell");
        QTest::newRow("quote doubled") << "Beskrivelse" << QVariant(QString::fromUtf8("12\" skærm"))
                                       << QString::fromUtf8("\"12\"\" skærm\"");
        // Two quotes become four inside the cell's own quotes, six in all.
        QTest::newRow("only quotes") << "Model" << QVariant(QStringLiteral("\"\"")) << "\"\"\"\"\"\"";
        QTest::newRow("semicolon kept") << "Fabrikat" << QVariant(QStringLiteral("a;b")) << "\"a;b\"";
        // Only the ends are trimmed; blanks inside the text are kept.
        QTest::newRow("blanks trimmed") << "Kobssted" << QVariant(QStringLiteral("  a  b  ")) << "\"a  b\"";
        // Tabs, line feeds and other codes below 0x20 at the ends are trimmed like blanks.
        QTest::newRow("control codes trimmed")
            << "Kategori" << QVariant(QStringLiteral("\t\x01x y\x1f\n")) << "\"x y\"";
        QTest::newRow("grouped value") << "Vaerdi" << QVariant(qint64(123456750)) << "\"1.234.567,50\"";
        // Values are hundredths: 5 is "0,05" and 100000 is "1.000,00".
        QTest::newRow("small value") << "Vaerdi" << QVariant(qint64(5)) << "\"0,05\"";
        QTest::newRow("zero value") << "Vaerdi" << QVariant(qint64(0)) << "\"0,00\"";
        QTest::newRow("negative value") << "Vaerdi" << QVariant(qint64(-123456)) << "\"-1.234,56\"";
        QTest::newRow("whole value") << "Vaerdi" << QVariant(qint64(100000)) << "\"1.000,00\"";
        QTest::newRow("picture number") << "Foto" << QVariant(qint64(1234)) << "\"1.234\"";
        QTest::newRow("picture zero") << "Foto" << QVariant(qint64(0)) << "\"0\"";
        // A picture number that does not fit 32 bits comes out as "0".
        QTest::newRow("picture beyond 32 bits") << "Foto" << QVariant(qint64(3000000000)) << "\"0\"";
        QTest::newRow("date") << "Kobsdato" << QVariant(QDate(1999, 12, 31)) << "\"31-12-1999\"";
        // A null date gives an empty quoted cell.
        QTest::newRow("no date") << "Kobsdato" << QVariant() << "\"\"";
    }
    void Cells() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, cell);
        TItemTable items;
        TTable& table = items.Table();
        table.Append();
        // Only the one field gets a value; every other cell of the line must be empty.
        table.FieldByName(field)->SetValue(value);
        table.Post();
        auto exporter = MakeExporter(table);
        const QStringList lines = Lines(ExportToBytes(*exporter));
        // One caption line and one data line.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1), LineWith(field, cell));
    }

    void RegionalSettingsDecideNumbersAndDates() {
        TItemTable items;
        TTable& table = items.Table();
        // The table's format settings change while it is closed and apply once it is opened again.
        table.Close();
        table.SetFormatSettings(TFormatSettings::English());
        table.Open();
        items.Add({QStringLiteral("x"), {}, {}, {}, {}, QDate(2024, 3, 5), 123456750, {}, 98765, {}});
        TDataExportASCII exporter(TFormatSettings::English());
        exporter.SetDataSet(&table);
        const QStringList lines = Lines(ExportToBytes(exporter));
        // English settings give dd/MM/yyyy dates, comma grouping and a point before the decimals.
        QCOMPARE(lines.value(1), QStringLiteral("\"x\";\"\";\"\";\"\";\"\";\"05/03/2024\";\"1,234,567.50\";"
                                                "\"98,765\";\"\""));
    }

    // A date cell is its field's text formatted in the column's pattern; where that text is already in
    // the pattern and reads back as written, the export passes it on. Either way the cells must be what
    // formatting the text gives, whatever the regional patterns of the table and of the export are.
    void DateCellsAreTheFieldTextFormatted_data() {
        QTest::addColumn<QString>("tablePattern");
        QTest::addColumn<QString>("exportPattern");
        QTest::addColumn<QString>("columnPattern"); // empty: the export's own
        // The table's texts and the export use the same pattern here, so cells may pass the text
        // through unchanged.
        for (const char* pattern :
             {"dd-MM-yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd/MM/yy", "d. MMMM yyyy", "MM-yyyy"}) {
            QTest::newRow(pattern) << QString::fromLatin1(pattern) << QString::fromLatin1(pattern)
                                   << QString();
        }
        // The table writes month first while the export expects day first, so the cells must still
        // be what FormatText gives for the table's text.
        QTest::newRow("table and export differ") << "MM/dd/yyyy"
                                                 << "dd-MM-yyyy" << QString();
        // A column format equal to the table's pattern overrides the export's own pattern for that
        // column.
        QTest::newRow("column in the table's pattern, export in another") << "MM/dd/yyyy"
                                                                          << "dd-MM-yyyy"
                                                                          << "MM/dd/yyyy";
    }
    void DateCellsAreTheFieldTextFormatted() {
        QFETCH(QString, tablePattern);
        QFETCH(QString, exportPattern);
        QFETCH(QString, columnPattern);
        TFormatSettings tableSettings = TFormatSettings::Danish();
        tableSettings.ShortDateFormat = tablePattern;
        TFormatSettings exportSettings = TFormatSettings::Danish();
        exportSettings.ShortDateFormat = exportPattern;
        TItemTable items;
        TTable& table = items.Table();
        table.Close();
        table.SetFormatSettings(tableSettings);
        table.Open();
        // Leap days and a year with three digits test patterns where a short cut could misread the
        // text.
        const QList<QDate> dates = {QDate(2024, 3, 5), QDate(2024, 2, 29), QDate(1999, 12, 31),
                                    QDate(999, 1, 2), QDate(2000, 2, 29)};
        for (const QDate& date : dates) {
            items.Add({QStringLiteral("x"), {}, {}, {}, {}, date, std::nullopt, {}, std::nullopt, {}});
        }
        TDataExportASCII exporter(exportSettings);
        exporter.SetDataSet(&table);
        if (!columnPattern.isEmpty()) {
            exporter.UserFormats().insert(QStringLiteral("Kobsdato"), columnPattern);
        }
        const QStringList lines = Lines(ExportToBytes(exporter));
        QCOMPARE(lines.size(), dates.size() + 1);
        const int dateColumn = int(ExportedNames.indexOf(QStringLiteral("Kobsdato")));
        for (int i = 0; i < dates.size(); ++i) {
            // The expected cell is what FormatText makes of the field's text as the table writes
            // it, under the pattern the column uses.
            const QString text = FormatDate(dates.at(i), tablePattern);
            const QString cell = TDataExportFormatText::FormatText(
                ectDate, columnPattern.isEmpty() ? exportPattern : columnPattern, text, exportSettings);
            // Splitting at semicolons finds the date column because none of these date patterns
            // write one.
            QCOMPARE(lines.at(i + 1).split(QLatin1Char(';')).at(dateColumn), "\"" + cell + "\"");
        }
    }

    // The walk covers exactly the filtered set in its index order, and leaves the table on its last record
    // with the controls attached again.
    void WalksCurrentSelection() {
        TItemTable items;
        TTable& table = items.Table();
        // "Ur" is the only item outside the filtered category, so four of the five remain.
        for (const char* name : {"Cykel", "Bord", "Ur", "Anker", "Stol"}) {
            const QString category = QLatin1String(name) == QLatin1String("Ur") ? QStringLiteral("Andet")
                                                                                : QStringLiteral("Møbler");
            items.Add({QLatin1String(name), {}, {}, {}, {}, {}, std::nullopt, {}, std::nullopt, category});
        }
        table.SetIndexName(Schema::IndexBeskrivelse);
        table.SetFilter(QStringLiteral("Kategori = 'Møbler'"));
        table.SetFiltered(true);
        // Moving off the first record shows that the export starts at the first record of the set
        // anyway.
        table.Next();
        TDataSource source;
        source.SetDataSet(&table);
        int changes = 0;
        // Counts data-change notices reaching a data source attached to the table during the
        // export.
        source.OnDataChange = [&](TDataSource&, TField*) { ++changes; };
        auto exporter = MakeExporter(table);
        const QStringList lines = Lines(ExportToBytes(*exporter));
        QStringList names;
        for (const QString& line : lines.mid(1)) {
            names << line.section(QLatin1Char(';'), 0, 0);
        }
        // The description index orders the four alphabetically, unlike the order in which they
        // were added.
        QCOMPARE(names, QStringList({"\"Anker\"", "\"Bord\"", "\"Cykel\"", "\"Stol\""}));
        // After the walk the table stands on the last record of the filtered set.
        QCOMPARE(table.RecNo(), table.RecordCount());
        QCOMPARE(table.FieldByName(QStringLiteral("Beskrivelse"))->AsString(), QStringLiteral("Stol"));
        QVERIFY(!table.ControlsDisabled());
        // One refresh when the controls are attached again, none per record.
        QCOMPARE(changes, 1);
        QVERIFY(table.Filtered());
        QCOMPARE(table.IndexName(), Schema::IndexBeskrivelse);
    }

    // Dates recur across items; each line still gets its own, in every run.
    // The whole set is read straight from the file, a filtered one by walking the cursor: both write
    // the same bytes, in the order of the index in force, for texts the fast reading does not cover
    // too (long UTF-8 sequences, bytes that are no UTF-8, a number where text belongs), over a set that
    // the reading hands on in several blocks.
    void ReadingTheFileWritesWhatTheWalkWrites_data() {
        QTest::addColumn<QString>("index");
        // An empty index name means record order.
        QTest::newRow("record order") << QString();
        QTest::newRow("description index") << Schema::IndexBeskrivelse;
        QTest::newRow("category index") << Schema::IndexKategori;
    }
    void ReadingTheFileWritesWhatTheWalkWrites() {
        QFETCH(QString, index);
        TItemTable items;
        const QString category = QString::fromUtf8("Møbler");
        constexpr int count = 1300;
        // Descriptions count down while records count up, so the description index orders the rows
        // differently from record order. The moduli leave different fields empty on different
        // records.
        items.AddMany(count, [&](int i) {
            return TItem{QString::fromUtf8(i % 3 == 0 ? "  Ærø \"%1\"\t" : "Kaffe € — %1").arg(count - 1 - i),
                         i % 2 ? QString() : QStringLiteral("Fabrikat %1").arg(i % 5),
                         QStringLiteral("M"),
                         i % 4 ? QStringLiteral("\r\nX%1 ").arg(i) : QString(),
                         QString::fromUtf8("Bøger"),
                         i % 3 ? QDate(2000, 1, 1).addDays(i * 97) : QDate(),
                         i % 5 ? std::optional<qint64>(i * 12345) : std::nullopt,
                         {},
                         i % 7 ? std::optional<qint64>(i) : std::nullopt,
                         category};
        });
        {
            TSqliteDatabase db;
            db.Open(items.Table().FilePath());
            // Stores a number in a text column through a second connection, bypassing the table.
            db.Execute(QStringLiteral("UPDATE Habitra SET Model = 42 WHERE rowid = 2"));
            TSqliteStatement bad(db, QStringLiteral("UPDATE Habitra SET Fabrikat = ? WHERE rowid = 3"));
            // Binds bytes that are not valid UTF-8 as the text of row 3's maker field.
            bad.BindUtf8(1, QByteArrayView("\xe6\xc3\x28 \xf0\x9f\x98\x80"));
            bad.Execute();
        }
        TTable& table = items.Table();
        // The table reads its set again, so the changes made outside it are part of that set.
        table.Refresh();
        table.SetIndexName(index);
        auto exporter = MakeExporter(table);
        const QByteArray whole = ExportToBytes(*exporter);
        // Every item has this category, so the filtered set holds the same records, but it is
        // exported by walking the cursor.
        table.SetFilter(QStringLiteral("Kategori = '%1'").arg(category));
        table.SetFiltered(true);
        const QByteArray walked = ExportToBytes(*exporter);
        // The caption line plus all 1300 records.
        QCOMPARE(Lines(whole).size(), count + 1);
        QCOMPARE(whole, walked);
    }

    // Records another connection wrote after the table read its set are not the set's: they are left
    // out, as the walk leaves them out.
    void RecordsWrittenSinceTheSetWasReadAreLeftOut() {
        TItemTable items;
        items.Add({QStringLiteral("Stol"), {}, {}, {}, {}, {}, std::nullopt, {}, 1, QStringLiteral("A")});
        items.Add({QStringLiteral("Bord"), {}, {}, {}, {}, {}, std::nullopt, {}, 2, QStringLiteral("A")});
        {
            TSqliteDatabase db;
            db.Open(items.Table().FilePath());
            // This record is written by another connection after the table read its set.
            db.Execute(QStringLiteral("INSERT INTO Habitra (Beskrivelse, Kategori) VALUES ('Ny', 'A')"));
        }
        auto exporter = MakeExporter(items.Table());
        const QStringList lines = Lines(ExportToBytes(*exporter));
        // The caption line and the two records the table had read; "Ny" is not among them.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(1).startsWith(QStringLiteral("\"Stol\"")));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("\"Bord\"")));
    }

    void RecurringDates() {
        TItemTable items;
        // The same date twice, another date and a null date, so a date seen before must not be
        // reused for a different one.
        for (const QDate date : {QDate(2024, 3, 5), QDate(2023, 1, 2), QDate(2024, 3, 5), QDate()}) {
            items.Add({QStringLiteral("x"), {}, {}, {}, {}, date, std::nullopt, {}, std::nullopt, {}});
        }
        auto exporter = MakeExporter(items.Table());
        const QByteArray first = ExportToBytes(*exporter);
        QStringList dates;
        for (const QString& line : Lines(first).mid(1)) {
            dates << line.section(QLatin1Char(';'), 5, 5);
        }
        QCOMPARE(dates, QStringList({"\"05-03-2024\"", "\"02-01-2023\"", "\"05-03-2024\"", "\"\""}));
        // A second export must write the same bytes.
        QCOMPARE(ExportToBytes(*exporter), first);
    }

    void EmptySetWritesCaptionsOnly() {
        TItemTable items;
        items.Add(
            {QStringLiteral("x"), {}, {}, {}, {}, {}, std::nullopt, {}, std::nullopt, QStringLiteral("A")});
        // The filter matches no record.
        items.Table().SetFilter(QStringLiteral("Kategori = 'B'"));
        items.Table().SetFiltered(true);
        auto exporter = MakeExporter(items.Table());
        const QStringList lines = Lines(ExportToBytes(*exporter));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.at(0).startsWith(QStringLiteral("\"Beskrivelse\";")));
    }

    void PendingEditIsPosted() {
        TItemTable items;
        TTable& table = items.Table();
        items.Add({QStringLiteral("Gammel"), {}, {}, {}, {}, {}, std::nullopt, {}, std::nullopt, {}});
        // The edit is left pending, not posted.
        table.Edit();
        table.FieldByName(QStringLiteral("Beskrivelse"))->SetAsString(QStringLiteral("Ny"));
        auto exporter = MakeExporter(table);
        const QStringList lines = Lines(ExportToBytes(*exporter));
        // The export wrote the edited value.
        QCOMPARE(lines.value(1).section(QLatin1Char(';'), 0, 0), QStringLiteral("\"Ny\""));
        // The export posted the edit, leaving the table in browse state.
        QCOMPARE(table.State(), dsBrowse);
        table.Refresh();
        // After a refresh the value still reads "Ny", so the post reached the stored record.
        QCOMPARE(table.FieldByName(QStringLiteral("Beskrivelse"))->AsString(), QStringLiteral("Ny"));
    }

    void ClosedSourceFails() {
        TItemTable items;
        auto exporter = MakeExporter(items.Table());
        // The table is closed after the exporter was made and before the export runs.
        items.Table().Close();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        try {
            exporter->ExportTo(buffer);
            QFAIL("no error");
        } catch (const EExportError& error) {
            QCOMPARE(error.Message(), QStringLiteral("Export source (DataSet) is closed"));
        }
        // A failure still leaves the controls attached and writes nothing, not even the caption
        // line.
        QVERIFY(!items.Table().ControlsDisabled());
        QVERIFY(buffer.data().isEmpty());
    }

    // A failing write ends the loop with "Stream write error"; the controls are attached again and what
    // the device took stays.
    void ShortWrite_data() {
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("items");
        // The device takes no byte at all, so the first write already fails.
        QTest::newRow("nothing taken") << 0 << 1;
        QTest::newRow("part of the only block") << 50 << 1;
        // Two thousand items make the first 70000 bytes span whole blocks before the write fails.
        QTest::newRow("after whole blocks") << 70000 << 2000;
    }
    void ShortWrite() {
        QFETCH(int, room);
        QFETCH(int, items);
        TItemTable table;
        table.AddMany(items, [](int i) {
            return TItem{QStringLiteral("Genstand %1 med en lang beskrivelse").arg(i),
                         QStringLiteral("Fabrikat"),
                         {},
                         {},
                         {},
                         QDate(2020, 1, 1),
                         i * 100,
                         {},
                         i,
                         QStringLiteral("Bøger")};
        });
        auto exporter = MakeExporter(table.Table());
        TFailingDevice device(room);
        try {
            exporter->ExportTo(device);
            QFAIL("no error");
        } catch (const EExportError& error) {
            QCOMPARE(error.Message(), QStringLiteral("Stream write error"));
        }
        // The device keeps exactly what it took, up to its room.
        QCOMPARE(device.Written.size(), room);
        // The bytes kept are the start of the export; left(room) also covers rooms shorter than
        // the first caption.
        QVERIFY(device.Written.startsWith(QByteArray("\"Beskrivelse\"").left(room)));
        QVERIFY(!table.Table().ControlsDisabled());
    }

    // Header and footer lines, captions off, field choice and overrides, record window.
    void Settings_data() {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("header and footer") << 0
                                           << QStringList({"Top", "\"Beskrivelse\";\"Foto\"", "\"A\";\"1\"",
                                                           "\"B\";\"2\"", "\"C\";\"3\"", "Bund;"});
        QTest::newRow("no captions") << 1 << QStringList({"\"A\";\"1\"", "\"B\";\"2\"", "\"C\";\"3\""});
        QTest::newRow("caption and format overrides")
            << 2 << QStringList({"\"Navn\";\"Foto\"", "\"A\";\"001\"", "\"B\";\"002\"", "\"C\";\"003\""});
        QTest::newRow("skip and limit") << 3 << QStringList({"\"Beskrivelse\";\"Foto\"", "\"B\";\"2\""});
        QTest::newRow("current record only") << 4 << QStringList({"\"Beskrivelse\";\"Foto\"", "\"B\";\"2\""});
        QTest::newRow("no quoting") << 5 << QStringList({"Beskrivelse;Foto", "A;1", "B;2", "C;3"});
    }
    void Settings() {
        QFETCH(int, setting);
        QFETCH(QStringList, expected);
        TItemTable items;
        for (int i = 0; i < 3; ++i) {
            items.Add({QString(QLatin1Char('A' + i)), {}, {}, {}, {}, {}, std::nullopt, {}, i + 1, {}});
        }
        auto exporter = MakeExporter(items.Table());
        // The fields are listed as Foto first, yet the expected lines put Beskrivelse first, so
        // columns follow the table's order.
        exporter->SetExportedFields({"Foto", "Beskrivelse"});
        switch (setting) {
        case 0:
            exporter->SetHeader({"Top"});
            // The expected footer line "Bund;" ends in a semicolon, while the header line "Top"
            // does not.
            exporter->SetFooter({"Bund"});
            break;
        case 1:
            exporter->SetAllowCaptions(false);
            break;
        case 2:
            exporter->Captions().insert(QStringLiteral("Beskrivelse"), QStringLiteral("Navn"));
            // Pattern "000" pads picture number 1 to "001".
            exporter->UserFormats().insert(QStringLiteral("Foto"), QStringLiteral("000"));
            break;
        case 3:
            // Skipping one record and exporting one leaves only B.
            exporter->SetSkipRecCount(1);
            exporter->SetExportRecCount(1);
            break;
        case 4:
            items.Table().First();
            items.Table().Next();
            // With the cursor on B and no move to the first record, only B is exported.
            exporter->SetGoToFirstRecord(false);
            exporter->SetCurrentRecordOnly(true);
            break;
        case 5:
            exporter->SetCSVQuoteStrings(false);
            break;
        }
        QCOMPARE(Lines(ExportToBytes(*exporter)), expected);
    }

    void FormatText_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        const QString integer = QStringLiteral("#,###,##0");
        const QString number = QStringLiteral("#,###,##0.00");
        // Integer patterns group by thousands in the Danish settings: 1234567 gives "1.234.567".
        QTest::newRow("integer") << int(ectInteger) << integer << "1234567"
                                 << "1.234.567";
        QTest::newRow("integer negative") << int(ectInteger) << integer << "-1234"
                                          << "-1.234";
        // An unreadable integer gives "0", while an unreadable float gives an empty cell.
        QTest::newRow("integer not a number") << int(ectInteger) << integer << "12a"
                                              << "0";
        QTest::newRow("integer nine digits") << int(ectInteger) << integer << "999999999"
                                             << "999.999.999";
        // 2147483648 exceeds a 32-bit int and gives "0", while the big-integer type formats
        // 5000000000 in full.
        QTest::newRow("integer past int range") << int(ectInteger) << integer << "2147483648"
                                                << "0";
        // "-0" loses its sign, and leading zeros and a plus sign are dropped.
        QTest::newRow("integer minus zero") << int(ectInteger) << integer << "-0"
                                            << "0";
        QTest::newRow("integer leading zeros") << int(ectInteger) << integer << "007"
                                               << "7";
        QTest::newRow("integer plus sign") << int(ectInteger) << integer << "+12"
                                           << "12";
        QTest::newRow("bigint eighteen digits") << int(ectBigint) << integer << "-999999999999999999"
                                                << "-999.999.999.999.999.999";
        QTest::newRow("bigint") << int(ectBigint) << integer << "5000000000"
                                << "5.000.000.000";
        // Floats are rounded to the pattern's two decimals: 1234,565 gives 1.234,57.
        QTest::newRow("float rounded") << int(ectFloat) << number << "1234,565"
                                       << "1.234,57";
        QTest::newRow("float many digits") << int(ectFloat) << number << "0,123456789012345"
                                           << "0,12";
        // An exponent is read: 1,5E3 is 1500.
        QTest::newRow("float exponent") << int(ectFloat) << number << "1,5E3"
                                        << "1.500,00";
        // Grouping in a float's text makes it unreadable, so the cell is empty.
        QTest::newRow("float unreadable") << int(ectFloat) << number << "1.234,5"
                                          << "";
        QTest::newRow("float empty") << int(ectFloat) << number << ""
                                     << "";
        // The pattern's text before the number is kept: "kr. " plus the formatted amount.
        QTest::newRow("currency") << int(ectCurrency) << "kr. #,###,##0.00"
                                  << "1234,5"
                                  << "kr. 1.234,50";
        // A date text in the regional short form is rewritten in the column's pattern.
        QTest::newRow("date pattern") << int(ectDate) << "yyyy-MM-dd"
                                      << "05-03-2024"
                                      << "2024-03-05";
        // A day that does not exist, 31 February, gives an empty cell.
        QTest::newRow("date unreadable") << int(ectDate) << "dd-MM-yyyy"
                                         << "31-02-2024"
                                         << "";
        // A time pattern without seconds drops them: 13:45:10 gives 13:45.
        QTest::newRow("time") << int(ectTime) << "HH:mm"
                              << "13:45:10"
                              << "13:45";
        QTest::newRow("date-time") << int(ectDateTime) << "dd-MM-yyyy HH:mm"
                                   << "05-03-2024 13:45:10"
                                   << "05-03-2024 13:45";
        // Strings pass through unchanged whatever they look like.
        QTest::newRow("string unchanged") << int(ectString) << ""
                                          << "1234"
                                          << "1234";
    }
    void FormatText() {
        QFETCH(int, type);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QCOMPARE(
            TDataExportFormatText::FormatText(TExportColType(type), pattern, text, TFormatSettings::Danish()),
            cell);
    }

    // Dates in the regional short form are read by a short cut for plain patterns; every text must come
    // out as QDate reading and writing it would.
    void DateCellsReadAsQDateReads_data() {
        QTest::addColumn<QString>("shortDate");
        // The patterns include day-month order, year first, no separators, two-digit years, a
        // repeated day field and a month-year pattern.
        for (const char* pattern : {"dd-MM-yyyy", "yyyy-MM-dd", "dd.MM.yyyy", "d/M/yyyy", "dd/MM/yy",
                                    "ddMMyyyy", "dd MM yyyy", "MM-dd-yyyy", "dd-dd-yyyy", "MM-yyyy"}) {
            QTest::newRow(pattern) << QString::fromLatin1(pattern);
        }
    }
    void DateCellsReadAsQDateReads() {
        QFETCH(QString, shortDate);
        TFormatSettings settings = TFormatSettings::Danish();
        settings.ShortDateFormat = shortDate;
        QStringList texts;
        for (const QDate& date :
             {QDate(2024, 3, 5), QDate(1999, 12, 31), QDate(999, 1, 2), QDate(2024, 2, 29)}) {
            texts << date.toString(shortDate);
        }
        // Texts that must fail or read only in some patterns: no padding, an impossible day,
        // trailing characters, year 0, a month of 13, a date with a time, empty text and a letter
        // among the digits.
        texts << "05-03-2024"
              << "5-3-2024"
              << "31-02-2024"
              << "05-03-2024x"
              << "05-03-0000"
              << "2024-03-05"
              << "05-13-2024"
              << "05-03-2024 13:45:10"
              << ""
              << "0a-03-2024";
        for (const QString& text : std::as_const(texts)) {
            for (const char* output : {"yyyy-MM-dd", "d. MMMM yyyy", "dd/MM/yy"}) {
                const QString pattern = QString::fromLatin1(output);
                QString expected;
                // The expected cell is QDate's own reading of the text in the short pattern,
                // written out in the output pattern.
                const QDate date = QDate::fromString(text, shortDate);
                if (date.isValid()) {
                    expected = date.toString(pattern);
                } else {
                    const QDateTime dateTime =
                        QDateTime::fromString(text, shortDate + QLatin1Char(' ') + settings.LongTimeFormat);
                    expected = dateTime.isValid() ? dateTime.date().toString(pattern) : QString();
                }
                QCOMPARE(TDataExportFormatText::FormatText(ectDate, pattern, text, settings), expected);
            }
        }
    }

    void CurrencyFormatFollowsRegionalCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("format");
        // Code 0 puts the symbol first, 1 puts it last, and 2 and 3 do the same with a blank
        // between symbol and number.
        QTest::newRow("symbol first") << 0 << "kr.#,###,##0.00";
        QTest::newRow("symbol last") << 1 << "#,###,##0.00kr.";
        QTest::newRow("symbol blank first") << 2 << "kr. #,###,##0.00";
        QTest::newRow("symbol blank last") << 3 << "#,###,##0.00 kr.";
    }
    void CurrencyFormatFollowsRegionalCode() {
        QFETCH(int, code);
        QFETCH(QString, format);
        TFormatSettings settings = TFormatSettings::Danish();
        settings.CurrencyFormat = code;
        settings.ShortDateFormat = QStringLiteral("d/M/yyyy");
        settings.ShortTimeFormat = QStringLiteral("h.mm");
        const TExportFormats formats(settings);
        QCOMPARE(formats.CurrencyFormat, format);
        QCOMPARE(formats.DateFormat, QStringLiteral("d/M/yyyy"));
        // The date-time format is the short date, a space and the short time.
        QCOMPARE(formats.DateTimeFormat, QStringLiteral("d/M/yyyy h.mm"));
    }
};

HABITRA_TEST(DataExportTest)
#include "DataExportTest.moc"
