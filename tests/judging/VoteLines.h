#pragma once

#include <QByteArray>

namespace zcps::test {

// One record of a vote file as the form writes it: five quoted fields, then CR LF.
inline QByteArray line(const char* panel, const char* a0100, const char* result,
                       const char* password = "0001")
{
    return QByteArray("\"") + panel + "\",\"" + a0100 + "\",\"" + result + "\",\"" + password +
           "\",\"2\"\r\n";
}

} // namespace zcps::test
