/*
 * Decides which records of a vote file count for one judge on one panel, changing nothing outside
 * the returned result. read() turns a missing or refused file into a problem and passes the rest
 * to check(), which tests each record's Result, then its owner, then its candidate, and last for
 * duplicates. Records set aside are only counted, while a bad Result or a refused duplicate ends
 * the check and empties the records.
 */
#include "judging/VoteFileCheck.h"

namespace zcps::judging {

VoteFileCheck VoteFileCheck::read(const QString& path, int senateId, const QString& password,
                                  const std::optional<QSet<QString>>& candidates, Duplicates duplicates)
{
    const std::optional<VoteFile::Contents> contents = VoteFile::read(path);
    if (!contents) {
        VoteFileCheck missing;
        missing.problem = Problem::NotFound;
        return missing;
    }
    if (!contents->refused.isEmpty()) {
        VoteFileCheck refused;
        refused.problem = Problem::Unreadable;
        refused.errorCode = QStringLiteral("75");
        refused.errorText = contents->refused;
        return refused;
    }
    return check(*contents, senateId, password, candidates, duplicates);
}

VoteFileCheck VoteFileCheck::check(const VoteFile::Contents& contents, int senateId, const QString& password,
                                   const std::optional<QSet<QString>>& candidates, Duplicates duplicates)
{
    VoteFileCheck result;
    result.cut = contents.cut;
    // Lower-case person id -> index in records: the ballot table takes ids without regard to case,
    // so "p1" after "P1" would replace the same ballot.
    QHash<QString, qsizetype> taken;
    for (const VoteRecord& record : contents.records) {
        // A Result outside 1-3 would become a vote no list position stands for; it is taken as
        // written, as the ballot row would store it.
        const std::optional<int> position = vote::positionOf(record.result);
        // Turning the position back into text accepts only the exact spelling: if " 2" were read
        // as a position, resultOf would give "2", which differs. The test stands before the owner
        // test, so a bad Result in another judge's record also fails the file.
        if (!position || vote::resultOf(*position) != record.result) {
            result.problem = Problem::BadResult;
            result.errorCode = QStringLiteral("13");
            result.errorText = QStringLiteral("投票结果不正确：%1").arg(record.a0100);
            result.records.clear();
            return result;
        }
        bool ok = false;
        // Blanks around the panel number do not matter. A panel that is no number makes the record
        // foreign, not an error.
        const int panel = record.senateId.trimmed().toInt(&ok);
        if (!ok || panel != senateId || record.password != password) {
            ++result.foreign;
            continue;
        }
        // Reached only by the judge's own records, so no record is counted twice in skipped().
        if (candidates && !candidates->contains(record.a0100)) {
            ++result.nonCandidates;
            continue;
        }
        const QString key = record.a0100.toLower();
        const auto known = taken.constFind(key);
        if (known == taken.constEnd()) {
            // The size before the append is the index the record is about to get; the two lines
            // must stay in this order.
            taken.insert(key, result.records.size());
            result.records.append(record);
        } else if (duplicates == Duplicates::Refuse) {
            result.problem = Problem::Duplicate;
            result.errorCode = QStringLiteral("457");
            result.errorText = QStringLiteral("参评人员重复：%1").arg(record.a0100);
            result.records.clear();
            return result;
        } else {
            // The later record takes the earlier one's place, so the order is that of first
            // mention. Without a candidate set, "P1", "P2", "p1" ends as "p1", "P2".
            result.records[*known] = record;
        }
    }
    return result;
}

} // namespace zcps::judging
