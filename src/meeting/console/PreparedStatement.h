#pragma once

#include "db/Connection.h"
#include "db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zcps::meeting {

// One statement prepared once and run many times: a count writes hundreds of rows and the console
// ticks every few seconds, and on the server each prepare is a round trip of its own.
class PreparedStatement
{
public:
    PreparedStatement(db::Connection& connection, const QString& sql)
        : m_sql(sql), m_query(connection.database())
    {
        if (!m_query.prepare(sql))
            throw db::DbError::fromSql(m_query.lastError(), sql);
    }

    // Runs with the values; returns the rows affected. Read a query's rows from query().
    int run(const QVariantList& params)
    {
        for (const QVariant& value : params)
            m_query.addBindValue(value);
        if (!m_query.exec())
            throw db::DbError::fromSql(m_query.lastError(), m_sql);
        return m_query.numRowsAffected();
    }
    // The first column of the first row of a run, or an invalid value without a row.
    QVariant scalar(const QVariantList& params)
    {
        run(params);
        const QVariant value = m_query.next() ? m_query.value(0) : QVariant();
        m_query.finish();
        return value;
    }

private:
    QString m_sql;
    QSqlQuery m_query;
};

} // namespace zcps::meeting
