#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace zcps::db {
class Connection;
class Recordset;
} // namespace zcps::db

namespace zcps::records {

// Descriptions of the codes that grid cells show, looked up by the column's own code set. Code sets
// taken from a preloaded list (the editor's GridCodeList) need no query; any other set is read once,
// the first time a cell asks for it. Code sets and codes match without regard to letter case.
class GridCodeDescriptions
{
public:
    explicit GridCodeDescriptions(db::Connection& connection) : m_connection(connection) {}

    // Takes every row (CodeID, Code, Description) of an open code list; its code sets count as read.
    void addFrom(db::Recordset& codeItems);
    // Empty when the code set does not hold the code.
    [[nodiscard]] QString description(const QString& codeSet, const QString& code);

private:
    void load(const QString& codeSet);

    db::Connection& m_connection;
    QSet<QString> m_loadedSets;
    QHash<QString, QString> m_descriptions; // "SET\nCODE" upper-cased -> description
};

} // namespace zcps::records
