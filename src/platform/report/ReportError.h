#pragma once

#include <QString>
#include <stdexcept>

namespace zcps::report {

// A report sheet that cannot be written (template save, Excel export, PDF): a code and a text
// for the error box. Nothing is left half-written when it is thrown.
class ReportError : public std::runtime_error
{
public:
    ReportError(QString code, QString text);

    const QString& code() const { return m_code; }
    const QString& text() const { return m_text; }

private:
    QString m_code;
    QString m_text;
};

} // namespace zcps::report
