// Times the web-side receive of 100,000 set rows (ten web units mapped to one local unit, values
// with the blanks web forms leave) against copyRows of the same rows alone, on each engine.
// Usage: bench_web_receive [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "app/Session.h"
#include "BenchEngines.h"
#include "db/Connection.h"
#include "db/CopyRows.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "exchange/Cls_ReceiveBS.h"
#include "exchange/UnitRelationStore.h"
#include "schema/DatabaseMaker.h"
#include "ui/Ui.h"

#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace zcps;

namespace {

// Ten units against five rows per person means that one person's rows never share a unit: rows 0
// to 4 belong to person 0 and go to W0 to W4, rows 5 to 9 to person 1 and W5 to W9.
constexpr int kRows = 100000;
constexpr int kUnits = 10;
constexpr int kRuns = 3;

void fillWebFile(const QString& path)
{
    schema::DatabaseMaker::createFile(path, schema::DatabaseMaker::Content::Template, true);
    db::Connection web;
    web.open(path);
    // One transaction spans the table, the units and all the rows, because SQLite would otherwise
    // commit each of the 100,000 inserts on its own.
    db::Transaction tx(web);
    web.execute(
        QStringLiteral("CREATE TABLE sr_department (RID INTEGER PRIMARY KEY, code TEXT, Description TEXT)"));
    for (int u = 0; u < kUnits; ++u)
        web.execute(QStringLiteral("INSERT INTO sr_department (code, Description) VALUES (?, ?)"),
                    {QStringLiteral("W%1").arg(u), QStringLiteral("网报单位%1").arg(u)});
    // Prepared once and executed per row. Values bind by position, so the addBindValue calls must
    // stay in the order of the column list; exec() starts the count again for the next row.
    QSqlQuery insert(web.database());
    insert.prepare(
        QStringLiteral("INSERT INTO A004A002 (B0110, A0100, id, OrderID, Status, C0401, C0402, C0403, "
                       "C0404, C0405, C0406) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int row = 0; row < kRows; ++row) {
        insert.addBindValue(QStringLiteral("W%1").arg(row % kUnits));
        // A0100 and id together identify a row: row 12 gets the number 2, padded to 27 digits
        // after WEB, and id 102.
        insert.addBindValue(QStringLiteral("WEB%1").arg(row / 5, 27, 10, QLatin1Char('0')));
        insert.addBindValue(100 + row % 5);
        // Every seventh row, starting with row 0, has a null OrderID; the others get 1 to 5.
        insert.addBindValue(row % 7 == 0 ? QVariant() : QVariant(row % 5 + 1));
        insert.addBindValue(QStringLiteral("1000000000"));
        insert.addBindValue(QStringLiteral("2022-09-01"));
        insert.addBindValue(QStringLiteral("2023-07-01"));
        insert.addBindValue(QStringLiteral(" 九年级数学（两个班），年级主任 "));
        insert.addBindValue(90 + row % 10);
        insert.addBindValue(12);
        insert.addBindValue(400 + row % 100);
        if (!insert.exec())
            throw db::DbError::fromSql(insert.lastError(), QStringLiteral("fill the web-side file"));
    }
    tx.commit();
}

void receive(const QString& webPath, const char* engine, Session& session)
{
    db::Connection& main = session.MainConnection;
    {
        // Old relations go first, so exactly W0 to W9 are mapped, all ten to local unit 01. The
        // block ends the store's life before any timing starts.
        exchange::UnitRelationStore relations(main, QStringLiteral("PY_UnitRelation"));
        relations.removeAll();
        for (int u = 0; u < kUnits; ++u)
            relations.add({QStringLiteral("W%1").arg(u), {}, QStringLiteral("01"), {}});
    }
    db::Connection web;
    web.open(webPath);
    // Handed to both measurements, so neither is timed against rows that the other left in the
    // table.
    const auto fresh = [&] { main.execute(QStringLiteral("DELETE FROM A004A002")); };
    const double ours = bench::bestOf(kRuns, fresh, [&] {
        // This local hides the engine parameter inside the lambda only; the printf below still
        // prints the engine's name.
        exchange::Cls_ReceiveBS engine(session);
        // A refused or partial receive throws, so no time is printed for fewer than kRows rows.
        if (!engine.ReceiveData(web, QStringLiteral("A002")) || engine.copiedRows() != kRows)
            throw db::DbError(QStringLiteral("bench"), QStringLiteral("the receive failed"));
    });
    const double bare = bench::bestOf(kRuns, fresh, [&] {
        // The commit sits inside the timed body, so the baseline pays for making its rows
        // permanent too.
        db::Transaction tx(main);
        db::copyRows(web, QStringLiteral("SELECT * FROM A004A002"), {}, main, QStringLiteral("A004A002"));
        tx.commit();
    });
    std::printf("web-side receive of %d set rows (%s): ours %.1f ms, copyRows of the same rows %.1f ms\n"
                "ratio: %.2f\n",
                kRows, engine, ours, bare, ours / bare);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which loads the platform plugin in its constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString server = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("ZCPS_TEST_PG");
    // The process id keeps two runs on one server from using the same database.
    const QString mainDb = QStringLiteral("zcps_bench_web%1").arg(QCoreApplication::applicationPid());
    try {
        // Declared ahead of the sessions, so the directory is deleted only after they are gone.
        QTemporaryDir dir;
        const QString webPath = QDir(dir.path()).filePath(QStringLiteral("web.mdb"));
        fillWebFile(webPath);
        {
            Session session;
            const QString mainFile = QDir(dir.path()).filePath(QStringLiteral("main.mdb"));
            schema::DatabaseMaker::createFile(mainFile, schema::DatabaseMaker::Content::Main, true);
            session.MainConnection.open(mainFile);
            receive(webPath, "SQLite", session);
        }
        if (server.isEmpty()) {
            std::printf("PostgreSQL skipped: no server given (argument or ZCPS_TEST_PG)\n");
            return 0;
        }
        schema::DatabaseMaker::createOnServer(server, mainDb, schema::DatabaseMaker::Content::Main, true);
        // Unwinding destroys the session before the handler drops the database; the rethrow then
        // lets the outer catch report the original error.
        try {
            Session session;
            session.MainConnection.open(server, mainDb);
            receive(webPath, "PostgreSQL", session);
        } catch (...) {
            db::Connection admin;
            admin.open(server, QStringLiteral("postgres"), 10);
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(mainDb));
            throw;
        }
        db::Connection admin;
        // PostgreSQL refuses to drop the database a connection is using, hence the separate
        // connection to postgres. FORCE ends any sessions still attached to the benchmark
        // database.
        admin.open(server, QStringLiteral("postgres"), 10);
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(mainDb));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "bench_web_receive: %s\n", e.what());
        return 1;
    }
    return 0;
}
