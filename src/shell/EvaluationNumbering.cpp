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

QString regionPart(const QVariant& region)
{
    const QString text = region.isNull() ? QString() : region.toString();
    return text.isEmpty() ? QStringLiteral("00") : padded(text, 2);
}

// Region parts by their numeric value, so that the missing region ("00") comes first; those that
// are no number follow, by their text.
bool regionBefore(const QString& a, const QString& b)
{
    const bool aNumber = isDigits(a);
    const bool bNumber = isDigits(b);
    if (aNumber != bNumber)
        return aNumber;
    if (aNumber)
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

} // namespace

QString evaluationNumber(const QVariant& region, const QVariant& unit, int counter)
{
    const QString unitText = unit.isNull() ? QString() : unit.toString();
    const QString unitPart = unitText.isEmpty() ? QStringLiteral("0") : padded(unitText, 12);
    return regionPart(region) + unitPart + QString::number(counter).rightJustified(3, QLatin1Char('0'));
}

EvaluationNumbering::EvaluationNumbering(db::Connection& connection, Kind kind) : m_connection(connection)
{
    // The order within a region; the regions themselves are ordered by run(). A0100 last keeps rows
    // that agree on every key in the same order from run to run.
    if (kind == Kind::Title) {
        m_table = QStringLiteral("A001A001");
        m_numberColumn = QStringLiteral("C0145");
        m_order = QStringLiteral("B0110 NULLS FIRST, C0143 NULLS FIRST, A0164 NULLS FIRST, "
                                 "OrderID NULLS FIRST, A0100 NULLS FIRST");
    } else {
        m_table = QStringLiteral("A001A002");
        m_numberColumn = QStringLiteral("C0144");
        m_order = QStringLiteral("B0110 NULLS FIRST, A0164 NULLS FIRST, C0135 NULLS FIRST, "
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
        QVariant unit;
        QString region; // the number's region part
        QString number;
    };
    std::vector<Row> rows;
    {
        QSqlQuery q = m_connection.query(
            QStringLiteral("SELECT RID, C0101, B0110 FROM %1 ORDER BY %2").arg(m_table, m_order));
        while (q.next())
            rows.push_back({q.value(0).toLongLong(), q.value(2), regionPart(q.value(1)), {}});
    }
    // A region is grouped by the part it gives the number, so that "1" and "01" (or a missing
    // region and "0") share one counter and no two applicants share a number.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return regionBefore(a.region, b.region); });
    int counter = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i == 0 || rows[i].region != rows[i - 1].region)
            counter = 0;
        rows[i].number = evaluationNumber(rows[i].region, rows[i].unit, ++counter);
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
