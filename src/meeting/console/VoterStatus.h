#pragma once

#include "panel/EvaluationKind.h"

#include <memory>
#include <QList>
#include <QString>
#include <QTime>

namespace zcps::db {
class Connection;
class PreparedStatement;
} // namespace zcps::db

namespace zcps::meeting {

// The judges of a panel by state: the console's two counts at each tick, and the accounts the
// voter status list shows and releases.
class VoterStatus
{
public:
    struct Tick
    {
        int loggedIn = 0;
        int voted = 0;
        int notVoted = 0; // judge count minus voted; negative with more submissions than members
    };
    enum class View
    {
        Voted = 1,
        NotVoted = 2,
        Online = 3
    };
    struct Account
    {
        QString username;
        QString password;
    };

    VoterStatus(db::Connection& connection, const panel::EvaluationKind& kind);
    ~VoterStatus();

    // The two counts of a tick; their statements are prepared at the first tick.
    [[nodiscard]] Tick read(int panel, int judges);
    // The accounts of a view, in the order the database returns them; a view outside 1-3 lists
    // nothing.
    [[nodiscard]] QList<Account> accounts(int panel, int view) const;
    // Clears the logged-in mark of the account that still has this password and user name.
    int release(int panel, const QString& password, const QString& username);
    // Opens or closes voting for the judges' screens (the current panel's start state).
    void setVotingOpen(bool open);

    // The console's status text: the judge count and the three figures, one per paragraph.
    [[nodiscard]] static QString dynamicInfo(int judges, const Tick& tick);
    // "当前时间：HH:MM:SS".
    [[nodiscard]] static QString clockText(const QTime& time);

private:
    db::Connection& m_connection;
    const panel::EvaluationKind& m_kind;
    std::unique_ptr<db::PreparedStatement> m_loggedIn;
    std::unique_ptr<db::PreparedStatement> m_voted;
};

} // namespace zcps::meeting
