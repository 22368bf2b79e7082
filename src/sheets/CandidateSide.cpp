/*
 * Holds the two fixed side descriptions as function-local statics, built on first use and handed
 * out by const reference. Windows and factories keep references or pointers to them, so they must
 * stay static.
 */
#include "sheets/CandidateSide.h"

namespace zcps::sheets {

// Client areas of 8820 (title) or 8925 (merit) by 7170 twips, at 15 twips a pixel.
const CandidateSide& CandidateSide::title()
{
    // The values follow the member order of CandidateSide; five neighbouring strings would compile
    // in any order. The size is 8820 / 15 = 588 by 7170 / 15 = 478.
    static const CandidateSide side{QStringLiteral("Frm_Ps_ZCPS_PersonInfo"),
                                    QStringLiteral("A001"),
                                    QStringLiteral("A001A001"),
                                    QStringLiteral("sr_PS_Department"),
                                    QStringLiteral("Cell/职称网上评审申报情况一览表.sheet.json"),
                                    QSize(588, 478)};
    return side;
}

const CandidateSide& CandidateSide::merit()
{
    static const CandidateSide side{QStringLiteral("Frm_Py_ZCPY_Personinfo"),
                                    QStringLiteral("A002"),
                                    QStringLiteral("A001A002"),
                                    QStringLiteral("sr_Py_Department"),
                                    QStringLiteral("Cell/职称网上评优申报情况一览表.sheet.json"),
                                    QSize(595, 478)};
    return side;
}

} // namespace zcps::sheets
