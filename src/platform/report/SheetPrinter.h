#pragma once

#include <QString>
#include <vector>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace zcps::report {

class ReportWorkbook;

// Prints one sheet of a workbook on pages laid out by the sheet's page setup: the sheet scaled
// to the page width when it says so, pages broken between rows (a merged block is kept whole when
// it fits a page), centred when it says so.
class SheetPrinter
{
public:
    // The first row of each page.
    [[nodiscard]] static std::vector<int> pageBreaks(const ReportWorkbook& workbook, int sheet,
                                                     QPagedPaintDevice& device);
    // Paints every page on the device; returns the number of pages.
    static int render(const ReportWorkbook& workbook, int sheet, QPagedPaintDevice& device);
    // Writes the sheet as a PDF file: to a temporary file beside it, then renamed over it.
    // Throws ReportError; an old file stays as it was then.
    static int writePdf(const ReportWorkbook& workbook, int sheet, const QString& path);
    // The print dialog, then the printer (the print operation with 0).
    static void print(const ReportWorkbook& workbook, int sheet, QWidget* parent);
    // The print preview, from which the user prints (the print preview operation with 1).
    static void preview(const ReportWorkbook& workbook, int sheet, QWidget* parent);

    // Gives the device the sheet's paper, orientation and margins.
    static void applyPageSetup(const ReportWorkbook& workbook, int sheet, QPagedPaintDevice& device);
};

} // namespace zcps::report
