/*
 * Turns the annotations of a sheet's cells into text drawn from one person's database rows.
 * FillTemplateCells walks the sheet, clears each annotated cell, parses and checks its annotation,
 * picks the person's row or a cached set recordset, and passes both to WriteTemplateValue. That
 * method positions the recordset, cellText chooses what the row shows, and valueText translates a
 * stored value through the dictionary, code and unit lookups. The dictionary and codes stay loaded
 * between fills, whereas units and set rows are rebuilt for each one.
 */
#include "sheets/CandidateSheetFiller.h"

#include "db/Connection.h"
#include "db/Dates.h"
#include "db/SqlNames.h"
#include "report/ReportWorkbook.h"

#include <QSqlQuery>

namespace zcps::sheets {

namespace {

const QString kUnitField = QStringLiteral("B0110");
const QString kYearField = QStringLiteral("A2510");
const QString kTick = QStringLiteral("√");

// Names a cell in error messages, column first: column 2 of row 5 becomes "单元格(2,5)".
QString where(int col, int row)
{
    return QStringLiteral("单元格(%1,%2)").arg(col).arg(row);
}

} // namespace

CandidateSheetFiller::CandidateSheetFiller(db::Connection& connection, const CandidateSide& side)
    : m_connection(connection), m_side(side)
{}

// The loaded flag is set last, so if a first load throws halfway, the next fill loads everything
// again.
void CandidateSheetFiller::loadLookups()
{
    m_dictionary.clear();
    QSqlQuery items = m_connection.query(
        QStringLiteral("SELECT FieldName, FieldType, CodeID FROM sr_SourceItem ORDER BY RID"));
    while (items.next()) {
        const QString name = items.value(0).toString().trimmed().toUpper();
        // Where a field name occurs twice, the entry with the lower RID wins.
        if (!m_dictionary.contains(name))
            m_dictionary.insert(name, {items.value(1).toString(), items.value(2).toString().trimmed()});
    }
    m_setTables.clear();
    QSqlQuery sets = m_connection.query(QStringLiteral("SELECT SetID, TypeID FROM sr_BuiltCollect"));
    // The two trimmed parts are joined into a full table name: "A004" and "A001" give "A004A001".
    while (sets.next())
        m_setTables.insert(
            (sets.value(0).toString().trimmed() + sets.value(1).toString().trimmed()).toUpper());
    m_codes.load(m_connection);
    m_loaded = true;
}

// Must run before setRows, which puts the table name into its SQL as text because a name can't be
// bound as a parameter.
void CandidateSheetFiller::checkAnnotation(const CellAnnotation& a, const QString& at) const
{
    if (!m_setTables.contains(a.table.toUpper()) || !db::isPlainName(a.table))
        throw SheetFillError(3078, QStringLiteral("%1的批注所指的表“%2”不是信息集表").arg(at, a.table));
    QStringList fields{a.field1};
    if (!a.field2.isEmpty())
        fields << a.field2;
    for (const QString& field : fields) {
        // The unit field needs no dictionary entry, since valueText resolves it from the unit
        // table before it looks at the dictionary.
        if (field != kUnitField && !m_dictionary.contains(field.toUpper()))
            throw SheetFillError(3265, QStringLiteral("%1的批注所指的指标“%2”不在指标库中").arg(at, field));
    }
}

db::Recordset& CandidateSheetFiller::setRows(const CellAnnotation& a, const QString& personId)
{
    // The key holds table and order but not the person, so the cache must be emptied before
    // another person is filled. Annotations that share both reuse one recordset and move its
    // cursor, which is why each write sets the position first.
    auto& slot = m_sets[{a.table.toUpper(), a.ordered()}];
    if (!slot) {
        // Only persons who have a basic-data row have set rows on the sheet.
        const QString sql = QStringLiteral("SELECT T.* FROM %1 T WHERE T.A0100 = ? AND EXISTS "
                                           "(SELECT 1 FROM %2 P WHERE P.A0100 = T.A0100) ORDER BY %3")
                                .arg(a.table, m_side.personTable,
                                     a.ordered() ? QStringLiteral("T.id, T.RID") : QStringLiteral("T.RID"));
        slot = std::make_unique<db::Recordset>(m_connection, sql, db::Recordset::Lock::ReadOnly,
                                               QVariantList{personId});
    }
    return *slot;
}

void CandidateSheetFiller::FillTemplateCells(report::ReportWorkbook& sheet, const QString& personId)
{
    if (!m_loaded)
        loadLookups();
    // A fill that ended in an exception may have left another person's rows here.
    m_sets.clear();
    m_units.clear();
    QSqlQuery units = m_connection.query(
        QStringLiteral("SELECT Code, Description FROM %1 ORDER BY RID").arg(m_side.unitTable));
    while (units.next()) {
        const QString code = units.value(0).toString();
        if (!m_units.contains(code))
            m_units.insert(code, units.value(1).toString());
    }
    db::Recordset person(
        m_connection, QStringLiteral("SELECT * FROM %1 WHERE A0100 = ? ORDER BY RID").arg(m_side.personTable),
        db::Recordset::Lock::ReadOnly, {personId});

    const int current = sheet.currentSheet();
    const int black = sheet.colourIndex(qRgb(0, 0, 0), 1);
    for (int row = 1; row <= sheet.rowCount(current); ++row) {
        const int columns = sheet.columnCount(current);
        for (int col = 1; col <= columns; ++col) {
            const QString note = sheet.annotation(col, row, current);
            if (note.isEmpty())
                continue;
            // Clearing comes before parsing, so the cell stays blank if its annotation is rejected
            // or names a row the person doesn't have. Since the walk goes downwards, it also wipes
            // text that a list higher up wrote into this cell.
            sheet.setCellSetting(col, row, current, 1);
            sheet.setText(col, row, current, QString());
            sheet.setTextColour(col, row, current, black);
            const CellAnnotation a = CellAnnotation::parse(note, where(col, row));
            checkAnnotation(a, where(col, row));
            // Only single mode needs a row number of at least 1; a list with 0 passes and writes
            // nothing.
            if (!a.isList() && a.rowNumber < 1)
                throw SheetFillError(
                    3021, QStringLiteral("%1的批注“%2”所指的行号小于1").arg(where(col, row), note));
            db::Recordset& rows = a.table == m_side.personTable ? person : setRows(a, personId);
            WriteTemplateValue(sheet, rows, a.listFlag, col, row, a.rowNumber, a.checkText, a.field1,
                               a.field2);
        }
    }
    m_sets.clear();
}

QString CandidateSheetFiller::valueText(const db::Recordset& rows, const QString& field) const
{
    const QVariant stored = rows.value(field);
    if (stored.isNull())
        return {};
    // A unit code missing from the unit table yields an empty text, whereas a field missing from
    // the dictionary throws below.
    if (field == kUnitField)
        return m_units.value(stored.toString());
    const auto entry = m_dictionary.constFind(field.toUpper());
    if (entry == m_dictionary.cend())
        throw SheetFillError(3265, QStringLiteral("指标“%1”不在指标库中").arg(field));
    const QString& type = entry->fieldType;
    // A text field without a code table shows its stored value; otherwise the value is a code and
    // its description is shown.
    if (type == QLatin1String("VARCHAR"))
        return entry->codeId.isEmpty() ? stored.toString()
                                       : m_codes.description(entry->codeId, stored.toString());
    if (type == QLatin1String("DATETIME"))
        return dates::formatDate(stored);
    if (type == QLatin1String("DATETIME6"))
        return dates::formatMonth(stored);
    if (type == QLatin1String("FLOAT") || type == QLatin1String("INT") || type == QLatin1String("TEXT"))
        return stored.toString();
    // Field types not listed above show as empty.
    return {};
}

// The text of one data row; nothing when the two-field rule writes nothing.
std::optional<QString> CandidateSheetFiller::cellText(const db::Recordset& rows, const QString& checkText,
                                                      const QString& field1, const QString& field2,
                                                      bool applyUnitCheck) const
{
    // With two fields, "A" and "" give "A", "A" and "B" give both on separate lines, and "" and
    // "B" give no value at all. No value differs from an empty text: the caller then leaves the
    // target cell untouched.
    if (!field2.isEmpty()) {
        const QString first = valueText(rows, field1);
        const QString second = valueText(rows, field2);
        if (second.isEmpty())
            return first;
        if (first.isEmpty())
            return std::nullopt;
        return first + QStringLiteral("\r\n") + second;
    }
    // The check text is compared with the raw stored value, not its description, and yields a tick
    // or an empty text. In list mode the unit field skips this test and falls through to its
    // description.
    if (!checkText.isEmpty() && (field1 != kUnitField || applyUnitCheck))
        return rows.value(field1).toString() == checkText ? kTick : QString();
    if (field1 == kYearField)
        return valueText(rows, field1) + QStringLiteral("年");
    return valueText(rows, field1);
}

// When called directly, it relies on loadLookups having run, because valueText throws for a
// non-null field that the dictionary lacks; unit descriptions are filled in only by
// FillTemplateCells.
void CandidateSheetFiller::WriteTemplateValue(report::ReportWorkbook& sheet, db::Recordset& rows,
                                              int listFlag, int col, int row, int rowNumber,
                                              const QString& checkText, const QString& field1,
                                              const QString& field2)
{
    const int current = sheet.currentSheet();
    if (listFlag == 0) {
        // Positions count from 1, and a row number past the last record leaves the cell as it is.
        if (rowNumber > rows.recordCount() || rowNumber < 1)
            return;
        rows.setAbsolutePosition(rowNumber);
        if (const auto text = cellText(rows, checkText, field1, field2, true))
            sheet.setText(col, row, current, *text);
        return;
    }
    // Here the row number is the maximum list length. Starting at sheet row 5 with a limit of 3
    // and two records, rows 5 and 6 are written and row 7 keeps its content.
    for (int k = 1; k <= rowNumber && k <= rows.recordCount(); ++k) {
        rows.setAbsolutePosition(k);
        if (const auto text = cellText(rows, checkText, field1, field2, false))
            sheet.setText(col, row + k - 1, current, *text);
    }
}

} // namespace zcps::sheets
