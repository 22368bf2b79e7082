#pragma once

#include <QByteArray>
#include <QString>

namespace zcps::report {

class ReportWorkbook;

// The report templates of the program folder's Cell folder: "<name>.sheet.json", a JSON document
// {"format": "zcps-report-sheet", "version": 1, "sheets": [...]}. A template of a later version,
// or one that is not such a document, does not open.
class SheetTemplateFile
{
public:
    static constexpr int kVersion = 1;

    // The template that stands for a name the windows give with ".cll": "Cell/x.cll" -> "Cell/x.sheet.json".
    [[nodiscard]] static QString templatePath(const QString& cllPath);

    // 1 when read into `into`; ReportWorkbook::kMissing, kUnreadable or kNotATemplate otherwise,
    // and `into` is then left as it was.
    static int read(const QString& path, ReportWorkbook& into);
    [[nodiscard]] static int fromJson(const QByteArray& json, ReportWorkbook& into);
    // Throws ReportError; the file changes only once the whole new one is on disk.
    static void write(const ReportWorkbook& workbook, const QString& path);
    [[nodiscard]] static QByteArray toJson(const ReportWorkbook& workbook);
};

} // namespace zcps::report
