#pragma once

#include "sheets/SheetFillError.h"

#include <QString>

namespace zcps::sheets {

// The note on a candidate sheet cell that names its data: "field source:list flag:order flag:row
// number:check text". The source is "A004A001.C0403", or two fields "A004A001.C0401+A004A001.C0402"
// read from the first one's table.
struct CellAnnotation
{
    QString table; // first eight characters of the source
    QString field1;
    QString field2; // empty without "+"
    int listFlag = 0;
    int orderFlag = 0;
    int rowNumber = 0;
    QString checkText;

    [[nodiscard]] bool isList() const { return listFlag != 0; }
    // Order flags 1 and 2 read the set's rows by their row number id.
    [[nodiscard]] bool ordered() const { return orderFlag == 1 || orderFlag == 2; }

    // Throws SheetFillError for fewer than five fields or a flag or row number that is no
    // 16-bit whole number; `where` names the cell in the error text.
    [[nodiscard]] static CellAnnotation parse(const QString& text, const QString& where);
};

} // namespace zcps::sheets
