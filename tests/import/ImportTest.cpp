/*
 * Drives the import from input file to stored items, each test on a fresh fixture. A test writes a
 * file, builds a session that proposes the column mapping and conventions and gives each row a
 * status and problems, then writes the session and checks the outcome through SQL on the files or
 * against a second export. The helpers export a table, strip the picture-number column from an
 * export, and insert items directly to set up stored data.
 */
#include "ImportFixture.h"
#include "TestRegistry.h"

#include "export/DataExportASCII.h"
#include "import/ImportError.h"
#include "store/Schema.h"
#include "store/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTest>

// From a file to stored items: the mapping proposed from the headings, the checks before writing,
// duplicates, and one transaction with new picture numbers.
class TImportTest : public QObject {
    Q_OBJECT
private slots:
    void RoundTripThroughTheExport();
    void ProposesTheMappingFromHeadings();
    void InvalidRowsAreRefusedAndTheOthersImported();
    void TextsAreStoredAsTheFileWritesThem_data();
    void TextsAreStoredAsTheFileWritesThem();
    void DuplicatesAreSkippedUnlessAsked();
    void FixedCategoryAndConventionsChosenByTheUser();
    void CancelWritesNothing();
    void FailedWriteLeavesTheRegisterAsItWas();
};

namespace {
// Runs the ASCII export of the table with Danish settings into path and returns the bytes written,
// so a test can compare exports or import one.
QByteArray Export(TTable& table, const QString& path) {
    TDataExportASCII exporter(TFormatSettings::Danish());
    exporter.SetDataSet(&table);
    exporter.SetShowFile(false);
    exporter.SetFileName(path);
    exporter.RunExport();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The lines of an export without the picture-number column (the last but one).
QStringList WithoutFoto(const QByteArray& bytes) {
    QStringDecoder decoder("windows-1252");
    // Split on CRLF; the empty entry after the last line ending has no separator and passes
    // through unchanged.
    QStringList lines = QString(decoder(bytes)).split(QStringLiteral("\r\n"));
    for (QString& line : lines) {
        const qsizetype last = line.lastIndexOf(QStringLiteral("\";\""));
        // The last two ";" separators bound the second-to-last field, and removing from the
        // earlier up to the later drops that field and one separator. For "a";"7";"Kat", last is 6
        // and before is 2, and remove(2, 4) leaves "a";"Kat". A line with fewer than two
        // separators is left as it is.
        const qsizetype before = last > 0 ? line.lastIndexOf(QStringLiteral("\";\""), last - 1) : -1;
        if (before >= 0) {
            line.remove(before, last - before);
        }
    }
    return lines;
}

void Insert(TTable& table, const QStringList& values) {
    table.Append();
    const QStringList names{"Beskrivelse", "Fabrikat", "Model", "Identifikation", "Kobssted",
                            "Kobsdato",    "Vaerdi",   "Foto",  "Kategori"};
    // Values go to fields by position in names, so Notater is never set and values past the ninth
    // are ignored; an empty string leaves its field as Append gave it.
    for (int i = 0; i < names.size() && i < values.size(); ++i) {
        if (!values[i].isEmpty()) {
            table.FieldByName(names[i])->SetAsString(values[i]);
        }
    }
    table.Post();
}
} // namespace

void TImportTest::RoundTripThroughTheExport() {
    TImportFixture source;
    // The items hold a quote, a semicolon, commas, a negative amount and a leap day, which must
    // come back unchanged through export and import.
    Insert(source.Items(), {"Chatol \"mahogni\"", "Ukendt; dansk", "Empire", "A-1", "Arvet", "01-02-1995",
                            "12345,5", "7", "Antikviteter"});
    Insert(source.Items(),
           {"Kongens Fald", "Johannes V. Jensen", "Gyldendal", "978-87", "", "", "", "1234", "Bøger"});
    Insert(source.Items(), {"Sofa", "", "", "", "IKEA, Taastrup", "31-12-2024", "-250", "12", "Møbler"});
    Insert(source.Items(),
           {"Æbleskivepande", "Scanpan", "", "", "", "29-02-2024", "1234567,89", "", "Værktøj"});
    Insert(source.Items(), {"Radio", "B&O", "Beosound", "SN 1", "", "", "0", "99", "Radio/TV/Video"});
    const QByteArray first =
        Export(source.Items(), QDir(source.DataPath()).filePath(QStringLiteral("../first.txt")));

    TImportFixture target;
    const QString file = target.WriteFile(QStringLiteral("first.txt"), first);
    const TImportSession session = target.Session(file);
    QCOMPARE(session.Separator(), QLatin1Char(';'));
    QCOMPARE(session.Mapping().HasHeadings, true);
    // Every export column maps to its field except the Foto one, since Session keeps Foto out of
    // the importable fields.
    QCOMPARE(session.Mapping().ColumnFields,
             (QStringList{"Beskrivelse", "Fabrikat", "Model", "Identifikation", "Kobssted", "Kobsdato",
                          "Vaerdi", "", "Kategori"}));
    const TImportResult result = target.Write(session);
    QCOMPARE(result.Imported, 5);
    // The writer takes one new picture number per item from the empty counter, so the five items
    // get 1 to 5.
    QCOMPARE(target.CounterNumbers(), (QList<qint64>{1, 2, 3, 4, 5}));

    const QByteArray second =
        Export(target.Items(), QDir(target.DataPath()).filePath(QStringLiteral("../second.txt")));
    QCOMPARE(WithoutFoto(second), WithoutFoto(first));
    QVERIFY(second != first); // the picture numbers are new ones
    // Entry 0 is the heading line, so entry 1 is the first item, now with picture number 1 where
    // it had 7.
    QVERIFY(QString::fromLatin1(second)
                .split(QStringLiteral("\r\n"))
                .at(1)
                .endsWith(QStringLiteral("\"1\";\"Antikviteter\"")));
}

void TImportTest::ProposesTheMappingFromHeadings() {
    TImportFixture fixture;
    const QString file =
        fixture.WriteFile(QStringLiteral("headings.csv"),
                          "DESCRIPTION,Unknown,value:,Purchase "
                          "date.,Foto,description,Category\nStol,x,\"1,234.50\",12/31/2024,7,y,Furniture\n");
    const TImportSession session = fixture.Session(file);
    // The comma is chosen as separator even though the quoted amount holds one.
    QCOMPARE(session.Separator(), QLatin1Char(','));
    // Letter case, a closing colon or full stop aside; a field to its first column only; no picture number.
    QCOMPARE(session.Mapping().ColumnFields,
             (QStringList{"Beskrivelse", "", "Vaerdi", "Kobsdato", "", "", "Kategori"}));
    // The session settles on a decimal point and month-day-year order for this file, though
    // Session passes it the Danish regional conventions.
    QCOMPARE(int(session.Mapping().Conventions.Decimal), int(dcPoint));
    QCOMPARE(int(session.Mapping().Conventions.DateOrder), int(doMonthDayYear));
    const std::vector<TImportRow> rows = session.Rows();
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].Problems, QStringList());
    // Values are indexed in StoredItems' column order, 5 Kobsdato and 6 Vaerdi; amounts are held
    // in hundredths, so 1,234.50 becomes 123450.
    QCOMPARE(session.Values(rows[0])[6].toLongLong(), qint64(123450));
    QCOMPARE(session.Values(rows[0])[5].toDate(), QDate(2024, 12, 31));

    // Without headings the first line is an item and no column is mapped.
    const QString plain = fixture.WriteFile(QStringLiteral("plain.csv"), "Stol;Møbler\nBord;Møbler\n");
    const TImportSession bare = fixture.Session(plain);
    // No heading in "Stol;Møbler" matches a field, so the line counts as data.
    QCOMPARE(bare.Mapping().HasHeadings, false);
    QCOMPARE(bare.Mapping().ColumnFields, (QStringList{"", ""}));
}

void TImportTest::InvalidRowsAreRefusedAndTheOthersImported() {
    TImportFixture fixture;
    // One character over the 60 a description holds.
    const QString tooLong = QString(61, QLatin1Char('x'));
    // File lines: 1 headings, 2 valid, 3 bad amount, 4 and 5 one quoted value with a bad date, 6
    // too long, 7 unknown category, 8 a category in other case, 9 empty and not reported, 10 one
    // value too many, 11 valid. A row is reported by the line it starts on.
    const QString file = fixture.WriteFile(QStringLiteral("bad.txt"),
                                           (QStringLiteral("Beskrivelse;Vaerdi;Kobsdato;Kategori\n"
                                                           "Stol;100,00;01-01-2020;Møbler\n"
                                                           "Bord;ca. 500;01-01-2020;Møbler\n"
                                                           "\"Skab\nmed to linjer\";10;32-01-2020;Møbler\n"
                                                           "%1;1;;Møbler\n"
                                                           "Lampe;1;;Lamper\n"
                                                           "Hylde;1;;møbler\n"
                                                           "\n"
                                                           "Reol;1;;Møbler;ekstra\n"
                                                           "Ur;2;;Antikviteter\n")
                                                .arg(tooLong))
                                               .toUtf8());
    TImportSession session = fixture.Session(file);
    const std::vector<TImportRow> rows = session.Rows();
    QStringList refused;
    for (const TImportRow& row : rows) {
        if (row.Status == irRefused) {
            refused << QStringLiteral("%1: %2").arg(row.Line).arg(row.Problems.join(QStringLiteral("; ")));
        }
    }
    QCOMPARE(refused, (QStringList{
                          "3: Vaerdi \"ca. 500\" kan ikke læses som et beløb",
                          "4: Kobsdato \"32-01-2020\" kan ikke læses som en dato",
                          "6: Beskrivelse har 61 tegn, men feltet rummer kun 60",
                          "7: \"Lamper\" er ikke en af de 21 kategorier",
                          "8: \"møbler\" er ikke en af de 21 kategorier",
                          "10: linjen har 5 værdier, men filen har kun 4 kolonner",
                      }));
    // On screen the fields go by their captions in the language shown.
    const TImportSession shown =
        fixture.Session(file, {{QStringLiteral("Vaerdi"), QStringLiteral("Wert")},
                               {QStringLiteral("Kobsdato"), QStringLiteral("Kaufdatum")}});
    const std::vector<TImportRow> named = shown.Rows();
    // Rows 1 and 2 are Bord and Skab; the captions only rename the fields in the messages.
    QCOMPARE(named[1].Problems, QStringList{"Wert \"ca. 500\" kan ikke læses som et beløb"});
    QCOMPARE(named[2].Problems, QStringList{"Kaufdatum \"32-01-2020\" kan ikke læses som en dato"});
    // Only the valid rows go in, with the date as year-month-day, amounts in hundredths (100,00 as
    // 10000, 2 as 200) and picture numbers 1 and 2 in file order.
    const TImportResult result = fixture.Write(session);
    QCOMPARE(result.Imported, 2);
    QCOMPARE(fixture.StoredItems(),
             (QStringList{"Stol|<null>|<null>|<null>|<null>|2020-01-01|10000|<null>|1|Møbler",
                          "Ur|<null>|<null>|<null>|<null>|<null>|200|<null>|2|Antikviteter"}));
}

// Values go from the file's bytes to the table's UTF-8 as text would: lengths counted as the field
// counts them, Windows-1252 past ASCII turned into UTF-8, and a file read as UTF-8 against what it
// holds stored with replacement characters, never as bytes that are no UTF-8.
void TImportTest::TextsAreStoredAsTheFileWritesThem_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding"); // -1: as detected
    QTest::addColumn<QString>("problems");
    QTest::addColumn<QString>("stored"); // the description's bytes in hexadecimal

    // A character past U+FFFF takes two UTF-16 units, so 30 of them count as 60 and 31 as 62
    // against the 60 a description holds.
    const QByteArray face = QStringView(QChar::fromUcs4(0x1F600)).toUtf8();
    QTest::newRow("30 characters past U+FFFF fill a field of 60")
        << QByteArray("Beskrivelse\n" + face.repeated(30) + "\n") << -1 << QString()
        << QString(face.repeated(30).toHex());
    QTest::newRow("31 of them do not")
        << QByteArray("Beskrivelse\n" + face.repeated(31) + "\n") << -1
        << QStringLiteral("Beskrivelse har 62 tegn, men feltet rummer kun 60") << QString();
    // The bytes \xC6 and \x80 are not valid UTF-8; the expected text has them read as Æ and €.
    QTest::newRow("Windows-1252 past ASCII")
        << QByteArray("Beskrivelse\n\xC6\x62le til \x80 5\n") << -1 << QString()
        << QString(QStringLiteral("Æble til € 5").toUtf8().toHex());
    // Forcing UTF-8 on a Windows-1252 byte stores U+FFFD in its place.
    QTest::newRow("Windows-1252 read as UTF-8")
        << QByteArray("Beskrivelse\nBl\xE5 stol\n") << int(ieUtf8) << QString()
        << QString(QStringLiteral("Bl\uFFFD stol").toUtf8().toHex());
}

void TImportTest::TextsAreStoredAsTheFileWritesThem() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, problems);
    QFETCH(QString, stored);
    TImportFixture fixture;
    TImportSession session = fixture.Session(fixture.WriteFile(QStringLiteral("texts.txt"), bytes));
    // -1 keeps the encoding the session detected.
    if (encoding >= 0) {
        session.SetEncoding(TImportEncoding(encoding));
    }
    // A fixed category keeps the row from being refused for lacking one, as the file has only a
    // description.
    session.SetFixedCategory(QStringLiteral("Møbler"));
    const std::vector<TImportRow> rows = session.Rows();
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].Problems.join(QStringLiteral("; ")), problems);
    // An empty expected text means the row is refused and nothing is written.
    QCOMPARE(fixture.Write(session).Imported, stored.isEmpty() ? 0 : 1);
    TSqliteDatabase db;
    db.Open(fixture.Items().FilePath());
    // hex() shows the bytes actually stored; they are lower-cased to match QByteArray::toHex.
    TSqliteStatement query(db, QStringLiteral("SELECT hex(Beskrivelse) FROM Habitra"));
    // With no row stored, Step fails and the empty string matches the empty expectation.
    QCOMPARE(query.Step() ? query.Text(0).toLower() : QString(), stored);
}

void TImportTest::DuplicatesAreSkippedUnlessAsked() {
    TImportFixture fixture;
    // The stored item; a file row that differs in identification, or in category value even to
    // another accepted category, is no duplicate.
    Insert(fixture.Items(), {"Stol", "", "", "SN1", "", "", "", "1", "Møbler"});
    const QString file = fixture.WriteFile(QStringLiteral("dup.txt"),
                                           "Beskrivelse;Identifikation;Kategori\n"
                                           "Stol;SN1;Møbler\n"  // the stored item
                                           "Stol;SN2;Møbler\n"  // another identification
                                           "Stol;SN1;Möbel\n"); // another category value
    TImportSession session = fixture.Session(file);
    std::vector<TImportRow> rows = session.Rows();
    QCOMPARE(rows.size(), size_t(3));
    QCOMPARE(int(rows[0].Status), int(irDuplicate));
    QCOMPARE(int(rows[1].Status), int(irValid));
    QCOMPARE(int(rows[2].Status), int(irValid));
    QCOMPARE(fixture.Write(session).Imported, 2);
    // Two written plus the one stored.
    QCOMPARE(fixture.StoredItems().size(), 3);

    // Asked for, a duplicate goes in too; the rows just written are duplicates themselves now.
    TImportSession again = fixture.Session(file);
    for (const TImportRow& row : again.Rows()) {
        QCOMPARE(int(row.Status), int(irDuplicate));
    }
    // Without the flag every row is skipped as a duplicate and nothing is written.
    QCOMPARE(fixture.Write(again).Imported, 0);
    // The same session is written again with the flag set and takes all three rows.
    again.SetImportDuplicates(true);
    QCOMPARE(fixture.Write(again).Imported, 3);
    QCOMPARE(fixture.StoredItems().size(), 6);
}

void TImportTest::FixedCategoryAndConventionsChosenByTheUser() {
    TImportFixture fixture;
    // Titel, Value and Purchase date are captions Session gives for Beskrivelse, Vaerdi and
    // Kobsdato.
    const QString file =
        fixture.WriteFile(QStringLiteral("fixed.txt"), "Titel;Value;Purchase date\nBog;1.5;05-04-2024\n");
    TImportSession session = fixture.Session(file);
    // No category column: every row needs a fixed category.
    QCOMPARE(session.Rows().at(0).Problems, QStringList{"kategorien mangler"});
    session.SetFixedCategory(QStringLiteral("Bøger"));
    TImportConventions conventions;
    conventions.Decimal = dcPoint;
    conventions.DateOrder = doMonthDayYear;
    // With these conventions 1.5 reads as 150 hundredths and 05-04-2024 as the 4th of May.
    session.SetConventions(conventions);
    const TImportRow row = session.Rows().at(0);
    QCOMPARE(row.Problems, QStringList());
    const std::vector<QVariant> values = session.Values(row);
    // Index 9 is Kategori, filled from the fixed category.
    QCOMPARE(values[9].toString(), QStringLiteral("Bøger"));
    QCOMPARE(values[6].toLongLong(), qint64(150));
    QCOMPARE(values[5].toDate(), QDate(2024, 5, 4));
}

void TImportTest::CancelWritesNothing() {
    TImportFixture fixture;
    // One item and counter number 1 are stored first, so a cancel must leave exactly these.
    Insert(fixture.Items(), {"Stol", "", "", "", "", "", "", "1", "Møbler"});
    fixture.Counter().Append();
    fixture.Counter().Fields(0)->SetAsInteger(1);
    fixture.Counter().Post();
    QByteArray bytes("Beskrivelse;Kategori\n");
    for (int i = 0; i < 2000; ++i) {
        bytes += "Ting " + QByteArray::number(i) + ";Møbler\n";
    }
    const TImportSession session = fixture.Session(fixture.WriteFile(QStringLiteral("many.txt"), bytes));
    const QStringList items = fixture.StoredItems();
    int calls = 0;
    QVERIFY_THROWS_EXCEPTION(EImportCancelled, fixture.Write(session, [&](int done, int) {
        ++calls;
        // Returning false once 1000 rows are done cancels the write, which throws
        // EImportCancelled; at least two calls show the write went on after a report before it
        // stopped.
        return done < 1000;
    }));
    QVERIFY(calls >= 2);
    QCOMPARE(fixture.StoredItems(), items);
    QCOMPARE(fixture.CounterNumbers(), QList<qint64>{1});
    // The tables read what the files hold and go on working.
    QCOMPARE(fixture.Items().RecordCount(), 1);
    QCOMPARE(fixture.Counter().RecordCount(), 1);
    // The same session then writes all 2000 rows, and the picture numbers go on from the stored 1
    // to 2001.
    QCOMPARE(fixture.Write(session).Imported, 2000);
    QCOMPARE(fixture.Items().RecordCount(), 2001);
    QCOMPARE(fixture.CounterNumbers().back(), qint64(2001));
}

void TImportTest::FailedWriteLeavesTheRegisterAsItWas() {
    TImportFixture fixture;
    const TImportSession session = fixture.Session(
        fixture.WriteFile(QStringLiteral("ok.txt"), "Beskrivelse;Kategori\nStol;Møbler\nBord;Møbler\n"));
    // The second item cannot be stored, after the first item and two picture numbers were.
    {
        // The trigger, added through a separate connection, aborts the insert of Bord, so the
        // error arises inside the writer's transaction.
        TSqliteDatabase db;
        db.Open(fixture.Items().FilePath());
        db.Execute(
            QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Habitra WHEN NEW.Beskrivelse = 'Bord' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, fixture.Write(session));
    // Nothing of the transaction is left: no item, no picture number, and the open tables count no
    // records.
    QCOMPARE(fixture.StoredItems(), QStringList());
    QCOMPARE(fixture.CounterNumbers(), QList<qint64>());
    QCOMPARE(fixture.Items().RecordCount(), 0);
    QCOMPARE(fixture.Counter().RecordCount(), 0);
}

HABITRA_TEST(TImportTest)
#include "ImportTest.moc"
