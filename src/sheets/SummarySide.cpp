/*
 * Holds the fixed values of the two sides and picks the template file for a side. Both sides are
 * function-local statics, built on first use and alive until the program ends, so callers can keep
 * references to them.
 */
#include "sheets/SummarySide.h"

#include "app/Session.h"

#include <QFileInfo>
#include <stdexcept>

namespace zcps::sheets {

const SummarySide& SummarySide::title()
{
    static const SummarySide side{QStringLiteral("A001"), QStringLiteral("sr_PS_Department"),
                                  QStringLiteral("一览表模板.docx"), QStringLiteral("职称一览表模板.docx"),
                                  QStringLiteral("教师申报评审职称情况一览表")};
    return side;
}

const SummarySide& SummarySide::merit()
{
    static const SummarySide side{QStringLiteral("A002"), QStringLiteral("sr_Py_Department"),
                                  QStringLiteral("一览表模板.docx"), QStringLiteral("评优一览表模板.docx"),
                                  QStringLiteral("教师申报评优情况一览表")};
    return side;
}

QString SummarySide::templatePath() const
{
    // Looked up on every call, so a form added to the program folder while the program runs is
    // used by the next export.
    const QString own = programPath(variantFile);
    return QFileInfo::exists(own) ? own : programPath(templateFile);
}

const SummarySide& SummarySide::of(const QString& personType)
{
    if (personType == title().personType)
        return title();
    if (personType == merit().personType)
        return merit();
    throw std::invalid_argument("the summary table exists for title and merit applicants only");
}

} // namespace zcps::sheets
