#pragma once

#include "db/Recordset.h"

#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::startup {

// The personal database's one account row (SysUserID, OperationID "1"), for the applicant login and
// the account dialog. Typed names and passwords are compared here, never placed in a statement.
class AccountStore
{
public:
    // Reads the row; forChange keeps it open for change().
    explicit AccountStore(db::Connection& connection, bool forChange = false);

    [[nodiscard]] bool exists() const { return !m_row.eof(); }
    // Null reads as the empty text.
    [[nodiscard]] QString userId() const;
    [[nodiscard]] QString password() const;

    // The login's rule: the name compared in capitals, the password exactly; nothing is trimmed.
    [[nodiscard]] bool matches(const QString& typedUser, const QString& typedPassword) const;

    // Stores the name trimmed in capitals and the password trimmed.
    void change(const QString& user, const QString& password);

private:
    db::Recordset m_row;
};

} // namespace zcps::startup
