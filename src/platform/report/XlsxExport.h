#pragma once

#include <QString>

namespace zcps::report {

class ReportWorkbook;

// Writes a workbook as an Excel file: every sheet with its texts, numbers, styles, merges, column
// widths, row heights and page setup; label row and column 0 are not written. The file is written
// beside the target under a temporary name and renamed over it only when complete; on failure
// ReportError is thrown and an old file stays as it was. A read-only file, a program file or
// anything but a regular file is refused as a target before anything is written.
class XlsxExport
{
public:
    static void write(const ReportWorkbook& workbook, const QString& path);
};

} // namespace zcps::report
