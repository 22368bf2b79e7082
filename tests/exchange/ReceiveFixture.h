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
