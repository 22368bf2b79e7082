#include "meeting/console/PanelCodes.h"

namespace zcps::meeting {

QStringList PanelCodes::split(const QString& codeList)
{
    if (codeList.size() <= 4)
        return {codeList};
    return codeList.split(QLatin1Char(':'));
}

QString PanelCodes::orCondition(const QString& codeList, const QString& joinText)
{
    if (codeList.size() <= 4)
        return codeList;
    return split(codeList).join(joinText);
}

QString PanelCodes::inCondition(const QString& column, const QStringList& codes)
{
    QStringList marks;
    for (qsizetype i = 0; i < codes.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
}

} // namespace zcps::meeting
