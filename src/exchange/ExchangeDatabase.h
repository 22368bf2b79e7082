#pragma once

#include "db/Connection.h"

#include <QString>

namespace zcps::exchange {

// An exchange file (a package's "~Temp.mdb", a copy of the template, a web-side data file) opened
// on a connection of its own, so that its job never touches the main connection.
class ExchangeDatabase
{
public:
    // Opens the file; DbError when it is missing or no database.
    explicit ExchangeDatabase(const QString& path);
    ExchangeDatabase(const ExchangeDatabase&) = delete;
    ExchangeDatabase& operator=(const ExchangeDatabase&) = delete;

    [[nodiscard]] db::Connection& connection() { return m_connection; }
    [[nodiscard]] const QString& path() const { return m_path; }
    void close() { m_connection.close(); }

private:
    QString m_path;
    db::Connection m_connection;
};

} // namespace zcps::exchange
