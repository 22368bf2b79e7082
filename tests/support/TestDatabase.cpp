#include "TestDatabase.h"

#include "schema/SchemaBuilder.h"

#include <map>
#include <mutex>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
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

// Building the schema on the server costs a few hundred statements per test, so the server keeps
// one built template database per schema version (the fingerprint of the embedded source) and
// variant, shared by all test processes; tests create their database from it. An SQLite build is
// quick enough to run for each test.
QString variantName(bool demo)
{
    return demo ? QStringLiteral("demo") : QStringLiteral("plain");
}

QString postgresTemplate(bool demo)
{
    static std::mutex mutex;
    static std::map<bool, QString> ready;
    const std::lock_guard lock(mutex);
    if (auto it = ready.find(demo); it != ready.end())
        return it->second;
    const QString name =
        QStringLiteral("zcps_tpl_%1_%2").arg(schema::SchemaBuilder::sourceFingerprint(), variantName(demo));
    auto admin = maintenance();
    // One process builds while the others wait; the lock ends with the admin connection.
    admin->execute(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"), {name});
    const QVariant mark = admin->scalar(
        QStringLiteral("SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = ?"),
        {name});
    if (mark.toString() != QLatin1String("zcps schema ready")) {
        // Missing, or left half-built by a process that died: build it (again).
        admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        admin->execute(QStringLiteral("CREATE DATABASE %1").arg(name));
        {
            db::Connection c;
            c.open(postgresServer(), name, 20);
            schema::SchemaBuilder::create(c, schema::SchemaBuilder::Options{demo});
        }
        admin->execute(QStringLiteral("COMMENT ON DATABASE %1 IS 'zcps schema ready'").arg(name));
    }
    ready.emplace(demo, name);
    return name;
}

} // namespace

QString postgresServer()
{
    return qEnvironmentVariable("ZCPS_TEST_PG");
}

bool serverDatabaseExists(const QString& name)
{
    return maintenance()
               ->scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {name})
               .toInt() > 0;
}

void dropServerDatabase(const QString& name)
{
    maintenance()->execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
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
    std::unique_ptr<TestDatabase> t(new TestDatabase);
    t->m_engine = engine;
    t->m_connection = std::make_unique<db::Connection>();
    if (engine == db::Engine::Sqlite) {
        t = empty(engine);
        schema::SchemaBuilder::create(t->connection(), schema::SchemaBuilder::Options{demo});
    } else {
        const QString source = postgresTemplate(demo);
        t->m_dataSource = postgresServer();
        t->m_dbName = uniqueName("zt");
        maintenance()->execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(t->m_dbName, source));
        t->m_connection->open(t->m_dataSource, t->m_dbName, 20);
    }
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

void SessionTest::SetUp()
{
    EngineTest::SetUp();
    if (IsSkipped())
        return;
    m_db = TestDatabase::withSchema(engine());
    m_session.MainConnection.open(m_db->dataSource(), m_db->dbName());
}

void insertRow(db::Connection& connection, const QString& table,
               const std::vector<std::pair<const char*, QVariant>>& values)
{
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (const auto& [column, value] : values) {
        columns << QString::fromLatin1(column);
        marks << QStringLiteral("?");
        params << value;
    }
    connection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                       params);
}

std::vector<QVariantList> allRows(db::Connection& connection, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = connection.query(sql, params);
    std::vector<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        out.push_back(row);
    }
    return out;
}

std::string engineName(const ::testing::TestParamInfo<db::Engine>& info)
{
    return info.param == db::Engine::Postgres ? "Postgres" : "Sqlite";
}

} // namespace zcps::test
