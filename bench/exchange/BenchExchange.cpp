// Times the exchange copies against bare tools on the same rows:
//   (a) copyRows of 100,000 rows x 19 text columns from an SQLite file into PostgreSQL and into
//       SQLite, against `psql \copy` and `sqlite3 .import` of the same rows;
//   (b) the receive of a 5,000-person two-type package (about 25 rows a person) against copyRows
//       of the same tables alone, on each engine;
//   (c) the send of the same persons and units as a summary package against copyRows of the same
//       rows into a template copy plus BrellinZip of that file, on each engine.
// Usage: bench_exchange [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "app/Session.h"
#include "BenchEngines.h"
#include "db/Connection.h"
#include "db/CopyRows.h"
#include "db/DbError.h"
#include "exchange/Cls_Trans_Incept.h"
#include "exchange/Cls_Trans_Send.h"
#include "exchange/TemplateDatabase.h"
#include "schema/DatabaseMaker.h"
#include "ui/UnattendedService.h"
#include "zip/BrellinZip.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

using namespace zcps;

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 19;
// Persons and judges only shape the package for (b) and (c); the bulk copy in (a) uses kRows and
// kColumns.
constexpr int kPersons = 5000;
constexpr int kJudges = 500;
constexpr int kRuns = 3;

double bestOf(const std::function<void()>& prepare, const std::function<void()>& timed)
{
    return bench::bestOf(kRuns, prepare, timed);
}

// Prints one comparison: 150 ms against 100 ms shows a ratio of 1.50, and a value below 1 means
// ours was faster. No goal is checked here, so a slow result doesn't change the exit code.
void compare(const char* what, double ours, const char* baselineName, double baseline)
{
    std::printf("%s: ours %.1f ms, %s %.1f ms\nratio: %.2f\n", what, ours, baselineName, baseline,
                ours / baseline);
    std::fflush(stdout);
}

// Runs an outside program to its end and throws a DbError with its stderr text if it can't start,
// crashes, returns a nonzero code or takes longer than ten minutes. The exit status is tested as
// well because the exit code has no meaning after a crash.
void run(const QString& program, const QStringList& args,
         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw db::DbError(
            QStringLiteral("bench"),
            QStringLiteral("%1 failed: %2").arg(program, QString::fromUtf8(p.readAllStandardError())));
}

// Drops and recreates the table, so calling it before a run also empties it. Without the key it
// has just the text columns, in the order of the cells in the tab-separated file.
QString textTable(db::Connection& c, const QString& name, bool withKey = true)
{
    QStringList columns;
    if (withKey)
        columns << c.dialect().ridColumn();
    for (int i = 1; i <= kColumns; ++i)
        columns << QStringLiteral("c%1 %2")
                       .arg(i, 2, 10, QLatin1Char('0'))
                       .arg(c.dialect().columnType(db::ColumnType::Text));
    for (const QString& s : c.dialect().prelude())
        c.execute(s);
    c.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name));
    c.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns.join(QStringLiteral(", "))));
    return name;
}

// Gives "c01,c02" and so on up to c19. The names must match those textTable creates, since the
// inserts and the psql copy use this list against its tables.
QString columnList()
{
    QStringList names;
    for (int i = 1; i <= kColumns; ++i)
        names << QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0'));
    return names.join(QLatin1Char(','));
}

// (a) The same rows in an SQLite table and in a tab-separated file for the bare tools.
void bulkCopy(const QString& folder, const QString& server, const QString& serverDb)
{
    const QString sourcePath = QDir(folder).filePath(QStringLiteral("source.db"));
    const QString tsv = QDir(folder).filePath(QStringLiteral("rows.tsv"));
    db::Connection source;
    source.open(sourcePath, {}, 20, true);
    textTable(source, QStringLiteral("src"));
    {
        // The block ends the file's life before any tool reads it, so all buffered rows are on
        // disk by then.
        QFile out(tsv);
        out.open(QIODevice::WriteOnly);
        // One transaction for all source rows; a commit for each would dominate the preparation.
        source.begin();
        QSqlQuery insert(source.database());
        // Repeating "?," once per column and chopping the last character leaves placeholders
        // without a trailing comma.
        insert.prepare(QStringLiteral("INSERT INTO src (%1) VALUES (%2)")
                           .arg(columnList(), QStringLiteral("?,").repeated(kColumns).chopped(1)));
        for (int r = 0; r < kRows; ++r) {
            QStringList cells;
            for (int c = 1; c <= kColumns; ++c) {
                // Every third column, six of the 19, holds Chinese text, so the copies also handle
                // characters of several bytes. No cell contains a tab or line break, which is why
                // the file needs no quoting or escaping.
                const QString cell = c % 3 == 0 ? QStringLiteral("临朐县第%1中学 %2").arg(c).arg(r)
                                                : QStringLiteral("text %1 row %2").arg(c).arg(r);
                // Values are bound in placeholder order, and after each exec the binding starts
                // again at the first one.
                insert.addBindValue(cell);
                cells << cell;
            }
            insert.exec();
            out.write(cells.join(QLatin1Char('\t')).toUtf8() + '\n');
        }
        source.commit();
    }

    const QString targetPath = QDir(folder).filePath(QStringLiteral("target.db"));
    db::Connection target;
    target.open(targetPath, {}, 20, true);
    // The bare tool fills a table of the 19 columns alone: SQLite's own row id stands for the key.
    const auto emptyTarget = [&] {
        // Both tables are rebuilt before each run on either side, so neither copy meets rows from
        // an earlier one. The import table has no key because the tool matches fields to columns
        // by position, and a leading key would shift them all.
        textTable(target, QStringLiteral("dst"));
        textTable(target, QStringLiteral("dst_import"), false);
    };
    // SELECT * brings the source's key along with the text columns, and the target table has the
    // same set of columns.
    const double ours = bestOf(emptyTarget, [&] {
        db::copyRows(source, QStringLiteral("SELECT * FROM src"), {}, target, QStringLiteral("dst"));
    });
    const double bare = bestOf(emptyTarget, [&] {
        // Our connection is closed while the other process writes the file and opened again
        // afterwards, as the next preparation needs it. The measured time therefore includes the
        // reopening and the start of the process.
        target.close();
        run(QStringLiteral("sqlite3"),
            {targetPath, QStringLiteral(".mode tabs"), QStringLiteral(".import %1 dst_import").arg(tsv)});
        target.open(targetPath);
    });
    compare("copyRows 100000 x 19 text, SQLite file into SQLite", ours, "sqlite3 .import", bare);

    // Without a server the SQLite figures are all this part yields.
    if (server.isEmpty())
        return;
    db::Connection pg;
    pg.open(server, serverDb, 20);
    // One table is enough here: ours and the bare tool's runs each begin by recreating it.
    const auto emptyServer = [&] { textTable(pg, QStringLiteral("dst")); };
    const double oursPg = bestOf(emptyServer, [&] {
        db::copyRows(source, QStringLiteral("SELECT * FROM src"), {}, pg, QStringLiteral("dst"));
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // psql takes the password from the environment, so it doesn't stop at a prompt.
    env.insert(QStringLiteral("PGPASSWORD"), QLatin1String(db::kServerPassword));
    // Splits at the last colon: "localhost:5433" gives the host "localhost" and the port "5433".
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    const double barePg = bestOf(emptyServer, [&] {
        // \copy reads the file on the client side, so the path needs to exist only on this
        // machine. Its default text format is tab-separated, as the file is. The column list
        // leaves out the key, which the server then fills.
        run(QStringLiteral("psql"),
            {QStringLiteral("-h"), server.left(colon), QStringLiteral("-p"), server.mid(colon + 1),
             QStringLiteral("-U"), QLatin1String(db::kServerUser), QStringLiteral("-d"), serverDb,
             QStringLiteral("-q"), QStringLiteral("-c"),
             QStringLiteral("\\copy dst (%1) FROM '%2'").arg(columnList(), tsv)},
            env);
    });
    compare("copyRows 100000 x 19 text, SQLite file into PostgreSQL", oursPg, "psql \\copy", barePg);
}

// (b) A unit's package: 5,000 merit applicants with about 25 rows each, and 500 judges.
void fillPackage(const QString& path)
{
    // Starts from an empty exchange template; the last argument allows replacing a file that is
    // already there.
    schema::DatabaseMaker::createFile(path, schema::DatabaseMaker::Content::Template, true);
    db::Connection p;
    p.open(path);
    // All the rows below go into one transaction, ended by the commit at the bottom.
    p.begin();
    // Table and column names are written into the statement and only the values are bound. columns
    // and values must have the same length and order.
    const auto insert = [&](const QString& table, const QStringList& columns, const QVariantList& values) {
        p.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QLatin1Char(',')),
                           QStringLiteral("?,").repeated(columns.size()).chopped(1)),
                  values);
    };
    // The tree has one office, code "3", at the top, and 50 schools below it.
    insert(QStringLiteral("sr_Py_Department"),
           {QStringLiteral("CodeID"), QStringLiteral("Code"), QStringLiteral("Description"),
            QStringLiteral("PPtr")},
           {QStringLiteral("UN"), QStringLiteral("3"), QStringLiteral("外县教育局"), QStringLiteral("UN")});
    // Schools get the codes 301 to 350, each pointing to "3" as its parent.
    for (int u = 1; u <= 50; ++u)
        insert(QStringLiteral("sr_Py_Department"),
               {QStringLiteral("CodeID"), QStringLiteral("Code"), QStringLiteral("Description"),
                QStringLiteral("PPtr")},
               {QStringLiteral("UN"), QStringLiteral("3%1").arg(u, 2, 10, QLatin1Char('0')),
                QStringLiteral("学校%1").arg(u), QStringLiteral("3")});
    // These five columns lead every set table's insert. The values lists below begin in the same
    // order: unit, person, id, order number, status.
    const QStringList keys{QStringLiteral("B0110"), QStringLiteral("A0100"), QStringLiteral("id"),
                           QStringLiteral("OrderID"), QStringLiteral("Status")};
    // Set, rows per person, content columns and values.
    const struct
    {
        const char* table;
        // The counts add up to 1 + 3 + 5 + 5 + 2 + 3 + 1 + 5 = 25 rows a person, or 125,000 rows
        // for 5,000 persons.
        int rows;
        QStringList columns;
    } sets[] = {
        {"A001A002", 1, {QStringLiteral("A0101"), QStringLiteral("C0110"), QStringLiteral("C0112")}},
        {"A002A002",
         3,
         {QStringLiteral("C0201"), QStringLiteral("C0202"), QStringLiteral("C0203"),
          QStringLiteral("C0204")}},
        {"A004A002",
         5,
         {QStringLiteral("C0401"), QStringLiteral("C0402"), QStringLiteral("C0403"),
          QStringLiteral("C0404")}},
        {"A005A002",
         5,
         {QStringLiteral("C0501"), QStringLiteral("C0502"), QStringLiteral("C0503"),
          QStringLiteral("C0505")}},
        {"A006A002", 2, {QStringLiteral("C0601"), QStringLiteral("C0602"), QStringLiteral("C0603")}},
        {"A007A002", 3, {QStringLiteral("C0701"), QStringLiteral("C0702"), QStringLiteral("C0703")}},
        {"A013A002", 1, {QStringLiteral("A1301")}},
        {"A025A002", 5, {QStringLiteral("A2510"), QStringLiteral("A2520")}},
    };
    // Derives each value from column, person and row alone, so apart from the person ids a rebuilt
    // package has the same content.
    const auto valueFor = [](const QString& column, int person, int row) -> QVariant {
        // These columns get a date text on the first of a month. Person 5 and row 2 give the year
        // 1990 + 7 % 30 = 1997 and the month 3, so "1997-03-01".
        if (column == QLatin1String("C0110") || column.endsWith(QLatin1String("01")) ||
            column == QLatin1String("C0202") || column == QLatin1String("C0402"))
            return QStringLiteral("%1-%2-01")
                .arg(1990 + (person + row) % 30)
                .arg(1 + row % 12, 2, 10, QLatin1Char('0'));
        // This column gets a number instead of a text: 40 for the first row, 44 for the fifth.
        if (column == QLatin1String("C0404"))
            return 40 + row;
        // One year per row: the five rows of A025A002 run from 2019 to 2023.
        if (column == QLatin1String("A2510"))
            return QString::number(2019 + row);
        if (column == QLatin1String("A1301") || column == QLatin1String("A2520"))
            return QStringLiteral("01");
        return QStringLiteral("第%1人第%2条 %3").arg(person).arg(row).arg(column);
    };
    for (int person = 0; person < kPersons; ++person) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // Persons are dealt to the schools in turn, 100 to each: person 0 goes to 301, person 49
        // to 350 and person 50 to 301 again.
        const QString unit = QStringLiteral("3%1").arg(1 + person % 50, 2, 10, QLatin1Char('0'));
        for (const auto& set : sets) {
            for (int row = 0; row < set.rows; ++row) {
                // row counts from 0, so the first row has id 100 and order 1, the second id 200
                // and order 2.
                QVariantList values{unit, id, (row + 1) * 100, row + 1, QStringLiteral("1000000000")};
                // A0101 must be caught before valueFor: it ends in "01" and would otherwise get a
                // date where the name belongs.
                for (const QString& column : set.columns)
                    values << (column == QLatin1String("A0101")
                                   ? QVariant(QStringLiteral("教师%1").arg(person))
                                   : valueFor(column, person, row));
                insert(QLatin1String(set.table), keys + set.columns, values);
            }
        }
    }
    // Judges belong directly to office "3" and have one row in each of two sets, which adds 1,000
    // rows to the package.
    for (int judge = 0; judge < kJudges; ++judge) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        insert(QStringLiteral("A001A003"), keys + QStringList{QStringLiteral("A0101")},
               {QStringLiteral("3"), id, 100, judge + 1, QStringLiteral("1000000000"),
                QStringLiteral("评委%1").arg(judge)});
        insert(QStringLiteral("A011A003"), keys + QStringList{QStringLiteral("C1101")},
               {QStringLiteral("3"), id, 100, 1, QStringLiteral("1000000000"), QStringLiteral("评审")});
    }
    p.commit();
}

// The information-set tables of the two types a unit package carries.
QStringList packageTables(db::Connection& main)
{
    // Names are the set followed by the type, such as "A001A002". They are gathered into a list
    // first, so the query is finished before a caller deletes from or copies into those tables.
    QStringList tables;
    QSqlQuery q = main.query(
        QStringLiteral("SELECT SetID || TypeID FROM sr_BuiltCollect WHERE TypeID IN ('A002', 'A003')"));
    while (q.next())
        tables << q.value(0).toString();
    return tables;
}

// Needs an open main database that has the set tables. It leaves that database filled with the
// rows of the last bare copy.
void receive(const QString& folder, const char* engine, Session& session)
{
    const QString original = QDir(folder).filePath(QStringLiteral("package.db"));
    // The package is built once and kept in the folder, so both engines and the send benchmark
    // work on the same persons.
    if (!QFile::exists(original))
        fillPackage(original);
    const QString work = QDir(folder).filePath(QStringLiteral("~Temp.mdb"));
    db::Connection& main = session.MainConnection;
    const QStringList tables = packageTables(main);
    // Puts both sides back to their starting state before each run. The old work file is removed
    // first because QFile::copy doesn't overwrite.
    const auto fresh = [&] {
        QFile::remove(work);
        QFile::copy(original, work);
        for (const QString& table : tables)
            main.execute(QStringLiteral("DELETE FROM %1").arg(table));
        main.execute(QStringLiteral("DELETE FROM sr_Py_Department"));
        // The receiver keeps a single unit, "01", which is the one passed to setDwNo below.
        main.execute(QStringLiteral("INSERT INTO sr_Py_Department (CodeID, Code, Description, PPtr) VALUES "
                                    "('UN', '01', '教育局', 'UN')"));
    };
    const double ours = bestOf(fresh, [&] {
        // A new reader is made for each run and its creation is timed. The types and the unit are
        // set before ConDB, and a failed ConDB skips the receive.
        exchange::Cls_Trans_Incept reader(session, work);
        reader.setTypeID(QStringLiteral("A002,A003"));
        reader.setDwNo(QStringLiteral("01"));
        if (!reader.ConDB() || !reader.ReceiveCollectData(true))
            throw db::DbError(QStringLiteral("bench"), QStringLiteral("the receive failed"));
    });
    const double bare = bestOf(fresh, [&] {
        // Opening the package counts towards the bare time too. All tables go into one
        // transaction, and the units are left out: only the set tables are copied.
        db::Connection package;
        package.open(work);
        main.begin();
        for (const QString& table : tables)
            db::copyRows(package, QStringLiteral("SELECT * FROM %1").arg(table), {}, main, table);
        main.commit();
    });
    const QString what = QStringLiteral("receive of %1 persons + %2 judges (%3)")
                             .arg(kPersons)
                             .arg(kJudges)
                             .arg(QLatin1String(engine));
    compare(qUtf8Printable(what), ours, "copyRows of the same tables", bare);
}

// (c) The send of the same unit: the summary writer against a bare copy of the same rows into a
//     template copy, zipped.
void send(const QString& folder, const char* engine, Session& session)
{
    // Like receive, this uses the session's main database, but first replaces its units and set
    // rows, so it doesn't depend on what receive left there.
    db::Connection& main = session.MainConnection;
    const QString home = QDir(folder).filePath(QStringLiteral("home"));
    const QString templateFile = QDir(home).filePath(QStringLiteral("SendData/Data.mdb"));
    // The template is made by the first call and reused by the second, as both engines share the
    // folder.
    if (!QFile::exists(templateFile))
        schema::DatabaseMaker::createFile(templateFile, schema::DatabaseMaker::Content::Template, true);
    // The sender holds the package's persons and units as its own.
    {
        const QString original = QDir(folder).filePath(QStringLiteral("package.db"));
        // Builds the package only if receive hasn't already done so.
        if (!QFile::exists(original))
            fillPackage(original);
        db::Connection package;
        package.open(original);
        // Units and persons are replaced in one transaction, outside the timing. Each set table is
        // emptied before its copy, so rows can't appear twice.
        main.begin();
        main.execute(QStringLiteral("DELETE FROM sr_Py_Department"));
        db::copyRows(package, QStringLiteral("SELECT * FROM sr_Py_Department"), {}, main,
                     QStringLiteral("sr_Py_Department"));
        for (const QString& table : packageTables(main)) {
            main.execute(QStringLiteral("DELETE FROM %1").arg(table));
            db::copyRows(package, QStringLiteral("SELECT * FROM %1").arg(table), {}, main, table);
        }
        main.commit();
    }
    // Office "3" is the top of the package's tree, with all 50 schools below it.
    const QString unit = QStringLiteral("3");
    const QString target = QDir(folder).filePath(QStringLiteral("send.JYK"));
    // Stands in for the user interface during the runs and collects the messages; they become the
    // error text if a send fails.
    ui::UnattendedService quiet;
    const double ours = bestOf({}, [&] {
        // The writer is made anew for each run and writes the same target file again. Both
        // description fields are set before SendPackage.
        exchange::Cls_Trans_Send writer(session, home);
        writer.UPersTypeDes = QStringLiteral("评优、评委汇总上报数据");
        writer.UDwName = QStringLiteral("外县教育局");
        if (!writer.SendPackage(QStringLiteral("A002,A003"), unit, target))
            throw db::DbError(
                QStringLiteral("bench"),
                QStringLiteral("the send failed: %1").arg(quiet.messages().join(QLatin1Char(' '))));
    });
    const QString copy = QDir(folder).filePath(QStringLiteral("bare.mdb"));
    const QString bareTarget = QDir(folder).filePath(QStringLiteral("bare.JYK"));
    const double bare = bestOf({}, [&] {
        // Each bare run begins with a new copy of the template, and making that copy is timed.
        exchange::TemplateDatabase::copyTo(copy, home);
        {
            // The block closes the database before it is zipped, so the archive is made from the
            // finished file.
            db::Connection package;
            package.open(copy);
            // Whole tables can be copied without a unit filter because the main database holds
            // only this office's rows at this point.
            db::copyRows(main, QStringLiteral("SELECT * FROM sr_Py_Department"), {}, package,
                         QStringLiteral("sr_Py_Department"));
            for (const QString& table : packageTables(main))
                db::copyRows(main, QStringLiteral("SELECT * FROM %1").arg(table), {}, package, table);
        }
        zip::BrellinZip zip;
        // A result of zero or less means failure; the reason is then read from lastError.
        if (zip.ZipCompress(copy, bareTarget, QStringLiteral("BrellinJQ:x"), QStringLiteral("JQ")) <= 0)
            throw db::DbError(QStringLiteral("bench"), zip.lastError());
    });
    const QString what = QStringLiteral("send of %1 persons + %2 judges (%3)")
                             .arg(kPersons)
                             .arg(kJudges)
                             .arg(QLatin1String(engine));
    compare(qUtf8Printable(what), ours, "copyRows into a template copy + BrellinZip", bare);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The argument wins over the environment variable. If both are missing the string is empty,
    // and every server step below is skipped.
    const QString server = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("ZCPS_TEST_PG");
    // The process id keeps the databases of two runs at the same time apart.
    const QString name = QStringLiteral("zcps_bench_x%1").arg(QCoreApplication::applicationPid());
    try {
        QTemporaryDir dir;
        // The database for the bulk copy has to exist before bulkCopy connects to it. The admin
        // connection ends with this block.
        if (!server.isEmpty()) {
            db::Connection admin;
            admin.open(server, QStringLiteral("postgres"), 10);
            admin.execute(QStringLiteral("CREATE DATABASE %1").arg(name));
        }
        bulkCopy(dir.path(), server, name);
        {
            // The session lives in its own block, so its connection is closed before the server
            // part begins.
            Session session;
            const QString mainFile = QDir(dir.path()).filePath(QStringLiteral("main.mdb"));
            schema::DatabaseMaker::createFile(mainFile, schema::DatabaseMaker::Content::Main, true);
            session.MainConnection.open(mainFile);
            // receive comes first and builds the package file that send then finds in the folder.
            receive(dir.path(), "SQLite", session);
            send(dir.path(), "SQLite", session);
        }
        if (!server.isEmpty()) {
            // The receive and send run in a second database with the full schema, apart from the
            // plain tables of the bulk copy.
            const QString mainDb = name + QStringLiteral("_main");
            schema::DatabaseMaker::createOnServer(server, mainDb, schema::DatabaseMaker::Content::Main, true);
            {
                // Closed at the end of this block, so the session no longer uses the database when
                // it is dropped.
                Session session;
                session.MainConnection.open(server, mainDb);
                receive(dir.path(), "PostgreSQL", session);
                send(dir.path(), "PostgreSQL", session);
            }
            // Connects to "postgres" because neither database can be dropped from within itself.
            // FORCE also ends any session still attached.
            db::Connection admin;
            admin.open(server, QStringLiteral("postgres"), 10);
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(mainDb));
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } else {
            std::printf("PostgreSQL skipped: no server given (argument or ZCPS_TEST_PG)\n");
        }
    } catch (const db::DbError& e) {
        // A failed step of any benchmark arrives here as a DbError; figures already printed remain
        // valid, and the exit code becomes 1.
        std::fprintf(stderr, "bench_exchange: %s\n", e.what());
        return 1;
    }
    return 0;
}
