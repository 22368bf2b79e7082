#pragma once

#include "judging/Votes.h"

#include <QSet>
#include <QString>

namespace zcps::judging {

// The judge's restore of votes from a vote file. The whole file is read and checked before a vote
// changes, so a missing or broken file leaves the votes as they were. Records of another panel or
// judge, or on a person who is not a candidate, are skipped and counted.
class VoteRestore
{
public:
    enum class Mode
    {
        Replace, // the file's votes replace the judge's; a candidate it does not name falls back to
                 // the stored vote or agree when the grid is refilled
        Update,  // only votes already held change; nothing is added or removed
    };
    enum class Outcome
    {
        Restored,
        NotFound,
        Failed, // a record cut short, a Result outside 1-3, or (Replace) a candidate twice
    };
    struct Result
    {
        Outcome outcome = Outcome::Restored;
        QString errorCode;
        QString errorText;
        qsizetype skipped = 0;
    };

    [[nodiscard]] static Result restore(const QString& path, int senateId, const QString& password,
                                        const QSet<QString>& candidates, Mode mode, VoteDictionary& votes);

    // "数据恢复成功！", with the count of skipped records when there were any.
    [[nodiscard]] static QString successText(qsizetype skipped);
    // "系统发现错误!" immediately followed by the error number and text.
    [[nodiscard]] static QString failureText(const Result& result);
};

} // namespace zcps::judging
