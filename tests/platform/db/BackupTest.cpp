/*
 * Runs backups and restores on real databases of both engines and checks what is left when they
 * succeed, fail or are cut off. The basic scheme is to back up, rename one known person in the
 * live database and restore; the name then found in the live database and in the safety copy shows
 * which state each holds. Postgres works with side databases whose names derive from the live one,
 * SQLite with files beside the live file. Faults are injected through the beforeStep option, and
 * waitBeforeRetry counts the retries.
 */
#include "db/DatabaseBackup.h"
#include "FileFaults.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zcps;
using Kind = db::BackupError::Kind;
using Step = db::DatabaseBackup::Step;

namespace {

const auto kPerson = QStringLiteral("EC6CBFED-54FD-5B84-A94E-0FBC9A2F9E6E");

using test::readFile;
using test::serverDatabaseExists;
using test::writeFile;

// Files of a folder other than the given ones: a job must leave no temporary file behind.
QStringList strayFiles(const QString& folder, const QStringList& expected)
{
    // An expected name that is absent isn't reported, so callers can list a file that may or may
    // not be there, such as the safety copy.
    QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& e : expected)
        names.removeAll(e);
    return names;
}

// An SQLite file with one table of its own: a database, but none of ours.
QString foreignDatabase(const QString& path)
{
    // The result is a valid SQLite file, so a SQLite restore can't refuse it by its format and has
    // to look at the tables.
    db::Connection c;
    c.open(path, {}, 20, true);
    c.execute(QStringLiteral("CREATE TABLE notes (id INTEGER, body TEXT)"));
    return path;
}

db::BackupError::Kind failureKind(const std::function<void()>& job)
{
    try {
        job();
    } catch (const db::BackupError& e) {
        return e.kind();
    }
    // A job that succeeds is recorded as a failure here, so the test fails even if the caller
    // expects the kind Failed that is returned below. Exceptions of other types pass through to
    // GoogleTest.
    ADD_FAILURE() << "the job did not fail";
    return Kind::Failed;
}

// The backups go to m_dir and not to the folder of the live database, so leftovers in the two
// places can be checked apart.
class BackupTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before a database is made.
        if (IsSkipped())
            return;
        m_db = test::TestDatabase::withSchema(engine(), true);
        ASSERT_TRUE(m_dir.isValid());
    }

    void TearDown() override
    {
        // The side databases would outlive the test on the server. m_db is null after a skipped
        // SetUp, for which GoogleTest still calls TearDown.
        if (m_db && engine() == db::Engine::Postgres) {
            for (const QString& side : {db::DatabaseBackup::safetyCopyDatabase(m_db->dbName()),
                                        db::DatabaseBackup::replacedDatabase(m_db->dbName()),
                                        db::DatabaseBackup::restoringDatabase(m_db->dbName())})
                test::dropServerDatabase(side);
        }
    }

    db::Connection& live() { return m_db->connection(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    QString personName() const
    {
        return m_db->connection()
            .scalar(QStringLiteral("SELECT A0101 FROM A001A001 WHERE A0100 = ?"), {kPerson})
            .toString();
    }
    void renamePerson(const QString& name)
    {
        live().execute(QStringLiteral("UPDATE A001A001 SET A0101 = ? WHERE A0100 = ?"), {name, kPerson});
    }

    // The person's name in the safety copy of the last restore.
    QString personInSafetyCopy()
    {
        // The safety copy is opened over a connection of its own, so the live one stays as the
        // restore left it.
        db::Connection kept;
        if (engine() == db::Engine::Postgres)
            kept.open(m_db->dataSource(), db::DatabaseBackup::safetyCopyDatabase(m_db->dbName()));
        else
            kept.open(db::DatabaseBackup::safetyCopyFile(live().filePath()));
        return kept.scalar(QStringLiteral("SELECT A0101 FROM A001A001 WHERE A0100 = ?"), {kPerson})
            .toString();
    }

    // The live database still holds the change made after the backup, and is open.
    void expectLiveUntouched()
    {
        // The following checks read through this connection, so there is no point in going on
        // without it. The ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(live().isOpen());
        // The original name here would mean that data of the backup had reached the live database.
        EXPECT_EQ(personName(), QStringLiteral("改过的名字"));
        if (engine() == db::Engine::Postgres) {
            EXPECT_FALSE(serverDatabaseExists(db::DatabaseBackup::restoringDatabase(m_db->dbName())));
            EXPECT_FALSE(serverDatabaseExists(db::DatabaseBackup::replacedDatabase(m_db->dbName())));
        } else {
            EXPECT_EQ(strayFiles(QFileInfo(live().filePath()).absolutePath(),
                                 {QStringLiteral("Data.mdb"), QStringLiteral("Data.mdb.before-restore")}),
                      QStringList());
        }
    }

    // A backup of the original, then a change the restore should undo.
    QString backupThenChange()
    {
        const QString target = file(QStringLiteral("Norvex(2009-07-21).Bak"));
        // The backup must come before the rename: it then holds the original name and the live
        // database the changed one, and a single query tells them apart.
        db::DatabaseBackup(live()).backup(target);
        renamePerson(QStringLiteral("改过的名字"));
        return target;
    }

    std::unique_ptr<test::TestDatabase> m_db;
    QTemporaryDir m_dir;
};

TEST_P(BackupTest, round_trip_brings_back_the_backup_and_keeps_the_replaced_database)
{
    const QString original = personName();
    const QString target = backupThenChange();
    // Reading by others is switched on first. A restore that put a temporary file with its
    // owner-only permissions in place of the live file would then show up in the comparison below.
    if (engine() == db::Engine::Sqlite)
        QFile::setPermissions(live().filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                     QFile::WriteGroup | QFile::ReadOther);
    const auto livePermissions = QFileInfo(live().filePath()).permissions();

    db::DatabaseBackup(live()).restore(target);

    ASSERT_TRUE(live().isOpen());
    EXPECT_EQ(personName(), original);
    EXPECT_EQ(personInSafetyCopy(), QStringLiteral("改过的名字"));
    if (engine() == db::Engine::Postgres) {
        EXPECT_FALSE(serverDatabaseExists(db::DatabaseBackup::restoringDatabase(m_db->dbName())));
        EXPECT_FALSE(serverDatabaseExists(db::DatabaseBackup::replacedDatabase(m_db->dbName())));
    } else {
        EXPECT_EQ(strayFiles(QFileInfo(live().filePath()).absolutePath(),
                             {QStringLiteral("Data.mdb"), QStringLiteral("Data.mdb.before-restore")}),
                  QStringList());
        // Other users of a shared database file can still open it.
        EXPECT_EQ(QFileInfo(live().filePath()).permissions(), livePermissions);
        // The backup file, too, must not keep the owner-only permissions of a temporary file.
        EXPECT_TRUE(QFileInfo(target).permissions().testFlag(QFile::ReadOther));
    }

    // A second restore replaces the one safety copy.
    renamePerson(QStringLiteral("第二次"));
    db::DatabaseBackup(live()).restore(target);
    EXPECT_EQ(personName(), original);
    // If the copy of the first restore had stayed, the name from the first change would be found
    // here.
    EXPECT_EQ(personInSafetyCopy(), QStringLiteral("第二次"));
}

TEST_P(BackupTest, sources_that_are_no_backup_of_this_engine_are_refused_untouched)
{
    const QString good = backupThenChange();
    QByteArray otherEngine;
    // In both runs sqlite.bak holds the format of the other engine, whatever its name says: a real
    // SQLite backup when Postgres is tested, and a dump header followed by filler when SQLite is.
    if (engine() == db::Engine::Postgres) {
        auto sqlite = test::TestDatabase::withSchema(db::Engine::Sqlite);
        db::DatabaseBackup(sqlite->connection()).backup(file(QStringLiteral("sqlite.bak")));
    } else {
        // The custom-format archive header of the server's dump tool.
        writeFile(file(QStringLiteral("sqlite.bak")),
                  QByteArray("PGDMP\x01\x0e\x00\x04\x08\x01\x01", 12) + QByteArray(4000, '\x07'));
    }
    writeFile(file(QStringLiteral("text.bak")), "Backup Database Norvex\r\n");
    writeFile(file(QStringLiteral("zip.bak")), QByteArray("PK\x03\x04", 4) + QByteArray(600, '\0'));
    writeFile(file(QStringLiteral("empty.bak")), {});
    foreignDatabase(file(QStringLiteral("foreign.bak")));
    // On Postgres foreign.bak is already wrong by its format, so a real dump is needed to test the
    // refusal of foreign tables. On SQLite scratch.bak is of the same sort as foreign.bak.
    if (engine() == db::Engine::Postgres) {
        // A sound dump, but of a database that is none of ours.
        auto scratch = test::TestDatabase::empty(db::Engine::Postgres);
        scratch->connection().execute(QStringLiteral("CREATE TABLE notes (id INTEGER, body TEXT)"));
        db::DatabaseBackup(scratch->connection()).backup(file(QStringLiteral("scratch.bak")));
    } else {
        foreignDatabase(file(QStringLiteral("scratch.bak")));
    }

    struct Case
    {
        QString source;
        Kind kind;
    };
    std::vector<Case> cases = {
        {file(QStringLiteral("text.bak")), Kind::BadSource},
        {file(QStringLiteral("zip.bak")), Kind::BadSource},
        {file(QStringLiteral("sqlite.bak")), Kind::BadSource},
        {file(QStringLiteral("empty.bak")), Kind::BadSource},
        {file(QStringLiteral("foreign.bak")), Kind::BadSource},
        {file(QStringLiteral("scratch.bak")), Kind::BadSource},
        {file(QStringLiteral("missing.bak")), Kind::BadSource},
    };
    // The live file is a sound database of ours, so it isn't a bad source but has a kind of its
    // own. Postgres has no such file to choose.
    if (engine() == db::Engine::Sqlite)
        cases.push_back({live().filePath(), Kind::LiveFile});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        EXPECT_EQ(failureKind([&] { db::DatabaseBackup(live()).restore(c.source); }), c.kind);
        // The cases share one live connection, so each refusal must leave it open and unchanged
        // for the next one.
        expectLiveUntouched();
    }
    EXPECT_TRUE(QFileInfo::exists(good));
}

TEST_P(BackupTest, a_source_that_is_a_device_or_beyond_any_database_is_named_so_and_refused_unread)
{
    backupThenChange();
    const QString source = file(QStringLiteral("endless.bak"));
    // Both inputs give the kind BadSource, so only the text can tell the user whether the source
    // is no regular file or is too large.
    const struct
    {
        test::EndlessInput kind;
        const char* said;
    } cases[] = {{test::EndlessInput::Device, "不是普通文件"}, {test::EndlessInput::Huge, "超过"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        test::makeEndlessInput(source, c.kind);
        // failureKind isn't used because the text of the error is needed as well as its kind.
        try {
            db::DatabaseBackup(live()).restore(source);
            ADD_FAILURE() << "restored";
        } catch (const db::BackupError& e) {
            EXPECT_EQ(e.kind(), Kind::BadSource);
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.said))) << e.text().toStdString();
        }
        expectLiveUntouched();
    }
}

TEST_P(BackupTest, a_fault_at_any_restore_step_leaves_the_live_database_and_the_earlier_safety_copy)
{
    const QString target = backupThenChange();
    // The safety copy of an earlier restore: the only way back from it.
    const QString earlier = engine() == db::Engine::Postgres
                                ? db::DatabaseBackup::safetyCopyDatabase(m_db->dbName())
                                : db::DatabaseBackup::safetyCopyFile(live().filePath());
    if (engine() == db::Engine::Postgres) {
        db::Connection admin;
        admin.open(m_db->dataSource(), QStringLiteral("postgres"));
        // An empty database will do, because only its existence is checked until the last restore
        // replaces it.
        admin.execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0").arg(earlier));
    } else {
        writeFile(earlier, "the earlier safety copy");
    }
    const auto earlierKept = [&] {
        return engine() == db::Engine::Postgres ? serverDatabaseExists(earlier)
                                                : readFile(earlier) == QByteArray("the earlier safety copy");
    };

    // The lists follow what each engine does: Postgres uses a tool and two renames, SQLite works
    // on copies and then writes into the live file. The steps fail in turn on the same database,
    // so what one fault leaves behind is the starting point of the next.
    const std::vector<Step> steps =
        engine() == db::Engine::Postgres
            ? std::vector{Step::Check, Step::Tool, Step::TableCheck, Step::RenameLive, Step::RenameFresh}
            : std::vector{Step::Copy, Step::Check, Step::SafetyCopy, Step::WriteLive};
    for (const Step failing : steps) {
        SCOPED_TRACE(static_cast<int>(failing));
        db::DatabaseBackup::Options options;
        // The hook runs ahead of its step. A throw before RenameFresh therefore comes when
        // RenameLive has already moved the live database away, and the restore has to bring it
        // back itself for the checks below to hold.
        options.beforeStep = [failing](Step s) {
            if (s == failing)
                throw db::BackupError(Kind::ToolFailed, QStringLiteral("1"), QStringLiteral("injected"));
        };
        // The injected kind must come out unchanged, so undoing the work may not hide the first
        // error behind another one.
        EXPECT_EQ(failureKind([&] { db::DatabaseBackup(live(), options).restore(target); }),
                  Kind::ToolFailed);
        expectLiveUntouched();
        EXPECT_TRUE(earlierKept());
    }

    // The same restore now goes through, which shows that the failed ones left nothing in its way.
    // Only at this point may the earlier safety copy be replaced.
    db::DatabaseBackup(live()).restore(target);
    EXPECT_EQ(personInSafetyCopy(), QStringLiteral("改过的名字"));
}

TEST_P(BackupTest, backup_replaces_an_old_file_only_with_a_complete_one)
{
    const QString target = file(QStringLiteral("Norvex.Bak"));
    writeFile(target, "an older backup");

    // Both engines have to pass through both steps: if one were left out, nothing would be thrown
    // and failureKind would report that the job did not fail.
    for (const Step failing : {Step::Tool, Step::TableCheck}) {
        db::DatabaseBackup::Options options;
        options.beforeStep = [failing](Step s) {
            if (s == failing)
                throw db::BackupError(Kind::Failed, QStringLiteral("1"), QStringLiteral("injected"));
        };
        EXPECT_EQ(failureKind([&] { db::DatabaseBackup(live(), options).backup(target); }), Kind::Failed);
        // The old content shows that the target isn't written to before the new backup is
        // complete, and the next check that the unfinished one is removed.
        EXPECT_EQ(readFile(target), QByteArray("an older backup"));
        EXPECT_EQ(strayFiles(m_dir.path(), {QStringLiteral("Norvex.Bak")}), QStringList());
    }

    db::DatabaseBackup(live()).backup(target);
    EXPECT_NE(readFile(target), QByteArray("an older backup"));
    EXPECT_EQ(strayFiles(m_dir.path(), {QStringLiteral("Norvex.Bak")}), QStringList());
    ASSERT_TRUE(live().isOpen());

    // A folder that does not exist yet is made on the way.
    db::DatabaseBackup(live()).backup(file(QStringLiteral("Backup/Norvex.Bak")));
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Backup/Norvex.Bak"))));
}

// The tests after this point use plain TEST, because each concerns a single engine or needs no
// database at all.
ZCPS_ON_BOTH_ENGINES(BackupTest);

TEST(Backup, the_live_file_is_no_backup_target)
{
    auto data = test::TestDatabase::withSchema(db::Engine::Sqlite);
    const QByteArray before = readFile(data->connection().filePath());
    // Source and target are the same file here, so writing the backup would destroy the data it is
    // meant to save. The refusal must come before the first byte is written, which the comparison
    // with the earlier content shows.
    EXPECT_EQ(
        failureKind([&] { db::DatabaseBackup(data->connection()).backup(data->connection().filePath()); }),
        Kind::LiveFile);
    EXPECT_EQ(readFile(data->connection().filePath()), before);
    EXPECT_TRUE(data->connection().isOpen());
}

TEST(Backup, server_swap_waits_for_other_sessions_and_gives_up_after_four_attempts)
{
    if (test::postgresServer().isEmpty())
        GTEST_SKIP() << "no test server configured (ZCPS_TEST_PG)";
    auto data = test::TestDatabase::withSchema(db::Engine::Postgres, true);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("b.bak"));
    db::DatabaseBackup(data->connection()).backup(target);
    data->connection().execute(QStringLiteral("UPDATE A001A001 SET A0101 = '留下' WHERE A0100 = ?"),
                               {kPerson});
    // Postgres doesn't rename a database while other sessions are connected to it, so this
    // connection blocks the swap for as long as it lives.
    auto judge = data->openAnother(); // a judging client on the same database

    int waits = 0;
    db::DatabaseBackup::Options options;
    options.waitBeforeRetry = [&waits] { ++waits; };
    EXPECT_EQ(failureKind([&] { db::DatabaseBackup(data->connection(), options).restore(target); }),
              Kind::InUse);

    // A wait falls between two attempts and none follows the last, so four attempts make three
    // waits.
    EXPECT_EQ(waits, 3);
    ASSERT_TRUE(data->connection().isOpen());
    // The other session must survive: the restore gives up and doesn't disconnect it by force.
    ASSERT_TRUE(judge->isOpen());
    EXPECT_EQ(
        judge->scalar(QStringLiteral("SELECT A0101 FROM A001A001 WHERE A0100 = ?"), {kPerson}).toString(),
        QStringLiteral("留下"));
    EXPECT_FALSE(serverDatabaseExists(db::DatabaseBackup::restoringDatabase(data->dbName())));
    // This test has no fixture whose TearDown would drop the database.
    test::dropServerDatabase(db::DatabaseBackup::safetyCopyDatabase(data->dbName()));
}

TEST(Backup, a_restore_under_another_program_holding_the_file_open_loses_none_of_its_commits)
{
    auto data = test::TestDatabase::withSchema(db::Engine::Sqlite, true);
    db::Connection& live = data->connection();
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("b.bak"));
    db::DatabaseBackup(live).backup(target);
    // The connection is a parameter so that the same statement can run through the live connection
    // and through the other program's.
    const auto nameIn = [](db::Connection& c) {
        return c.scalar(QStringLiteral("SELECT A0101 FROM A001A001 WHERE A0100 = ?"), {kPerson}).toString();
    };
    const auto rename = [](db::Connection& c, const QString& name) {
        c.execute(QStringLiteral("UPDATE A001A001 SET A0101 = ? WHERE A0100 = ?"), {name, kPerson});
    };
    const QString original = nameIn(live);
    rename(live, QStringLiteral("改过的名字"));
    auto other = data->openAnother(); // a judging client or a second office window
    EXPECT_EQ(nameIn(*other), QStringLiteral("改过的名字"));

    // Idle, it sees the restored data, and what it commits afterwards is in the live file.
    db::DatabaseBackup(live).restore(target);
    // The other connection stays open across the restore, so it can see the original name only if
    // the restore wrote into the same file. Had a new file been renamed into place, this
    // connection would still hold the old one, and its commits would be lost with it.
    EXPECT_EQ(nameIn(*other), original);
    rename(*other, QStringLiteral("之后提交"));
    EXPECT_EQ(nameIn(live), QStringLiteral("之后提交"));

    // Inside a transaction across the restore, it keeps the file locked: the restore gives up
    // without a change, and the commit still lands in the live file.
    other->begin();
    // The uncommitted update holds SQLite's write lock, so the restore can't write to the file
    // until the commit below.
    rename(*other, QStringLiteral("事务中"));
    int waits = 0;
    db::DatabaseBackup::Options options;
    options.waitBeforeRetry = [&waits] { ++waits; };
    EXPECT_EQ(failureKind([&] { db::DatabaseBackup(live, options).restore(target); }), Kind::InUse);
    EXPECT_EQ(waits, 3);
    ASSERT_TRUE(live.isOpen());
    // The transaction was open during all attempts of the restore and must still be able to commit
    // afterwards.
    other->commit();
    EXPECT_EQ(nameIn(live), QStringLiteral("事务中"));
    // The safety copy comes from the first restore, which succeeded. The one that gave up may add
    // no file.
    EXPECT_EQ(strayFiles(QFileInfo(live.filePath()).absolutePath(),
                         {QStringLiteral("Data.mdb"), QStringLiteral("Data.mdb.before-restore")}),
              QStringList());
}

// A restore cut off between the two renames of its swap, and one cut off after them.
TEST(Backup, server_swap_cut_off_midway_is_repaired_by_the_next_login_or_restore)
{
    if (test::postgresServer().isEmpty())
        GTEST_SKIP() << "no test server configured (ZCPS_TEST_PG)";
    auto data = test::TestDatabase::withSchema(db::Engine::Postgres, true);
    const QString live = data->dbName();
    const QString kept = db::DatabaseBackup::safetyCopyDatabase(live);
    const QString replaced = db::DatabaseBackup::replacedDatabase(live);
    const QString fresh = db::DatabaseBackup::restoringDatabase(live);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("b.bak"));
    db::DatabaseBackup(data->connection()).backup(target);
    data->connection().execute(QStringLiteral("UPDATE A001A001 SET A0101 = '改过的名字' WHERE A0100 = ?"),
                               {kPerson});
    // An open session would keep Postgres from renaming the database, so the test lets go of it
    // before it plays the renames by hand.
    data->connection().close();

    db::Connection admin;
    // The renames run from the postgres database, because a session can't rename the database it
    // is connected to.
    admin.open(data->dataSource(), QStringLiteral("postgres"));
    const auto renameDatabase = [&admin](const QString& from, const QString& to) {
        admin.execute(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(from, to));
    };
    const auto create = [&admin](const QString& name) {
        admin.execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0").arg(name));
    };
    const auto cleanUp = [&] {
        for (const QString& side : {kept, replaced, fresh})
            test::dropServerDatabase(side);
    };
    // A new connection is opened for each question, since a lasting one would block the next
    // rename.
    const auto liveName = [&] {
        db::Connection c;
        c.open(data->dataSource(), live);
        return c.scalar(QStringLiteral("SELECT A0101 FROM A001A001 WHERE A0100 = ?"), {kPerson}).toString();
    };

    // Between the renames, as this version leaves it and as an earlier one did: the database the
    // restore was replacing goes back under the live name, the earlier safety copy stays.
    struct Cut
    {
        const char* what;
        // The name under which the first rename put the live database away.
        QString awayAs;
        // Tells whether an earlier safety copy exists as well. When awayAs is kept there can be
        // none, as both would need the same name.
        bool earlierCopy;
    };
    for (const Cut& cut : {Cut{"this version", replaced, true}, Cut{"earlier version", kept, false}}) {
        SCOPED_TRACE(cut.what);
        if (cut.earlierCopy)
            create(kept);
        // This is the database filled from the backup that never got the live name; an empty one
        // is enough to show that it gets removed.
        create(fresh);
        renameDatabase(live, cut.awayAs);
        EXPECT_FALSE(serverDatabaseExists(live));

        // True means that something was repaired. With the live database in its place, the call
        // after the loop returns false.
        EXPECT_TRUE(db::DatabaseBackup::repairInterruptedRestore(data->dataSource(), live,
                                                                 QString::fromLatin1(db::kServerUser),
                                                                 QString::fromLatin1(db::kServerPassword)));
        // A restore cut off between the renames counts as not done: the changed name is back, not
        // the one from the backup.
        EXPECT_EQ(liveName(), QStringLiteral("改过的名字"));
        EXPECT_FALSE(serverDatabaseExists(replaced));
        EXPECT_FALSE(serverDatabaseExists(fresh));
        // In the first case kept is a database of its own and stays. In the second it was the live
        // database itself, so the name is free again after the repair.
        EXPECT_EQ(serverDatabaseExists(kept), cut.earlierCopy);
        // The next round creates databases under the same names, which would fail if they were
        // still there.
        cleanUp();
    }
    // Nothing to repair: nothing changes.
    EXPECT_FALSE(db::DatabaseBackup::repairInterruptedRestore(admin, live));

    // After the renames: the restore stood, and the next one first makes the database that one
    // replaced the safety copy in place of the earlier one.
    create(kept);
    // With the live database in place as well, this is the state after both renames: the swap is
    // done, but the replaced database hasn't become the safety copy yet.
    create(replaced);
    {
        db::Connection session;
        session.open(data->dataSource(), live);
        db::DatabaseBackup(session).restore(target);
    }
    EXPECT_FALSE(serverDatabaseExists(replaced));
    EXPECT_NE(liveName(), QStringLiteral("改过的名字"));
    {
        db::Connection safety;
        safety.open(data->dataSource(), kept);
        // The safety copy changes twice in this restore: first it becomes the empty replaced
        // database, then the live one with the changed name. Finding that name shows that the
        // leftover didn't keep the newer copy out.
        EXPECT_EQ(
            safety.scalar(QStringLiteral("SELECT A0101 FROM A001A001 WHERE A0100 = ?"), {kPerson}).toString(),
            QStringLiteral("改过的名字"));
    }
    cleanUp();
}

TEST(Backup, server_password_travels_in_the_environment_only)
{
    // No server is needed, as the tool calls are only put together here and not run.
    db::Connection c;
    c.setServerLogin(QStringLiteral("marlo"), QStringLiteral("s3cret-word"));
    db::DatabaseBackup backup(c);
    for (const db::DatabaseBackup::ToolCall& call :
         {backup.dumpCall(QStringLiteral("/tmp/a.bak")),
          backup.restoreCall(QStringLiteral("x"), QStringLiteral("/tmp/a.bak"))}) {
        // The arguments of a running program can show up in process lists, so no part of the
        // password may be among them.
        EXPECT_FALSE(call.arguments.join(QLatin1Char(' ')).contains(QStringLiteral("s3cret")));
        // PGPASSWORD is the variable from which the PostgreSQL client tools take the password.
        EXPECT_EQ(call.environment.value(QStringLiteral("PGPASSWORD")), QStringLiteral("s3cret-word"));
        // With this option the tool fails when a password is missing. Otherwise it could stop at a
        // prompt that nobody sees, and the job would hang.
        EXPECT_TRUE(call.arguments.contains(QStringLiteral("--no-password")));
    }
}

} // namespace
