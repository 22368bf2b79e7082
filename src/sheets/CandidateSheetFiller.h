#pragma once

#include "db/Recordset.h"
#include "records/CodeTableSnapshot.h"
#include "sheets/CandidateSide.h"
#include "sheets/CellAnnotation.h"

#include <map>
#include <memory>
#include <optional>
#include <QHash>
#include <QSet>
#include <QString>

namespace zcps::db {
class Connection;
}
namespace zcps::report {
class ReportWorkbook;
}

namespace zcps::sheets {

// Fills a candidate sheet template from one person's rows by the annotations of its cells. The
// dictionary and the code table are read once (loadLookups), the units once per fill, the person
// row once per fill and each set table once per fill and order; every lookup is a hash.
// Errors (a malformed annotation, a table or field the dictionary does not know, a failed read)
// are thrown and end the fill where it stands: cells filled before keep their text.
class CandidateSheetFiller
{
public:
    CandidateSheetFiller(db::Connection& connection, const CandidateSide& side);

    // The field dictionary, the set tables and the code table.
    void loadLookups();
    [[nodiscard]] bool lookupsLoaded() const { return m_loaded; }

    // Walks the current sheet from row 1 and column 1 to the counts and fills every annotated cell.
    void FillTemplateCells(report::ReportWorkbook& sheet, const QString& personId);
    // Writes the value texts of the row set into the annotated cell (single mode) or into it and
    // the cells below (list mode).
    void WriteTemplateValue(report::ReportWorkbook& sheet, db::Recordset& rows, int listFlag, int col,
                            int row, int rowNumber, const QString& checkText, const QString& field1,
                            const QString& field2);

    // The text a field of the current row shows: a code's or unit's description, a formatted date.
    [[nodiscard]] QString valueText(const db::Recordset& rows, const QString& field) const;

private:
    struct DictionaryEntry
    {
        QString fieldType;
        QString codeId;
    };
    [[nodiscard]] std::optional<QString> cellText(const db::Recordset& rows, const QString& checkText,
                                                  const QString& field1, const QString& field2,
                                                  bool applyUnitCheck) const;
    void checkAnnotation(const CellAnnotation& a, const QString& where) const;
    db::Recordset& setRows(const CellAnnotation& a, const QString& personId);

    db::Connection& m_connection;
    const CandidateSide& m_side;
    bool m_loaded = false;
    QHash<QString, DictionaryEntry> m_dictionary; // by upper-case field name
    QSet<QString> m_setTables;                    // upper-case set id + person type
    records::CodeTableSnapshot m_codes;
    QHash<QString, QString> m_units;                                           // unit code -> description
    std::map<std::pair<QString, bool>, std::unique_ptr<db::Recordset>> m_sets; // one fill's set rows
};

} // namespace zcps::sheets
