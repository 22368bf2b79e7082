#pragma once

#include "db/Connection.h"

namespace zcps::db {

// Begins in the constructor; rolls back in the destructor unless commit() ran.
class Transaction
{
public:
    explicit Transaction(Connection& connection) : m_connection(connection) { m_connection.begin(); }
    // Holds the write lock of the table from the start (see Connection::beginWithWriteLock).
    Transaction(Connection& connection, const QString& writeLockedTable) : m_connection(connection)
    {
        m_connection.beginWithWriteLock(writeLockedTable);
    }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_connection.rollback();
            } catch (...) {
                // The original error is the one that matters; a failed rollback leaves the server to abort.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        m_done = true;
        m_connection.commit();
    }

private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace zcps::db
