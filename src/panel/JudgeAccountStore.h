#pragma once

#include "panel/EvaluationKind.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace zcps::db {
class Connection;
}

namespace zcps::panel {

// One judge seat's login: the panel's user name and the seat's own password.
struct JudgeAccount
{
    QString username;
    QString password;
};

// The judge accounts of a panel, the checks a set of accounts must pass before it is saved, and
// the numbering of passwords from a typed start.
class JudgeAccountStore
{
public:
    // What keeps a set of accounts from being saved: the grid cell at fault (row from 1; column 1
    // the user name, 2 the password) and the message.
    struct Problem
    {
        int row = 0;
        int column = 0;
        QString message;
    };

    JudgeAccountStore(db::Connection& connection, const EvaluationKind& kind);

    // The panel's stored accounts in the order they were saved.
    [[nodiscard]] QList<JudgeAccount> accounts(int panel) const;
    // True while the panel is being voted on: it is current with voting open, or one of its judges
    // is logged in or has submitted.
    [[nodiscard]] bool isVoting(int panel) const;
    // Clears a judge's login mark, as leaving the judging window does; returns the rows changed.
    int clearLoginMark(int panel, const QString& userName, const QString& password);
    // Replaces the panel's accounts, each logged out and not submitted, in one transaction.
    void save(int panel, const QList<JudgeAccount>& accounts);

    // The first fault of the accounts, row by row: an empty user name or password, a double quote
    // or comma (vote files and the login file cannot carry them), or a password already given to
    // an earlier row (letter case aside).
    [[nodiscard]] static std::optional<Problem> check(const QList<JudgeAccount>& accounts);

    // The typed start without blanks around or inside it and without dots.
    [[nodiscard]] static QString cleanStart(const QString& typed);
    // The passwords of count rows from a cleaned start: start, start + 1, ..., each cut to ten
    // characters and padded with zeros to the start's width. nullopt when the start is not all
    // digits. Counted on the decimal text, so no start is too large.
    [[nodiscard]] static std::optional<QStringList> passwordSeries(const QString& start, int count);

private:
    db::Connection& m_connection;
    const EvaluationKind& m_kind;
};

} // namespace zcps::panel
