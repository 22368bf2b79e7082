/*
 * Turns a stored code list into pieces of SQL: split feeds inCondition and values, which must get
 * the same list so that marks and bound values match in number and order.
 */
#include "meeting/console/PanelCodes.h"

#include "db/SqlNames.h"
#include "judging/CandidateList.h"

namespace zcps::meeting {

QStringList PanelCodes::split(const QString& codeList)
{
    // The same codes as the judges' screens list.
    return judging::CandidateList::splitCodes(codeList);
}

QString PanelCodes::orCondition(const QString& codeList, const QString& joinText)
{
    if (codeList.size() <= 4)
        return codeList;
    // "0101:0102" with joinText "' OR C='" gives "0101' OR C='0102".
    return split(codeList).join(joinText);
}

QString PanelCodes::inCondition(const QString& column, const QStringList& codes)
{
    // PostgreSQL rejects an empty IN list as a syntax error.
    if (codes.isEmpty())
        return QStringLiteral("1 = 0");
    return QStringLiteral("%1 IN (%2)").arg(column, db::boundMarks(codes.size()));
}

QVariantList PanelCodes::values(const QStringList& codes)
{
    return QVariantList(codes.begin(), codes.end());
}

} // namespace zcps::meeting
