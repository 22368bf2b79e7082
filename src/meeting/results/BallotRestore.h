#pragma once

#include "panel/EvaluationKind.h"

#include <QString>

namespace zcps::db {
class Connection;
}

namespace zcps::meeting {

// Replaces one judge's ballots of a panel by the records of a vote file and marks the judge as
// submitted. The whole file is read and checked before anything changes (the check the judging
// form's administrator submit makes), and the replacement runs in one transaction, so a missing,
// foreign, empty or broken file keeps the judge's earlier ballots.
class BallotRestore
{
public:
    enum class Outcome
    {
        Restored, // every record replaced the ballots; the judge is marked
        Cut,      // the file ended inside a record: its complete records replaced the ballots, and
                  // the judge is not marked as submitted
        NotFound, // there is no such file
        Foreign,  // a record of another panel or judge
        Empty,    // no complete record of the judge: an empty file, another text file, a cut first record
        Broken,   // an unreadable file, a result outside 1-3, a candidate twice, or no such judge:
                  // errorCode and errorText say which
    };
    struct Result
    {
        Outcome outcome = Outcome::Restored;
        QString errorCode;
        QString errorText;
    };

    BallotRestore(db::Connection& connection, const panel::EvaluationKind& kind);

    // Database errors throw db::DbError with nothing changed.
    Result restore(int panel, const QString& password, const QString& path);

private:
    db::Connection& m_connection;
    const panel::EvaluationKind& m_kind;
};

} // namespace zcps::meeting
