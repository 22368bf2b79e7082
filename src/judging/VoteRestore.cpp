/*
 * Applies a vote file to the judge's votes in two stages. VoteFileCheck first reads and judges the
 * file without touching the dictionary, and only a file with no problem and no cut reaches the
 * loop that writes. The outcome goes back with an error code and text or a skip count, which the
 * two text methods turn into messages.
 */
#include "judging/VoteRestore.h"

#include "judging/VoteFileCheck.h"

namespace zcps::judging {

VoteRestore::Result VoteRestore::restore(const QString& path, int senateId, const QString& password,
                                         const QSet<QString>& candidates, Mode mode, VoteDictionary& votes)
{
    const VoteFileCheck file = VoteFileCheck::read(
        path, senateId, password, candidates,
        mode == Mode::Replace ? VoteFileCheck::Duplicates::Refuse : VoteFileCheck::Duplicates::LastWins);
    switch (file.problem) {
    case VoteFileCheck::Problem::NotFound:
        return {Outcome::NotFound, {}, {}, 0};
    case VoteFileCheck::Problem::Unreadable:
    case VoteFileCheck::Problem::BadResult:
    case VoteFileCheck::Problem::Duplicate:
        return {Outcome::Failed, file.errorCode, file.errorText, 0};
    case VoteFileCheck::Problem::None:
        break;
    }
    if (file.cut)
        return {Outcome::Failed, QStringLiteral("62"), QStringLiteral("输入超出文件尾"), 0};

    qsizetype skipped = file.skipped();
    if (mode == Mode::Replace)
        votes.clear();
    for (const VoteRecord& record : file.records) {
        // Dereferenced without a test, so a record that gets here must hold a Result of 1 to 3; a
        // file reported as BadResult has already returned above. In Update mode a person without a
        // stored vote adds to the count: 2 skipped by the check and 1 here give 3.
        const int position = *vote::positionOf(record.result);
        if (mode == Mode::Replace)
            votes.set(record.a0100, position);
        else if (!votes.replace(record.a0100, position))
            ++skipped;
    }
    return {Outcome::Restored, {}, {}, skipped};
}

QString VoteRestore::successText(qsizetype skipped)
{
    QString text = QStringLiteral("数据恢复成功！");
    if (skipped > 0)
        text += QStringLiteral("\n已跳过%1条不属于本评审会、本评委或非参评人员的记录").arg(skipped);
    return text;
}

QString VoteRestore::failureText(const Result& result)
{
    return QStringLiteral("系统发现错误!") + result.errorCode + result.errorText;
}

} // namespace zcps::judging
