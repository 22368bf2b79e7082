#pragma once

#include "db/Connection.h"
#include "schema/SchemaBuilder.h"

#include <QStringList>
#include <QUuid>

namespace zcps::bench {

// A fresh schema with the given units, and merit applicants spread over the given unit codes in
// turn, with the names, dates and codes the person lists look up.
inline void createPersons(db::Connection& c, int count, const QString& departmentValues,
                          const QStringList& units)
{
    schema::SchemaBuilder::create(c, schema::SchemaBuilder::Options{});
    c.execute(QStringLiteral("Insert into sr_Py_Department (CodeID, Code, Description, PPtr, CPtr) values ") +
              departmentValues);
    const QStringList subjects{QStringLiteral("0601"), QStringLiteral("0602"), QStringLiteral("0603"),
                               QStringLiteral("0604"), QStringLiteral("0502"), QStringLiteral("0503")};
    c.begin();
    for (int i = 0; i < count; ++i) {
        c.execute(
            QStringLiteral("Insert into A001A002 (B0110, A0100, id, OrderID, Status, A0101, A0107, A0111, "
                           "A0164, C0101, C0122, C0136, C0144) values (?, ?, 100, ?, '1000000000', ?, "
                           "?, ?, ?, '0705', '02', '01', 12.5)"),
            {units.at(i % units.size()), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), i,
             QStringLiteral("教师%1").arg(i), i % 2 ? QStringLiteral("1") : QStringLiteral("2"),
             QStringLiteral("19%1-0%2-1%3").arg(70 + i % 25).arg(1 + i % 9).arg(i % 9),
             subjects.at(i % subjects.size())});
    }
    c.commit();
    if (c.engine() == db::Engine::Postgres)
        c.execute(QStringLiteral("VACUUM ANALYZE"));
}

} // namespace zcps::bench
