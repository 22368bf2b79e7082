/*
 * Checks the cell annotations on a workbook's current sheet against the dictionary tables of an
 * open database. It first loads the sets, fields and codes valid for the side's person type, then
 * walks the cells and tests each parsed annotation against those lookups. Problems are collected
 * as text, so one run reports faults from many cells; an exception other than SheetFillError
 * leaves the function and loses the list.
 */
#include "TemplateLint.h"

#include "db/Connection.h"
#include "records/CodeTableSnapshot.h"
#include "report/ReportWorkbook.h"
#include "sheets/CandidateSide.h"
#include "sheets/CellAnnotation.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace zcps::aids {

QStringList lintCandidateTemplate(const report::ReportWorkbook& book, const sheets::CandidateSide& side,
                                  db::Connection& connection)
{
    QSet<QString> sets;
    QSqlQuery collect = connection.query(QStringLiteral("SELECT SetID FROM sr_BuiltCollect WHERE TypeID = ?"),
                                         {side.personType});
    // The person type is appended because annotations name the full table: set A004 with type X is
    // stored as A004X. Trimming matters, since a padded SetID would never match.
    while (collect.next())
        sets.insert(collect.value(0).toString().trimmed() + side.personType);
    QHash<QString, QString> fields; // "A004.C0401" -> code set
    QSqlQuery items = connection.query(
        QStringLiteral("SELECT b.SetID, b.FieldName, s.CodeID FROM sr_BuiltItem b JOIN sr_SourceItem s "
                       "ON s.FieldName = b.FieldName WHERE b.TypeID = ?"),
        {side.personType});
    while (items.next())
        fields.insert(items.value(0).toString().trimmed() + QLatin1Char('.') +
                          items.value(1).toString().trimmed(),
                      items.value(2).toString().trimmed());
    records::CodeTableSnapshot codes;
    codes.load(connection);

    QStringList problems;
    const int sheet = book.currentSheet();
    const int lastRow = book.rowCount(sheet) - 1;
    // Row 0 and column 0 are skipped; cells count from 1, so rowCount minus 1 is the last usable
    // row.
    for (int r = 1; r <= lastRow; ++r) {
        for (int c = 1; c < book.columnCount(sheet); ++c) {
            const QString note = book.annotation(c, r, sheet);
            if (note.isEmpty())
                continue;
            const QString at = QStringLiteral("(%1,%2) %3: ").arg(c).arg(r).arg(note);
            try {
                const auto a = sheets::CellAnnotation::parse(note, at);
                if (!sets.contains(a.table))
                    problems << at + QStringLiteral("no set table of type ") + side.personType;
                QStringList named{a.field1};
                if (!a.field2.isEmpty())
                    named << a.field2;
                for (const QString& field : named) {
                    // Drops the type suffix again, so A004X and C0401 give A004.C0401, the form of
                    // the keys in fields.
                    const QString key = a.table.left(4) + QLatin1Char('.') + field;
                    // B0110 is accepted without a dictionary entry. The check text is tested only
                    // when a single field is named and that field has a code set; for a plain
                    // field the lookup is empty and the test is skipped.
                    if (field != QLatin1String("B0110") && !fields.contains(key))
                        problems << at + QStringLiteral("no field ") + key;
                    else if (!a.checkText.isEmpty() && a.field2.isEmpty() && !fields.value(key).isEmpty() &&
                             codes.description(fields.value(key), a.checkText).isEmpty())
                        problems << at + QStringLiteral("check text is no code of ") + fields.value(key);
                }
                if (!a.isList() && a.rowNumber < 1)
                    problems << at + QStringLiteral("row number below 1");
                // The list's first row counts too: with lastRow 20, a list of 3 starting at row 18
                // ends on 20 and fits, while 4 would need row 21.
                if (a.isList() && r + a.rowNumber - 1 > lastRow)
                    problems << at + QStringLiteral("list runs past the last row");
            } catch (const sheets::SheetFillError& error) {
                // Caught per cell, so an annotation that does not parse becomes one more problem
                // and the scan goes on.
                problems << at + error.text();
            }
        }
    }
    return problems;
}

} // namespace zcps::aids
