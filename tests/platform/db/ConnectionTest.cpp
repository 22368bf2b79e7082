/*
 * Pins down how db::Connection opens, fails and recovers, on SQLite files and on a PostgreSQL
 * server. A refused open must throw db::DbError and leave the connection closed. The
 * LostServerTest cases use two connections: one runs the statements, the other ends its server
 * session and reads back what was really stored. A read may be answered on a reopened session,
 * while a write or a cut transaction must surface as ConnectionLost. Further cases check how
 * driver errors are sorted into causes and how a write behaves while another connection holds the
 * SQLite file.
 */
#include "db/Connection.h"

#include "db/Recordset.h"
#include "db/Stream.h"
#include "db/Transaction.h"
#include "FileFaults.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

using namespace zcps;
using zcps::db::Engine;

class ConnectionTest : public test::EngineTest
{
};

TEST_P(ConnectionTest, failed_statement_inside_transaction_leaves_nothing)
{
    auto t = test::TestDatabase::empty(engine());
    auto& c = t->connection();
    c.execute(QStringLiteral("CREATE TABLE t1 (RID integer primary key, a integer)"));
    {
        // No commit() follows, so leaving this block must roll back through the destructor.
        // EXPECT_THROW swallows the error from the second insert, which means the block ends
        // normally and the valid first insert is undone by the missing commit alone.
        db::Transaction tx(c);
        c.execute(QStringLiteral("INSERT INTO t1 (RID, a) VALUES (?, ?)"), {1, 10});
        EXPECT_THROW(c.execute(QStringLiteral("INSERT INTO nosuch (a) VALUES (1)")), db::DbError);
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM t1")).toInt(), 0);
}

ZCPS_ON_BOTH_ENGINES(ConnectionTest);

TEST(Connection, missing_file_is_reported_and_not_created)
{
    // The path must not exist beforehand. SQLite itself can create a file on open, so the last
    // check proves that open() without createIfMissing leaves no new file behind.
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("nothere.mdb"));
    db::Connection c;
    try {
        c.open(path);
        // FAIL() returns from the test at once, so the closed-state checks below run only after a
        // DbError was caught.
        FAIL() << "opened a missing file";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.code().isEmpty());
        EXPECT_FALSE(e.text().isEmpty());
    }
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Connection, file_that_is_not_a_database_is_refused)
{
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("Data.mdb"));
    // An empty file would otherwise open as an empty database.
    for (const QByteArray& content :
         {QByteArray(), QByteArray("\"Data.mdb\",\"Admin\"\r\n"), QByteArray(4096, 'x')}) {
        SCOPED_TRACE(content.size());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        // Closing flushes the buffered bytes, so open() below meets the full content on disk: 0,
        // 20 or 4096 bytes in the three rounds.
        f.close();
        db::Connection c;
        EXPECT_THROW(c.open(path), db::DbError);
        EXPECT_FALSE(c.isOpen());
        EXPECT_EQ(QFileInfo(path).size(), content.size()); // left as it was
    }
    // A database made here opens again.
    QFile::remove(path);
    {
        // The block ends this connection's life before the file is opened a second time. The
        // remove() above is needed because the last round left 4096 bytes of 'x' under the same
        // path.
        db::Connection made;
        made.open(path, {}, 20, /*createIfMissing=*/true);
    }
    db::Connection again;
    // Opened without createIfMissing and without a table ever being made. As the loop shows that a
    // zero-byte file is refused, the creating open has to leave real content on disk for this to
    // pass.
    EXPECT_NO_THROW(again.open(path));
}

TEST(Connection, data_source_kinds)
{
    EXPECT_TRUE(db::Connection::isFilePath(QStringLiteral("/opt/zcps/Data.mdb")));
    EXPECT_TRUE(db::Connection::isFilePath(QStringLiteral("Data.mdb")));
    EXPECT_FALSE(db::Connection::isFilePath(QStringLiteral("(Local)")));
    EXPECT_FALSE(db::Connection::isFilePath(QStringLiteral("127.0.0.1:5432")));
    EXPECT_FALSE(db::Connection::isFilePath(QStringLiteral("office-server")));
}

TEST(Connection, unreachable_server_is_reported_and_left_closed)
{
    db::Connection c;
    try {
        // Relies on nothing listening on port 1 of this machine, so the attempt fails without any
        // server being configured.
        c.open(QStringLiteral("127.0.0.1:1"), QStringLiteral("zcps"), 2);
        FAIL() << "opened an unreachable server";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.code().isEmpty());
        EXPECT_FALSE(e.text().isEmpty());
    }
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(c.state(), 0);
}

TEST(Connection, wrong_server_password_is_reported_and_left_closed)
{
    if (test::postgresServer().isEmpty())
        GTEST_SKIP() << "no test server configured (ZCPS_TEST_PG)";
    db::Connection c;
    // The login has to be set before open(), which uses it. The test also needs a server that asks
    // for passwords: one that trusts local connections would let this open succeed and the test
    // would fail.
    c.setServerLogin(QString::fromLatin1(db::kServerUser), QStringLiteral("not-the-password"));
    try {
        c.open(test::postgresServer(), QStringLiteral("postgres"), 5);
        FAIL() << "opened with a wrong password";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.code().isEmpty());
        // Looks for a word of the server's own message, so the reason has to reach the caller and
        // not just the fact of a failure. A server set to report in another language would not
        // match.
        EXPECT_TRUE(e.text().contains(QStringLiteral("password"))) << e.what();
    }
    EXPECT_FALSE(c.isOpen());
}

TEST(Connection, input_files_no_program_can_read_whole_are_refused_with_the_reason)
{
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("input.mdb"));
    test::makeEndlessInput(path, test::EndlessInput::Device);
    db::Connection c;
    try {
        c.open(path);
        // ADD_FAILURE() records the fault and goes on, unlike FAIL(), so the loadFileBytes()
        // checks below still run.
        ADD_FAILURE() << "opened a device";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("不是普通文件"))) << e.text().toStdString();
    }
    // Stored documents are read whole: a device or a file beyond any document is refused.
    for (const auto kind : {test::EndlessInput::Device, test::EndlessInput::Huge}) {
        test::makeEndlessInput(path, kind, qint64(1) << 30);
        EXPECT_THROW((void)db::loadFileBytes(path), db::DbError);
    }
}

// The server ends the connection's session, as a restart or an administrator would.
class LostServerTest : public ::testing::Test
{
protected:
    // GTEST_SKIP() returns from here with m_db and m_admin still null; GoogleTest then leaves out
    // the test body, so c() and rows() are not reached with null pointers. Each test starts from
    // one committed row, RID 1 with a = 10.
    void SetUp() override
    {
        if (test::postgresServer().isEmpty())
            GTEST_SKIP() << "no test server configured (ZCPS_TEST_PG)";
        m_db = test::TestDatabase::empty(Engine::Postgres);
        m_admin = m_db->openAnother();
        c().execute(QStringLiteral("CREATE TABLE t1 (RID integer primary key, a integer)"));
        c().execute(QStringLiteral("INSERT INTO t1 (RID, a) VALUES (1, 10)"));
    }
    db::Connection& c() { return m_db->connection(); }
    // Asks the server for the process id of the session c() is using now. The number changes when
    // the connection is reopened, which is how the tests tell the old session from the new. Take
    // it before endSession(), as the query needs a live session.
    int backend() { return c().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(); }
    // Only this test's own connection is ended.
    void endSession(int pid)
    {
        // A true result only says that the signal was sent, not that the session is gone, hence
        // the polling below. Keep m_admin outside a transaction here: PostgreSQL may serve
        // pg_stat_activity from one snapshot until the transaction ends, and the loop would then
        // not see the change.
        ASSERT_TRUE(m_admin->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
        // The server has let the session go once it no longer lists it.
        while (m_admin->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid})
                   .toInt())
            QThread::msleep(20);
    }
    // Counts through m_admin, so it sees committed rows only and does not cause c() to reconnect.
    int rows() { return m_admin->scalar(QStringLiteral("SELECT count(*) FROM t1")).toInt(); }

    std::unique_ptr<test::TestDatabase> m_db;
    // Declared after m_db and therefore destroyed first, so this second connection is gone before
    // the database it is attached to.
    std::unique_ptr<db::Connection> m_admin;
};

TEST_F(LostServerTest, a_read_is_answered_after_the_connection_is_opened_again)
{
    // Each read yields 10 when it worked, the value of a in the seed row; the table list has no
    // number of its own and maps true to 10.
    struct Case
    {
        const char* name;
        std::function<int(db::Connection&)> read;
    };
    const Case cases[] = {
        {"scalar", [](db::Connection& c) { return c.scalar(QStringLiteral("SELECT a FROM t1")).toInt(); }},
        {"recordset",
         [](db::Connection& c) {
             db::Recordset rs(c, QStringLiteral("SELECT * FROM t1"), db::Recordset::Lock::Optimistic);
             return rs.value(QStringLiteral("a")).toInt();
         }},
        {"table list", [](db::Connection& c) { return c.tableExists(QStringLiteral("t1")) ? 10 : 0; }},
        {"begin", [](db::Connection& c) {
             // Here the loss is met when the transaction begins. Nothing has been changed yet, so
             // starting over on a new session is harmless, and the update runs entirely there.
             // Setting a to itself keeps the 10 that the check expects.
             db::Transaction tx(c);
             c.execute(QStringLiteral("UPDATE t1 SET a = a"));
             tx.commit();
             return c.scalar(QStringLiteral("SELECT a FROM t1")).toInt();
         }}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Both values are taken while the session is alive and compared after the read. A
        // different process id proves a new session, and the higher generation() lets code that
        // holds on to a connection notice the change.
        const int before = backend();
        const quint64 generation = c().generation();
        endSession(before);
        EXPECT_EQ(k.read(c()), 10);
        EXPECT_NE(backend(), before);
        EXPECT_GT(c().generation(), generation);
    }
}

TEST_F(LostServerTest, a_write_that_met_the_loss_is_reported_not_repeated_and_the_next_one_works)
{
    endSession(backend());
    try {
        // Unlike a read, a write cut off by a loss may or may not have taken effect, so repeating
        // it silently could apply it twice. The caller gets the error, and the text already says
        // that the connection is back.
        c().execute(QStringLiteral("UPDATE t1 SET a = a + 1"));
        FAIL() << "a write on the lost connection passed unnoticed";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.cause(), db::DbError::Cause::ConnectionLost);
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("与数据库服务器的连接中断，现已重新连接")))
            << e.what();
    }
    // Read through the other connection: 11 here would mean the update was repeated behind the
    // error. After the next update the value must be 11; 12 would betray a hidden first one.
    EXPECT_EQ(m_admin->scalar(QStringLiteral("SELECT a FROM t1")).toInt(), 10);
    c().execute(QStringLiteral("UPDATE t1 SET a = a + 1"));
    EXPECT_EQ(m_admin->scalar(QStringLiteral("SELECT a FROM t1")).toInt(), 11);
}

TEST_F(LostServerTest, a_transaction_cut_in_the_middle_is_rolled_back_reported_and_never_half_repeated)
{
    const QString cut = QStringLiteral("与数据库服务器的连接中断，这次的更改已全部撤销");
    {
        db::Transaction tx(c());
        c().execute(QStringLiteral("INSERT INTO t1 (RID, a) VALUES (?, ?)"), {2, 20});
        // Row 2 is inserted but not committed at this point, so the server discards it with the
        // session.
        endSession(backend());
        // The rest of the transaction, statement by statement and its commit: each refused.
        for (const auto& step : std::vector<std::function<void()>>{
                 [&] {
                     // Were this insert allowed on a reopened session, row 3 would be stored on
                     // its own without row 2, half of the transaction. That is why even the plain
                     // read after it is refused until the transaction object is gone.
                     c().execute(QStringLiteral("INSERT INTO t1 (RID, a) VALUES (?, ?)"), {3, 30});
                 },
                 [&] { (void)c().scalar(QStringLiteral("SELECT count(*) FROM t1")); },
                 [&] {
                     db::Recordset rs(c(), QStringLiteral("SELECT * FROM t1"),
                                      db::Recordset::Lock::Optimistic);
                     rs.addNew();
                     rs.setValue(QStringLiteral("RID"), 4);
                     rs.update();
                 },
                 [&] { tx.commit(); }}) {
            try {
                step();
                ADD_FAILURE() << "a step of the cut transaction ran";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.cause(), db::DbError::Cause::ConnectionLost);
                EXPECT_TRUE(e.text().startsWith(cut)) << e.what();
            }
        }
    }
    EXPECT_FALSE(c().inTransaction());
    // Only the seed row remains; none of the keys 2, 3 and 4 got through. Key 2 can therefore be
    // inserted again below, bringing the count to 2.
    EXPECT_EQ(rows(), 1);
    // The whole transaction again, on the reopened connection.
    db::Transaction again(c());
    c().execute(QStringLiteral("INSERT INTO t1 (RID, a) VALUES (?, ?)"), {2, 20});
    again.commit();
    EXPECT_EQ(rows(), 2);
}

TEST(DbErrorCause, driver_texts_users_meet_get_a_chinese_line_and_keep_their_own)
{
    using C = db::DbError::Cause;
    // Code and text are judged together: code "1" stands here once for a lost connection and once
    // for a syntax error, and only the text differs. Codes from both engines share the table,
    // SQLite's short numbers and PostgreSQL's five-character states.
    const struct
    {
        const char* code;
        const char* text;
        C cause;
    } cases[] = {
        {"5", "database is locked", C::Locked},
        {"517", "database is locked", C::Locked},
        {"8", "attempt to write a readonly database", C::ReadOnly},
        {"25006", "cannot execute UPDATE in a read-only transaction", C::ReadOnly},
        {"13", "database or disk is full", C::DiskFull},
        {"53100", "could not extend file: No space left on device", C::DiskFull},
        {"26", "file is not a database", C::NotADatabase},
        {"57P01", "FATAL:  terminating connection due to administrator command", C::ConnectionLost},
        {"1", "QPSQL: Unable to send query: no connection to the server", C::ConnectionLost},
        {"3704", "the connection is closed", C::ConnectionLost},
        {"42501", "permission denied for table t1", C::PermissionDenied},
        {"3", "QSQLITE: access permission denied", C::PermissionDenied},
        {"2067", "UNIQUE constraint failed: t1.a", C::Constraint},
        {"23502", "null value in column \"a\" violates not-null constraint", C::Constraint},
        {"42P01", "relation \"nosuch\" does not exist", C::Other},
        {"1", "near \"SELEC\": syntax error", C::Other},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        // driver() is the route that sorts an error and puts a line in front. For Other the text
        // stays bare; otherwise it is the cause line, a space and the driver's words. The plain
        // constructor, checked last, adds nothing even to a text containing "read-only".
        const db::DbError e = db::DbError::driver(QLatin1String(k.code), QString::fromUtf8(k.text), {});
        EXPECT_EQ(e.cause(), k.cause);
        EXPECT_EQ(e.code(), QLatin1String(k.code));
        EXPECT_EQ(e.driverText(), QString::fromUtf8(k.text));
        if (k.cause == C::Other)
            EXPECT_EQ(e.text(), QString::fromUtf8(k.text));
        else
            EXPECT_EQ(e.text(),
                      db::DbError::causeLine(k.cause) + QLatin1Char(' ') + QString::fromUtf8(k.text));
    }
    // The system's own texts are left as they are.
    EXPECT_EQ(db::DbError(QStringLiteral("3251"), QStringLiteral("read-only recordset: x")).text(),
              QStringLiteral("read-only recordset: x"));
}

TEST_P(ConnectionTest, a_refused_duplicate_names_the_constraint_in_chinese)
{
    auto t = test::TestDatabase::empty(engine());
    auto& c = t->connection();
    c.execute(QStringLiteral("CREATE TABLE t1 (RID integer primary key, a integer)"));
    c.execute(QStringLiteral("INSERT INTO t1 (RID, a) VALUES (1, 10)"));
    try {
        c.execute(QStringLiteral("INSERT INTO t1 (RID, a) VALUES (?, ?)"), {1, 20});
        FAIL() << "a duplicate key was stored";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.cause(), db::DbError::Cause::Constraint) << e.what();
        EXPECT_TRUE(
            e.text().startsWith(db::DbError::causeLine(db::DbError::Cause::Constraint) + QLatin1Char(' ')));
        // Only checked for being present, since the two engines word a duplicate key differently.
        EXPECT_FALSE(e.driverText().isEmpty());
    }
}

// Another program holds the database file in a write transaction.
TEST(LockedFile, a_write_waits_a_few_seconds_with_the_windows_painting_then_names_the_lock)
{
    auto t = test::TestDatabase::empty(Engine::Sqlite);
    auto& c = t->connection();
    c.execute(QStringLiteral("CREATE TABLE t1 (RID integer primary key, a integer)"));
    c.execute(QStringLiteral("INSERT INTO t1 (RID, a) VALUES (1, 10)"));
    auto holder = t->openAnother();
    // The lock stays held through both cases and is released by the rollback() further down.
    holder->beginWithWriteLock(QStringLiteral("t1"));
    int waits = 0;
    db::Connection::setWaitHook([&] { ++waits; });
    // The hook is static, so it outlives this test unless removed, and it refers to the local
    // waits. Being declared after waits, the guard runs before that variable dies, also when an
    // exception leaves the test.
    const auto unhook = qScopeGuard([] { db::Connection::setWaitHook({}); });

    const struct
    {
        const char* name;
        std::function<void()> write;
    } cases[] = {{"statement", [&] { c.execute(QStringLiteral("UPDATE t1 SET a = ?"), {11}); }},
                 {"recordset", [&] {
                      // Opening the recordset only reads and gets past the lock; the write, and
                      // with it the wait and the error, comes with update().
                      db::Recordset rs(c, QStringLiteral("SELECT * FROM t1"),
                                       db::Recordset::Lock::Optimistic);
                      rs.setValue(QStringLiteral("a"), 12);
                      rs.update();
                  }}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        waits = 0;
        try {
            k.write();
            ADD_FAILURE() << "wrote past the lock";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.cause(), db::DbError::Cause::Locked) << e.what();
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("数据库文件正被其他程序使用"))) << e.what();
            EXPECT_TRUE(e.driverText().contains(QStringLiteral("locked"))) << e.what();
        }
        // It waited in short steps, the windows' layer getting its turn at each.
        EXPECT_GT(waits, 1);
        // Reading still works while the lock is held, and 10 shows that neither 11 nor 12 was
        // stored.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT a FROM t1")).toInt(), 10);
    }
    holder->rollback();
    // The refused writes must leave the connection usable: the same statement goes through as soon
    // as the holder lets go.
    c.execute(QStringLiteral("UPDATE t1 SET a = ?"), {13});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT a FROM t1")).toInt(), 13);
}
