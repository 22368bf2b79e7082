// Times the report sheet against bare baselines:
//   (a) 5,000 rows x 20 columns by insert + paste + write vs a bare QStandardItemModel fill,
//   (b) the .xlsx export of that sheet vs a bare libxlsxwriter loop over the same strings,
//   (c) a candidate fill of 300 annotations over 10 tables vs bare reads of the same rows, on both engines.
// Usage: bench_report [host:port]   (the server defaults to $ZCPS_TEST_PG; without one only SQLite runs)

#include "BenchMain.h"
#include "db/Connection.h"
#include "report/ReportWorkbook.h"
#include "report/XlsxExport.h"
#include "schema/SchemaBuilder.h"
#include "sheets/CandidateSheetFiller.h"
#include "sheets/CandidateSide.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <xlsxwriter.h>

using namespace zcps;

namespace {

// Times three jobs against bare counterparts and passes when each ratio stays within its goal and
// the export also takes less than a second. sheetBenchmarks needs no database: filledSheet builds
// both the workbook it times and the one it exports. fillBenchmark runs on each engine, after
// prepareFill has stored one person and made an annotated template that is copied before each
// fill. The sheet part runs first, and a missed goal there does not stop the engine part, while a
// standard exception ends the run with exit code 2.
constexpr int kRows = 5000;
constexpr int kColumns = 20;
constexpr int kRuns = 3;

double bestOf(const std::function<void()>& timed)
{
    return bench::bestOf(kRuns, {}, timed);
}

// Prints both times and tells whether ours / bare is within the goal: 30 ms against 12 ms gives
// 2.50, which passes a goal of 3.0 and fails one of 1.5.
bool ratio(const char* what, double ours, double bare, double goal)
{
    const double r = ours / bare;
    std::printf("%s: ours %.1f ms, bare %.1f ms\nratio: %.2f\n", what, ours, bare, r);
    return r <= goal;
}

// Both sides of the sheet and export comparisons take their strings from here, so they handle the
// same text and pay the same cost for building it.
QString cellText(int row, int col)
{
    return QStringLiteral("第%1行第%2列").arg(row).arg(col);
}

// Sets up one annotated, aligned and bordered row, copies it, and then makes each of the 5,000
// rows by insert, paste and setText.
report::ReportWorkbook filledSheet()
{
    report::ReportWorkbook book;
    book.setSheets({report::ReportSheet(QStringLiteral("花名册"), kColumns, 1)});
    for (int c = 1; c <= kColumns; ++c) {
        book.setAnnotation(c, 1, 0, QStringLiteral("C01%1").arg(c, 2, 10, QLatin1Char('0')));
        book.setAlignment(c, 1, 0, 36);
        book.sheet(0)->cell(c, 1)->style.border = true;
    }
    // The copy has to be taken before the row is deleted; each later paste draws on it.
    book.copyRange(1, 1, kColumns, 1);
    book.deleteRows(1, 1, 0);
    for (int r = 1; r <= kRows; ++r) {
        book.insertRows(book.rowCount(0), 1, 0);
        // Rows are addressed from 1, and the appended row's index is one less than the new row
        // count. It must be read after the insert.
        const int last = book.rowCount(0) - 1;
        book.paste(1, last, 0, -1, 0);
        // The text goes in after the paste, so that the pasted template cells cannot overwrite it.
        for (int c = 1; c <= kColumns; ++c)
            book.setText(c, last, 0, cellText(r, c));
    }
    return book;
}

bool sheetBenchmarks(const QString& folder)
{
    const double ours = bestOf([] { (void)filledSheet(); });
    const double bare = bestOf([] {
        QStandardItemModel model(0, kColumns);
        for (int r = 1; r <= kRows; ++r) {
            QList<QStandardItem*> items;
            for (int c = 1; c <= kColumns; ++c)
                items << new QStandardItem(cellText(r, c));
            // The model takes ownership of the items, so destroying it at the end of the run frees
            // them, and that is timed too.
            model.appendRow(items);
        }
    });
    bool ok = ratio("(a) 5,000 x 20 sheet fill", ours, bare, 3.0);

    // Built once more outside the timing, so the export figure covers writing alone.
    const report::ReportWorkbook book = filledSheet();
    const QString path = QDir(folder).filePath(QStringLiteral("ours.xlsx"));
    const double export_ = bestOf([&] { report::XlsxExport::write(book, path); });
    // Held in a named variable because workbook_new gets a raw pointer into these bytes in each
    // run.
    const QByteArray barePath = QDir(folder).filePath(QStringLiteral("bare.xlsx")).toUtf8();
    const double bareExport = bestOf([&] {
        lxw_workbook* wb = workbook_new(barePath.constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kColumns; ++c)
                worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1),
                                       cellText(r, c).toUtf8().constData(), nullptr);
        }
        // Closing is what assembles and writes the file, so it belongs in the timed part; it also
        // frees the workbook.
        workbook_close(wb);
    });
    // ratio stands before ok so that it still runs and prints when part (a) has missed its goal.
    ok = ratio("(b) xlsx export of that sheet", export_, bareExport, 1.5) && ok;
    std::printf("export time %.0f ms (goal below 1000)\n", export_);
    return ok && export_ < 1000;
}

const QStringList kSets{"A001", "A002", "A003", "A004", "A005", "A006", "A007", "A008", "A012", "A025"};

// One person with five rows in each of nine sets, and a template of 300 annotations over the ten tables.
report::ReportWorkbook prepareFill(db::Connection& c, const QString& person)
{
    c.execute(QStringLiteral("INSERT INTO A001A001 (B0110, A0100, id, A0101, A0107, A0111, C0108) "
                             "VALUES ('01', ?, 100, '张三', '2', '1979-05-16', '21')"),
              {person});
    QStringList fields;
    QList<QStringList> perSet;
    // Reads the field names of each set in a fixed order. perSet ends up parallel to kSets, which
    // the annotation loop relies on when it indexes both with s. Each set needs at least one
    // field, because names.first() and the modulo by names.size() have no answer for an empty
    // list.
    for (const QString& set : kSets) {
        QStringList names;
        QSqlQuery q =
            c.query(QStringLiteral("SELECT FieldName FROM sr_BuiltItem WHERE SetID = ? AND TypeID = 'A001' "
                                   "ORDER BY FieldName"),
                    {set});
        while (q.next())
            names << q.value(0).toString();
        perSet << names;
        // The A001 row was already inserted above with the person's basic values.
        if (set == QLatin1String("A001"))
            continue;
        for (int i = 1; i <= 5; ++i) {
            const QString first = names.first();
            // Five of the first fields get a date, such as 2020-03-01 for i = 3; the others get
            // the plain digit 3.
            const QString value = first == QLatin1String("C0201") || first == QLatin1String("C0401") ||
                                          first == QLatin1String("C0501") ||
                                          first == QLatin1String("C0601") || first == QLatin1String("C0701")
                                      ? QStringLiteral("2020-0%1-01").arg(i)
                                      : QStringLiteral("%1").arg(i);
            c.execute(QStringLiteral("INSERT INTO %1A001 (A0100, id, %2) VALUES (?, ?, ?)").arg(set, first),
                      {person, i * 100, value});
        }
    }
    report::ReportWorkbook book;
    book.setSheets({report::ReportSheet(QStringLiteral("t"), 10, 30)});
    for (int s = 0; s < kSets.size(); ++s) {
        const QStringList& names = perSet[s];
        // One column per set and 30 rows give the 300 annotations. Sets with fewer than 30 fields
        // start again from their first field.
        for (int r = 1; r <= 30; ++r) {
            const QString field = names[(r - 1) % names.size()];
            // A001 has one row, so its notes end in a fixed 0:0:1. For the others the last number
            // runs from 1 to 5, matching the five rows stored: r = 7 in A002 gives
            // A002A001.<field>:0:1:3:.
            const QString note =
                kSets[s] == QLatin1String("A001")
                    ? QStringLiteral("A001A001.%1:0:0:1:").arg(field)
                    : QStringLiteral("%1A001.%2:0:%3:%4:").arg(kSets[s], field).arg(r % 2).arg(1 + r % 5);
            book.setAnnotation(s + 1, r, 0, note);
        }
    }
    return book;
}

bool fillBenchmark(const char* engine, db::Connection& c)
{
    schema::SchemaBuilder::create(c, {});
    const QString person = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3399");
    const report::ReportWorkbook blank = prepareFill(c, person);
    sheets::CandidateSheetFiller filler(c, sheets::CandidateSide::title());
    // Lookups are loaded once before the timing, so the measured fills do not include them.
    filler.loadLookups();
    const double ours = bestOf([&] {
        // Each run fills its own copy, so a second run still finds the annotations of the blank
        // template and not the result of the first. The copy is part of the measured time.
        report::ReportWorkbook book = blank;
        filler.FillTemplateCells(book, person);
    });
    const double bare = bestOf([&] {
        std::vector<QVariantList> rows;
        for (const QString& set : kSets) {
            QSqlQuery q = c.query(QStringLiteral("SELECT * FROM %1A001 WHERE A0100 = ?").arg(set), {person});
            // Each value is copied out, so the baseline pays for fetching the columns and not just
            // for running the ten statements.
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i);
                rows.push_back(row);
            }
        }
    });
    const QByteArray what = QStringLiteral("(c) candidate fill, 300 annotations over 10 tables, %1")
                                .arg(QLatin1String(engine))
                                .toUtf8();
    return ratio(what.constData(), ours, bare, 3.0);
}

} // namespace

int main(int argc, char** argv)
{
    // Runs without a display, as the other benchmarks do.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin when the application object is built, so the variable has to
    // be set before this.
    QGuiApplication app(argc, argv);
    return bench::guardedRun(argc, argv, "bench_report", [](const QString& server) {
        QTemporaryDir dir;
        const bool sheets = sheetBenchmarks(dir.path());
        // The sheet result is already computed and stands second, so the engines run whatever it
        // was.
        return bench::onEachEngine(server, fillBenchmark) && sheets;
    });
}
