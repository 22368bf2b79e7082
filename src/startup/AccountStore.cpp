/*
 * Reads one database row at construction and answers the login and the account dialog from it. A
 * store meant for change() has to be built with forChange true, because otherwise the row is
 * opened read-only.
 */
#include "startup/AccountStore.h"

namespace zcps::startup {

AccountStore::AccountStore(db::Connection& connection, bool forChange)
    : m_row(connection, QStringLiteral("Select * from SysUserID where OperationID=?"),
            forChange ? db::Recordset::Lock::Optimistic : db::Recordset::Lock::ReadOnly,
            {QStringLiteral("1")})
{}

QString AccountStore::userId() const
{
    return exists() ? m_row.text(QStringLiteral("userid")) : QString();
}

QString AccountStore::password() const
{
    return exists() ? m_row.text(QStringLiteral("password")) : QString();
}

bool AccountStore::matches(const QString& typedUser, const QString& typedPassword) const
{
    // exists() comes first because without a row both stored values read as empty, and empty input
    // would then match.
    return exists() && typedUser.toUpper() == userId().toUpper() && typedPassword == password();
}

void AccountStore::change(const QString& user, const QString& password)
{
    m_row.setValue(QStringLiteral("userid"), user.trimmed().toUpper());
    m_row.setValue(QStringLiteral("password"), password.trimmed());
    m_row.update();
    m_row.close();
}

} // namespace zcps::startup
