/*
 * Counts persons for the cells of a statistics table by wrapping stored SELECT texts as
 * sub-queries. count checks every expression in use, builds one statement per data row with
 * rowStatement, then opens a ReadOnlyScope and runs them in row order, handing each row's numbers
 * to the handler. checkExpression has to come before rowStatement, which inserts the expressions
 * into the SQL as they are. The scope ends when count returns or throws.
 */
#include "listtools/StatisticsCounter.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlNames.h"

namespace zcps::listtools {
namespace {

// Keeps the connection from writing while stored conditions run: a read-only transaction that is
// rolled back on the server, query_only on a database file.
class ReadOnlyScope
{
public:
    explicit ReadOnlyScope(db::Connection& connection) : m_connection(connection)
    {
        if (m_connection.engine() == db::Engine::Postgres) {
            m_connection.begin();
            try {
                m_connection.execute(QStringLiteral("SET TRANSACTION READ ONLY"));
            } catch (...) {
                // When a constructor throws, the destructor does not run, so the transaction just
                // begun must be rolled back here.
                m_connection.rollback();
                throw;
            }
        } else {
            m_connection.execute(QStringLiteral("PRAGMA query_only = 1"));
        }
    }
    // May run while an error is already on its way up, and a second exception leaving a destructor
    // would end the program, so errors are swallowed.
    ~ReadOnlyScope()
    {
        try {
            if (m_connection.engine() == db::Engine::Postgres)
                m_connection.rollback();
            else
                m_connection.execute(QStringLiteral("PRAGMA query_only = 0"));
        } catch (...) {
            // The count's own error is the one to report.
        }
    }
    // A copy would end the read-only state a second time, so copying is ruled out.
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

private:
    db::Connection& m_connection;
};

[[noreturn]] void refuse(const StatisticsFormula& formula, const QString& why)
{
    throw db::DbError(
        QStringLiteral("3000"),
        QStringLiteral("统计条件 %1 不是一条查询语句（%2），未作统计。").arg(formula.queryId, why),
        QStringLiteral("check a statistics condition"));
}

} // namespace

StatisticsCounter::StatisticsCounter(db::Connection& connection, QString personType)
    : m_connection(connection), m_personTable(db::checkedName(QStringLiteral("A001") + personType))
{}

// Scans the trimmed text once, tracking the open quote and the bracket depth, and throws at the
// first breach. Signs inside quotes are ignored, so a semicolon in 'a;b' is accepted.
void StatisticsCounter::checkExpression(const StatisticsFormula& formula)
{
    const QString text = formula.expression.trimmed();
    // The character after the keyword must end the word: "selected" is refused, "select(" and
    // "select *" pass this test.
    if (!text.startsWith(QLatin1String("select"), Qt::CaseInsensitive) ||
        (text.size() > 6 && (text.at(6).isLetterOrNumber() || text.at(6) == QLatin1Char('_'))))
        refuse(formula, QStringLiteral("不以 Select 开头"));
    // Outside literals: no second statement, no comment, and brackets that close within the text,
    // so the text stays one sub-query of the count.
    QChar quote;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A doubled quote inside a literal closes it and reopens it at once, so 'it''s' still ends
        // outside the literal.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            refuse(formula, QStringLiteral("含有分号"));
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('/')) && i + 1 < text.size() &&
                   text.at(i + 1) == (c == QLatin1Char('-') ? QLatin1Char('-') : QLatin1Char('*'))) {
            refuse(formula, QStringLiteral("含有注释"));
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth < 0) {
            refuse(formula, QStringLiteral("括号不配对"));
        }
    }
    if (!quote.isNull() || depth != 0)
        refuse(formula, quote.isNull() ? QStringLiteral("括号不配对") : QStringLiteral("引号不配对"));
}

db::BoundQuery StatisticsCounter::rowStatement(const StatisticsFormulas& formulas, int row,
                                               const QString& unitCode) const
{
    const StatisticsArea& area = formulas.area();
    const StatisticsFormula* rowFormula = formulas.rowFormula(row);
    const auto in = [](const StatisticsFormula& f) -> QString {
        return QStringLiteral("A0100 in (") + f.expression.trimmed() + QLatin1Char(')');
    };
    // Every cell of a row shares the unit, the row condition and the table-wide condition: one scan
    // of the persons they select, each cell counting those its column condition selects as well.
    QString where = QStringLiteral("B0110 LIKE ? ESCAPE '!'");
    if (rowFormula)
        where += QStringLiteral(" and ") + in(*rowFormula);
    if (const StatisticsFormula* tableWide = formulas.tableWide())
        where += QStringLiteral(" and ") + in(*tableWide);
    QStringList cells;
    for (int col = area.colBegin; col <= area.colEnd; ++col) {
        const StatisticsFormula* columnFormula = formulas.columnFormula(col);
        // Names count from the area's first column: with colBegin 3, sheet column 3 is c1 and
        // column 5 is c3.
        const QString name = QStringLiteral("c%1").arg(col - area.colBegin + 1);
        // Sum over no rows is null, which Coalesce turns into 0; Count gives 0 by itself. Both
        // values go into one arg call, so a "%1" inside a stored LIKE pattern is not taken for a
        // place marker.
        if (columnFormula)
            cells << QStringLiteral("Coalesce(Sum(Case When %1 Then 1 Else 0 End), 0) as %2")
                         .arg(in(*columnFormula), name);
        else if (rowFormula)
            cells << QStringLiteral("Count(A0100) as ") + name;
        else
            cells << QStringLiteral("0 as ") + name;
    }
    return {QStringLiteral("Select %1 from %2 where %3")
                .arg(cells.join(QStringLiteral(", ")), m_personTable, where),
            {db::likePrefix(unitCode)}};
}

bool StatisticsCounter::count(const StatisticsFormulas& formulas, const QString& unitCode,
                              const RowHandler& onRow)
{
    if (formulas.isEmpty())
        return false;
    for (const StatisticsFormula* f : formulas.used())
        checkExpression(*f);
    const StatisticsArea& area = formulas.area();
    // All statements are built before the read-only state begins, so a failure in building them
    // leaves the connection untouched.
    std::vector<db::BoundQuery> statements;
    for (int r = area.rowBegin; r <= area.rowEnd; ++r)
        statements.push_back(rowStatement(formulas, r, unitCode));

    ReadOnlyScope readOnly(m_connection);
    // One vector serves all rows and is overwritten each time, so a handler that keeps the numbers
    // must copy them.
    std::vector<qint64> counts(std::size_t(area.columns()), 0);
    for (int r = area.rowBegin; r <= area.rowEnd; ++r) {
        // Statements are indexed from 0 and rows from rowBegin: with rowBegin 4, row 6 uses
        // statement 2.
        const db::BoundQuery& statement = statements[std::size_t(r - area.rowBegin)];
        {
            QSqlQuery q = m_connection.query(statement.sql, statement.values);
            if (!q.next())
                throw db::DbError(QStringLiteral("3021"), QStringLiteral("统计语句没有返回结果。"),
                                  QStringLiteral("count a statistics row"));
            for (int c = 0; c < area.columns(); ++c)
                counts[std::size_t(c)] = q.value(c).toLongLong();
            while (q.next()) {
            }
        }
        // The row's query object is gone by now, but the read-only state still holds, so the
        // handler cannot write through this connection. If it throws, the remaining rows are not
        // counted.
        onRow(r, counts);
    }
    return true;
}

} // namespace zcps::listtools
