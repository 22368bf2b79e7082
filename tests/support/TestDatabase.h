#pragma once

#include "app/Session.h"
#include "db/Connection.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zcps::test {

// The test server ("host:port") from $ZCPS_TEST_PG; empty when none is configured.
[[nodiscard]] QString postgresServer();

// Databases on the test server that a test made beside its own (safety copies and the like).
[[nodiscard]] bool serverDatabaseExists(const QString& name);
void dropServerDatabase(const QString& name);

// A fresh database for one test: a temporary SQLite file, or a new database on the test server.
// Dropped when destroyed.
class TestDatabase
{
public:
    ~TestDatabase();

    // No tables at all.
    static std::unique_ptr<TestDatabase> empty(db::Engine engine);
    // Every table of the system with its seed rows (code sets, dictionary, account); demo adds
    // the small unit tree and persons of each type.
    static std::unique_ptr<TestDatabase> withSchema(db::Engine engine, bool demo = false);

    [[nodiscard]] db::Connection& connection() { return *m_connection; }
    [[nodiscard]] db::Engine engine() const { return m_engine; }
    // What a login would hold: the file path, or the server; and the server database name.
    [[nodiscard]] const QString& dataSource() const { return m_dataSource; }
    [[nodiscard]] const QString& dbName() const { return m_dbName; }
    // A second client on the same database.
    [[nodiscard]] std::unique_ptr<db::Connection> openAnother() const;

private:
    TestDatabase() = default;
    db::Engine m_engine = db::Engine::Sqlite;
    QString m_dataSource;
    QString m_dbName;
    QString m_tempDir;
    std::unique_ptr<db::Connection> m_connection;
};

// Base of tests whose body runs once on each engine; the server run skips when no server is set.
class EngineTest : public ::testing::TestWithParam<db::Engine>
{
protected:
    void SetUp() override;
    [[nodiscard]] db::Engine engine() const { return GetParam(); }
};

// Inserts one row, every value bound.
void insertRow(db::Connection& connection, const QString& table,
               const std::vector<std::pair<const char*, QVariant>>& values);

// Every row of a query at once: a streaming query must be read to its end before the connection
// runs the next statement.
[[nodiscard]] std::vector<QVariantList> allRows(db::Connection& connection, const QString& sql,
                                                const QVariantList& params = {});

// A fresh database with the system's tables on each engine, and a session whose main connection
// is open on it.
class SessionTest : public EngineTest
{
protected:
    void SetUp() override;

    std::unique_ptr<TestDatabase> m_db; // declared first: outlives the session's connection
    Session m_session;
};

[[nodiscard]] std::string engineName(const ::testing::TestParamInfo<db::Engine>& info);

} // namespace zcps::test

#define ZCPS_ON_BOTH_ENGINES(Suite)                                                                          \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                                 \
                             ::testing::Values(::zcps::db::Engine::Sqlite, ::zcps::db::Engine::Postgres),    \
                             ::zcps::test::engineName)

namespace zcps::db {
inline void PrintTo(Engine engine, std::ostream* os)
{
    *os << (engine == Engine::Postgres ? "Postgres" : "Sqlite");
}
} // namespace zcps::db
