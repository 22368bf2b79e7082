#pragma once

#include <QString>

namespace zcps::lists {

// Where the unit edit dialog writes its results: the unit tree editor's members of these names.
struct UnitEditResults
{
    QString DwDes;  // unit name entered
    QString DwCode; // a new sibling's segment alone; a new child's full code; not written on an edit
    bool blnOk = false;
    QString LinkMan;
    QString LinkTel; // stored in LinkTelephone
    QString LinkCombinedSet;
};

} // namespace zcps::lists
