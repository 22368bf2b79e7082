#pragma once

#include <QSize>
#include <QString>

namespace zcps::sheets {

// What the title candidate sheet and the merit one differ in.
struct CandidateSide
{
    QString windowName;   // "Frm_Ps_ZCPS_PersonInfo" / "Frm_Py_ZCPY_Personinfo"
    QString personType;   // "A001" / "A002"
    QString personTable;  // the basic-data table the fill joins every set to
    QString unitTable;    // where B0110 finds its description
    QString templateFile; // in the program folder
    QSize clientSize;     // the window's first client area, in pixels

    [[nodiscard]] static const CandidateSide& title();
    [[nodiscard]] static const CandidateSide& merit();
};

} // namespace zcps::sheets
