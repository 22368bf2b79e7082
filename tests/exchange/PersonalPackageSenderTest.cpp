/*
 * Runs PersonalPackageSender against small hand-made databases, with the file dialog and messages
 * answered by a script. One group goes through the ways a send stops early and checks that the
 * package already on disk survives, on both engines. The others check a complete SQLite send, from
 * dialog to unpacked contents, and the refusal of targets that must not be overwritten. The
 * helpers at the top build the database and write and read the files that the tests compare.
 */
#include "exchange/PersonalPackageSender.h"

#include "app/Session.h"
#include "db/Dialect.h"
#include "exchange/DataPackage.h"
#include "FileFaults.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "ui/Ui.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

using namespace zcps;
using exchange::DataPackage;
using exchange::PersonalPackageSender;

namespace {

// The tables of a personal database the send reads, one unit "666" per side and `persons` persons.
void fillPersonalDatabase(db::Connection& c, int persons)
{
    // Column types and the RID column come from the connection's dialect, so the same statements
    // build the tables on both engines. The prelude runs before the first table is created.
    const auto& d = c.dialect();
    const QString text = d.columnType(db::ColumnType::Text);
    for (const QString& statement : d.prelude())
        c.execute(statement);
    for (const char* table : {"sr_PS_Department", "sr_Py_Department"}) {
        // %3 stands twice in the text and one argument fills both places, so three arguments are
        // enough for four markers.
        c.execute(QStringLiteral("CREATE TABLE %1 (%2, Code %3, Description %3)")
                      .arg(QLatin1String(table), d.ridColumn(), text));
        c.execute(
            QStringLiteral("INSERT INTO %1 (Code, Description) VALUES (?, ?)").arg(QLatin1String(table)),
            {QStringLiteral("666"), QStringLiteral("第一中学")});
    }
    for (const char* table : {"A001A001", "A001A002"}) {
        c.execute(QStringLiteral("CREATE TABLE %1 (%2, B0110 %3, A0100 %3)")
                      .arg(QLatin1String(table), d.ridColumn(), text));
        // Both person tables get the same rows, P0 and P1 for two persons, so the expected count
        // does not depend on the person type.
        for (int i = 0; i < persons; ++i)
            c.execute(QStringLiteral("INSERT INTO %1 (B0110, A0100) VALUES (?, ?)").arg(QLatin1String(table)),
                      {QStringLiteral("666"), QStringLiteral("P%1").arg(i)});
    }
}

QString programFile(const QString& name)
{
    return QDir(test::programFolder()).filePath(name);
}

void writeOldPackage(const QString& path)
{
    // A failed ASSERT in a helper returns from the helper only; the calling test is marked as
    // failed but carries on.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the package sent last week");
}

QByteArray contents(const QString& path)
{
    // A file that cannot be opened yields a marker text, so it cannot be mistaken for an empty
    // file in a comparison.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Adds nothing to its base; it gives the parameterised test below a name of its own to be
// instantiated with.
class PersonalPackageSendStops : public test::EngineTest
{
};

} // namespace

TEST_P(PersonalPackageSendStops, with_its_message_and_keeps_the_old_file)
{
    auto t = test::TestDatabase::empty(engine());
    fillPersonalDatabase(t->connection(), 1);
    Session session;
    session.MainConnection.open(t->dataSource(), t->dbName());
    const QString target = programFile(QStringLiteral("职称参评人员数据.JYK"));

    const struct
    {
        const char* what;
        bool cancel;
        QString dwNo;
        bool openTransaction;
        // Empty means that the case must end without any message, as a cancelled dialog does.
        QString title;
    } cases[] = {
        {"cancelled", true, QStringLiteral("666"), false, {}},
        // Bound, so the quote cannot widen the lookup to every unit.
        {"no unit row", false, QStringLiteral("9' OR '1'='1"), false, QStringLiteral("数据上报")},
        {"database error", false, QStringLiteral("666"), true, QStringLiteral("错误提示")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again for each case, so the comparison at the end of the pass does not rest on
        // what an earlier case left.
        writeOldPackage(target);
        test::ScriptedUi ui;
        // A default-built FileChoice plays the user cancelling; otherwise the dialog answers with
        // the old package's own path, the one place where a stopped send could destroy it.
        ui.expectFile(c.cancel ? ui::FileChoice() : ui::FileChoice(target));
        if (c.openTransaction)
            session.MainConnection.begin(); // no snapshot can be taken inside a transaction
        PersonalPackageSender sender(session, QStringLiteral("A001"), c.dwNo);
        EXPECT_FALSE(sender.SendPersonalPackage());
        // The test began this transaction itself, so it also ends it, before the checks on the
        // connection below.
        if (c.openTransaction)
            session.MainConnection.rollback();

        const auto messages = ui.callsOf(test::ScriptedUi::Call::Kind::Message);
        if (c.title.isEmpty()) {
            EXPECT_TRUE(messages.empty());
        } else {
            // An ASSERT, because the lines below index messages[0]; both later blocks run only for
            // cases with a title, which have passed this check.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].title, c.title);
        }
        if (c.title == QStringLiteral("数据上报")) {
            EXPECT_EQ(messages[0].text, QStringLiteral("没有单位信息，请重新维护【单位名称】信息！"));
            EXPECT_EQ(messages[0].icon, ui::Icon::Warning);
        }
        if (c.title == QStringLiteral("错误提示")) {
            EXPECT_TRUE(messages[0].text.contains(QLatin1Char('\n'))); // number, then text
            EXPECT_EQ(messages[0].icon, ui::Icon::Critical);
        }
        EXPECT_EQ(contents(target), QByteArray("the package sent last week"));
        // The listing includes hidden files and must hold the old package alone, so a half-written
        // file left beside it fails the case.
        EXPECT_EQ(QDir(test::programFolder()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("职称参评人员数据.JYK")});
        EXPECT_TRUE(session.MainConnection.isOpen());
    }
}

ZCPS_ON_BOTH_ENGINES(PersonalPackageSendStops);

// A personal database is always a file, so the package itself is made on SQLite only.
TEST(PersonalPackageSend, packs_the_open_database_with_its_person_count)
{
    for (const QString& type : {QStringLiteral("A001"), QStringLiteral("A002")}) {
        SCOPED_TRACE(type.toStdString());
        auto t = test::TestDatabase::empty(db::Engine::Sqlite);
        fillPersonalDatabase(t->connection(), 2);
        Session session;
        session.MainConnection.open(t->dataSource());
        // True for A001; it selects the file name, message title and header kind expected for the
        // type, while A002 takes the other set.
        const bool title = type == QLatin1String("A001");
        const QString target = programFile(title ? QStringLiteral("职称参评人员数据.JYK")
                                                 : QStringLiteral("评优参评人员数据.JYK"));
        writeOldPackage(target);

        // On Unix, Qt takes its temporary folder from TMPDIR. Pointing it at an empty folder of
        // the test's own lets the end of the pass see whether the send left anything there.
        QTemporaryDir tmp;
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
        test::ScriptedUi ui;
        ui.expectFile(target);
        PersonalPackageSender sender(session, type, QStringLiteral("666"));
        std::vector<int> percents;
        // Set before the send, which reports while it runs; the values are kept in order so that
        // the last one can be checked to be 100.
        sender.setProgress([&](int p) { percents.push_back(p); });
        const bool sent = sender.SendPersonalPackage();
        // Put back before the first ASSERT, since a failing one leaves the test at once and would
        // keep later tests on a deleted folder.
        qputenv("TMPDIR", oldTmp);

        ASSERT_TRUE(sent);
        const auto files = ui.callsOf(test::ScriptedUi::Call::Kind::File);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].file.mode, ui::FileDialog::Mode::Save);
        EXPECT_EQ(files[0].file.title, QStringLiteral("请选择存放发送文件的位置"));
        EXPECT_EQ(files[0].file.filter, QStringLiteral("数据文件(*.JYK)|*.JYK"));
        EXPECT_EQ(files[0].file.proposedName, QFileInfo(target).fileName());
        EXPECT_TRUE(files[0].file.overwritePrompt);
        const auto messages = ui.callsOf(test::ScriptedUi::Call::Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("文件发送完毕，保存在 ") + target + QStringLiteral(" ！"));
        EXPECT_EQ(messages[0].title,
                  title ? QStringLiteral("发送职称参评人员信息") : QStringLiteral("发送评优参评人员信息"));
        EXPECT_EQ(messages[0].icon, ui::Icon::Information);
        EXPECT_FALSE(percents.empty());
        EXPECT_EQ(percents.back(), 100);

        zip::BrellinZip zip;
        const auto header = DataPackage::ReadHeader(zip, target);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->kind,
                  title ? QStringLiteral("职称参评个人信息") : QStringLiteral("评优参评个人信息"));
        EXPECT_EQ(header->unitName, QStringLiteral("第一中学"));
        EXPECT_EQ(header->count, QStringLiteral("2"));
        EXPECT_EQ(header->personType, type);

        const QString inbox = programFile(QStringLiteral("inbox"));
        QDir().mkpath(inbox);
        ASSERT_EQ(DataPackage::CheckAndExtract(zip, target, inbox, QStringLiteral("BrellinJQ")),
                  DataPackage::kExtracted);
        {
            db::Connection received;
            received.open(QDir(inbox).filePath(QStringLiteral("~Temp.mdb")));
            // The last character of the type completes the table name: A002 gives A001A002, with
            // the two persons filled in above.
            EXPECT_EQ(received.scalar(QStringLiteral("SELECT COUNT(*) FROM A001A00") + type.right(1)).toInt(),
                      2);
        }
        // The inbox lies inside the program folder, so it has to go before the listing below,
        // which expects the package as the only entry.
        QDir(inbox).removeRecursively();

        // The connection was never closed, nothing is left behind.
        EXPECT_TRUE(session.MainConnection.isOpen());
        // Queries through the session's original connection, which shows that it still works and
        // not merely that it reports itself open.
        EXPECT_EQ(session.MainConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM A001A001")).toInt(), 2);
        EXPECT_EQ(
            QDir(test::programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QFileInfo(target).fileName()});
        EXPECT_TRUE(QDir(tmp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        QFile::remove(target);
    }
}

TEST(PersonalPackageSend, never_replaces_the_program_folders_own_files_the_open_database_or_a_device)
{
    auto t = test::TestDatabase::empty(db::Engine::Sqlite);
    fillPersonalDatabase(t->connection(), 1);
    Session session;
    session.MainConnection.open(t->dataSource());
    // The open database is added last, so the list covers the system's own files, a device and the
    // file the session is reading.
    const QStringList targets = test::ownFilesAndADevice() << t->dataSource();
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        // Separates files from the device. Only files have their bytes read beforehand, as a
        // device has no fixed contents to compare.
        const bool regular = QFileInfo(target).isFile();
        const QByteArray before = regular ? contents(target) : QByteArray();
        test::ScriptedUi ui;
        // The scripted dialog hands over the path as if the user had confirmed it, so the refusal
        // has to come from the sender.
        ui.expectFile(target);
        PersonalPackageSender sender(session, QStringLiteral("A002"), QStringLiteral("666"));
        EXPECT_FALSE(sender.SendPersonalPackage());
        ASSERT_EQ(ui.messageTexts().size(), 1);
        EXPECT_EQ(ui.lastMessage().text,
                  regular ? QStringLiteral("所选文件是本系统自身使用的文件，不能作为导出文件，请另选文件名！")
                          : QStringLiteral("所选的不是普通文件，不能作为导出文件，请另选文件名！"));
        EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Critical);
        // A refused file must keep its bytes; for the device it is enough that no regular file has
        // taken its place.
        if (regular)
            EXPECT_EQ(contents(target), before);
        else
            EXPECT_FALSE(QFileInfo(target).isFile());
    }
    // The database was itself one of the targets, and its single person can still be read through
    // the open connection.
    EXPECT_EQ(session.MainConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM A001A002")).toInt(), 1);
}
