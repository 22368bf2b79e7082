/*
 * Reads one tab-separated seed text into column names and rows of QVariant cells. The first line
 * that is neither empty nor a comment becomes the header, and each later one must have as many
 * cells as it names; cellValue then resolves Null and escapes. Any mistake throws DbError with
 * file and line, so no partial table is returned.
 */
#include "schema/SeedTable.h"

#include "db/DbError.h"

namespace zcps::schema {
namespace {

[[noreturn]] void fail(const QString& fileName, int line, const QString& what)
{
    throw db::DbError(QStringLiteral("schema"),
                      QStringLiteral("%1 line %2: %3").arg(fileName).arg(line).arg(what),
                      QStringLiteral("read the seed data"));
}

QVariant cellValue(const QString& cell, const QString& fileName, int line)
{
    // A default QVariant is the Null cell.
    if (cell.isEmpty())
        return {};
    if (cell == QLatin1String("\"\""))
        return QString(QLatin1String(""));
    if (!cell.contains(QLatin1Char('\\')))
        return cell;
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        if (c != QLatin1Char('\\')) {
            out.append(c);
            continue;
        }
        // Steps onto the character after the backslash: in a\tb, i moves from 1 to 2, a tab is
        // appended, and the loop goes on with b.
        if (++i >= cell.size())
            fail(fileName, line, QStringLiteral("a cell ends in a lone backslash"));
        // Raw tabs and line feeds already split the text before this point, so a cell can hold
        // them only as escapes.
        switch (cell.at(i).unicode()) {
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        case '\\':
            out.append(QLatin1Char('\\'));
            break;
        default:
            fail(fileName, line, QStringLiteral("unknown escape \\%1").arg(cell.at(i)));
        }
    }
    return out;
}

} // namespace

SeedTable SeedTable::parse(const QString& text, const QString& fileName)
{
    SeedTable table;
    table.m_fileName = fileName;
    bool haveHeader = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Not trimmed: a line of two tabs is a row of three Null cells, not a blank line.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (!haveHeader) {
            for (const QString& name : cells) {
                if (name.trimmed().isEmpty() || table.m_columns.contains(name.trimmed(), Qt::CaseInsensitive))
                    fail(fileName, lineNo, QStringLiteral("empty or repeated column name in the header"));
                table.m_columns << name.trimmed();
            }
            haveHeader = true;
            continue;
        }
        // Empty cells count, so a trailing tab adds one. This keeps each row index in step with
        // m_columns.
        if (cells.size() != table.m_columns.size())
            fail(fileName, lineNo,
                 QStringLiteral("%1 cells where the header names %2")
                     .arg(cells.size())
                     .arg(table.m_columns.size()));
        QVariantList row;
        row.reserve(cells.size());
        for (const QString& cell : cells)
            row << cellValue(cell, fileName, lineNo);
        table.m_rows.push_back(std::move(row));
        // Grows together with m_rows, since skipped lines make the row index differ from the file
        // line that lineOf reports.
        table.m_lines.push_back(lineNo);
    }
    if (!haveHeader)
        fail(fileName, 1, QStringLiteral("no header line"));
    return table;
}

} // namespace zcps::schema
