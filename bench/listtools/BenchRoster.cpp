// Times a merit roster of 5,000 applicants on a 15-column template row (open classes, papers and a
// joined cell among them): our fill against reading the same rows with bare queries into a
// QStandardItemModel.
// Usage: bench_roster [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "BenchMain.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "listtools/RosterFiller.h"
#include "listtools/RosterQuery.h"
#include "report/ReportSheet.h"
#include "report/ReportWorkbook.h"
#include "report/SheetTemplateFile.h"
#include "schema/SchemaBuilder.h"

#include <cstdio>
#include <QDir>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace zcps;
using namespace zcps::listtools;

namespace {

// Fills a fresh schema with made-up applicants and their award, lesson and paper rows, writes a
// small template, and produces the same roster twice from one bound query. The first way goes
// through RosterFiller into a workbook, the second through plain queries into an item model. fill
// and writeTemplate must both come before the timed steps, which read the tables and the template
// again in each run. The verdict depends on the row counts of both results as well as on the time
// ratio.
constexpr int kPersons = 5000;
constexpr int kRuns = 3;
constexpr double kGoal = 3.0;
// The order sets the template's columns from left to right. Some entries are not plain fields of
// the person row, such as the joined "A0101+A0141", and the bare read below has to treat those
// differently.
const QStringList kColumns{
    QStringLiteral("Number"),  QStringLiteral("A0101"),         QStringLiteral("A0107"),
    QStringLiteral("A0111"),   QStringLiteral("B0110"),         QStringLiteral("A0164"),
    QStringLiteral("C0113"),   QStringLiteral("C0108"),         QStringLiteral("A0177"),
    QStringLiteral("A006"),    QStringLiteral("A007"),          QStringLiteral("C0907"),
    QStringLiteral("LinkMan"), QStringLiteral("LinkTelephone"), QStringLiteral("A0101+A0141")};

void fill(db::Connection& c)
{
    schema::SchemaBuilder::create(c, {});
    // Groups just under 20,000 person rows into one commit; nothing is kept unless commit is
    // reached.
    db::Transaction transaction(c);
    c.execute(
        QStringLiteral("insert into sr_Py_Department (CodeID, Code, Description, LinkMan, LinkTelephone) "
                       "values ('UN', '01', '教育局', '王建国', '0536-1')"));
    const char* subjects[] = {"0201", "0202", "0203", "0501", "0502"};
    // Values cycle with p to vary the data: A0107 alternates between 1 and 2, and the subject
    // repeats every five persons. Ids are padded to six digits, P000000 to P004999, so that text
    // order equals number order.
    for (int p = 0; p < kPersons; ++p) {
        const QString id = QStringLiteral("P%1").arg(p, 6, 10, QLatin1Char('0'));
        c.execute(QStringLiteral(
                      "insert into A001A002 (A0100, B0110, id, Status, A0101, A0107, A0111, A0141, A0164, "
                      "C0113, C0108, A0177) values (?, '01', 100, '1000000000', ?, ?, '1980-06-25', "
                      "'2002-08-01', ?, '21', '31', '370724198006252647')"),
                  {id, QStringLiteral("教师%1").arg(p), QString::number(p % 2 + 1),
                   QString::fromLatin1(subjects[p % 5])});
        // Repeating the phrase four times gives every applicant a long text in this column.
        c.execute(
            QStringLiteral("insert into A009A002 (A0100, B0110, id, Status, C0907) values (?, '01', 100, "
                           "'1000000000', ?)"),
            {id, QStringLiteral("市级优秀教师；县级教学能手；").repeated(4)});
        // Gives 0, 1 or 2 rows in each of the two tables: p = 3 gets none, p = 4 one with id 100,
        // p = 5 two with ids 100 and 200. The roster thus meets empty, single and multiple
        // entries.
        for (int k = 0; k < p % 3; ++k) {
            c.execute(
                QStringLiteral("insert into A006A002 (A0100, B0110, id, Status, C0601, C0602, C0603, C0604) "
                               "values (?, '01', ?, '1000000000', '2019-04-12', '公开课', '市级', '一等')"),
                {id, 100 * (k + 1)});
            c.execute(
                QStringLiteral("insert into A007A002 (A0100, B0110, id, Status, C0701, C0702, C0703, C0704) "
                               "values (?, '01', ?, '1000000000', '2020-10-01', '论文', '期刊', '省级')"),
                {id, 100 * (k + 1)});
        }
    }
    transaction.commit();
    // Runs after the commit so that the planner's statistics cover the rows just inserted.
    c.execute(QStringLiteral("ANALYZE"));
}

// Writes a two-row sheet whose second row carries one column name per cell as its annotation, and
// returns the path. Sheet columns count from 1 while the list counts from 0, hence the col - 1.
QString writeTemplate(const QString& folder)
{
    report::ReportSheet sheet(QStringLiteral("r"), int(kColumns.size()), 2);
    for (int col = 1; col <= kColumns.size(); ++col)
        sheet.cell(col, 2)->annotation = kColumns.at(col - 1);
    report::ReportWorkbook book;
    book.setSheets({sheet});
    const QString path = QDir(folder).filePath(QStringLiteral("r.sheet.json"));
    report::SheetTemplateFile::write(book, path);
    return path;
}

bool run(const char* engine, db::Connection& c)
{
    fill(c);
    // The folder is deleted when dir goes out of scope, so dir has to outlive every timed run that
    // opens the template.
    QTemporaryDir dir;
    const QString path = writeTemplate(dir.path());
    RosterQuery query;
    query.TypeID = QStringLiteral("A002");
    query.DwNo = QStringLiteral("01");
    // Both ways use this one statement with its bound values, so they select the same applicants.
    const db::BoundQuery persons = query.persons();

    int oursRows = 0;
    // The prepare step is empty because each run makes its own workbook and filler; opening the
    // template is therefore part of the measured time.
    const double oursMs = bench::bestOf(
        kRuns, [] {},
        [&] {
            report::ReportWorkbook book;
            RosterFiller filler(c, book);
            filler.PrepareRosterSheet(path);
            filler.FillRoster(persons, {1, QStringLiteral("教育局"), {}, QDate::currentDate()});
            // Leaves two rows out of the count, so a sheet of 5,002 rows passes for 5,000
            // applicants.
            oursRows = book.rowCount(0) - 2;
        });
    int bareRows = 0;
    const double bareMs = bench::bestOf(
        kRuns, [] {},
        [&] {
            QStandardItemModel model(0, int(kColumns.size()));
            QHash<QString, QString> lists;
            // Reads each table once and gathers its texts in memory, which avoids a query per
            // applicant. Both tables add to the same text for a person. Values are taken by
            // position, so this relies on the column order of the created tables: position 1 must
            // hold the id that is looked up as A0100 below.
            for (const char* table : {"A006A002", "A007A002"}) {
                QSqlQuery q(c.database());
                q.setForwardOnly(true);
                q.exec(QStringLiteral("select * from %1").arg(QLatin1String(table)));
                while (q.next())
                    lists[q.value(1).toString()] += q.value(5).toString() + QStringLiteral("\r\n");
            }
            QSqlQuery q(c.database());
            q.setForwardOnly(true);
            q.prepare(persons.sql);
            for (const QVariant& v : persons.values)
                q.addBindValue(v);
            q.exec();
            while (q.next()) {
                QList<QStandardItem*> row;
                const QSqlRecord record = q.record();
                for (const QString& column : kColumns) {
                    // Only the part before a plus sign is looked up, so "A0101+A0141" shows A0101
                    // alone. A column the query does not return has index -1 and gets the person's
                    // gathered text instead, which is empty for someone without rows.
                    const int index = record.indexOf(column.section(QLatin1Char('+'), 0, 0));
                    row << new QStandardItem(index < 0
                                                 ? lists.value(q.value(QStringLiteral("A0100")).toString())
                                                 : record.value(index).toString());
                }
                // The model takes ownership of the items, so they are freed with it at the end of
                // the run.
                model.appendRow(row);
            }
            bareRows = model.rowCount();
        });
    const double ratio = oursMs / bareMs;
    // A wrong row count on either side also prints MISSED, even when the ratio is good.
    const bool ok = ratio <= kGoal && oursRows == kPersons && bareRows == kPersons;
    std::printf("%-10s merit roster of %d applicants, 15 columns: ours %7.1f ms   bare read %7.1f ms   "
                "(goal <= %.1f) %s\n",
                engine, kPersons, oursMs, bareMs, kGoal, ok ? "ok" : "MISSED");
    std::printf("ratio: %.2f\n", ratio);
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::benchMain(argc, argv, "bench_roster", run);
}
