#pragma once

#include <QHash>
#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::panel {

// A panel's code list ("0101:0102") as the panel lists show it: the descriptions of its codes in
// the code set, joined by "+" in the stored order. A code the set does not hold is left out.
class CodeListDecoder
{
public:
    struct Decoded
    {
        QString text;  // descriptions joined by "+"
        QString codes; // the codes found, joined by ":"
    };

    // Reads the set's codes once.
    CodeListDecoder(db::Connection& connection, const QString& codeSet);

    [[nodiscard]] Decoded decode(const QString& codeList) const;
    [[nodiscard]] QString text(const QString& codeList) const { return decode(codeList).text; }

private:
    QHash<QString, QString> m_descriptions; // by upper-case code
};

} // namespace zcps::panel
