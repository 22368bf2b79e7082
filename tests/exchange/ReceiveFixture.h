#pragma once

#include "db/Connection.h"
#include "exchange/PackageHeader.h"

#include <map>
#include <memory>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zcps::test {

// Inserts one row, naming its columns.
void insertRow(db::Connection& connection, const QString& table, const QVariantMap& row);
// Every table's rows as text, to show that a failed job changed nothing.
[[nodiscard]] std::map<QString, QStringList> snapshot(db::Connection& connection);
// One column of a query, as text (Null as "<null>").
[[nodiscard]] QStringList column(db::Connection& connection, const QString& sql,
                                 const QVariantList& params = {});

// A unit row ("UN", code, name, parent code, contact person).
[[nodiscard]] QVariantMap unitRow(const char* code, const char* name, const char* parent,
                                  const char* linkMan = "");
// A row of an information set: unit, person id, row number and the given fields (OrderID 1 and
// the current-row status unless given).
[[nodiscard]] QVariantMap setRow(const char* unitCode, const char* person, int id, QVariantMap fields = {});
// The fields with the person's name A0101 added.
[[nodiscard]] QVariantMap named(const char* name, QVariantMap fields = {});

// An extracted package: a copy of the exchange template in the program folder, filled by the test.
class PackageFile
{
public:
    explicit PackageFile(const QString& name = QStringLiteral("pkg/~Temp.mdb"));
    ~PackageFile();

    [[nodiscard]] db::Connection& db() { return *m_connection; }
    [[nodiscard]] const QString& path() const { return m_path; }
    void insert(const QString& table, const QVariantMap& row) { insertRow(db(), table, row); }
    // Zips it into a ".JYK" with the header; returns the package's path.
    QString pack(const exchange::PackageHeader& header, const QString& name);

private:
    QString m_path;
    std::unique_ptr<db::Connection> m_connection;
};

} // namespace zcps::test
