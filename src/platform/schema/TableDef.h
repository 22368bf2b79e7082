#pragma once

#include "db/Dialect.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zcps::schema {

struct ColumnDef
{
    QString name;
    db::ColumnType type = db::ColumnType::Text;
    // A name that is a keyword of either engine (NotNull) is created quoted, exactly as spelt, and
    // statements must write it quoted the same way ("NotNull").
    bool quoted = false;

    [[nodiscard]] QString sqlName() const
    {
        return quoted ? QLatin1Char('"') + name + QLatin1Char('"') : name;
    }
};

struct KeyDef
{
    QStringList columns; // as written in statements (quoted where the column is)
    bool unique = false;
};

// One table as the schema source describes it; the RID key is not listed, every table gets it.
struct TableDef
{
    QString name;
    std::vector<ColumnDef> columns;
    std::vector<KeyDef> keys;

    // The column of that name, compared without regard to case; nullptr when absent.
    [[nodiscard]] const ColumnDef* column(const QString& columnName) const
    {
        for (const ColumnDef& c : columns) {
            if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
                return &c;
        }
        return nullptr;
    }
};

} // namespace zcps::schema
