#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <ostream>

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

} // namespace zcps::test
