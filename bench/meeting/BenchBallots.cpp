// Times the data sheet of 1,000 candidates x 12 annotated columns (the whole build: template, query,
// lookups, formatting) against two bare baselines, on both engines: the same texts inserted, pasted
// and written into the sheet after a plain scan of the rows; and the same job by hand (the rows read
// in the sheet's order with their values, units and subjects looked up, the rows filled).
// Usage: bench_ballots [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "app/Session.h"
#include "meeting/ballots/BallotSheetBuilder.h"
#include "report/ReportWorkbook.h"
#include "schema/SchemaBuilder.h"
#include "WidgetBenchMain.h"

#include <cstdio>
#include <QHash>
#include <QSqlQuery>

using namespace zcps;

namespace {

constexpr int kCandidates = 1000;
const QStringList kFields{"B0110", "A0101", "A0107", "A0164", "C0145", "A0111",
                          "C0143", "A0177", "C0121", "C0105", "C0106", "C0107"};

void prepare(db::Connection& c)
{
    schema::SchemaBuilder::create(c, {});
    c.execute(QStringLiteral("INSERT INTO sr_PS_Department (CodeID, Code, Description, PPtr) VALUES "
                             "('UN', '0101', '第一中学', 'UN')"));
    for (int i = 1; i <= kCandidates; ++i)
        c.execute(QStringLiteral(
                      "INSERT INTO A001A001 (A0100, id, B0110, A0101, A0107, A0164, C0145, A0111, C0143, "
                      "A0177, C0121, C0105, C0106, C0107) VALUES (?, ?, '0101', ?, '1', ?, ?, "
                      "'1979-05-16', '0101', ?, '本科', ?, '0', '1')"),
                  {QStringLiteral("P%1").arg(i), i, QStringLiteral("候选人%1").arg(i),
                   i % 2 ? QStringLiteral("0201") : QStringLiteral("0101"),
                   QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                   QStringLiteral("3707241979051600%1").arg(i % 100, 2, 10, QLatin1Char('0')),
                   QString::number(i % 13)});
    // A live database has its statistics (autovacuum keeps them); the planner needs them to join.
    c.execute(QStringLiteral("ANALYZE"));
    report::ReportSheet sheet(QStringLiteral("表决票"), int(kFields.size()), 5);
    for (int col = 1; col <= kFields.size(); ++col)
        sheet.cell(col, 5)->annotation = kFields.at(col - 1);
    report::ReportWorkbook book;
    book.setSheets({sheet});
    book.save(programPath(meeting::BallotSide::title().templateFile));
}

bool run(const char* engine, db::Connection& c)
{
    prepare(c);
    // The builder works on a session: a second connection to the same database.
    Session session;
    session.MainConnection.open(c.dataSource(), c.dbName(), 20);
    report::ReportWorkbook book;
    meeting::BallotSheetBuilder builder(session, meeting::BallotSide::title(), book);
    const double ours = bench::bestOf(5, {}, [&] {
        builder.BuildBallotSheet(QStringLiteral("0101"), QStringLiteral("中学高级教师"), {}, true);
    });
    // The same texts, then a bare read and fill.
    std::vector<QStringList> texts;
    for (int r = 5; r < book.rowCount(0); ++r) {
        QStringList row;
        for (int col = 1; col <= kFields.size(); ++col)
            row << book.text(col, r, 0);
        texts.push_back(row);
    }
    const double bare = bench::bestOf(5, {}, [&] {
        QSqlQuery q = session.MainConnection.query(QStringLiteral("SELECT * FROM A001A001 WHERE C0143 = ?"),
                                                   {QStringLiteral("0101")});
        int rows = 0;
        while (q.next())
            ++rows;
        report::ReportWorkbook plain;
        plain.open(programPath(meeting::BallotSide::title().templateFile));
        const int last = plain.rowCount(0) - 1;
        plain.copyRange(1, last, int(kFields.size()), last);
        plain.deleteRows(last, 1, 0);
        for (const QStringList& row : texts) {
            plain.insertRows(plain.rowCount(0), 1, 0);
            const int r = plain.rowCount(0) - 1;
            plain.paste(1, r, 0, -1, 0);
            for (int col = 1; col <= row.size(); ++col)
                plain.setText(col, r, 0, row.at(col - 1));
        }
        (void)rows;
    });
    // The same job done bare: the candidates read in the sheet's order (subject, then number) with
    // their 12 values, the units and codes looked up by hand, the rows filled.
    const double bareJob = bench::bestOf(5, {}, [&] {
        QHash<QString, QString> units;
        QHash<QString, QString> subjects;
        for (QSqlQuery q = session.MainConnection.query(
                 QStringLiteral("SELECT Code, Description FROM sr_PS_Department"));
             q.next();)
            units.insert(q.value(0).toString(), q.value(1).toString());
        for (QSqlQuery q = session.MainConnection.query(
                 QStringLiteral("SELECT Code, Description FROM sr_CodeItem WHERE CodeID = 'AC'"));
             q.next();)
            subjects.insert(q.value(0).toString(), q.value(1).toString());
        QSqlQuery q = session.MainConnection.query(
            QStringLiteral(
                "SELECT %1 FROM A001A001 JOIN sr_CodeItem s ON s.CodeID = 'AC' AND s.Code = A0164 "
                "WHERE C0143 = ? ORDER BY lower(cast(s.Spell as text)) DESC, lower(cast(C0145 as text))")
                .arg(kFields.join(QStringLiteral(", "))),
            {QStringLiteral("0101")});
        report::ReportWorkbook plain;
        plain.open(programPath(meeting::BallotSide::title().templateFile));
        const int last = plain.rowCount(0) - 1;
        plain.copyRange(1, last, int(kFields.size()), last);
        plain.deleteRows(last, 1, 0);
        while (q.next()) {
            plain.insertRows(plain.rowCount(0), 1, 0);
            const int r = plain.rowCount(0) - 1;
            plain.paste(1, r, 0, -1, 0);
            for (int col = 1; col <= kFields.size(); ++col) {
                const QString v = q.value(col - 1).toString();
                plain.setText(col, r, 0, col == 1 ? units.value(v) : col == 4 ? subjects.value(v) : v);
            }
        }
    });
    const double r = ours / bare;
    const double rJob = ours / bareJob;
    std::printf("data sheet, %d candidates x %lld columns, %s: ours %.1f ms, bare fill %.1f ms (rows %zu)\n"
                "ratio: %.2f\n"
                "  the same job bare (read in order, look up, fill): %.1f ms\nratio: %.2f\n",
                kCandidates, static_cast<long long>(kFields.size()), engine, ours, bare, texts.size(), r,
                bareJob, rJob);
    session.MainConnection.close();
    return texts.size() == kCandidates && r <= 1.5;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A program folder of its own for the sheet template it writes.
    QTemporaryDir home;
    qputenv("ZCPS_HOME", home.path().toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("Cell"));
    return bench::widgetBenchMain(argc, argv, "bench_ballots", run);
}
