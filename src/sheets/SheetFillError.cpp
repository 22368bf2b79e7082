/*
 * Copies the text to UTF-8 for what() before moving it into the member; the base class is
 * initialised first.
 */
#include "sheets/SheetFillError.h"

namespace zcps::sheets {

SheetFillError::SheetFillError(int number, QString text)
    : std::runtime_error(text.toStdString()), m_number(number), m_text(std::move(text))
{}

} // namespace zcps::sheets
