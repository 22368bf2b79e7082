/*
 * Fills and reads databases for tests that receive packages. Rows enter as maps from column name
 * to value and come back as plain text, so whole tables can be compared with one equality check. A
 * package file starts as a template database that stays open while a test adds rows. Packing
 * closes it, zips a copy under the fixed member name and opens it again, so the test can go on
 * using the same connection object.
 */
#include "ReceiveFixture.h"

#include "exchange/DataPackage.h"
#include "schema/DatabaseMaker.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "zip/BrellinZip.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zcps::test {

// Names, marks and values are filled in one pass over the map, so the nth mark belongs to the nth
// column. Only the values are bound; table and column names go into the statement as they are. The
// map needs at least one entry, since an empty column list is not valid SQL.
void insertRow(db::Connection& connection, const QString& table, const QVariantMap& row)
{
    QStringList names, marks;
    QVariantList values;
    for (auto it = row.begin(); it != row.end(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    connection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                       values);
}

std::map<QString, QStringList> snapshot(db::Connection& connection)
{
    std::map<QString, QStringList> tables;
    for (const QString& table : connection.tables()) {
        // Taking the reference creates the entry at once, so a table without rows still appears,
        // with an empty list. A row of 7, Null and x becomes "7|<null>|x".
        QStringList& rows = tables[table.toUpper()];
        // SQLite's own key counters have no RID.
        const QString order =
            table.startsWith(QLatin1String("sqlite_")) ? QStringLiteral("1") : QStringLiteral("RID");
        for (const QVariantList& row :
             allRows(connection, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order))) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return tables;
}

// Reads only the first selected column and keeps the query's order, so a comparison by position
// needs an ORDER BY in the statement.
QStringList column(db::Connection& connection, const QString& sql, const QVariantList& params)
{
    QStringList out;
    for (const QVariantList& row : allRows(connection, sql, params))
        out << (row.value(0).isNull() ? QStringLiteral("<null>") : row.value(0).toString());
    return out;
}

QVariantMap unitRow(const char* code, const char* name, const char* parent, const char* linkMan)
{
    return {{QStringLiteral("CodeID"), QStringLiteral("UN")},
            {QStringLiteral("Code"), QString::fromUtf8(code)},
            {QStringLiteral("Description"), QString::fromUtf8(name)},
            {QStringLiteral("PPtr"), QString::fromUtf8(parent)},
            {QStringLiteral("CPtr"), 0},
            {QStringLiteral("LinkMan"), QString::fromUtf8(linkMan)}};
}

// Unit, person and row number replace entries of the same name in the given fields, while OrderID
// and Status give way to them.
QVariantMap setRow(const char* unitCode, const char* person, int id, QVariantMap fields)
{
    fields.insert(QStringLiteral("B0110"), QString::fromUtf8(unitCode));
    fields.insert(QStringLiteral("A0100"), QString::fromUtf8(person));
    fields.insert(QStringLiteral("id"), id);
    if (!fields.contains(QStringLiteral("OrderID")))
        fields.insert(QStringLiteral("OrderID"), 1);
    if (!fields.contains(QStringLiteral("Status")))
        fields.insert(QStringLiteral("Status"), QStringLiteral("1000000000"));
    return fields;
}

QVariantMap named(const char* name, QVariantMap fields)
{
    fields.insert(QStringLiteral("A0101"), QString::fromUtf8(name));
    return fields;
}

PackageFile::PackageFile(const QString& name) : m_path(QDir(programFolder()).filePath(name))
{
    schema::DatabaseMaker::createFile(m_path, schema::DatabaseMaker::Content::Template, true);
    m_connection = std::make_unique<db::Connection>();
    m_connection->open(m_path);
}

PackageFile::~PackageFile() = default;

QString PackageFile::pack(const exchange::PackageHeader& header, const QString& name)
{
    // Closed before the copy so that the file is not in use while it is read.
    m_connection->close();
    const QString member =
        QDir(QFileInfo(m_path).absolutePath()).filePath(QLatin1String(exchange::DataPackage::kMemberName));
    // A file that already bears the member name is zipped in place; the remove below would
    // otherwise delete the database itself. For other names the old copy must go first, because
    // QFile::copy does not overwrite.
    if (QFileInfo(m_path).fileName() != QLatin1String(exchange::DataPackage::kMemberName)) {
        QFile::remove(member);
        QFile::copy(m_path, member);
    }
    const QString target = QDir(programFolder()).filePath(name);
    zip::BrellinZip zip;
    EXPECT_TRUE(exchange::DataPackage::CompressWithComment(zip, member, target, header.text()));
    m_connection->open(m_path);
    return target;
}

} // namespace zcps::test
