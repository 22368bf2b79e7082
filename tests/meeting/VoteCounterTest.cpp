/*
 * Counts the votes of a panel meeting against database tables and checks what ends up in the
 * candidate rows. Each case seats judges, adds candidates, stores ballots and marks submissions
 * before it calls count, because counting is refused unless the submitted accounts match the
 * judges. The results are read back through figures, which gives the three vote counts, the number
 * of judges and the decision code as texts, with NULL for a column that was never written. The
 * outcome tells whether the count ran, was refused or found no candidates, while database errors
 * arrive as exceptions.
 */
#include "meeting/console/VoteCounter.h"

#include "db/DbError.h"
#include "MeetingFixture.h"
#include "Refuse.h"

#include <gtest/gtest.h>

namespace zcps::meeting::test {
namespace {

const panel::EvaluationKind& Title = panel::EvaluationKind::title();
const panel::EvaluationKind& Merit = panel::EvaluationKind::merit();
// Fixed and handed to the counter, so the date written to merit rows can be compared exactly on
// whatever day the test runs.
const QDate kToday(2026, 12, 14);

class VoteCounterTest : public MeetingTest
{
protected:
    // Makes a new counter for each call, so nothing carries over between counts. The kind selects
    // both the counter's side and the meeting it is given.
    VoteCounter::Outcome count(const panel::EvaluationKind& kind)
    {
        return VoteCounter(db(), kind).CountVotes(meeting(kind), kToday);
    }
};

TEST_P(VoteCounterTest, writes_the_figures_and_the_decision_of_each_title_candidate)
{
    addJudges(Title, 3);
    addTitle(QStringLiteral("P1"), QStringLiteral("001"), QStringLiteral("0101"));
    addTitle(QStringLiteral("P2"), QStringLiteral("002"), QStringLiteral("0102"));
    addTitle(QStringLiteral("P3"), QStringLiteral("003"), QStringLiteral("0101"));
    addTitle(QStringLiteral("P4"), QStringLiteral("004"), QStringLiteral("0103")); // another panel's code
    const QStringList ids{QStringLiteral("P1"), QStringLiteral("P2")};
    // Each character of the result text belongs to the id at the same position: "12" from judge 2
    // is a 1 for P1 and a 2 for P2. Together the three ballots give P1 the votes 1, 1, 1 and P2
    // the votes 1, 2, 3.
    vote(Title, 1, ids, QStringLiteral("11"));
    vote(Title, 2, ids, QStringLiteral("12"));
    vote(Title, 3, ids, QStringLiteral("13"));
    // Not counted: another panel's ballot, and a ballot whose password is no account of the panel.
    vote(Title, 1, {QStringLiteral("P2")}, QStringLiteral("1"), 2);
    db().execute(
        QStringLiteral("INSERT INTO ZC_Ballot_Information (SenateID, A0100, Result, password, state) "
                       "VALUES (1, 'P2', '1', '99', '2')"));
    submitAll(Title, 3);

    const VoteCounter::Outcome outcome = count(Title);
    EXPECT_EQ(outcome.status, VoteCounter::Outcome::Status::Counted);
    // P3 is a candidate although nobody voted on it; P4 is not, because of its code.
    EXPECT_EQ(outcome.candidates, 3);
    EXPECT_EQ(figures(Title, QStringLiteral("P1"), QStringLiteral("0101")),
              (QStringList{"3", "0", "0", "3", "01"}));
    // Either stray ballot would lift the first figure above 1. One vote of three is not enough
    // here, so the decision is 02, where P1 with three of three got 01.
    EXPECT_EQ(figures(Title, QStringLiteral("P2"), QStringLiteral("0102")),
              (QStringList{"1", "1", "1", "3", "02"}));
    // No ballot at all.
    EXPECT_EQ(figures(Title, QStringLiteral("P3"), QStringLiteral("0101")),
              (QStringList{"0", "0", "0", "3", "02"}));
    // NULL differs from the zeros of P3: this row was not touched at all.
    EXPECT_EQ(figures(Title, QStringLiteral("P4"), QStringLiteral("0103")),
              (QStringList{"NULL", "NULL", "NULL", "NULL", "NULL"}));
}

TEST_P(VoteCounterTest, merit_person_with_two_honour_titles_gets_both_rows_and_the_date)
{
    addJudges(Merit, 2);
    addMerit(QStringLiteral("M1"), QStringLiteral("1"), {QStringLiteral("01"), QStringLiteral("02")});
    addMerit(QStringLiteral("M2"), QStringLiteral("2"), {QStringLiteral("03")});
    vote(Merit, 1, {QStringLiteral("M1")}, QStringLiteral("1"));
    vote(Merit, 2, {QStringLiteral("M1")}, QStringLiteral("1"));
    submitAll(Merit, 2);

    // M2 stays out of the count, so the 2 stands for the two title rows of M1.
    EXPECT_EQ(count(Merit).candidates, 2);
    for (const char* code : {"01", "02"})
        EXPECT_EQ(figures(Merit, QStringLiteral("M1"), QLatin1String(code)),
                  (QStringList{"2", "0", "0", "2", "01"}));
    // The query names no title code, so the date is checked on both rows of M1.
    const auto dates = allRows(db(), QStringLiteral("SELECT A1307 FROM A013A002 WHERE A0100 = 'M1'"));
    for (const auto& row : dates)
        EXPECT_EQ(row.front().toDate(), kToday);
    // A counted candidate without ballots would have 02, as P3 has on the title side; NULL shows
    // that M2 was left out.
    EXPECT_EQ(figures(Merit, QStringLiteral("M2"), QStringLiteral("03")).value(4), QStringLiteral("NULL"));
}

TEST_P(VoteCounterTest, refuses_while_the_submissions_do_not_match_the_judges)
{
    addJudges(Title, 3);
    addTitle(QStringLiteral("P1"), QStringLiteral("001"), QStringLiteral("0101"));
    struct Case
    {
        int submitted;
        int extraSubmitted; // accounts of the panel without a membership row
        int notVoted;
    };
    // notVoted is judges minus submitted accounts: 3 - 0 = 3, 3 - 2 = 1 and 3 - (3 + 1) = -1. A
    // surplus is refused just like a shortage.
    for (const Case& c : {Case{0, 0, 3}, Case{2, 0, 1}, Case{3, 1, -1}}) {
        SCOPED_TRACE(c.notVoted);
        // Clears the marks and the extra account of the previous case, so each case depends on its
        // own numbers alone.
        db().execute(QStringLiteral("UPDATE ZC_SyndicLogin SET BallotSign = NULL"));
        db().execute(QStringLiteral("DELETE FROM ZC_SyndicLogin WHERE password = '99'"));
        for (int i = 1; i <= c.submitted; ++i)
            setSigns(Title, i, QStringLiteral("0"), QStringLiteral("1"));
        if (c.extraSubmitted)
            db().execute(
                QStringLiteral("INSERT INTO ZC_SyndicLogin (SenateId, username, password, BallotSign) "
                               "VALUES (1, 'x', '99', '1')"));
        const VoteCounter::Outcome outcome = count(Title);
        EXPECT_EQ(outcome.status, VoteCounter::Outcome::Status::Refused);
        EXPECT_EQ(outcome.notVoted, c.notVoted);
        // The decision must still be NULL, since a refused count may not write anything.
        EXPECT_EQ(figures(Title, QStringLiteral("P1"), QStringLiteral("0101")).value(4),
                  QStringLiteral("NULL"));
    }
    EXPECT_EQ(VoteCounter::refusalText(-1), QStringLiteral("现还有【-1】人未完成投票工作！"));
}

TEST_P(VoteCounterTest, no_candidates_writes_nothing)
{
    addJudges(Title, 1);
    // The one judge has submitted, so the check on submissions passes and cannot hide the missing
    // candidates.
    submitAll(Title, 1);
    EXPECT_EQ(count(Title).status, VoteCounter::Outcome::Status::NoCandidates);
}

TEST_P(VoteCounterTest, a_failing_update_leaves_every_row_as_it_was)
{
    addJudges(Title, 1);
    for (const char* id : {"P1", "P2", "P3"})
        addTitle(QLatin1String(id), QLatin1String(id), QStringLiteral("0101"));
    vote(Title, 1, {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}, QStringLiteral("111"));
    submitAll(Title, 1);
    // The update is made to fail for P3 alone, so figures already written for P1 or P2 have to be
    // taken back for the NULL checks below to hold.
    refuse(db(), QStringLiteral("A001A001"), QStringLiteral("UPDATE"), QStringLiteral("NEW.A0100 = 'P3'"));

    EXPECT_THROW(count(Title), db::DbError);
    for (const char* id : {"P1", "P2", "P3"})
        EXPECT_EQ(figures(Title, QLatin1String(id), QStringLiteral("0101")),
                  (QStringList{"NULL", "NULL", "NULL", "NULL", "NULL"}));
    // The connection is usable afterwards.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM A001A001")).toInt(), 3);
}

// Supplies the parameters of the TEST_P cases; without an instantiation they would not run.
ZCPS_ON_BOTH_ENGINES(VoteCounterTest);

} // namespace
} // namespace zcps::meeting::test
