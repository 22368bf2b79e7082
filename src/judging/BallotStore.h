#pragma once

#include "db/Connection.h"
#include "judging/VoteFile.h"
#include "judging/Votes.h"
#include "panel/EvaluationKind.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zcps::judging {

// The ballot rows of one evaluation side and the account's submitted mark. A judge's ballots are
// known by panel and password; each writer runs in one transaction, so a judge is never marked as
// submitted with ballots missing, and a refused write leaves the ballots as they were. Failures
// of the database throw db::DbError.
class BallotStore
{
public:
    BallotStore(db::Connection& connection, const panel::EvaluationKind& kind);

    // Writes one ballot per vote (new, or replacing the judge's earlier ballot on the candidate),
    // then sets BallotSign "1" on the account found by panel, user name and password. False, with
    // nothing written, when no such account exists.
    [[nodiscard]] bool submit(int senateId, const QString& userName, const QString& password,
                              const QList<Vote>& votes);

    // What a replacement of a judge's ballots does to the submitted mark.
    enum class Mark
    {
        Submitted,  // BallotSign "1"
        Incomplete, // the records are not the judge's whole ballot: a "1" becomes "0", else kept
    };
    // Deletes the judge's ballots of the panel, inserts the records as they stand (their own panel
    // and password), then sets the mark on the account found by panel and password. False, with
    // nothing changed, when no such account exists; a record whose panel is not a number throws
    // and changes nothing.
    [[nodiscard]] bool replaceJudgeBallots(int senateId, const QString& password,
                                           const QList<VoteRecord>& records, Mark mark = Mark::Submitted);

    // The judge's stored Result by person id.
    [[nodiscard]] QHash<QString, QString> judgeBallots(int senateId, const QString& password);

    // One ballot row as written.
    struct Row
    {
        QVariant senateId;
        QString a0100;
        QString result;
        QString password;
        QString state;
    };

private:
    // Inserts the rows, each replacing the ballot of the same panel, person and password.
    void upsertAll(const QList<Row>& rows);

    db::Connection& m_connection;
    const panel::EvaluationKind& m_kind;
};

} // namespace zcps::judging
