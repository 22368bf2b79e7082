#pragma once

#include <QString>
#include <stdexcept>

namespace zcps::docx {

// A Word document that cannot be read or written: a code (the file error number where there is one)
// and a text for the error box.
class DocxError : public std::runtime_error
{
public:
    DocxError(QString code, QString text);

    const QString& code() const { return m_code; }
    const QString& text() const { return m_text; }

private:
    QString m_code;
    QString m_text;
};

} // namespace zcps::docx
