/*
 * Drives TEasyFind against the data source of a TOverviewFixture: it sets a field, a key and
 * optionally wildcards, calls Find or FindNext, and then checks the current record (Foto) and
 * Found(). Find starts from the first record in the table's current order and filter, and a miss
 * leaves the position unchanged. FindNext goes on only when its key and field match the last Find,
 * ignoring case; otherwise it throws EDBSearchError without moving. The later tests cover texts
 * read ahead between searches, showing that edits, deletes, appends, writes over another
 * connection, filters and order changes all reach the next Find. They also check that a pending
 * edit is posted first and that bound controls see at most one data change.
 */
#include "overview/EasyFind.h"
#include "OverviewFixture.h"
#include "TestRegistry.h"

#include "store/Sqlite.h"

#include <QTest>

// The search component on its own, over the standard items in file order.
class TEasyFindTest : public QObject {
    Q_OBJECT

private slots:
    // Found is not a column: the test method derives it from whether the position moved.
    void findLandsOnFirstHit_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<bool>("wildcards");
        // Starting at 6 and landing on 2 shows that Find searches from the first record, not from
        // the current one.
        QTest::newRow("substring, not only a prefix") << "Beskrivelse"
                                                      << "lampe" << qint64(6) << qint64(2) << false;
        QTest::newRow("plain letters inside a text with æ") << "Beskrivelse"
                                                            << "PESK" << qint64(1) << qint64(5) << false;
        QTest::newRow("lower-case ø finds capital Ø") << "Beskrivelse"
                                                      << "øre" << qint64(1) << qint64(3) << false;
        QTest::newRow("a miss stays where it was") << "Beskrivelse"
                                                   << "xyz" << qint64(4) << qint64(4) << false;
        QTest::newRow("an empty text never matches") << "Beskrivelse"
                                                     << "" << qint64(5) << qint64(5) << false;
        QTest::newRow("field by label, case ignored") << "KATEGORI"
                                                      << "bøg" << qint64(1) << qint64(4) << false;
        // An unknown field name falls back to the first field: starting at 6 lands on 1.
        QTest::newRow("unknown field: the first field") << "Nope"
                                                        << "stol" << qint64(6) << qint64(1) << false;
        QTest::newRow("memo content") << "Notater"
                                      << "NOTEN" << qint64(1) << qint64(4) << false;
        QTest::newRow("% is plain without wildcards") << "Beskrivelse"
                                                      << "0% u" << qint64(1) << qint64(6) << false;
        // Without wildcards, "_" is an ordinary character, so nothing matches and the position
        // stays at 1.
        QTest::newRow("_ is plain without wildcards") << "Beskrivelse"
                                                      << "l_mpe" << qint64(1) << qint64(1) << false;
        // With wildcards the pattern must cover the whole text, which is why "lamp_" without a
        // leading "%" misses at 3.
        QTest::newRow("wildcards match the whole text") << "Beskrivelse"
                                                        << "%lamp_" << qint64(1) << qint64(2) << true;
        QTest::newRow("wildcards: no run, no match") << "Beskrivelse"
                                                     << "lamp_" << qint64(3) << qint64(3) << true;
    }

    // Stored text is matched as its upper case, cut at 255 characters (a memo at 65280 bytes), however
    // the search reads the bytes.
    void textMatchesAsItsUpperCase_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("hit");
        const QString beskrivelse = QStringLiteral("Beskrivelse");
        const QString notater = QStringLiteral("Notater");
        // "Straße" upper-cases to "STRASSE", so "sse" matches across the expansion.
        QTest::newRow("ß is SS") << beskrivelse << QStringLiteral("Straße") << QStringLiteral("sse") << true;
        // Upper case gives "RYGSÆK", where Æ sits between S and K, so "gsk" finds no run.
        QTest::newRow("æ parts a run")
            << beskrivelse << QStringLiteral("Rygsæk") << QStringLiteral("gsk") << false;
        QTest::newRow("æ and ø around a hit")
            << beskrivelse << QStringLiteral("Kålhøvl") << QStringLiteral("LH") << true;
        QTest::newRow("key with æ") << beskrivelse << QStringLiteral("Rygsæk") << QStringLiteral("GSÆ")
                                    << true;
        // ÿ upper-cases to Ÿ, which is not Y.
        QTest::newRow("ÿ is no Y") << beskrivelse << QStringLiteral("ÿx") << QStringLiteral("yx") << false;
        QTest::newRow("dotless ı is I")
            << beskrivelse << QStringLiteral("Dıvan") << QStringLiteral("div") << true;
        QTest::newRow("ligature ﬁ is FI")
            << beskrivelse << QStringLiteral("ﬁsk") << QStringLiteral("fis") << true;
        // 200 æ plus "abc" makes 203 characters, within 255, even though æ takes two bytes in
        // UTF-8 and the text comes to 403 bytes.
        QTest::newRow("255 characters, more bytes")
            << beskrivelse << QString(200, QChar(0xe6)) + QStringLiteral("abc") << QStringLiteral("abc")
            << true;
        // At 303 characters, "abc" lies past the cut at 255 and is not seen.
        QTest::newRow("past 255 characters")
            << beskrivelse << QString(300, QChar(0xe6)) + QStringLiteral("abc") << QStringLiteral("abc")
            << false;
        // 65276 bytes of "a", 2 for æ, then x and y end exactly at byte 65280, so "æxy" is kept
        // whole.
        QTest::newRow("memo up to the limit")
            << notater << QString(65276, QLatin1Char('a')) + QStringLiteral("æxyz") << QStringLiteral("æxy")
            << true;
        // z would be byte 65281, past the limit, so "xyz" misses.
        QTest::newRow("memo past the limit")
            << notater << QString(65276, QLatin1Char('a')) + QStringLiteral("æxyz") << QStringLiteral("xyz")
            << false;
    }

    void textMatchesAsItsUpperCase() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(bool, hit);
        const bool memo = field == QStringLiteral("Notater");
        // Record 1 is a "-" placeholder. Record 2 holds the text, in Beskrivelse or in the memo,
        // so a hit lands on 2 and a miss stays on 1.
        TOverviewFixture fixture(
            {{"-", "Diverse", ""},
             {memo ? QStringLiteral("-") : text, QStringLiteral("Diverse"), memo ? text : QString()}});
        TEasyFind find;
        find.SetDataSource(&fixture.HabitraSource);
        find.SetSearchField(field);
        find.SetSearchKey(key);
        find.Find();
        QCOMPARE(find.Found(), hit);
        QCOMPARE(fixture.CurrentFoto(), hit ? qint64(2) : qint64(1));
    }

    void findLandsOnFirstHit() {
        QFETCH(QString, field);
        QFETCH(QString, key);
        QFETCH(qint64, start);
        QFETCH(qint64, expected);
        QFETCH(bool, wildcards);
        TOverviewFixture fixture;
        QVERIFY(fixture.GoToFoto(start));
        TEasyFind find;
        find.SetDataSource(&fixture.HabitraSource);
        find.SetAllowWildcards(wildcards);
        find.SetSearchField(field);
        find.SetSearchKey(key);
        find.Find();
        QCOMPARE(fixture.CurrentFoto(), expected);
        // Every row that expects a hit expects a record other than its start, so moving is taken
        // as the sign of Found.
        QCOMPARE(find.Found(), expected != start);
    }

    void findFollowsTheCurrentOrder() {
        TOverviewFixture fixture;
        fixture.HabitraTable.SetIndexName("IndexBeskrivelse");
        TEasyFind find;
        find.SetDataSource(&fixture.HabitraSource);
        find.SetSearchField("Beskrivelse");
        find.SetSearchKey("lampe");
        find.Find();
        QCOMPARE(fixture.CurrentFoto(), qint64(2)); // "Gammel LAMPE" sorts before "Lampeskærm"
        // After the filter only Bøger records remain, and the hit becomes 5.
        fixture.HabitraTable.SetFilter("Kategori = 'Bøger'");
        fixture.HabitraTable.SetFiltered(true);
        find.Find();
        QCOMPARE(fixture.CurrentFoto(), qint64(5));
    }

    void findNextWalksTheHits() {
        TOverviewFixture fixture;
        TEasyFind find;
        find.SetDataSource(&fixture.HabitraSource);
        find.SetSearchField("Beskrivelse");
        find.SetSearchKey("LAMPE");
        find.Find();
        QCOMPARE(fixture.CurrentFoto(), qint64(2));
        // Text and field are remembered without regard to letter case.
        find.SetSearchKey("lampe");
        find.SetSearchField("beskrivelse");
        find.FindNext();
        QCOMPARE(fixture.CurrentFoto(), qint64(5));
        // The last hit stays current, with no error.
        find.FindNext();
        QCOMPARE(fixture.CurrentFoto(), qint64(5));
        QVERIFY(!find.Found());
        // A hit on the last record is found again from itself.
        find.SetSearchKey("uld");
        find.Find();
        QCOMPARE(fixture.CurrentFoto(), qint64(6));
        find.FindNext();
        QCOMPARE(fixture.CurrentFoto(), qint64(6));
        QVERIFY(find.Found());
    }

    void findNextWithoutMatchingFind_data() {
        QTest::addColumn<QString>("findKey");
        QTest::addColumn<QString>("nextKey");
        QTest::addColumn<QString>("nextField");
        // An empty findKey skips Find entirely, so FindNext has nothing to continue.
        QTest::newRow("no Find at all") << QString() << "lampe"
                                        << "Beskrivelse";
        QTest::newRow("search text emptied") << "lampe"
                                             << ""
                                             << "Beskrivelse";
        QTest::newRow("search text changed") << "lampe"
                                             << "stol"
                                             << "Beskrivelse";
        QTest::newRow("search field changed") << "lampe"
                                              << "lampe"
                                              << "Kategori";
    }

    void findNextWithoutMatchingFind() {
        QFETCH(QString, findKey);
        QFETCH(QString, nextKey);
        QFETCH(QString, nextField);
        TOverviewFixture fixture;
        QVERIFY(fixture.GoToFoto(3));
        TEasyFind find;
        find.SetDataSource(&fixture.HabitraSource);
        find.SetSearchField("Beskrivelse");
        if (!findKey.isEmpty()) {
            find.SetSearchKey(findKey);
            find.Find();
        }
        const qint64 before = fixture.CurrentFoto();
        find.SetSearchKey(nextKey);
        find.SetSearchField(nextField);
        try {
            find.FindNext();
            // Reached only if FindNext returned instead of throwing.
            QFAIL("FindNext went ahead");
        } catch (const EDBSearchError& error) {
            QCOMPARE(error.Message(), QString("No initial Find/Locate done first"));
        }
        // A refused FindNext must leave the current record untouched.
        QCOMPARE(fixture.CurrentFoto(), before);
    }

    void boundControlsSeeOneChange() {
        TOverviewFixture fixture;
        int changes = 0;
        // Counts every data-change notification the source sends to bound controls.
        fixture.HabitraSource.OnDataChange = [&](TDataSource&, TField*) { ++changes; };
        TEasyFind find;
        find.SetDataSource(&fixture.HabitraSource);
        find.SetSearchField("Beskrivelse");
        find.SetSearchKey("uld");
        find.Find();
        QCOMPARE(fixture.CurrentFoto(), qint64(6));
        // Moving to the hit must notify once, and controls must be enabled again afterwards.
        QCOMPARE(changes, 1);
        QVERIFY(!fixture.HabitraTable.ControlsDisabled());
        changes = 0;
        find.SetSearchKey("xyz");
        find.Find();
        // A miss may notify once at most.
        QVERIFY(changes <= 1);
        QVERIFY(!fixture.HabitraTable.ControlsDisabled());
    }

    void pendingEditIsPostedFirst() {
        TOverviewFixture fixture;
        QVERIFY(fixture.GoToFoto(3));
        // The edit is left unposted, so Find must post it before searching.
        fixture.HabitraTable.Edit();
        fixture.HabitraTable.FieldByName("Beskrivelse")->SetAsString("Ny pude");
        TEasyFind find;
        find.SetDataSource(&fixture.HabitraSource);
        find.SetSearchField("Beskrivelse");
        find.SetSearchKey("pude");
        find.Find();
        // Browse state shows the edit was posted, and the hit on 3 shows the search saw the new
        // text.
        QCOMPARE(fixture.HabitraTable.State(), dsBrowse);
        QCOMPARE(fixture.CurrentFoto(), qint64(3));
        QVERIFY(find.Found());
    }

    // A search keeps the column's texts between keystrokes; whatever changes the set or a record in
    // it must be seen by the next keystroke.
    // Reading ahead neither moves the table nor touches an edit under way, and a search after a change
    // sees the change as after its own reading.
    void readingAheadLeavesTheTableAsItIs() {
        TOverviewFixture fixture;
        TTable& table = fixture.HabitraTable;
        TEasyFind find;
        find.SetDataSource(&fixture.HabitraSource);
        find.SetSearchField("Beskrivelse");
        QVERIFY(fixture.GoToFoto(3));
        // Reads the column ahead without moving the table.
        find.Prepare();
        QCOMPARE(fixture.CurrentFoto(), qint64(3));
        table.Edit();
        table.FieldByName("Beskrivelse")->SetAsString("Ny pude");
        // Reading ahead again during an edit must neither post nor cancel it.
        find.Prepare();
        QCOMPARE(table.State(), dsEdit);
        QCOMPARE(table.FieldByName("Beskrivelse")->AsString(), QString("Ny pude"));
        table.Post();
        QVERIFY(fixture.GoToFoto(1));
        find.SetSearchKey("pude");
        // The search starts from record 1 and must find the text posted after the reading ahead.
        find.Find();
        QVERIFY(find.Found());
        QCOMPARE(fixture.CurrentFoto(), qint64(3));
    }

    void keptTextsFollowChanges_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("record edited") << "edit"
                                       << "pude" << qint64(3);
        QTest::newRow("record deleted before the hit") << "delete"
                                                       << "lampe" << qint64(2);
        // 0 marks the appended record, which is checked by its text because its Foto number is not
        // fixed here.
        QTest::newRow("record appended") << "append"
                                         << "pude" << qint64(0);
        QTest::newRow("file written over another connection") << "other"
                                                              << "pude" << qint64(4);
        QTest::newRow("filter on") << "filter"
                                   << "skærm" << qint64(5);
        QTest::newRow("order changed") << "order"
                                       << "skærm" << qint64(5);
    }

    void keptTextsFollowChanges() {
        QFETCH(QString, change);
        QFETCH(QString, key);
        QFETCH(qint64, expected);
        TOverviewFixture fixture;
        TTable& table = fixture.HabitraTable;
        TEasyFind find;
        find.SetDataSource(&fixture.HabitraSource);
        find.SetSearchField("Beskrivelse");
        // Kept texts made first, and their case rule: "pude" is in no record yet.
        find.SetSearchKey("pude");
        find.Find();
        QVERIFY(!find.Found());
        find.SetSearchKey("lampe");
        find.Find();
        QCOMPARE(fixture.CurrentFoto(), qint64(2));
        if (change == QStringLiteral("edit")) {
            QVERIFY(fixture.GoToFoto(3));
            table.Edit();
            table.FieldByName("Beskrivelse")->SetAsString("Ny pude");
            table.Post();
        } else if (change == QStringLiteral("delete")) {
            QVERIFY(fixture.GoToFoto(1));
            // Deleting record 1, before the hit, must not shift the hit off record 2.
            table.Delete();
        } else if (change == QStringLiteral("append")) {
            table.Append();
            table.FieldByName("Beskrivelse")->SetAsString("Stor PUDE");
            table.FieldByName("Kategori")->SetAsString("Diverse");
            table.Post();
        } else if (change == QStringLiteral("other")) {
            // A second connection writes the file directly, behind the table's back.
            TSqliteDatabase other;
            other.Open(table.FilePath());
            // After this update record 4 is the only match for "pude", so the search must land on
            // 4.
            other.Execute(QStringLiteral("UPDATE Habitra SET Beskrivelse = 'Pude' WHERE Foto = 4"));
        } else if (change == QStringLiteral("filter")) {
            table.SetFilter("Kategori = 'Bøger'");
            table.SetFiltered(true);
        } else if (change == QStringLiteral("order")) {
            // In Beskrivelse order the first "skærm" hit must still be found, on record 5.
            table.SetIndexName("IndexBeskrivelse");
        }
        find.SetSearchKey(key);
        find.Find();
        QVERIFY(find.Found());
        // A positive value is a Foto to land on; 0 means the appended record, checked by its text.
        if (expected > 0) {
            QCOMPARE(fixture.CurrentFoto(), expected);
        } else {
            QCOMPARE(table.FieldByName("Beskrivelse")->AsString(), QString("Stor PUDE"));
        }
    }
};

HABITRA_TEST(TEasyFindTest)
#include "EasyFindTest.moc"
