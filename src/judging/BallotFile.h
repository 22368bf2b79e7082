#pragma once

#include "judging/VoteFile.h"

#include <optional>
#include <QList>
#include <QSet>
#include <QString>

namespace zcps::judging {

// A vote file read to replace one judge's ballots of a panel: the administrator's submit at a
// judging form and the office's ballot restore. The file is read and checked as a whole before
// anything changes; it is ready only when every record is the judge's of that panel and it holds
// at least one complete record on a candidate, since replacing the ballots by nothing would leave
// the judge without ballots.
class BallotFile
{
public:
    enum class Outcome
    {
        Ready,    // the records may be written
        NotFound, // there is no such file
        Foreign,  // a record of another panel or judge
        Broken,   // an unreadable file, a Result outside 1-3 or a candidate twice: errorCode and
                  // errorText say which
        Empty,    // no complete record of the judge on a candidate (an empty, cut or wrong file)
    };

    Outcome outcome = Outcome::Ready;
    QList<VoteRecord> records; // Ready: the judge's records on candidates, in file order
    bool cut = false;          // the last record was cut short; the complete ones are kept
    qsizetype nonCandidates = 0;
    QString errorCode;
    QString errorText;

    // Without a candidate set every record of the judge counts.
    [[nodiscard]] static BallotFile read(const QString& path, int senateId, const QString& password,
                                         const std::optional<QSet<QString>>& candidates);
};

} // namespace zcps::judging
