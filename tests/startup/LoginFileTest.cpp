/*
 * Checks the login file, one line with data source, user name and database name, from parsing
 * through writing to reading back. Parsing works on a text alone; the other tests use a real file
 * in the test's program folder, where a refused or failed write must leave the earlier file whole.
 * Input that lacks a field or cannot be read to its end gives no record at all rather than a
 * partial one.
 */
#include "startup/LoginFile.h"

#include "app/Session.h"
#include "FileFaults.h"
#include "ScriptedUi.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace zcps;
using startup::LoginFile;
using startup::LoginRecord;

TEST(LoginFile, parses_records_as_the_logins_read_them)
{
    struct Case
    {
        const char* text;
        bool ok;
        // These three are the expected data source, user name and database name, in file order.
        const char* a;
        const char* b;
        const char* c;
    };
    const Case cases[] = {
        {"\"/opt/zcps/Data.mdb\",\"Admin\",\"/opt/zcps/Data.mdb\"\r\n", true, "/opt/zcps/Data.mdb", "Admin",
         "/opt/zcps/Data.mdb"},
        {"\"  (Local)  \",\" Sa \",\"Norvex\"\r\n", true, "(Local)", "Sa", "Norvex"}, // trimmed
        {"\"a,b\",\"user\",\"db\"", true, "a,b", "user", "db"},                       // comma inside quotes
        {"server,user,db\r\n", true, "server", "user", "db"},                         // unquoted fields
        {"\"a\",\"b\",\"c\",\"extra\"\r\n", true, "a", "b", "c"},                     // rest ignored
        {"\"a\",\"b\"\r\n", false, "", "", ""},                                       // two fields: defaults
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = LoginFile::parse(QString::fromUtf8(c.text));
        // Stops before the record is used: reading through an empty optional is undefined.
        ASSERT_EQ(r.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(r->dataSource, QString::fromUtf8(c.a));
            EXPECT_EQ(r->userName, QString::fromUtf8(c.b));
            EXPECT_EQ(r->dbName, QString::fromUtf8(c.c));
        }
    }
}

TEST(LoginFile, round_trip_writes_three_quoted_fields_with_crlf)
{
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("Login.txt"));
    const LoginRecord record{QStringLiteral("/数据/Data.mdb"), QStringLiteral("admin"),
                             QStringLiteral("/数据/Data.mdb")};
    ASSERT_EQ(LoginFile::write(record, path), LoginFile::WriteResult::Ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file was opened without text mode, so the CR is really in it; the text is stored as
    // UTF-8.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("\"/数据/Data.mdb\",\"admin\",\"/数据/Data.mdb\"\r\n"));
    const auto back = LoginFile::read(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dataSource, record.dataSource);
    EXPECT_EQ(back->userName, record.userName);
}

TEST(LoginFile, value_with_a_double_quote_is_refused_and_the_file_kept)
{
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("Login.txt"));
    ASSERT_EQ(LoginFile::write({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, path),
              LoginFile::WriteResult::Ok);
    // A quote inside a value would end its quoted field early, so write refuses it and "y" from
    // the first write stays.
    EXPECT_EQ(LoginFile::write({QStringLiteral("x"), QStringLiteral("a\"b"), QStringLiteral("z")}, path),
              LoginFile::WriteResult::QuoteInValue);
    EXPECT_EQ(LoginFile::read(path)->userName, QStringLiteral("y"));
}

TEST(LoginFile, a_full_disk_is_reported_and_the_old_file_kept)
{
    const QString path = LoginFile::defaultPath();
    ASSERT_EQ(LoginFile::write({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, path),
              LoginFile::WriteResult::Ok);
    test::ScriptedUi ui;
    {
        // Lives only in this block, so the comparison below runs with the disk normal again.
        const test::DiskFullAfter full(8);
        // Takes no path and so writes to the default one, the file prepared above.
        LoginFile::writeReporting(
            {programPath(QStringLiteral("Data.mdb")), QStringLiteral("admin"), QStringLiteral("z")});
    }
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Login文件写入错误！")});
    // The whole content is compared, so a shortened or half-new file would show as well.
    EXPECT_EQ(test::fileBytes(path), QByteArray("\"x\",\"y\",\"z\"\r\n"));
}

TEST(LoginFile, gb18030_file_is_read)
{
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("Login.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // "管理员" in GB18030
    f.write(QByteArray("\"(Local)\",\"\xb9\xdc\xc0\xed\xd4\xb1\",\"Norvex\"\r\n"));
    f.close();
    // Byte b9 cannot begin a UTF-8 character, so the name comes out right only if the reader turns
    // to GB18030.
    const auto r = LoginFile::read(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->userName, QStringLiteral("管理员"));
}

TEST(LoginFile, a_device_or_a_huge_file_is_refused_unread)
{
    const QString path = QDir(test::programFolder()).filePath(QStringLiteral("Login.txt"));
    for (const auto kind : {test::EndlessInput::Device, test::EndlessInput::Huge}) {
        test::makeEndlessInput(path, kind);
        // Neither kind can be read to its end in reasonable time, so read gives nothing and
        // refusal holds the reason.
        EXPECT_FALSE(LoginFile::read(path));
        EXPECT_FALSE(LoginFile::refusal(path).isEmpty());
    }
    QFile::remove(path);
    EXPECT_TRUE(LoginFile::refusal(path).isEmpty()); // a missing file gives the defaults silently
}
