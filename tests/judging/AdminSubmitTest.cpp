#include "judging/AdminSubmit.h"

#include "db/DbError.h"
#include "Refuse.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "VoteLines.h"

#include <gtest/gtest.h>

namespace zcps::judging {
namespace {

using panel::EvaluationKind;
using namespace zcps::test;

// Panel 1 of the merit side with the judges 0001 (ballots on A and OLD) and 0002 (a ballot on A);
// 0001 is logged in, the candidates are A, B and C.
class AdminSubmitTest : public SessionTest
{
protected:
    const EvaluationKind& kind = EvaluationKind::merit();

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* password : {"0001", "0002"}) {
            insertRow(db(), kind.accountTable,
                      {{"SenateId", 1},
                       {"username", QStringLiteral("judge")},
                       {"password", QLatin1String(password)},
                       {"BallotSign", QStringLiteral("0")}});
        }
        for (const auto& [a0100, result, password] :
             {std::tuple{"A", "1", "0001"}, std::tuple{"OLD", "2", "0001"}, std::tuple{"A", "3", "0002"}}) {
            insertRow(db(), kind.ballotTable,
                      {{"SenateID", 1},
                       {"A0100", QLatin1String(a0100)},
                       {"Result", QLatin1String(result)},
                       {"password", QLatin1String(password)},
                       {"state", QStringLiteral("2")}});
        }
        m_session.LoginPassword = QStringLiteral("0001");
    }
    db::Connection& db() { return m_session.MainConnection; }
    AdminSubmit job(std::optional<QSet<QString>> candidates = QSet<QString>{
                        QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
    {
        return {m_session, kind, 1, std::move(candidates)};
    }

    // Every ballot and both marks, as one comparable picture.
    std::vector<QVariantList> state()
    {
        auto rows =
            allRows(db(), QStringLiteral("select password, A0100, Result from %1 order by password, A0100")
                              .arg(kind.ballotTable));
        for (auto mark : allRows(db(), QStringLiteral("select password, BallotSign from %1 order by password")
                                           .arg(kind.accountTable)))
            rows.push_back(mark);
        return rows;
    }
    static std::vector<QVariantList> before()
    {
        return {{"0001", "A", "1"}, {"0001", "OLD", "2"}, {"0002", "A", "3"}, {"0001", "0"}, {"0002", "0"}};
    }
};

TEST(AdminSubmitCodeTest, takes_the_access_code_exactly)
{
    EXPECT_TRUE(AdminSubmit::accessCodeAccepted(QStringLiteral("marlo")));
    for (const char* typed : {"Marlo", "MARLO", " marlo", "marlo ", ""})
        EXPECT_FALSE(AdminSubmit::accessCodeAccepted(QLatin1String(typed))) << typed;
}

TEST_P(AdminSubmitTest, replaces_the_judges_ballots_by_the_files_and_marks_the_judge)
{
    const QString path = programPath(QStringLiteral("votes.txt"));
    writeFile(path, line("1", "A", "2") + line("1", "X", "1") + line("1", "B", "3"));
    AdminSubmit submit = job();
    const BallotFile prepared = submit.prepare(path);
    ASSERT_EQ(prepared.outcome, BallotFile::Outcome::Ready);
    EXPECT_EQ(prepared.nonCandidates, 1);
    EXPECT_EQ(state(), before()); // reading and checking change nothing
    ASSERT_TRUE(submit.submit(prepared));
    EXPECT_EQ(state(),
              (std::vector<QVariantList>{
                  {"0001", "A", "2"}, {"0001", "B", "3"}, {"0002", "A", "3"}, {"0001", "1"}, {"0002", "0"}}));

    // A form that could not read its candidates: every record of the judge counts (none would
    // otherwise, and the judge would lose every ballot).
    const BallotFile unknown = job(std::nullopt).prepare(path);
    ASSERT_EQ(unknown.outcome, BallotFile::Outcome::Ready);
    EXPECT_EQ(unknown.records.size(), 3);
    EXPECT_EQ(job(QSet<QString>{}).prepare(path).outcome, BallotFile::Outcome::Empty);

    // A cut last record: the complete records go in and the judge is marked all the same.
    writeFile(path, line("1", "C", "1") + "\"1\",\"A\"");
    const BallotFile cut = submit.prepare(path);
    ASSERT_EQ(cut.outcome, BallotFile::Outcome::Ready);
    EXPECT_TRUE(cut.cut);
    ASSERT_TRUE(submit.submit(cut));
    EXPECT_EQ(state(), (std::vector<QVariantList>{
                           {"0001", "C", "1"}, {"0002", "A", "3"}, {"0001", "1"}, {"0002", "0"}}));
}

TEST_P(AdminSubmitTest, a_refused_file_or_write_changes_nothing)
{
    const QString path = programPath(QStringLiteral("votes.txt"));
    AdminSubmit submit = job();
    EXPECT_EQ(submit.prepare(path).outcome, BallotFile::Outcome::NotFound);
    struct Case
    {
        const char* what;
        QByteArray file;
        BallotFile::Outcome outcome;
    } cases[] = {
        {"another judge", line("1", "A", "2") + line("1", "B", "2", "0002"), BallotFile::Outcome::Foreign},
        {"another panel", line("2", "A", "2"), BallotFile::Outcome::Foreign},
        {"result 4", line("1", "A", "4"), BallotFile::Outcome::Broken},
        {"twice", line("1", "A", "2") + line("1", "A", "3"), BallotFile::Outcome::Broken},
        // Nothing of the judge on a candidate: it would leave the judge marked with no ballot.
        {"empty", {}, BallotFile::Outcome::Empty},
        {"another file", "\"(Local)\",\"judge\",\"Norvex\"\r\n", BallotFile::Outcome::Empty},
        {"no candidate", line("1", "X", "1"), BallotFile::Outcome::Empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.file);
        EXPECT_EQ(submit.prepare(path).outcome, c.outcome);
    }

    // The database refuses a ballot: the earlier ballots and the mark stay.
    writeFile(path, line("1", "A", "2") + line("1", "B", "3"));
    const BallotFile prepared = submit.prepare(path);
    ASSERT_EQ(prepared.outcome, BallotFile::Outcome::Ready);
    refuse(db(), kind.ballotTable, QStringLiteral("INSERT"), QStringLiteral("NEW.A0100 = 'B'"));
    EXPECT_THROW((void)submit.submit(prepared), db::DbError);
    EXPECT_EQ(state(), before());
}

ZCPS_ON_BOTH_ENGINES(AdminSubmitTest);

} // namespace
} // namespace zcps::judging
