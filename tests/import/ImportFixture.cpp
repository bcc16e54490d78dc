/*
 * Sets up an item register for the import tests and gives them the steps around it. The
 * constructor creates any missing tables in the data folder and opens the item and counter tables
 * with Danish format settings. WriteFile puts an input file next to that folder, Session builds an
 * import session against the items stored at that moment, and Write hands a session to a writer
 * over both tables. StoredItems and CounterNumbers read the files through their own SQLite
 * connection, so tests see what was committed rather than what the open tables hold.
 */
#include "ImportFixture.h"

#include "store/Schema.h"
#include "store/Sqlite.h"

#include <QDir>
#include <QFile>

// The category names the validator accepts; the tests expect a case variant such as "møbler" to be
// refused.
QSet<QString> TestCategories() {
    return {QStringLiteral("Antikviteter"), QStringLiteral("Bøger"),         QStringLiteral("Møbler"),
            QStringLiteral("Værktøj"),      QStringLiteral("Books"),         QStringLiteral("Furniture"),
            QStringLiteral("Möbel"),        QStringLiteral("Radio/TV/Video")};
}

// m_dataPath is read from m_folder in the initializer list, which needs m_folder declared before
// m_dataPath, as members are built in declaration order.
TImportFixture::TImportFixture() : m_dataPath(m_folder.DataPath()) {
    OpenTables();
}

TImportFixture::TImportFixture(const QString& dataFolder) : m_dataPath(dataFolder) {
    OpenTables();
}

void TImportFixture::OpenTables() {
    // The tables are created first so that Open below finds them.
    Schema::CreateMissingTables(m_dataPath);
    const auto open = [this](TTable& table, const QString& file, std::vector<TFieldDef> fields) {
        table.SetDatabaseName(m_dataPath);
        table.SetTableName(file);
        table.SetFieldDefs(std::move(fields));
        table.SetFormatSettings(TFormatSettings::Danish());
        table.Open();
    };
    open(m_items, Schema::ItemFile, Schema::ItemFields());
    open(m_counter, Schema::CounterFile, Schema::CounterFields());
}

QString TImportFixture::WriteFile(const QString& name, const QByteArray& bytes) const {
    // The file goes to the parent of the data folder, where the tests' exports are written too;
    // Truncate lets a name be written again with new content.
    const QString path = QDir(m_dataPath).filePath(QStringLiteral("../") + name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

TImportSession TImportFixture::Session(const QString& path, const QHash<QString, QString>& labels) const {
    std::vector<TFieldDef> importable;
    // Foto is kept out of the fields a heading can map to, so a column headed Foto stays unmapped
    // and imported items get new picture numbers.
    for (const TFieldDef& field : Schema::ItemFields()) {
        if (field.Name != QLatin1String("Foto")) {
            importable.push_back(field);
        }
    }
    QHash<QString, QStringList> captions;
    captions[QStringLiteral("Beskrivelse")] << QStringLiteral("Description") << QStringLiteral("Titel");
    captions[QStringLiteral("Kobsdato")] << QStringLiteral("Købsdato") << QStringLiteral("Purchase date");
    captions[QStringLiteral("Vaerdi")] << QStringLiteral("Værdi") << QStringLiteral("Value");
    captions[QStringLiteral("Kategori")] << QStringLiteral("Category");
    // The stored keys are read once, here, so rows written later count as duplicates only in a
    // session built after the write.
    TImportValidator validator(Schema::ItemFields(), TestCategories(),
                               TStoredItemKeys::Read(m_items.FilePath()));
    validator.SetCaptions(labels);
    return TImportSession(TImportText::FromFile(path), THeaderMatcher(importable, captions),
                          std::move(validator), TImportConventions::Regional(TFormatSettings::Danish()));
}

TImportResult TImportFixture::Write(const TImportSession& session, const TImportWriter::TProgress& progress) {
    TImportWriter writer(m_items, m_counter);
    return writer.Write(session, session.Rows(), session.Mapping().ImportDuplicates, progress);
}

QStringList TImportFixture::StoredItems() const {
    TSqliteDatabase db;
    db.Open(m_items.FilePath());
    TSqliteStatement query(
        db, QStringLiteral("SELECT Beskrivelse, Fabrikat, Model, Identifikation, Kobssted, Kobsdato, "
                           "Vaerdi, Notater, Foto, Kategori FROM Habitra ORDER BY rowid"));
    QStringList items;
    while (query.Step()) {
        QStringList values;
        for (int c = 0; c < query.ColumnCount(); ++c) {
            // NULL becomes "<null>" so it differs from an empty text in the joined row.
            values << (query.IsNull(c) ? QStringLiteral("<null>") : query.Text(c));
        }
        items << values.join(QLatin1Char('|'));
    }
    return items;
}

QList<qint64> TImportFixture::CounterNumbers() const {
    TSqliteDatabase db;
    db.Open(m_counter.FilePath());
    TSqliteStatement query(db, QStringLiteral("SELECT Regnr FROM Regnr ORDER BY Regnr"));
    QList<qint64> numbers;
    while (query.Step()) {
        numbers << query.Int64(0);
    }
    return numbers;
}
