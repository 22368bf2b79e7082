/*
 * Builds the exception; the base copies text before the move into m_text empties it.
 */
#include "docx/DocxError.h"

namespace zcps::docx {

DocxError::DocxError(QString code, QString text)
    : std::runtime_error(text.toStdString()), m_code(std::move(code)), m_text(std::move(text))
{}

} // namespace zcps::docx
