/*
 * Turns ":"-separated code lists into display text with a hash that the constructor fills from one
 * code set. Decoding therefore runs no query and does not see later changes to the table.
 */
#include "panel/CodeListDecoder.h"

#include "db/Connection.h"

#include <QSqlQuery>
#include <QStringList>

namespace zcps::panel {

CodeListDecoder::CodeListDecoder(db::Connection& connection, const QString& codeSet)
{
    QSqlQuery q = connection.query(
        QStringLiteral("SELECT Code, Description FROM sr_CodeItem WHERE CodeID = ? ORDER BY RID"), {codeSet});
    while (q.next()) {
        const QString code = q.value(0).toString().toUpper();
        // When codes differ only in case, the one with the lowest RID wins.
        if (!m_descriptions.contains(code))
            m_descriptions.insert(code, q.value(1).toString());
    }
}

CodeListDecoder::Decoded CodeListDecoder::decode(const QString& codeList) const
{
    Decoded result;
    if (codeList.isEmpty())
        return result;
    QStringList texts;
    QStringList codes;
    for (const QString& code : codeList.split(QLatin1Char(':'))) {
        const auto found = m_descriptions.constFind(code.toUpper());
        if (found == m_descriptions.constEnd())
            continue;
        // Both lists grow together, so text and codes stay parallel. If "0102" is unknown,
        // "0101:0102" gives one description and "0101".
        texts << *found;
        codes << code;
    }
    result.text = texts.join(QLatin1Char('+'));
    result.codes = codes.join(QLatin1Char(':'));
    return result;
}

} // namespace zcps::panel
