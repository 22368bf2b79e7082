#include "shell/EvaluationNumbering.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <algorithm>
#include <QSqlQuery>
#include <vector>

namespace zcps::shell {

namespace {

bool isDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// A digit string written as a number with at least `width` digits; other text unchanged.
QString padded(const QString& text, int width)
{
    if (!isDigits(text))
        return text;
    qsizetype first = 0;
    while (first < text.size() - 1 && text.at(first) == QLatin1Char('0'))
        ++first;
    return text.mid(first).rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString evaluationNumber(const QVariant& region, const QVariant& unit, int counter)
{
    const QString regionText = region.isNull() ? QString() : region.toString();
    const QString unitText = unit.isNull() ? QString() : unit.toString();
    const QString regionPart = regionText.isEmpty() ? QStringLiteral("00") : padded(regionText, 2);
    const QString unitPart = unitText.isEmpty() ? QStringLiteral("0") : padded(unitText, 12);
    return regionPart + unitPart + QString::number(counter).rightJustified(3, QLatin1Char('0'));
}

EvaluationNumbering::EvaluationNumbering(db::Connection& connection, Kind kind) : m_connection(connection)
{
    // Missing and empty regions are one group and come first; A0100 last keeps rows that agree on
    // every key in the same order from run to run.
    if (kind == Kind::Title) {
        m_table = QStringLiteral("A001A001");
        m_numberColumn = QStringLiteral("C0145");
        m_order =
            QStringLiteral("COALESCE(C0101, ''), B0110 NULLS FIRST, C0143 NULLS FIRST, A0164 NULLS FIRST, "
                           "OrderID NULLS FIRST, A0100 NULLS FIRST");
    } else {
        m_table = QStringLiteral("A001A002");
        m_numberColumn = QStringLiteral("C0144");
        m_order =
            QStringLiteral("COALESCE(C0101, ''), B0110 NULLS FIRST, A0164 NULLS FIRST, C0135 NULLS FIRST, "
                           "OrderID NULLS FIRST, A0100 NULLS FIRST");
    }
}

int EvaluationNumbering::count()
{
    return m_connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_table)).toInt();
}

int EvaluationNumbering::run(const std::function<void(int)>& written)
{
    struct Row
    {
        qlonglong rid;
        QString number;
    };
    std::vector<Row> rows;
    {
        QSqlQuery q = m_connection.query(
            QStringLiteral("SELECT RID, C0101, B0110 FROM %1 ORDER BY %2").arg(m_table, m_order));
        QString previousRegion;
        int counter = 0;
        while (q.next()) {
            const QVariant regionValue = q.value(1);
            const QString region = regionValue.isNull() ? QString() : regionValue.toString();
            if (rows.empty() || region != previousRegion) {
                counter = 0;
                previousRegion = region;
            }
            ++counter;
            rows.push_back({q.value(0).toLongLong(), evaluationNumber(regionValue, q.value(2), counter)});
        }
    }
    if (rows.empty())
        return 0;
    // Written in storage order: the same numbers, with far fewer page visits than in number order.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.rid < b.rid; });

    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE RID = ?").arg(m_table, m_numberColumn);
    db::Transaction transaction(m_connection);
    {
        // Prepared once: the statement is released before the transaction ends, and before a
        // rollback of an aborted server transaction.
        QSqlQuery update(m_connection.database());
        if (!update.prepare(sql))
            throw db::DbError::fromSql(update.lastError(), sql);
        int position = 0;
        for (const Row& row : rows) {
            update.bindValue(0, row.number);
            update.bindValue(1, row.rid);
            if (!update.exec())
                throw db::DbError::fromSql(update.lastError(), sql);
            if (written)
                written(++position);
        }
    }
    transaction.commit();
    return int(rows.size());
}

} // namespace zcps::shell
