#pragma once

#include "db/BoundQuery.h"

#include <functional>
#include <QDate>
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <vector>

namespace zcps::db {
class Connection;
}
namespace zcps::report {
class ReportWorkbook;
}

namespace zcps::listtools {

// What the roster window hands to a fill.
struct RosterHeader
{
    int pBound = 1;
    QString DwDescription;
    QString honourTitle; // the merit honour-title box; empty on the other sides
    QDate today;
};

// Fills a roster template on sheet 0 of a workbook: the header placeholders, then one copy of the
// template row (the sheet's last row) per person, each cell filled by what its annotation names.
// The field dictionary, the code table and the open-class and paper lists are read once per fill.
class RosterFiller
{
public:
    using Progress = std::function<void(int done, int total)>;

    RosterFiller(db::Connection& connection, report::ReportWorkbook& workbook);

    // Loads the template and labels sheet 0 "花名册"; the open() result (1 when loaded).
    int PrepareRosterSheet(const QString& cellFileName);
    // The message for a failed template load; empty for success.
    [[nodiscard]] static QString loadErrorText(int result);

    // Runs the statement and fills the sheet; progress is called once before the first person
    // (done 0) and after each. Returns the dictionary names the template asks for that the
    // dictionary lacks, each once. DbError when the statement fails.
    QStringList FillRoster(const db::BoundQuery& persons, const RosterHeader& header,
                           const Progress& progress = {});

private:
    struct Field
    {
        QString type;
        QString codeId;
    };
    void loadDictionary();
    [[nodiscard]] QHash<QString, QString> loadLines(const QString& table, const QString& prefix);
    // The field's text for the person, or nullopt when the dictionary lacks it.
    [[nodiscard]] std::optional<QString> fieldText(const QSqlRecord& person, const QString& name);
    void fillCell(int col, int row, const QString& annotation, const QSqlRecord& person, int number);

    db::Connection& m_connection;
    report::ReportWorkbook& m_workbook;
    QHash<QString, Field> m_fields;  // by upper-case FieldName
    QHash<QString, QString> m_codes; // CodeID + "\n" + Code -> Description
    QHash<QString, QString> m_a006;  // A0100 -> lines
    QHash<QString, QString> m_a007;
    QStringList m_missing;
};

} // namespace zcps::listtools
