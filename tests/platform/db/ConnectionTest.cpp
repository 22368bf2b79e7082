#include "db/Connection.h"

#include "db/Stream.h"
#include "db/Transaction.h"
#include "FileFaults.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("nothere.mdb"));
    db::Connection c;
    try {
        c.open(path);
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
        f.close();
        db::Connection c;
        EXPECT_THROW(c.open(path), db::DbError);
        EXPECT_FALSE(c.isOpen());
        EXPECT_EQ(QFileInfo(path).size(), content.size()); // left as it was
    }
    // A database made here opens again.
    QFile::remove(path);
    {
        db::Connection made;
        made.open(path, {}, 20, /*createIfMissing=*/true);
    }
    db::Connection again;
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
    c.setServerLogin(QString::fromLatin1(db::kServerUser), QStringLiteral("not-the-password"));
    try {
        c.open(test::postgresServer(), QStringLiteral("postgres"), 5);
        FAIL() << "opened with a wrong password";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.code().isEmpty());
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
