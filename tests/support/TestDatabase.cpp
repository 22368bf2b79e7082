#include "TestDatabase.h"

#include "schema/SchemaBuilder.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace zcps::test {
namespace {

QString uniqueName(const char* prefix)
{
    static QAtomicInt counter;
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1));
}

// A connection to the server's maintenance database, for creating and dropping test databases.
std::unique_ptr<db::Connection> maintenance()
{
    auto c = std::make_unique<db::Connection>();
    c->open(postgresServer(), QStringLiteral("postgres"), 10);
    return c;
}

} // namespace

QString postgresServer()
{
    return qEnvironmentVariable("ZCPS_TEST_PG");
}

TestDatabase::~TestDatabase()
{
    m_connection.reset();
    if (m_engine == db::Engine::Postgres && !m_dbName.isEmpty()) {
        try {
            maintenance()->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_dbName));
        } catch (...) {
        }
    }
    if (!m_tempDir.isEmpty())
        QDir(m_tempDir).removeRecursively();
}

std::unique_ptr<TestDatabase> TestDatabase::empty(db::Engine engine)
{
    std::unique_ptr<TestDatabase> t(new TestDatabase);
    t->m_engine = engine;
    t->m_connection = std::make_unique<db::Connection>();
    if (engine == db::Engine::Sqlite) {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zcps-db-XXXXXX"));
        dir.setAutoRemove(false);
        t->m_tempDir = dir.path();
        t->m_dataSource = QDir(dir.path()).filePath(QStringLiteral("Data.mdb"));
        t->m_connection->open(t->m_dataSource, {}, 20, /*createIfMissing=*/true);
    } else {
        t->m_dataSource = postgresServer();
        t->m_dbName = uniqueName("zt");
        maintenance()->execute(QStringLiteral("CREATE DATABASE %1").arg(t->m_dbName));
        t->m_connection->open(t->m_dataSource, t->m_dbName, 20);
    }
    return t;
}

std::unique_ptr<TestDatabase> TestDatabase::withSchema(db::Engine engine, bool demo)
{
    auto t = empty(engine);
    schema::SchemaBuilder::Options options;
    options.demo = demo;
    schema::SchemaBuilder::create(t->connection(), options);
    return t;
}

std::unique_ptr<db::Connection> TestDatabase::openAnother() const
{
    auto c = std::make_unique<db::Connection>();
    c->open(m_dataSource, m_dbName, 20);
    return c;
}

void EngineTest::SetUp()
{
    if (GetParam() == db::Engine::Postgres && postgresServer().isEmpty())
        GTEST_SKIP() << "no test server configured (ZCPS_TEST_PG)";
}

std::string engineName(const ::testing::TestParamInfo<db::Engine>& info)
{
    return info.param == db::Engine::Postgres ? "Postgres" : "Sqlite";
}

} // namespace zcps::test
