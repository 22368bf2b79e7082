/*
 * Command-line aid for candidate sheet templates with two modes. The lint mode checks a template
 * against a freshly made temporary database and prints the problems. The render mode fills a
 * template from an existing database for one A0100 and writes it as PDF, XLSX or PNG. Both open
 * the template before the database, and errors go to stderr. Exit codes are 0 for success, 1 for
 * lint problems or a failure, and 2 for wrong usage.
 */
#include "db/Connection.h"
#include "db/DbError.h"
#include "report/ReportError.h"
#include "report/ReportWorkbook.h"
#include "report/SheetPainter.h"
#include "report/SheetPrinter.h"
#include "report/XlsxExport.h"
#include "schema/DatabaseMaker.h"
#include "sheets/CandidateSheetFiller.h"
#include "sheets/CandidateSide.h"
#include "TemplateLint.h"

#include <cstdio>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace zcps;

namespace {

int usage()
{
    std::fprintf(stderr,
                 "sheet-aid lint title|merit <template>\n"
                 "sheet-aid render <database> title|merit <A0100> <out.pdf|out.xlsx|out.png> [template]\n");
    return 2;
}

// Only the exact lower-case word merit selects the merit side; any other word gives title.
const sheets::CandidateSide& sideOf(const QString& name)
{
    return name == QLatin1String("merit") ? sheets::CandidateSide::merit() : sheets::CandidateSide::title();
}

// A negative result means failure and the message is already printed, so callers just return.
int openTemplate(report::ReportWorkbook& book, const QString& path)
{
    const int opened = book.open(path);
    if (opened < 0)
        std::fprintf(stderr, "%s\n", qPrintable(report::ReportWorkbook::openErrorText(opened, path)));
    return opened;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv); // fonts for the PDF
    const QStringList args = app.arguments();
    try {
        if (args.size() == 4 && args[1] == QLatin1String("lint")) {
            report::ReportWorkbook book;
            if (openTemplate(book, args[3]) < 0)
                return 1;
            // Declared before the connection so that it is destroyed after it: the database is
            // closed before its folder is deleted.
            QTemporaryDir dir;
            const QString database = dir.filePath(QStringLiteral("lint.mdb"));
            schema::DatabaseMaker::createFile(database, schema::DatabaseMaker::Content::Main, true);
            db::Connection connection;
            connection.open(database);
            const QStringList problems = aids::lintCandidateTemplate(book, sideOf(args[2]), connection);
            for (const QString& p : problems)
                std::printf("%s\n", qPrintable(p));
            return problems.isEmpty() ? 0 : 1;
        }
        // The count includes the program name: six arguments use the side's own template file, a
        // seventh replaces it.
        if ((args.size() == 6 || args.size() == 7) && args[1] == QLatin1String("render")) {
            const sheets::CandidateSide& side = sideOf(args[3]);
            report::ReportWorkbook book;
            if (openTemplate(book, args.size() == 7 ? args[6] : side.templateFile) < 0)
                return 1;
            db::Connection connection;
            connection.open(args[2]);
            sheets::CandidateSheetFiller filler(connection, side);
            filler.FillTemplateCells(book, args[4]);
            // The output's suffix picks the format regardless of case, and any suffix other than
            // .xlsx or .png yields a PDF.
            if (args[5].endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
                report::XlsxExport::write(book, args[5]);
            } else if (args[5].endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
                // The whole sheet as the screen shows it, for a quick look.
                const report::ReportSheet& sheet = *book.sheet(book.currentSheet());
                const report::SheetPainter painter(sheet, 96.0 / 72.0);
                // The casts cut off fractions, so one pixel is added: a width of 812.6 gives 813
                // and the right edge stays inside.
                QImage image(QSize(int(painter.width()) + 1, int(painter.height()) + 1),
                             QImage::Format_RGB32);
                // A new QImage holds undefined pixels, so it needs filling before anything is
                // painted.
                image.fill(Qt::white);
                QPainter p(&image);
                painter.paint(p, {}, 1, sheet.columnCount(), 1, sheet.rowCount(), false);
                // Painting must be finished before the image is saved, as the painter is still
                // alive in this scope.
                p.end();
                image.save(args[5]);
            } else
                std::printf("%d pages\n", report::SheetPrinter::writePdf(book, book.currentSheet(), args[5]));
            return 0;
        }
    } catch (const db::DbError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 1;
    } catch (const report::ReportError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 1;
    } catch (const sheets::SheetFillError& error) {
        std::fprintf(stderr, "%d %s\n", error.number(), qPrintable(error.text()));
        return 1;
    }
    // Reached when the mode word or the number of arguments fits neither branch.
    return usage();
}
