/*
 * Stores code and text, and copies the text for what() before moving it.
 */
#include "report/ReportError.h"

namespace zcps::report {

ReportError::ReportError(QString code, QString text)
    : std::runtime_error(text.toStdString()), m_code(std::move(code)), m_text(std::move(text))
{}

} // namespace zcps::report
