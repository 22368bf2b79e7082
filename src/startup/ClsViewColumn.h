#pragma once

#include <QString>

namespace zcps {

// One column's display definition, as the grids and person lists build their columns.
struct ClsViewColumn
{
    QString FieldName;
    QString Description;
    QString FieldType; // "VARCHAR", "INT", "FLOAT", "DATETIME", "DATETIME6" or "TEXT"
    int Fieldlen = 0;
    int intFielddec = 0;
    QString CodeID; // code set, "UN" for units, empty otherwise
    QString SetTable;
    int Bz = 0; // column kind flag read by the column setters
};

} // namespace zcps
