/*
 * Writes ballots through BallotStore and then compares the complete ballot table, so a stray row
 * fails a test as surely as a missing one. The fixture adds the accounts first, because the store
 * returns false when it finds no account to mark. submit merges votes into what the judge already
 * has, while replaceJudgeBallots clears the judge's ballots and puts in the given records. Ballots
 * and mark go in as one unit, which is checked by making the database refuse the mark.
 */
#include "judging/BallotStore.h"

#include "db/DbError.h"
#include "Refuse.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace zcps::judging {
namespace {

using panel::EvaluationKind;
using namespace zcps::test;

// Panel 1 with the accounts judge/0001 and judge/0002, on both sides.
class BallotStoreTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp ends only that function, so this one has to return itself
        // before it uses the connection.
        if (IsSkipped())
            return;
        for (const EvaluationKind* kind : {&EvaluationKind::title(), &EvaluationKind::merit()}) {
            for (const char* password : {"0001", "0002"}) {
                insertRow(db(), kind->accountTable,
                          {{"SenateId", 1},
                           {"username", QStringLiteral("judge")},
                           {"password", QLatin1String(password)},
                           {"EnterSign", QStringLiteral("1")}});
            }
        }
    }
    db::Connection& db() { return m_session.MainConnection; }

    // There is no filter on panel or judge, so a row written to the wrong panel shows up too. The
    // expected lists rely on the order: the ballots of 0001 come before those of 0002.
    std::vector<QVariantList> ballots(const EvaluationKind& kind)
    {
        return allRows(
            db(),
            QStringLiteral("select SenateID, A0100, Result, password, state from %1 order by password, A0100")
                .arg(kind.ballotTable));
    }
    // COALESCE keeps an unset mark apart from an empty one.
    QString ballotSign(const EvaluationKind& kind, const char* password)
    {
        return db()
            .scalar(QStringLiteral("select COALESCE(BallotSign, 'NULL') from %1 where password = ?")
                        .arg(kind.accountTable),
                    {QLatin1String(password)})
            .toString();
    }
};

QVariantList row(int panel, const char* a0100, const char* result, const char* password)
{
    return {panel, QLatin1String(a0100), QLatin1String(result), QLatin1String(password), QStringLiteral("2")};
}

TEST_P(BallotStoreTest, a_second_submit_keeps_one_ballot_per_candidate)
{
    for (const EvaluationKind* kind : {&EvaluationKind::title(), &EvaluationKind::merit()}) {
        BallotStore store(db(), *kind);
        const QString judge = QStringLiteral("judge");
        ASSERT_TRUE(store.submit(1, judge, QStringLiteral("0002"), {{QStringLiteral("A"), vote::kAbstain}}));
        ASSERT_TRUE(
            store.submit(1, judge, QStringLiteral("0001"),
                         {{QStringLiteral("A"), vote::kAgree}, {QStringLiteral("B"), vote::kDisagree}}));
        // This call names B and C only: A stays at 1 from the call before, B goes from disagree to
        // 3, and C is new. Judge 0002's ballot on A keeps its 3, so a ballot is matched by
        // password as well as by candidate.
        ASSERT_TRUE(
            store.submit(1, judge, QStringLiteral("0001"),
                         {{QStringLiteral("B"), vote::kAbstain}, {QStringLiteral("C"), vote::kAgree}}));
        EXPECT_EQ(ballots(*kind),
                  (std::vector<QVariantList>{row(1, "A", "1", "0001"), row(1, "B", "3", "0001"),
                                             row(1, "C", "1", "0001"), row(1, "A", "3", "0002")}));
        EXPECT_EQ(ballotSign(*kind, "0001"), QStringLiteral("1"));
        EXPECT_EQ(store.judgeBallots(1, QStringLiteral("0001")).value(QStringLiteral("B")),
                  QStringLiteral("3"));
    }
}

TEST_P(BallotStoreTest, an_account_that_is_not_marked_leaves_no_ballot)
{
    const EvaluationKind& kind = EvaluationKind::merit();
    BallotStore store(db(), kind);
    const QList<Vote> votes{{QStringLiteral("A"), vote::kAgree}};
    // No such account (another user name): a failure, nothing written.
    EXPECT_FALSE(store.submit(1, QStringLiteral("other"), QStringLiteral("0001"), votes));
    // With no records to insert, the false comes from panel 2 having no account 0001. Success
    // depends on the mark, not on the number of ballots written.
    EXPECT_FALSE(store.replaceJudgeBallots(2, QStringLiteral("0001"), {}));
    EXPECT_TRUE(ballots(kind).empty());
    // The database refuses the mark: the ballots written before it go too.
    ASSERT_TRUE(store.replaceJudgeBallots(1, QStringLiteral("0001"),
                                          {{QStringLiteral("1"), QStringLiteral("OLD"), QStringLiteral("2"),
                                            QStringLiteral("0001"), QStringLiteral("2")}}));
    // The refusal is set up after OLD is stored, since that call marks the account too and would
    // be refused itself.
    refuse(db(), kind.accountTable, QStringLiteral("UPDATE"));
    EXPECT_THROW((void)store.submit(1, QStringLiteral("judge"), QStringLiteral("0001"), votes), db::DbError);
    EXPECT_THROW((void)store.replaceJudgeBallots(1, QStringLiteral("0001"), {}), db::DbError);
    // submit would have added A and the empty replacement would have removed OLD, so this single
    // row shows that both were rolled back.
    EXPECT_EQ(ballots(kind), (std::vector<QVariantList>{row(1, "OLD", "2", "0001")}));
}

TEST_P(BallotStoreTest, replacing_a_judges_ballots_inserts_the_records_as_they_stand)
{
    const EvaluationKind& kind = EvaluationKind::title();
    BallotStore store(db(), kind);
    ASSERT_TRUE(store.submit(1, QStringLiteral("judge"), QStringLiteral("0001"),
                             {{QStringLiteral("A"), vote::kAgree}, {QStringLiteral("B"), vote::kAgree}}));
    ASSERT_TRUE(store.submit(1, QStringLiteral("judge"), QStringLiteral("0002"),
                             {{QStringLiteral("A"), vote::kAgree}}));
    const QList<VoteRecord> file{
        {QStringLiteral("1"), QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("0001"),
         QStringLiteral("2")},
        // Another judge's record goes in with its own password, replacing that judge's ballot.
        {QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("0002"),
         QStringLiteral("2")}};
    // The password argument chooses whose old ballots go; the password in a record chooses whose
    // ballot is written. So 0001 loses A, which the file does not name, and has B changed from 1
    // to 2, while 0002 has A changed from 1 to 3.
    ASSERT_TRUE(store.replaceJudgeBallots(1, QStringLiteral("0001"), file));
    EXPECT_EQ(ballots(kind), (std::vector<QVariantList>{row(1, "B", "2", "0001"), row(1, "A", "3", "0002")}));
    // A record whose panel is not a number changes nothing.
    EXPECT_THROW(
        (void)store.replaceJudgeBallots(1, QStringLiteral("0001"),
                                        {{QStringLiteral("x"), QStringLiteral("C"), QStringLiteral("1"),
                                          QStringLiteral("0001"), QStringLiteral("2")}}),
        db::DbError);
    // If the ballots of 0001 were cleared and not restored, one row would be left, the one of
    // 0002.
    EXPECT_EQ(ballots(kind).size(), 2u);
}

TEST_P(BallotStoreTest, many_votes_and_a_ballot_named_twice_keep_one_row_each)
{
    const EvaluationKind& kind = EvaluationKind::title();
    BallotStore store(db(), kind);
    // More votes than one statement writes.
    QList<Vote> votes;
    // The numbers are padded to three digits, P000 to P249. The stored text is the vote plus one:
    // 249 % 3 is 0 and gives "1", 100 % 3 is 1 and gives "2".
    for (int p = 0; p < 250; ++p)
        votes.append({QStringLiteral("P%1").arg(p, 3, 10, QLatin1Char('0')), p % 3});
    ASSERT_TRUE(store.submit(1, QStringLiteral("judge"), QStringLiteral("0001"), votes));
    const QHash<QString, QString> stored = store.judgeBallots(1, QStringLiteral("0001"));
    ASSERT_EQ(stored.size(), 250);
    EXPECT_EQ(stored.value(QStringLiteral("P249")), QStringLiteral("1"));
    EXPECT_EQ(stored.value(QStringLiteral("P100")), QStringLiteral("2"));
    // A vote file naming one ballot twice (letter case aside): the later record wins.
    ASSERT_TRUE(store.replaceJudgeBallots(1, QStringLiteral("0001"),
                                          {{QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("2"),
                                            QStringLiteral("0001"), QStringLiteral("2")},
                                           {QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("3"),
                                            QStringLiteral("0001"), QStringLiteral("2")}}));
    // The 250 earlier ballots are gone, and the surviving row has the spelling of the later record
    // as well as its result.
    EXPECT_EQ(ballots(kind), (std::vector<QVariantList>{row(1, "a", "3", "0001")}));
}

ZCPS_ON_BOTH_ENGINES(BallotStoreTest);

} // namespace
} // namespace zcps::judging
