/*
 * Runs the shipped title and merit forms through the whole chain: open, lint against the database,
 * fill for a demo applicant, then write a PDF and an XLSX. The appraisal cells are found through
 * their annotations instead of fixed positions, so the forms may be rearranged without touching
 * the test. One database serves both cases, while each case opens its own workbook.
 */
#include "docx/Package.h"
#include "report/ReportWorkbook.h"
#include "report/SheetPrinter.h"
#include "report/XlsxExport.h"
#include "sheets/CandidateSheetFiller.h"
#include "sheets/CandidateSide.h"
#include "TemplateLint.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace zcps;
using namespace zcps::sheets;

namespace {

class ShippedTemplates : public test::EngineTest
{
};

QString shipped(const CandidateSide& side)
{
    // The resource folder macro must expand to a string literal, since it is joined to the slash
    // at compile time.
    return QStringLiteral(ZCPS_RESOURCES_DIR "/") + side.templateFile;
}

} // namespace

// The demo applicants on the forms we ship: every annotation is sound, and the filled form prints
// and exports.
TEST_P(ShippedTemplates, lint_clean_and_fill_the_demo_applicants)
{
    auto database = test::TestDatabase::withSchema(engine(), true);
    struct Case
    {
        const CandidateSide& side;
        const char* person;
        const char* name;
        // The yearly appraisal rows in id order: the year cells, then the result ticked ("01"
        // 优秀 ... "04" 不合格); the demo's sixth row (id 50) has no year and result "09".
        QStringList years;
        QStringList results;
    };
    const Case cases[] = {{CandidateSide::title(),
                           "EC6CBFED-54FD-5B84-A94E-0FBC9A2F9E6E",
                           "刘晓燕",
                           {"年", "2019年", "2020年", "2021年", "2022年"},
                           {"", "01", "02", "01", "02"}},
                          {CandidateSide::merit(),
                           "31034C2A-9237-52A3-A0BC-7D049768C61D",
                           "周海燕",
                           {"年", "2019年", "2020年", "2021年", "2022年"},
                           {"", "01", "01", "02", "01"}}};
    // Deletes the folder and the exported files when the test ends. The file names carry the
    // person type, so the two cases do not overwrite each other.
    QTemporaryDir dir;
    for (const Case& c : cases) {
        report::ReportWorkbook book;
        ASSERT_EQ(book.open(shipped(c.side)), 1) << c.name;
        // Linting comes before the fill, on the template as it was opened.
        EXPECT_EQ(aids::lintCandidateTemplate(book, c.side, database->connection()), QStringList()) << c.name;

        CandidateSheetFiller filler(database->connection(), c.side);
        filler.FillTemplateCells(book, QString::fromLatin1(c.person));
        QStringList texts;
        for (int r = 1; r < book.rowCount(0); ++r) {
            for (int col = 1; col < book.columnCount(0); ++col)
                texts << book.text(col, r, 0);
        }
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.name)));
        // The year column and the four result columns, read down from their annotated cells.
        const QString appraisal = QStringLiteral("A025") + c.side.personType;
        QStringList years;
        QStringList results(c.results.size());
        for (int r = 1; r < book.rowCount(0); ++r) {
            for (int col = 1; col < book.columnCount(0); ++col) {
                const QString note = book.annotation(col, r, 0);
                if (!note.startsWith(appraisal + QStringLiteral(".A25")))
                    continue;
                // The fifth part is the code to tick: 01 for A025A001.A2520:1:1:5:01, and empty
                // for the year column.
                const QString result = note.section(QLatin1Char(':'), 4, 4);
                // Row k below the annotation belongs to the k-th appraisal. A tick adds its
                // column's code to results[k], so a row ticked twice would read 0102 and fail, and
                // a row without a tick stays empty, as the one with result 09 does.
                for (int k = 0; k < c.results.size(); ++k) {
                    const QString shown = book.text(col, r + k, 0);
                    if (result.isEmpty())
                        years << shown;
                    else if (shown == QStringLiteral("√"))
                        results[k] += result;
                }
            }
        }
        EXPECT_EQ(years, c.years) << c.name;
        EXPECT_EQ(results, c.results) << c.name;

        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(c.side.personType));
        EXPECT_EQ(report::SheetPrinter::writePdf(book, 0, pdf), 1); // one A4 page
        const QString xlsx = dir.filePath(QStringLiteral("%1.xlsx").arg(c.side.personType));
        report::XlsxExport::write(book, xlsx);
        QFile file(xlsx);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bool named = false;
        // An XLSX file is a zip package that can keep its cell texts in a shared string part, so
        // the name is searched there as UTF-8 bytes.
        for (const auto& entry : docx::Package::read(file.readAll()))
            named |= entry.name == "xl/sharedStrings.xml" && entry.data.contains(QByteArray(c.name));
        EXPECT_TRUE(named) << c.name;
    }
}

ZCPS_ON_BOTH_ENGINES(ShippedTemplates);
