#pragma once

#include <QString>
#include <stdexcept>

namespace zcps::sheets {

// A fill that cannot go on: an error number in the style of the load step's message, and a text
// saying what failed where.
class SheetFillError : public std::runtime_error
{
public:
    SheetFillError(int number, QString text);
    [[nodiscard]] int number() const { return m_number; }
    [[nodiscard]] const QString& text() const { return m_text; }

private:
    int m_number;
    QString m_text;
};

} // namespace zcps::sheets
