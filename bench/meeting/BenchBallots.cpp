// Times the data sheet of 1,000 candidates x 12 annotated columns (the whole build: template, query,
// lookups, formatting) against a bare baseline: the same rows read by a plain query and the same
// texts inserted, pasted and written into the sheet, on both engines.
// Usage: bench_ballots [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "app/Session.h"
#include "BenchEngines.h"
#include "meeting/ballots/BallotSheetBuilder.h"
#include "report/ReportWorkbook.h"
#include "schema/SchemaBuilder.h"

#include <cstdio>
#include <QApplication>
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
    const double ours = bench::bestOf(3, {}, [&] {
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
    const double bare = bench::bestOf(3, {}, [&] {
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
    const double r = ours / bare;
    std::printf(
        "data sheet, %d candidates x %lld columns, %s: ours %.1f ms, bare %.1f ms (rows %zu)\nratio: %.2f\n",
        kCandidates, static_cast<long long>(kFields.size()), engine, ours, bare, texts.size(), r);
    session.MainConnection.close();
    return texts.size() == kCandidates && r <= 1.5;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ZCPS_HOME", home.path().toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("Cell"));
    QApplication app(argc, argv);
    const QString server = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("ZCPS_TEST_PG");
    try {
        return bench::onEachEngine(server, run) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_ballots: %s\n", e.what());
        return 2;
    }
}
