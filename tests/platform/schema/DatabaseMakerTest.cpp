/*
 * Creates whole databases through DatabaseMaker, as files and on a PostgreSQL server, and looks at
 * what they hold afterwards. The number of rows in A001A001 tells the contents apart: the demo
 * content has some, while the template and main contents have none. That makes it visible whether
 * a second call replaced a database or left it alone. The server test runs when a test server is
 * configured and drops its database at the end.
 */
#include "schema/DatabaseMaker.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace zcps;
using schema::DatabaseMaker;

namespace {

// The connection lives just for this call, so the test holds none of its own while createFile()
// replaces the file.
int persons(const QString& path)
{
    db::Connection c;
    c.open(path);
    return c.scalar(QStringLiteral("SELECT count(*) FROM A001A001")).toInt();
}

} // namespace

TEST(DatabaseMaker, an_existing_file_is_kept_unless_forced)
{
    const QDir folder(test::programFolder());
    const QString path = folder.filePath(QStringLiteral("SendData/Data.mdb"));
    DatabaseMaker::createFile(path, DatabaseMaker::Content::Demo, false); // makes the missing folder
    // Must be above zero, or the later checks could not tell a kept file from a replaced one.
    ASSERT_GT(persons(path), 0);

    try {
        // Without force an existing file is refused with the code "exists", and the message names
        // the option that would allow it.
        DatabaseMaker::createFile(path, DatabaseMaker::Content::Template, false);
        FAIL() << "overwrote an existing file";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("exists"));
        EXPECT_TRUE(e.text().contains(QLatin1String("--force")));
    }
    EXPECT_GT(persons(path), 0);

    DatabaseMaker::createFile(path, DatabaseMaker::Content::Template, true);
    EXPECT_EQ(persons(path), 0);
    // Hidden files are listed too, so a temporary file left beside the database would make this
    // fail.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("SendData"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Data.mdb")});
}

TEST(DatabaseMaker, a_failure_leaves_no_file_behind)
{
    const QDir folder(test::programFolder());
    // A folder where the file should go: the build runs, putting it in place fails.
    ASSERT_TRUE(folder.mkpath(QStringLiteral("Data.mdb/inside")));
    // Force is on, so the name being taken is not what stops the call. A folder with something in
    // it cannot give way to a file, and afterwards nothing may stand beside it.
    EXPECT_THROW(DatabaseMaker::createFile(folder.filePath(QStringLiteral("Data.mdb")),
                                           DatabaseMaker::Content::Main, true),
                 db::DbError);
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Data.mdb")});

    // A file where the folder should be.
    QFile blocker(folder.filePath(QStringLiteral("notafolder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(DatabaseMaker::createFile(folder.filePath(QStringLiteral("notafolder/Data.mdb")),
                                           DatabaseMaker::Content::Main, false),
                 db::DbError);
    // QDir sorts by name, which fixes the order expected here.
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Data.mdb"), QStringLiteral("notafolder")}));
}

TEST(DatabaseMaker, a_server_database_is_made_once_and_remade_only_when_forced)
{
    const QString server = test::postgresServer();
    if (server.isEmpty())
        GTEST_SKIP() << "no test server configured (ZCPS_TEST_PG)";
    // Mixed case on purpose: the login opens the database by the name as typed.
    const QString name = QStringLiteral("ZcpsMaker_%1").arg(QCoreApplication::applicationPid());
    // Hides the function of the same name above and opens a new connection for each count, since
    // the database may have been remade in between.
    auto persons = [&] {
        db::Connection c;
        c.open(server, name);
        return c.scalar(QStringLiteral("SELECT count(*) FROM A001A001")).toInt();
    };
    // The name ends up inside SQL as an identifier, so one that is not plain is refused.
    EXPECT_THROW(
        DatabaseMaker::createOnServer(server, QStringLiteral("x; DROP"), DatabaseMaker::Content::Main, false),
        db::DbError);

    DatabaseMaker::createOnServer(server, name, DatabaseMaker::Content::Demo, false);
    EXPECT_GT(persons(), 0);
    EXPECT_THROW(DatabaseMaker::createOnServer(server, name, DatabaseMaker::Content::Main, false),
                 db::DbError);
    EXPECT_GT(persons(), 0);
    DatabaseMaker::createOnServer(server, name, DatabaseMaker::Content::Main, true);
    EXPECT_EQ(persons(), 0);

    // PostgreSQL cannot drop the database a session is connected to, so this goes through the one
    // named postgres. The quotes keep the mixed case, and FORCE ends sessions still open on it.
    db::Connection admin;
    admin.open(server, QStringLiteral("postgres"));
    admin.execute(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(name));
}

TEST(DatabaseMaker, a_personal_database_holds_the_applicant_unit_and_its_two_applicants_only)
{
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("Data.mdb"));
    DatabaseMaker::createFile(path, DatabaseMaker::Content::Personal, false);
    db::Connection c;
    c.open(path);
    auto count = [&](const QString& sql) { return c.scalar(sql).toInt(); };
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM A001A001 WHERE B0110 = '666'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM A001A002 WHERE B0110 = '666'")), 1);
    // One row for unit 666 above and one row in total here: together they prove that no other unit
    // has any.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM A001A001")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM A001A002")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM A001A003")), 0); // no judges
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM A025A001 WHERE B0110 <> '666'")), 0);
    // Without this, an empty table would also pass the check for foreign units.
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM A025A001")), 0);
    for (const char* units : {"sr_PS_Department", "sr_Py_Department"})
        EXPECT_EQ(test::allRows(c, QStringLiteral("SELECT Code FROM %1").arg(QLatin1String(units))),
                  std::vector<QVariantList>{{QStringLiteral("666")}});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SysUserID")), 1); // the seed stays whole
}
