#pragma once

#include <ostream>
#include <QByteArray>
#include <QString>
#include <QVariant>

// Readable QString / QVariant in assertion messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << "bytes[" << b.size() << "]";
}
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    if (v.isNull())
        *os << "Null(" << (v.metaType().name() ? v.metaType().name() : "invalid") << ')';
    else
        *os << v.metaType().name() << '(' << v.toString().toStdString() << ')';
}

namespace zcps::test {

// The temporary program folder this test runs in ($ZCPS_HOME).
[[nodiscard]] QString programFolder();

// A small fixture file with the given bytes (the test fails when it cannot be written), and a
// file's bytes (empty when it cannot be read).
void writeFile(const QString& path, const QByteArray& bytes);
[[nodiscard]] QByteArray readFile(const QString& path);

// The text headless LibreOffice reads from a document, as UTF-8 plain text. Empty where no soffice is
// installed or it cannot load the file; then why says which.
[[nodiscard]] QString officeText(const QString& path, QString& why);
// The same for any format LibreOffice converts to, given as --convert-to takes it (e.g. "fodt").
[[nodiscard]] QString officeConverted(const QString& path, const QString& format, QString& why);

// The text of an RTF document as a reader by the format's rules sees it; paragraphs end in "\n".
[[nodiscard]] QString rtfText(const QByteArray& rtf);

} // namespace zcps::test
