/*
 * Builds the schema and its first rows inside one transaction. The fixed tables come from
 * SchemaSource and are filled from the seed files; the dictionary rows among them then tell
 * setTables which information-set tables to generate, so the seed has to be in before these can be
 * created. Demo rows go in last, as they may belong to either kind of table. Parsed seed files are
 * cached for the whole process, and sourceFingerprint condenses the inputs of a build into a short
 * text.
 */
#include "schema/SchemaBuilder.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Transaction.h"
#include "schema/SchemaSource.h"
#include "schema/SeedTable.h"

#include <algorithm>
#include <map>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

// Has to stay at global scope: declared inside zcps::schema it would name a different function.
// Both readers of ":/schema" here call it before they look at the folder.
void zcpsInitSchemaResources();

namespace zcps::schema {
namespace {

// The folder paths also serve as the keys of the cache in seedFiles.
const QString kSeedFolder = QStringLiteral(":/schema/seed");
const QString kDemoFolder = QStringLiteral(":/schema/demo");

[[noreturn]] void fail(const QString& text, const QString& purpose)
{
    throw db::DbError(QStringLiteral("schema"), text, purpose);
}

// The table a seed file fills, from its key in seedFiles.
QString tableOfSeed(const QString& key)
{
    // "TABLE.PART" gives "TABLE"; a key without a dot comes back whole.
    return key.section(QLatin1Char('.'), 0, 0);
}

// The seed files of a resource folder by upper-case file name without ".tsv", each read once per
// process. A file "TABLE.tsv" fills TABLE; so does "TABLE.PART.tsv", which adds rows that need
// columns the table's main file does not carry.
const std::map<QString, SeedTable>& seedFiles(const QString& folder)
{
    // Node-based, so references handed out stay valid while other folders are added.
    static std::map<QString, std::map<QString, SeedTable>> cache;
    static QMutex mutex;
    // Held while the files are read too, so two threads that ask for the same folder do not both
    // parse it. Entries are not removed or changed later, so callers may use the returned
    // reference without the lock.
    const QMutexLocker lock(&mutex);
    auto it = cache.find(folder);
    if (it != cache.end())
        return it->second;
    zcpsInitSchemaResources();
    // Collected in a local map first: if a file cannot be read or parsed, the exception leaves the
    // cache without this folder and the next call tries again.
    std::map<QString, SeedTable> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read %1").arg(file.fileName()), QStringLiteral("read the seed data"));
        // Drops the four characters of ".tsv", so "sr_BuiltItem.tsv" is filed under
        // "SR_BUILTITEM".
        const QString table = name.chopped(4);
        files.emplace(table.toUpper(), SeedTable::parse(QString::fromUtf8(file.readAll()), name));
    }
    return cache.emplace(folder, std::move(files)).first->second;
}

// A null that still carries a type, so the driver can bind it as a value of the column's kind.
// Dates are bound as text throughout, so their null is a string null as well.
QVariant typedNull(db::ColumnType type)
{
    switch (type) {
    case db::ColumnType::Int:
        return QVariant(QMetaType(QMetaType::LongLong));
    case db::ColumnType::Float:
        return QVariant(QMetaType(QMetaType::Double));
    case db::ColumnType::Blob:
        return QVariant(QMetaType(QMetaType::QByteArray));
    case db::ColumnType::Text:
    case db::ColumnType::Date:
        break;
    }
    return QVariant(QMetaType(QMetaType::QString));
}

// A seed cell as the value bound for a column of that type.
QVariant boundValue(const QVariant& cell, db::ColumnType type, const SeedTable& seed, std::size_t row,
                    const QString& column)
{
    if (cell.isNull())
        return typedNull(type);
    const QString text = cell.toString();
    // Does not return, since fail throws; the conversions below rely on that and return their
    // value only when it parsed.
    auto bad = [&](const QString& what) {
        fail(QStringLiteral("%1 line %2: %3 of column %4")
                 .arg(seed.fileName())
                 .arg(seed.lineOf(row))
                 .arg(what, column),
             QStringLiteral("read the seed data"));
    };
    bool ok = true;
    switch (type) {
    case db::ColumnType::Text:
        return text;
    case db::ColumnType::Int: {
        // Blanks around the number are accepted. Empty text, a fraction or a value beyond 64 bits
        // counts as bad.
        const qlonglong v = text.trimmed().toLongLong(&ok);
        if (!ok)
            bad(QStringLiteral("\"%1\" is not a whole number").arg(text));
        return v;
    }
    case db::ColumnType::Float: {
        const double v = text.trimmed().toDouble(&ok);
        if (!ok)
            bad(QStringLiteral("\"%1\" is not a number").arg(text));
        return v;
    }
    case db::ColumnType::Date:
        // The cell's own text is what gets stored, so a valid date is not enough: the length of 10
        // rules out anything after it, such as a time.
        if (!QDate::fromString(text, Qt::ISODate).isValid() || text.size() != 10)
            bad(QStringLiteral("\"%1\" is not a YYYY-MM-DD date").arg(text));
        return text;
    case db::ColumnType::Blob:
        if (!text.startsWith(QLatin1String("base64:")))
            bad(QStringLiteral("a byte cell must start with \"base64:\""));
        // Skips the 7 characters of "base64:", so "base64:QUJD" becomes the three bytes "ABC". The
        // bare prefix gives an empty array, which differs from a null cell.
        return QByteArray::fromBase64(text.mid(7).toLatin1());
    }
    return text;
}

// The unit of the applicant's personal database.
const QString kPersonalUnit = QStringLiteral("666");

// Which rows of a seed file go in: all, or (personal) those of the applicant unit, found by the
// unit column of the set tables (B0110) or the code of the unit tables.
std::vector<bool> rowsToKeep(const SeedTable& seed, bool personalOnly)
{
    std::vector<bool> keep(seed.rows().size(), true);
    if (!personalOnly)
        return keep;
    // B0110 is looked for first, so a file that has both columns is filtered by B0110.
    qsizetype unitColumn = seed.columns().indexOf(QStringLiteral("B0110"));
    if (unitColumn < 0)
        unitColumn = seed.columns().indexOf(QStringLiteral("Code"));
    // A file with neither column keeps no row at all in a personal build, because nothing ties its
    // rows to the unit.
    for (std::size_t r = 0; r < keep.size(); ++r)
        keep[r] = unitColumn >= 0 && seed.rows()[r].value(unitColumn).toString() == kPersonalUnit;
    return keep;
}

// Inserts the kept rows of one seed file. It opens no transaction of its own, so a bad cell in the
// middle leaves earlier rows to the caller's transaction.
void insertRows(db::Connection& connection, const TableDef& table, const SeedTable& seed,
                bool personalOnly = false)
{
    const std::vector<bool> keep = rowsToKeep(seed, personalOnly);
    // With nothing to insert the function ends here, before the file's columns are compared with
    // the table.
    if (std::find(keep.begin(), keep.end(), true) == keep.end())
        return;
    std::vector<db::ColumnType> types;
    QStringList names;
    QStringList placeholders;
    // The types, names and placeholders are gathered in the order of the file's columns, so
    // position c means the same column in all of them and in each row. Table columns the file
    // leaves out do not appear in the INSERT.
    for (const QString& column : seed.columns()) {
        const ColumnDef* def = table.column(column);
        if (!def)
            fail(QStringLiteral("%1: %2 is no column of %3").arg(seed.fileName(), column, table.name),
                 QStringLiteral("read the seed data"));
        types.push_back(def->type);
        names << def->sqlName();
        placeholders << QStringLiteral("?");
    }
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table.name, names.join(QLatin1String(", ")), placeholders.join(QLatin1String(", ")));
    // Prepared once, executed per row: the seed is a few thousand rows.
    QSqlQuery query(connection.database());
    if (!query.prepare(sql))
        throw db::DbError::fromSql(query.lastError(), sql);
    for (std::size_t r = 0; r < seed.rows().size(); ++r) {
        if (!keep[r])
            continue;
        const QVariantList& row = seed.rows()[r];
        // Positions count from 0. Binding again replaces the previous row's values, which is what
        // lets one prepared statement serve the whole file.
        for (int c = 0; c < row.size(); ++c)
            query.bindValue(c, boundValue(row.at(c), types[c], seed, r, seed.columns().at(c)));
        if (!query.exec())
            throw db::DbError::fromSql(
                query.lastError(),
                QStringLiteral("%1 line %2: %3").arg(seed.fileName()).arg(seed.lineOf(r)).arg(sql));
    }
}

// Ignores case because the names asked for may be upper-case seed keys. The result points into the
// vector and holds only while that vector is unchanged.
const TableDef* findTable(const std::vector<TableDef>& tables, const QString& name)
{
    for (const TableDef& t : tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// The steps follow from what each one needs: tables before their rows, dictionary rows before the
// set tables, and those before the demo rows.
void build(db::Connection& connection, bool demo, bool personal)
{
    const SchemaSource& source = SchemaSource::embedded();
    // Opened before the first statement and committed after the last, so the tables and rows count
    // as one unit of work.
    db::Transaction transaction(connection);
    for (const QString& statement : connection.dialect().prelude())
        connection.execute(statement);

    for (const TableDef& table : source.tables())
        SchemaBuilder::createTable(connection, table);

    const auto& seed = seedFiles(kSeedFolder);
    // Checked up front because the loop below goes by table and would pass over a file that
    // belongs to none without a word.
    for (const auto& [key, file] : seed) {
        if (!source.table(tableOfSeed(key)))
            fail(QStringLiteral("seed file %1 names no table of the schema source").arg(file.fileName()),
                 QStringLiteral("read the seed data"));
    }
    // Rows go in by the order of the tables in the source, not by file name. Within a table the
    // map's order applies, where "TABLE" sorts before "TABLE.PART", so the main file is first.
    for (const TableDef& table : source.tables()) {
        for (const auto& [key, file] : seed) {
            if (tableOfSeed(key) == table.name.toUpper())
                insertRows(connection, table, file);
        }
    }

    // Reads back the dictionary rows inserted just above, through the same connection and so
    // within the same transaction.
    const std::vector<TableDef> sets = SchemaBuilder::setTables(connection);
    // setTables passes over an extension whose set is absent, since it can be given other
    // dictionaries. Here the dictionary is the embedded seed, so a missing set means that the two
    // sources disagree, and the build stops.
    for (const QString& extended : source.extendedTables()) {
        if (!findTable(sets, extended))
            fail(QStringLiteral("the schema source extends %1, which the dictionary seed does not list")
                     .arg(extended),
                 QStringLiteral("generate the information-set tables"));
    }
    for (const TableDef& table : sets)
        SchemaBuilder::createTable(connection, table);

    if (demo) {
        for (const auto& [key, file] : seedFiles(kDemoFolder)) {
            // A fixed table takes precedence over a generated one of the same name.
            const TableDef* table = source.table(tableOfSeed(key));
            if (!table)
                table = findTable(sets, tableOfSeed(key));
            if (!table)
                fail(QStringLiteral("demo file %1 names no table").arg(file.fileName()),
                     QStringLiteral("read the demo data"));
            insertRows(connection, *table, file, personal);
        }
    }
    transaction.commit();
}

} // namespace

void SchemaBuilder::create(db::Connection& connection, const Options& options)
{
    build(connection, options.demo, options.personal);
}

void SchemaBuilder::createTemplate(db::Connection& connection)
{
    // Files made from the template travel to other installations: it carries no units and no persons.
    build(connection, false, false);
}

// Creates the table and then its indexes. Names go into the SQL unquoted, so they have to be plain
// identifiers by the time they get here.
void SchemaBuilder::createTable(db::Connection& connection, const TableDef& table)
{
    const db::Dialect& dialect = connection.dialect();
    QStringList columns{dialect.ridColumn()};
    for (const ColumnDef& c : table.columns)
        columns << c.sqlName() + QLatin1Char(' ') + dialect.columnType(c.type);
    connection.execute(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, columns.join(QLatin1String(", "))));
    // One counter runs over both kinds of key: a unique key followed by a plain one on table T
    // gives ux_T_1 and ix_T_2. The table name is included because index names are shared by the
    // whole schema, not kept per table.
    int n = 0;
    for (const KeyDef& key : table.keys) {
        ++n;
        const QString name = QStringLiteral("%1_%2_%3")
                                 .arg(key.unique ? QLatin1String("ux") : QLatin1String("ix"), table.name)
                                 .arg(n);
        connection.execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                               .arg(key.unique ? QLatin1String("UNIQUE ") : QLatin1String(), name, table.name,
                                    key.columns.join(QLatin1String(", "))));
    }
}

QString SchemaBuilder::sourceFingerprint()
{
    // Worked out on the first call and kept for the life of the process; the language makes this
    // initialisation safe between threads.
    static const QString fingerprint = [] {
        zcpsInitSchemaResources();
        QStringList files;
        QDirIterator it(QStringLiteral(":/schema"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // The iterator promises no order, and the hash depends on it, so without sorting equal
        // files could give different results.
        files.sort();
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // How the tables come out depends on the dialects and on this builder too.
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const db::Dialect& d = db::Dialect::forEngine(engine);
            hash.addData(d.ridColumn().toUtf8());
            hash.addData(d.prelude().join(QLatin1Char(';')).toUtf8());
            for (const auto type : {db::ColumnType::Text, db::ColumnType::Int, db::ColumnType::Float,
                                    db::ColumnType::Date, db::ColumnType::Blob})
                hash.addData(d.columnType(type).toUtf8());
        }
        // The moment this source file was compiled stands for the builder's code. Compiling it
        // again changes the fingerprint even when the schema files are the same.
        hash.addData(QByteArrayLiteral(__DATE__ " " __TIME__));
        for (const QString& name : files) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // The path is hashed along with the content, so renaming a file, and with it the table
            // it fills, also changes the result.
            hash.addData(name.toUtf8());
            hash.addData(file.readAll());
        }
        // Keeps 12 of the 40 hexadecimal digits, that is 48 bits.
        return QString::fromLatin1(hash.result().toHex().left(12));
    }();
    return fingerprint;
}

// Translates a type name of the dictionary, ignoring case and outer blanks: " datetime6 " gives
// Date. An unknown name gives Text, so a caller that must tell it from a real text field has to
// pass `known`, which may otherwise be null.
db::ColumnType SchemaBuilder::columnTypeOf(const QString& fieldType, bool* known)
{
    const QString t = fieldType.trimmed().toUpper();
    if (known)
        *known = true;
    if (t == QLatin1String("VARCHAR") || t == QLatin1String("TEXT"))
        return db::ColumnType::Text;
    if (t == QLatin1String("INT"))
        return db::ColumnType::Int;
    if (t == QLatin1String("FLOAT"))
        return db::ColumnType::Float;
    if (t == QLatin1String("DATETIME") || t == QLatin1String("DATETIME6"))
        return db::ColumnType::Date;
    if (known)
        *known = false;
    return db::ColumnType::Text;
}

// Works in three passes: one table for each set and type in use, then the dictionary fields as
// columns, then the extra columns of the schema source. It only describes the tables; creating
// them is left to the caller.
std::vector<TableDef> SchemaBuilder::setTables(db::Connection& connection)
{
    const SchemaSource& source = SchemaSource::embedded();
    const QString purpose = QStringLiteral("generate the information-set tables");
    std::vector<TableDef> tables;
    QHash<QString, std::size_t> byName; // upper-case table name -> index
    {
        QSqlQuery q =
            connection.query(QStringLiteral("SELECT TypeID, SetID FROM sr_BuiltCollect ORDER BY RID"));
        while (q.next()) {
            // The set comes first although the query selects it second: SetID "A01" with TypeID
            // "2" gives the table "A012".
            const QString name = q.value(1).toString().trimmed() + q.value(0).toString().trimmed();
            if (!SchemaSource::isIdentifier(name))
                fail(QStringLiteral("sr_BuiltCollect names the set table \"%1\", which is not a plain name")
                         .arg(name),
                     purpose);
            // A repeated pair, or one that differs only in case, adds nothing; the row with the
            // lowest RID decides the spelling.
            if (byName.contains(name.toUpper()))
                continue;
            // Starts from a copy of the common set table, so each set has those columns ahead of
            // its own fields.
            TableDef table = source.setTable();
            table.name = name;
            // The size before the push is the index the new table will have. Indexes are stored
            // and not pointers, because the vector moves its elements as it grows.
            byName.insert(name.toUpper(), tables.size());
            tables.push_back(std::move(table));
        }
    }
    {
        // The left join keeps fields that have no description, so they can be reported instead of
        // vanishing. s.SetID is selected for that test alone: it is null only when no row matched,
        // whereas FieldType could be null in a row that did.
        QSqlQuery q = connection.query(
            QStringLiteral("SELECT b.SetID, b.TypeID, b.FieldName, s.FieldType, s.SetID FROM sr_BuiltItem b "
                           "LEFT JOIN sr_SourceItem s ON b.SetID = s.SetID AND b.FieldName = s.FieldName "
                           "ORDER BY b.FieldName, b.RID"));
        while (q.next()) {
            const QString table = q.value(0).toString().trimmed() + q.value(1).toString().trimmed();
            const QString field = q.value(2).toString().trimmed();
            const auto at = byName.constFind(table.toUpper());
            // Comes before the checks below, so faulty entries of a set that is not in use do not
            // stop the build.
            if (at == byName.constEnd())
                continue; // a field of a set the type does not use
            if (q.value(4).isNull())
                fail(QStringLiteral("sr_BuiltItem lists %1 of %2, which sr_SourceItem does not describe")
                         .arg(field, table),
                     purpose);
            if (!SchemaSource::isIdentifier(field))
                fail(QStringLiteral("the field name \"%1\" of %2 is not a plain name").arg(field, table),
                     purpose);
            bool known = false;
            const db::ColumnType type = columnTypeOf(q.value(3).toString(), &known);
            if (!known)
                fail(QStringLiteral("field %1 of %2 has the unknown type \"%3\"")
                         .arg(field, table, q.value(3).toString()),
                     purpose);
            TableDef& def = tables[*at];
            // A field listed twice, or one the common columns already hold, keeps its first
            // definition.
            if (!def.column(field))
                def.columns.push_back(ColumnDef{field, type});
        }
    }
    for (const QString& extended : source.extendedTables()) {
        const auto at = byName.constFind(extended.toUpper());
        if (at == byName.constEnd())
            continue; // a dictionary without that set
        TableDef& def = tables[*at];
        for (const ColumnDef& c : source.extension(extended)) {
            // Stricter than for the dictionary fields above: a column defined in two places could
            // have two types, so a clash ends the build instead of letting one of them win.
            if (def.column(c.name))
                fail(QStringLiteral("%1 of %2 is both a dictionary field and an extra column")
                         .arg(c.name, extended),
                     purpose);
            def.columns.push_back(c);
        }
    }
    return tables;
}

} // namespace zcps::schema
