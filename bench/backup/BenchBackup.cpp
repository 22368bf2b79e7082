// Times our backup and restore against the bare tools on a database of 20,000 title applicants with
// a row in each of their sets:
//   SQLite:     backup vs VACUUM INTO;  restore vs file copy + integrity_check + the backup API
//               writing the copy into the live file
//   PostgreSQL: backup vs pg_dump -Fc;  restore vs pg_restore into a new database
// Usage: bench_backup [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "BenchMain.h"
#include "db/Connection.h"
#include "db/DatabaseBackup.h"
#include "db/DbError.h"
#include "schema/SchemaBuilder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <sqlite3.h>

using namespace zcps;

namespace {

constexpr int kApplicants = 20000;
// Goals are upper bounds on our time divided by the bare tool's: 1.2 allows a backup to take 20
// percent longer.
constexpr double kBackupGoal = 1.2;
constexpr double kRestoreGoal = 1.3;

constexpr int kRuns = 3;

double bestOf(const std::function<void()>& prepare, const std::function<void()>& timed)
{
    return bench::bestOf(kRuns, prepare, timed);
}

// One row per applicant in every set of the title applicants, each column filled by its type.
void fill(db::Connection& c)
{
    // A table's name is its set followed by the type, so set "A004" gives "A004A001".
    const QStringList sets = [&] {
        QStringList list;
        QSqlQuery q =
            c.query(QStringLiteral("SELECT SetID FROM sr_BuiltCollect WHERE TypeID = 'A001' ORDER BY RID"));
        while (q.next())
            list << q.value(0).toString() + QStringLiteral("A001");
        return list;
    }();
    // The ids are made once and reused for every table, so applicant n has the same A0100 in each
    // set.
    QStringList ids;
    for (int i = 0; i < kApplicants; ++i)
        ids << QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();

    // One transaction covers all tables. Committing each row by itself would make filling far
    // slower, and an exception leaves the rows uncommitted.
    c.begin();
    for (const QString& table : sets) {
        // The server keeps unquoted names in lower case.
        const QSqlRecord record =
            c.database().record(c.engine() == db::Engine::Postgres ? table.toLower() : table);
        QStringList columns;
        QList<QMetaType::Type> types;
        for (int i = 0; i < record.count(); ++i) {
            // RID is left out of the insert so that the database numbers the rows itself.
            if (record.fieldName(i).compare(QStringLiteral("RID"), Qt::CaseInsensitive) == 0)
                continue;
            // columns and types grow together: index i means the same column in both, and also the
            // i-th placeholder below.
            columns << record.fieldName(i);
            types << static_cast<QMetaType::Type>(record.field(i).metaType().id());
        }
        // Three columns would give "VALUES (?,?,?)". The statement is prepared once per table and
        // then run with new values for each applicant.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, columns.join(QLatin1Char(',')),
                                     QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        QSqlQuery insert(c.database());
        insert.prepare(sql);
        for (int n = 0; n < kApplicants; ++n) {
            for (int i = 0; i < columns.size(); ++i) {
                QVariant value;
                // The two key columns are picked by name before the type is looked at, since both
                // would otherwise get filler. For n = 1234 an integer column gets 1234 % 97 = 70,
                // a double 617 and a text column the number 234 after its prefix.
                if (columns[i].compare(QStringLiteral("A0100"), Qt::CaseInsensitive) == 0)
                    value = ids[n];
                else if (columns[i].compare(QStringLiteral("B0110"), Qt::CaseInsensitive) == 0)
                    value = QStringLiteral("0101");
                else if (types[i] == QMetaType::QDate)
                    value = QStringLiteral("2001-09-01");
                else if (types[i] == QMetaType::Int || types[i] == QMetaType::LongLong)
                    value = n % 97;
                else if (types[i] == QMetaType::Double)
                    value = n * 0.5;
                else
                    value = QStringLiteral("文本%1").arg(n % 1000);
                insert.bindValue(i, value);
            }
            if (!insert.exec())
                throw db::DbError::fromSql(insert.lastError(), sql);
        }
    }
    c.commit();
}

// Runs a PostgreSQL client tool to its end. The password travels in PGPASSWORD, which these tools
// read instead of prompting; a failure becomes a DbError with the exit code and what the tool
// wrote to stderr.
void runTool(const QString& program, const QStringList& args, const QString& password)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), password);
    p.setProcessEnvironment(env);
    p.start(program, args);
    // -1 waits without a limit; the default of 30 seconds could cut off a long dump.
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        throw db::DbError(QString::number(p.exitCode()), QString::fromLocal8Bit(p.readAllStandardError()),
                          program);
}

// Returns whether the goal was met, so the callers can combine results. With 110 ms against 100 ms
// the ratio is 1.10, within the backup goal; 130 ms against 100 ms misses it.
bool report(const char* engine, const char* job, double ours, double bare, double goal)
{
    const double ratio = ours / bare;
    std::printf("%-10s %-7s ours %8.1f ms   bare %8.1f ms   (goal <= %.1f) %s\nratio: %.2f\n", engine, job,
                ours, bare, goal, ratio <= goal ? "ok" : "MISSED", ratio);
    // Flushed at once so that finished figures are out even if a later step throws.
    std::fflush(stdout);
    return ratio <= goal;
}

// The backups must run before the restores, which read the files they leave behind.
bool benchSqlite(db::Connection& c)
{
    QTemporaryDir dir;
    const QString ourFile = QDir(dir.path()).filePath(QStringLiteral("ours.bak"));
    const QString bareFile = QDir(dir.path()).filePath(QStringLiteral("bare.bak"));

    const double ourBackup = bestOf({}, [&] { db::DatabaseBackup(c).backup(ourFile); });
    // VACUUM INTO refuses a target file that already has content, so each run needs the previous
    // one removed first, outside the timing.
    const double bareBackup = bestOf([&] { QFile::remove(bareFile); },
                                     [&] { c.execute(QStringLiteral("VACUUM INTO ?"), {bareFile}); });

    const double ourRestore = bestOf({}, [&] { db::DatabaseBackup(c).restore(ourFile); });
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("copy.mdb"));
    const double bareRestore = bestOf(
        [&] { QFile::remove(copy); },
        [&] {
            // copy_file without options throws when the target exists, hence the untimed removal
            // before each run.
            std::filesystem::copy_file(bareFile.toStdString(), copy.toStdString());
            {
                // The block closes this connection before the copy is opened again through the C
                // interface.
                db::Connection check;
                check.open(copy);
                if (check.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
                    throw db::DbError(QStringLiteral("11"), QStringLiteral("damaged"));
            }
            sqlite3* from = nullptr;
            sqlite3* to = nullptr;
            sqlite3_open_v2(copy.toUtf8().constData(), &from, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_open_v2(c.filePath().toUtf8().constData(), &to, SQLITE_OPEN_READWRITE, nullptr);
            // The target comes first in this call and the source second. A step of -1 copies all
            // pages in one go and ends with SQLITE_DONE.
            sqlite3_backup* pages = sqlite3_backup_init(to, "main", from, "main");
            const int rc = pages ? sqlite3_backup_step(pages, -1) : SQLITE_ERROR;
            // Finish accepts the null pointer of a failed init. Both handles are closed before the
            // result is tested, so a throw doesn't leave them open.
            sqlite3_backup_finish(pages);
            sqlite3_close(from);
            sqlite3_close(to);
            if (rc != SQLITE_DONE)
                throw db::DbError(QString::number(rc), QStringLiteral("backup API"));
        });
    // Both results are taken before they are combined; writing the calls directly around && would
    // skip the restore line after a missed backup goal.
    const bool a = report("SQLite", "backup", ourBackup, bareBackup, kBackupGoal);
    const bool b = report("SQLite", "restore", ourRestore, bareRestore, kRestoreGoal);
    return a && b;
}

bool benchPostgres(db::Connection& c)
{
    const QString name = c.dbName();
    const QString bareName = name + QStringLiteral("_bare");
    // Databases are created and dropped from the "postgres" database, because a session can't drop
    // the one it is connected to.
    db::Connection admin;
    admin.open(c.dataSource(), QStringLiteral("postgres"), 10);
    QTemporaryDir dir;
    const QString ourFile = QDir(dir.path()).filePath(QStringLiteral("ours.bak"));
    const QString bareFile = QDir(dir.path()).filePath(QStringLiteral("bare.bak"));
    // Removes the two databases this run can leave besides the one under test. IF EXISTS lets it
    // run at any stage, and FORCE ends sessions still connected to them.
    const auto dropOurs = [&] {
        for (const QString& n : {bareName, db::DatabaseBackup::safetyCopyDatabase(name)})
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(n));
    };
    bool ok = true;
    try {
        db::DatabaseBackup ours(c);
        // The bare side uses the program and arguments that DatabaseBackup itself hands out, so
        // both sides are measured with the same tool settings.
        const db::DatabaseBackup::ToolCall dump = ours.dumpCall(bareFile);
        const double ourBackup = bestOf({}, [&] { ours.backup(ourFile); });
        const double bareBackup =
            bestOf({}, [&] { runTool(dump.program, dump.arguments, c.serverPassword()); });

        const db::DatabaseBackup::ToolCall restore = ours.restoreCall(bareName, bareFile);
        const double ourRestore = bestOf({}, [&] { db::DatabaseBackup(c).restore(ourFile); });
        // Dropping the old database is preparation, while creating the empty one is timed as part
        // of restoring into a new database.
        const double bareRestore =
            bestOf([&] { admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(bareName)); },
                   [&] {
                       admin.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(bareName));
                       runTool(restore.program, restore.arguments, c.serverPassword());
                   });
        // report stands on the left of && so that it runs and prints even when ok is already
        // false.
        ok = report("PostgreSQL", "backup", ourBackup, bareBackup, kBackupGoal) && ok;
        ok = report("PostgreSQL", "restore", ourRestore, bareRestore, kRestoreGoal) && ok;
    } catch (...) {
        // The extra databases go on failure too; the exception then continues to the caller.
        dropOurs();
        throw;
    }
    dropOurs();
    c.close(); // the database itself is dropped by the caller
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // The schema must exist before fill, which reads the list of sets from sr_BuiltCollect and the
    // columns from the tables.
    return bench::benchMain(argc, argv, "bench_backup", [](const char*, db::Connection& c) {
        schema::SchemaBuilder::create(c, {});
        fill(c);
        return c.engine() == db::Engine::Postgres ? benchPostgres(c) : benchSqlite(c);
    });
}
