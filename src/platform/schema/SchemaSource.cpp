/*
 * Turns the text description of the database tables into TableDef and ColumnDef values. parse
 * walks the lines once: a line starting in the first column opens a block, the indented lines
 * below it add columns or keys, and the next opener or the end of the text closes it. The first
 * mistake throws DbError, so a caller gets a complete source or none. embedded parses the
 * library's own copy once and keeps it, and the name lookups ignore case.
 */
#include "schema/SchemaSource.h"

#include "db/DbError.h"

#include <QFile>
#include <QRegularExpression>

// Declared outside the namespaces because the definition is global; Q_INIT_RESOURCE cannot be used
// inside a namespace.
void zcpsInitSchemaResources();

namespace zcps::schema {
namespace {

// Tells parse which of its two targets is valid: Table and SetTable fill current, Extend fills
// extension, and None has neither.
enum class Block
{
    None,
    Table,
    SetTable,
    Extend
};

[[noreturn]] void fail(const QString& fileName, int line, const QString& what)
{
    throw db::DbError(QStringLiteral("schema"),
                      QStringLiteral("%1 line %2: %3").arg(fileName).arg(line).arg(what),
                      QStringLiteral("read the schema source"));
}

bool containsName(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

bool SchemaSource::isIdentifier(const QString& name)
{
    // One letter or underscore plus up to 62 further characters, 63 in all; the pattern is
    // compiled once.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return identifier.match(name).hasMatch();
}

std::optional<db::ColumnType> SchemaSource::typeFromName(const QString& name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("text"))
        return db::ColumnType::Text;
    if (n == QLatin1String("int"))
        return db::ColumnType::Int;
    if (n == QLatin1String("float"))
        return db::ColumnType::Float;
    if (n == QLatin1String("date"))
        return db::ColumnType::Date;
    if (n == QLatin1String("blob"))
        return db::ColumnType::Blob;
    // No exception here, so that parse can report the unknown type with its file and line.
    return std::nullopt;
}

SchemaSource SchemaSource::parse(const QString& text, const QString& fileName)
{
    const QString file = fileName.isEmpty() ? QStringLiteral("schema") : fileName;
    SchemaSource source;
    Block block = Block::None;
    // Points into source.m_tables, whose push_back may move the elements; it is therefore set anew
    // after each push_back and cleared when the block closes.
    TableDef* current = nullptr;
    std::vector<ColumnDef>* extension = nullptr;
    // Line of the block's opener: an empty block is noticed only later, at the next opener or the
    // end, and the message should name where it began.
    int blockLine = 0;
    QStringList tableNames;

    // Runs before each new opener and once after the last line. An empty settables block is
    // accepted, an empty table or extend block is not.
    auto closeBlock = [&]() {
        if (block == Block::Table && current->columns.empty())
            fail(file, blockLine, QStringLiteral("table %1 has no columns").arg(current->name));
        if (block == Block::Extend && extension->empty())
            fail(file, blockLine, QStringLiteral("extend block without columns"));
        block = Block::None;
        current = nullptr;
        extension = nullptr;
    };

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Tested on the trimmed text, so indented comments are skipped too. It also guarantees
        // that line.at(0) below exists.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const bool indented = line.at(0).isSpace();
        const QStringList words = trimmed.split(QRegularExpression(QStringLiteral("\\s+")));
        const QString keyword = words.first().toLower();

        if (!indented) {
            if (block != Block::None)
                closeBlock();
            blockLine = lineNo;
            if (keyword == QLatin1String("table") || keyword == QLatin1String("extend")) {
                if (words.size() != 2 || !isIdentifier(words.at(1)))
                    fail(file, lineNo, QStringLiteral("expected \"%1 NAME\"").arg(keyword));
                const QString name = words.at(1);
                if (keyword == QLatin1String("table")) {
                    if (containsName(tableNames, name))
                        fail(file, lineNo, QStringLiteral("table %1 is described twice").arg(name));
                    tableNames << name;
                    source.m_tables.push_back(TableDef{name, {}, {}});
                    current = &source.m_tables.back();
                    block = Block::Table;
                } else {
                    // The upper-case key makes spellings that differ only in case one table, while
                    // m_extensionOrder keeps the spelling and file order that a QHash would lose.
                    const QString key = name.toUpper();
                    if (source.m_extensions.contains(key))
                        fail(file, lineNo, QStringLiteral("%1 is extended twice").arg(name));
                    source.m_extensionOrder << name;
                    extension = &source.m_extensions[key];
                    block = Block::Extend;
                }
            } else if (keyword == QLatin1String("settables")) {
                // The flag is needed because an empty settables block leaves m_setTable looking as
                // if none had been read.
                if (words.size() != 1 || source.m_hasSetTable)
                    fail(file, lineNo, QStringLiteral("one \"settables\" block, without arguments"));
                source.m_hasSetTable = true;
                current = &source.m_setTable;
                block = Block::SetTable;
            } else {
                fail(file, lineNo,
                     QStringLiteral("expected table, settables or extend, found \"%1\"").arg(words.first()));
            }
            continue;
        }

        if (block == Block::None)
            fail(file, lineNo, QStringLiteral("indented line outside a block"));

        if (keyword == QLatin1String("unique") || keyword == QLatin1String("index")) {
            if (block == Block::Extend)
                fail(file, lineNo, QStringLiteral("an extend block holds columns only"));
            KeyDef key;
            key.unique = keyword == QLatin1String("unique");
            // Cuts off only the keyword and splits the rest at commas, so "index A, B" yields A
            // and B whatever the spacing. A stray comma gives an empty name, which matches no
            // column and fails.
            const QString rest = trimmed.mid(words.first().size());
            QStringList named;
            for (const QString& part : rest.split(QLatin1Char(','))) {
                QString column = part.trimmed();
                if (column.size() > 2 && column.startsWith(QLatin1Char('"')) &&
                    column.endsWith(QLatin1Char('"')))
                    column = column.mid(1, column.size() - 2);
                // Only columns read so far are found, so a key line must come after the columns it
                // names. current is set here, since None and Extend were rejected above.
                const ColumnDef* def = current->column(column);
                if (!def)
                    fail(file, lineNo, QStringLiteral("%1 names no column of this table").arg(column));
                if (containsName(named, column))
                    fail(file, lineNo, QStringLiteral("column %1 named twice").arg(column));
                named << column;
                // Takes spelling and quotes from the column's own line: with a column listed as
                // "NotNull" in quotes, a key naming notnull still stores the quoted "NotNull".
                key.columns << def->sqlName();
            }
            current->keys.push_back(key);
            continue;
        }

        if (words.size() != 2)
            fail(file, lineNo, QStringLiteral("expected \"COLUMN TYPE\""));
        QString column = words.at(0);
        // The size test keeps a bare pair of quotes from being stripped to nothing; it stays as it
        // is and fails the identifier check.
        const bool quoted =
            column.size() > 2 && column.startsWith(QLatin1Char('"')) && column.endsWith(QLatin1Char('"'));
        if (quoted)
            column = column.mid(1, column.size() - 2);
        const auto type = typeFromName(words.at(1));
        // Checked after the quotes are removed, so quoting lets a keyword through but not spaces
        // or punctuation.
        if (!isIdentifier(column))
            fail(file, lineNo, QStringLiteral("%1 is not a plain name").arg(column));
        if (column.compare(QLatin1String("RID"), Qt::CaseInsensitive) == 0)
            fail(file, lineNo, QStringLiteral("RID is the key every table gets; do not list it"));
        if (!type)
            fail(file, lineNo,
                 QStringLiteral("unknown type %1 (text, int, float, date or blob)").arg(words.at(1)));
        // Both kinds of block share the column checks; only the list that receives the column
        // differs.
        std::vector<ColumnDef>& columns = block == Block::Extend ? *extension : current->columns;
        for (const ColumnDef& c : columns) {
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                fail(file, lineNo, QStringLiteral("column %1 listed twice").arg(column));
        }
        columns.push_back(ColumnDef{column, *type, quoted});
    }
    if (block != Block::None)
        closeBlock();
    return source;
}

const SchemaSource& SchemaSource::embedded()
{
    // Initialised on the first call, safely even from several threads. If the lambda throws,
    // nothing is kept and the next call tries again.
    static const SchemaSource source = [] {
        // Must precede the open, because the ":/schema" path exists only once the resource is
        // registered.
        zcpsInitSchemaResources();
        QFile file(QStringLiteral(":/schema/tables.txt"));
        if (!file.open(QIODevice::ReadOnly))
            throw db::DbError(QStringLiteral("schema"), QStringLiteral("the schema source is not embedded"),
                              QStringLiteral("read the schema source"));
        return parse(QString::fromUtf8(file.readAll()), QStringLiteral("tables.txt"));
    }();
    return source;
}

// The pointer refers into m_tables and is valid only as long as this SchemaSource; for the
// embedded one that is until the program ends.
const TableDef* SchemaSource::table(const QString& name) const
{
    for (const TableDef& t : m_tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

std::vector<ColumnDef> SchemaSource::extension(const QString& setTable) const
{
    // value gives an empty vector for a table without an extend block and adds no entry to the
    // hash.
    return m_extensions.value(setTable.toUpper());
}

QStringList SchemaSource::extendedTables() const
{
    return m_extensionOrder;
}

} // namespace zcps::schema
