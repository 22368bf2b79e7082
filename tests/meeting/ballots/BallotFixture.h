#pragma once

#include "meeting/ballots/BallotSheetBuilder.h"
#include "report/ReportWorkbook.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

namespace zcps::test {

// A ballot template in the program folder: title, placeholder line, two heading rows and a
// template row annotated with the given fields (template text "□" in every data cell).
inline void writeBallotTemplate(const meeting::BallotSide& side, const QStringList& fields,
                                const QString& extraHeading = {})
{
    const int columns = int(fields.size());
    report::ReportSheet sheet(QStringLiteral("表决票"), columns, 5);
    sheet.cell(1, 1)->text = QStringLiteral("模板标题");
    sheet.cell(1, 2)->text = QStringLiteral("学科：");
    sheet.cell(2, 2)->annotation = side.placeholder;
    sheet.cell(2, 2)->text = QStringLiteral("旧");
    if (!extraHeading.isEmpty())
        sheet.cell(3, 2)->annotation = extraHeading;
    for (int c = 1; c <= columns; ++c) {
        sheet.cell(c, 3)->text = fields.at(c - 1);
        sheet.cell(c, 5)->annotation = fields.at(c - 1);
        sheet.cell(c, 5)->text = QStringLiteral("□");
    }
    report::ReportWorkbook book;
    book.setSheets({sheet});
    const QString path = QDir(programFolder()).filePath(side.templateFile);
    QDir().mkpath(QFileInfo(path).absolutePath());
    book.save(path);
}

// Every data row (5 onwards) of sheet 0, each as its cells' texts.
inline std::vector<QStringList> sheetRows(const report::ReportWorkbook& book)
{
    std::vector<QStringList> rows;
    for (int r = 5; r < book.rowCount(0); ++r) {
        QStringList cells;
        for (int c = 1; c < book.columnCount(0); ++c)
            cells << book.text(c, r, 0);
        rows.push_back(cells);
    }
    return rows;
}

} // namespace zcps::test
