/*
 * Loads the candidates of a title or merit panel and checks who is listed, in what order, and what
 * a row yields. The tables hold wrong rows next to right ones: subjects outside the set, other
 * codes, and ballots of another panel or judge. The loaders take the panel and the codes as
 * arguments but the judge from the session's LoginPassword, which SetUp sets before a load. A
 * row's position in the list is then the index for its result, field values and flag.
 */
#include "judging/CandidateList.h"

#include "app/Session.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace zcps::judging {
namespace {

using namespace zcps::test;

// Subjects of set AC with their Spell: S1 and S2 "M", S3 none.
class CandidateListTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The pair type is spelled out because nested braces give the loop nothing to deduce it
        // from; its QVariant half lets S3 store a null Spell.
        for (const auto& [code, spell] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"S1", QStringLiteral("M")}, {"S2", QStringLiteral("M")}, {"S3", QVariant()}}) {
            insertRow(db(), QStringLiteral("sr_CodeItem"),
                      {{"CodeID", QStringLiteral("AC")},
                       {"Code", QLatin1String(code)},
                       {"Description", QString(QStringLiteral("学科") + QLatin1String(code))},
                       {"PPtr", QStringLiteral("AC")},
                       {"Spell", spell}});
        }
        m_session.LoginPassword = QStringLiteral("0001");
    }
    db::Connection& db() { return m_session.MainConnection; }

    // Writes the row directly, so a test can place ballots for judges and panels that have no
    // account here.
    void ballot(const char* table, int panel, const char* a0100, const char* result, const char* password)
    {
        insertRow(db(), QLatin1String(table),
                  {{"SenateID", panel},
                   {"A0100", QLatin1String(a0100)},
                   {"Result", QLatin1String(result)},
                   {"password", QLatin1String(password)},
                   {"state", QStringLiteral("2")}});
    }
    static QStringList ids(const CandidateList& list)
    {
        QStringList found;
        for (qsizetype i = 0; i < list.size(); ++i)
            found << list.a0100(i);
        return found;
    }
};

TEST_P(CandidateListTest, title_candidates_by_subject_spell_then_number_with_the_judges_ballot)
{
    const auto person = [&](const char* id, const char* qualification, const QVariant& subject,
                            const QVariant& number) {
        insertRow(db(), QStringLiteral("A001A001"),
                  {{"A0100", QLatin1String(id)},
                   {"id", 1},
                   {"C0143", QLatin1String(qualification)},
                   {"A0164", subject},
                   {"C0145", number},
                   {"A0111", QStringLiteral("1980-05-06")},
                   {"A0141", QStringLiteral("2001-09-01")}});
    };
    const QString s1 = QStringLiteral("S1");
    person("P1", "0101", s1, QStringLiteral("2"));
    person("P2", "0101", QStringLiteral("S2"), QStringLiteral("1")); // same Spell as S1: by number
    person("P3", "0102", s1, QVariant());                            // no number: first among its Spell
    person("P4", "0101", QStringLiteral("S3"), QStringLiteral("0")); // no Spell: last
    person("P5", "0101", QStringLiteral("X9"), QStringLiteral("0")); // subject outside AC
    person("P6", "0101", QVariant(), QStringLiteral("0"));           // no subject
    person("P7", "0103", s1, QStringLiteral("0"));                   // another qualification
    person("P8", "1", s1, QStringLiteral("5"));                      // a short code
    ballot("ZC_Ballot_Information", 1, "P1", "2", "0001");
    ballot("ZC_Ballot_Information", 2, "P2", "3", "0001"); // another panel
    ballot("ZC_Ballot_Information", 1, "P2", "3", "0002"); // another judge

    // P5 to P8 fall out by subject or code. P3, P2 and P1 share Spell M and follow their numbers
    // null, 1 and 2. P4 has number 0 and still comes last, so Spell is compared before the number,
    // and a null sorts last in Spell but first in the number.
    CandidateList list = CandidateList::loadTitle(m_session, 1, QStringLiteral("0101:0102"));
    EXPECT_EQ(ids(list), QStringList({"P3", "P2", "P1", "P4"}));
    EXPECT_EQ(list.result(2), QStringLiteral("2"));
    // P2 does have ballots, but one is for panel 2 and the other is by judge 0002; neither may
    // show as this judge's choice.
    EXPECT_EQ(list.result(1), QString());
    EXPECT_EQ(list.value(2, QStringLiteral("XK")).toString(), QStringLiteral("学科S1"));
    // Dates by their field type: a birth date whole, a month field as its month.
    EXPECT_EQ(list.value(2, QStringLiteral("a0111")).toString(), QStringLiteral("1980-05-06"));
    EXPECT_EQ(list.value(2, QStringLiteral("a0141")).toString(), QStringLiteral("2001-09"));
    EXPECT_EQ(list.value(2, QStringLiteral("flag")).toInt(), 0);
    list.setFlag(1, 2);
    list.setFlag(3, 2);
    // Flags start at 0 and are set by position; rows gives back the matching positions in list
    // order.
    EXPECT_EQ(list.rows(CandidateList::flagIs(2)), (QList<qsizetype>{1, 3}));

    // Short codes are codes too; every form of the list splits at ":".
    EXPECT_EQ(ids(CandidateList::loadTitle(m_session, 1, QStringLiteral("1:2"))), QStringList({"P8"}));
    EXPECT_EQ(ids(CandidateList::loadTitle(m_session, 1, QStringLiteral("0102"))), QStringList({"P3"}));
    // No codes means no candidates, not a list without a filter.
    EXPECT_TRUE(CandidateList::loadTitle(m_session, 1, QString()).isEmpty());
}

TEST_P(CandidateListTest, merit_candidates_once_each_in_the_offices_order)
{
    // A person gets one row here and a further row for each title, so a plain join on titles would
    // list M1 twice.
    const auto person = [&](const char* id, const char* subject, std::initializer_list<const char*> titles) {
        insertRow(db(), QStringLiteral("A001A002"),
                  {{"A0100", QLatin1String(id)}, {"id", 1}, {"A0164", QLatin1String(subject)}});
        for (const char* title : titles)
            insertRow(db(), QStringLiteral("A013A002"),
                      {{"A0100", QLatin1String(id)}, {"id", 1}, {"A1301", QLatin1String(title)}});
    };
    person("M1", "S1", {"H1", "H2"}); // two of the panel's titles: one row
    person("M2", "S2", {"H1"});
    person("M3", "S1", {"H9"});
    person("M4", "X9", {"H1"}); // subject outside AC
    // Two honours for one person are a second way to get a doubled row; the list has to settle on
    // one of them.
    for (const char* honour : {"first", "second"})
        insertRow(db(), QStringLiteral("A009A002"),
                  {{"A0100", QStringLiteral("M1")}, {"id", 1}, {"C0907", QLatin1String(honour)}});
    ballot("PY_Ballot_Information", 1, "M1", "3", "0001");
    ballot("PY_Ballot_Information", 1, "M2", "1", "0009");

    // No clause loaded: the default order (subject Spell, then subject code descending).
    m_session.MeritOrderClause.clear();
    const CandidateList list = CandidateList::loadMerit(m_session, 1, QStringLiteral("H1:H2"));
    // M3 has no title among the codes and M4 has a subject outside AC. M1 and M2 tie on Spell M,
    // and the descending code puts S2 before S1.
    ASSERT_EQ(ids(list), QStringList({"M2", "M1"}));
    // The matching titles come joined by ":"; sorting them keeps the check independent of the
    // order in which they were joined.
    QStringList matching = list.value(1, QStringLiteral("c0150")).toString().split(QLatin1Char(':'));
    matching.sort();
    EXPECT_EQ(matching, QStringList({"H1", "H2"}));
    EXPECT_EQ(list.value(1, QStringLiteral("c0907")).toString(), QStringLiteral("first"));
    EXPECT_EQ(list.result(1), QStringLiteral("3"));
    EXPECT_EQ(list.result(0), QString());
    EXPECT_EQ(list.value(0, QStringLiteral("a0164des")).toString(), QStringLiteral("学科S2"));

    // The clause uses the alias a001, which the loader's query must therefore keep. Descending
    // order gives the same list as the default, so it is the ascending clause below that proves
    // the session's clause is used.
    m_session.MeritOrderClause = QStringLiteral("a001.a0100 desc");
    EXPECT_EQ(ids(CandidateList::loadMerit(m_session, 1, QStringLiteral("H2:H1"))),
              QStringList({"M2", "M1"}));
    m_session.MeritOrderClause = QStringLiteral("a001.a0100");
    EXPECT_EQ(ids(CandidateList::loadMerit(m_session, 1, QStringLiteral("H1:H2"))),
              QStringList({"M1", "M2"}));
}

// The empty part between two colons is dropped; otherwise it would count as a code of its own.
TEST(CandidateCodes, split_at_every_colon)
{
    EXPECT_EQ(CandidateList::splitCodes(QStringLiteral("1:2::0101")), QStringList({"1", "2", "0101"}));
    EXPECT_TRUE(CandidateList::splitCodes(QString()).isEmpty());
}

ZCPS_ON_BOTH_ENGINES(CandidateListTest);

} // namespace
} // namespace zcps::judging
