#pragma once

#include <QString>

namespace zcps::lists {

// One row of a unit table (sr_PS_Department, sr_Py_Department) as the unit trees use it.
struct UnitRow
{
    QString CodeID = QStringLiteral("UN");
    QString Code;
    QString Description;
    QString PPtr; // the parent's code; "UN" at the top level
    int CPtr = 0;
    QString LinkMan;
    QString LinkTelephone;
    QString LinkCombinedSet;

    [[nodiscard]] bool isTopLevel() const
    {
        return PPtr.compare(QStringLiteral("UN"), Qt::CaseInsensitive) == 0;
    }
};

} // namespace zcps::lists
