#pragma once

#include "db/Connection.h"
#include "db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zcps::db {

// One statement prepared once and run many times: a count writes hundreds of rows and the console
// ticks every few seconds, and on the server each prepare is a round trip of its own. Prepared
// again after the connection was reopened (a server that went away and came back).
class PreparedStatement
{
public:
    PreparedStatement(Connection& connection, const QString& sql)
        : m_connection(connection), m_sql(sql), m_read(Connection::isRead(sql))
    {
        m_connection.run(m_sql, m_read, [this] { prepare(); });
    }

    // Runs with the values; returns the rows affected. Read a query's rows from query().
    int run(const QVariantList& params)
    {
        m_connection.run(m_sql, m_read, [&] {
            if (m_generation != m_connection.generation())
                prepare();
            for (qsizetype i = 0; i < params.size(); ++i)
                m_query.bindValue(int(i), params.at(i));
            if (!m_query.exec())
                throw m_connection.failure(m_query.lastError(), m_sql);
        });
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
    void prepare()
    {
        m_query = QSqlQuery(m_connection.database());
        m_generation = m_connection.generation();
        if (!m_query.prepare(m_sql))
            throw m_connection.failure(m_query.lastError(), m_sql);
    }

    Connection& m_connection;
    QString m_sql;
    bool m_read;
    quint64 m_generation = 0;
    QSqlQuery m_query;
};

} // namespace zcps::db
