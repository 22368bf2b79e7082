#pragma once

#include "judging/VoteFile.h"

#include <optional>
#include <QList>
#include <QSet>
#include <QString>

namespace zcps::judging {

// A vote file read and checked as a whole for one judge of one panel, before anything is changed
// from it: the judge's records on candidates of the panel, and what was left aside.
class VoteFileCheck
{
public:
    enum class Problem
    {
        None,
        NotFound,   // there is no such file
        Unreadable, // the file was refused or could not be read: errorCode and errorText say why
        BadResult,  // a Result other than "1", "2" or "3" (in any record)
        Duplicate,  // the judge's file names a candidate twice (only when duplicates are refused)
    };
    enum class Duplicates
    {
        Refuse,
        LastWins
    };

    Problem problem = Problem::None;
    QString errorCode; // BadResult, Duplicate: the error number and text to show
    QString errorText;
    QList<VoteRecord> records; // the judge's records on candidates, in file order
    qsizetype foreign = 0;     // records of another panel or another judge
    qsizetype nonCandidates = 0;
    bool cut = false; // the file ended inside a record; the complete records before it are kept

    [[nodiscard]] qsizetype skipped() const { return foreign + nonCandidates; }

    // A record belongs to the judge when its panel reads as senateId and its password equals the
    // judge's exactly; person ids compare exactly with the candidates', and without regard to case
    // with each other when a candidate is named twice. Without a candidate set
    // (the form could not read its candidates) no record counts as a non-candidate.
    [[nodiscard]] static VoteFileCheck read(const QString& path, int senateId, const QString& password,
                                            const std::optional<QSet<QString>>& candidates,
                                            Duplicates duplicates);
    [[nodiscard]] static VoteFileCheck check(const VoteFile::Contents& contents, int senateId,
                                             const QString& password,
                                             const std::optional<QSet<QString>>& candidates,
                                             Duplicates duplicates);
};

} // namespace zcps::judging
