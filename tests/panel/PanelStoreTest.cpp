/*
 * Exercises the panel, judge pool, account and current-meeting stores against a real database,
 * mostly once per engine. A typical test writes through a store, then reads back through the store
 * or with plain SQL from the fixture. Failures are forced by triggers that refuse one kind of
 * write, so the checks after an exception show whether the transaction was undone. Two tests start
 * threads with connections of their own to show that concurrent writers do not collide. The
 * password series and the account checks need no database and run as plain tests.
 */
#include "panel/PanelStore.h"

#include "db/DbError.h"
#include "panel/CodeListDecoder.h"
#include "panel/CurrentPanelStore.h"
#include "panel/JudgeAccountStore.h"
#include "panel/JudgePoolStore.h"
#include "PanelFixture.h"
#include "Refuse.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <QSet>
#include <thread>

namespace zcps::panel::test {
namespace {

// The two kinds share the store code and differ in the names they supply: Title works on ZC_
// tables and flags, Merit on PY_ ones. A test looping over both therefore finds each side's panel
// table empty at first.
const EvaluationKind& Title = EvaluationKind::title();
const EvaluationKind& Merit = EvaluationKind::merit();

// Leaves the last two fields empty because a save needs just the judge id and the unit code;
// members() fills the names by looking them up in the judge and unit tables.
PanelMember member(const char* letter, const char* unit)
{
    return {QStringLiteral("ID-") + QLatin1String(letter), QLatin1String(unit), {}, {}};
}

class PanelStoreTest : public PanelTest
{
protected:
    // Ordered by SenateId and turned into text, so that a result can be compared with a literal
    // list and printed readably when it differs.
    QStringList ids(const EvaluationKind& kind)
    {
        QStringList list;
        for (const Panel& panel : PanelStore(db(), kind).panels(QStringLiteral("SenateId")))
            list << QString::number(panel.id);
        return list;
    }
    // A panel with a member, an account, a ballot and the current-meeting row.
    void fillPanel(const EvaluationKind& kind, int id)
    {
        // The panel and its member must already have been saved by the caller with the same id;
        // only the account, the ballot and the current row are added here.
        db().execute(QStringLiteral(
                         "Insert into %1 (SenateId, username, password, EnterSign) values (?, 'u', '1', '0')")
                         .arg(kind.accountTable),
                     {id});
        db().execute(
            QStringLiteral(
                "Insert into %1 (SenateID, A0100, Result, password, state) values (?, 'X', '1', '1', '2')")
                .arg(kind.ballotTable),
            {id});
        // There is one current row per kind, so filling a second panel takes the row away from the
        // first. After fillPanel for keep and then for id, the row names id.
        CurrentPanelStore(db(), kind).setCurrent(id);
    }
};

// A new number is the highest one present plus one. After 1, 2 and 3 are made and 1 and 3 removed,
// the highest left is 2, so the next panel gets 3 and number 1 stays unused. Merit starts from 1
// again although Title already has panels.
TEST_P(PanelStoreTest, numbers_new_panels_from_one_and_above_the_highest_left)
{
    for (const EvaluationKind* kind : {&Title, &Merit}) {
        PanelStore store(db(), *kind);
        EXPECT_EQ(store.save(QStringLiteral("2026"), QStringLiteral("01"), QStringLiteral("甲"), {}), 1);
        EXPECT_EQ(store.save(QStringLiteral("2026"), QStringLiteral("02"), QStringLiteral("乙"), {}), 2);
        EXPECT_EQ(store.save(QStringLiteral("2026"), QStringLiteral("03"), QStringLiteral("丙"), {}), 3);
        store.remove(1);
        store.remove(3);
        // The highest number is free again; the lower gap stays.
        EXPECT_EQ(store.save(QStringLiteral("2027"), QStringLiteral("01"), QStringLiteral("丁"), {}), 3);
        EXPECT_EQ(ids(*kind), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    }
}

// Choosing the highest number plus one is a read followed by a write, so two connections could
// pick the same number unless the store keeps them apart. Each office makes six panels, and twelve
// distinct numbers must come out.
TEST_P(PanelStoreTest, two_offices_saving_new_panels_at_once_get_distinct_numbers)
{
    constexpr int kPerOffice = 6;
    // Written by both threads, hence atomic.
    std::atomic<int> failures = 0;
    auto office = [&](int which) {
        // An exception leaving a thread's function would end the whole test program, so it is
        // caught here and turned into a test failure.
        try {
            // Each thread opens a connection for itself instead of sharing the fixture's, which is
            // what makes the two act like separate offices.
            std::unique_ptr<db::Connection> connection = m_db->openAnother();
            PanelStore store(*connection, Title);
            // The codes are the office digit followed by the counter, 10 to 15 and 20 to 25. They
            // never repeat within the year, so no save is taken for a change to an existing panel.
            for (int i = 0; i < kPerOffice; ++i)
                store.save(QStringLiteral("2026"), QStringLiteral("%1%2").arg(which).arg(i),
                           QStringLiteral("会"), {member("A", "0101")});
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            ++failures;
        }
    };
    std::thread first(office, 1);
    std::thread second(office, 2);
    // Both threads must have ended before the counts are read, and before the locals they hold by
    // reference go out of scope.
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    const QStringList numbers = ids(Title);
    EXPECT_EQ(numbers.size(), 2 * kPerOffice);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 2 * kPerOffice);
    // One member was saved per panel, so a membership lost or doubled in the race shows up as a
    // count other than twelve.
    EXPECT_EQ(count(QStringLiteral("ZC_SyndicPersonList")), 2 * kPerOffice);
}

// A panel is identified by its year and its code list taken as text. Saving the same pair again
// keeps the number, takes the new name and replaces the whole member list; the name plays no part
// in the match.
TEST_P(PanelStoreTest, same_year_and_codes_renames_and_replaces_members_another_order_is_another_panel)
{
    PanelStore store(db(), Merit);
    const int id = store.save(QStringLiteral("2026"), QStringLiteral("02:04"), QStringLiteral("旧名"),
                              {member("A", "0101"), member("F", "01")});
    EXPECT_EQ(store.save(QStringLiteral("2026"), QStringLiteral("02:04"), QStringLiteral("新名"),
                         {member("E", "0201"), member("A", "0101")}),
              id);
    const Panel panel = *store.panel(id);
    EXPECT_EQ(panel.name, QStringLiteral("新名"));
    EXPECT_EQ(panel.codes, QStringLiteral("02:04"));
    // A and F were stored first; the second save leaves E and A, so F is gone and the new order
    // holds.
    EXPECT_EQ(letters(store.members(id)), QStringLiteral("EA")) << "in the order saved";
    EXPECT_EQ(store.members(id).at(0).unitName, QStringLiteral("教研一室"));
    EXPECT_EQ(store.members(id).at(0).name, QStringLiteral("评委E"));

    // "04:02" holds the same codes as "02:04" but is a different text, so it makes a new panel.
    // With the other year below there are three panels in the end.
    EXPECT_NE(store.save(QStringLiteral("2026"), QStringLiteral("04:02"), QStringLiteral("新名"), {}), id);
    EXPECT_NE(store.save(QStringLiteral("2027"), QStringLiteral("02:04"), QStringLiteral("新名"), {}), id);
    EXPECT_EQ(ids(Merit).size(), 3);
}

// Passing the panel as it was read makes save compare it with what is stored now and return no
// number when they differ. Each case starts from judges A and F, lets another office act, then
// tries to save judge E alone. The other office saves with an empty name, so the second case also
// shows that a changed name is no conflict, while changed judges or a changed order are.
TEST_P(PanelStoreTest, a_save_over_a_panel_read_before_another_office_changed_it_is_refused)
{
    const QString year = QStringLiteral("2026");
    const QString codes = QStringLiteral("0101");
    const struct
    {
        const char* name;
        std::function<void(PanelStore&, int)> meanwhile; // what another office does after the read
        const char* saveCodes;                           // the codes this save names
        // Whether save is expected to return a panel number; false stands for a refusal, which is
        // reported by an empty result and not by an exception.
        bool saved;
        const char* after; // the judges of the read panel after the save; nullptr: the panel is gone
    } cases[] = {
        {"nobody changed it", [](PanelStore&, int) {}, "0101", true, "E"},
        {"the same judges saved again",
         [&](PanelStore& s, int) {
             s.save(year, codes, {}, {member("A", "0101"), member("F", "01")});
         },
         "0101", true, "E"},
        {"a judge removed", [&](PanelStore& s, int) { s.save(year, codes, {}, {member("A", "0101")}); },
         "0101", false, "A"},
        {"the judges reordered",
         [&](PanelStore& s, int) {
             s.save(year, codes, {}, {member("F", "01"), member("A", "0101")});
         },
         "0101", false, "FA"},
        {"the panel deleted", [](PanelStore& s, int id) { s.remove(id); }, "0101", false, nullptr},
        // Saved under other codes the list makes another panel and the read one is left alone.
        {"saved as another panel",
         [&](PanelStore& s, int) { s.save(year, codes, {}, {member("A", "0101")}); }, "0102", true, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database. Without emptying both tables, panels left by the case
        // before would be matched by year and codes or spoil the count of zero below.
        db().execute(QStringLiteral("DELETE FROM ZC_Senate"));
        db().execute(QStringLiteral("DELETE FROM ZC_SyndicPersonList"));
        PanelStore store(db(), Title);
        const int id =
            store.save(year, codes, QStringLiteral("原名"), {member("A", "0101"), member("F", "01")});
        // The snapshot has to be taken before the other office acts, since it stands for what the
        // user saw on screen.
        const ReadPanel read{*store.panel(id), store.members(id)};
        c.meanwhile(store, id);

        const std::optional<int> saved =
            store.save(year, QLatin1String(c.saveCodes), QStringLiteral("新名"), {member("E", "0201")}, read);
        EXPECT_EQ(saved.has_value(), c.saved);
        if (c.after) {
            EXPECT_EQ(letters(store.members(id)), QLatin1String(c.after));
            // The read panel takes the new name only if the save was accepted and aimed at the
            // same codes. In the last case the save succeeds under 0102, so the panel under 0101
            // must not carry it.
            EXPECT_EQ(store.panel(id)->name == QStringLiteral("新名"),
                      c.saved && QLatin1String(c.saveCodes) == codes);
        } else {
            EXPECT_EQ(count(QStringLiteral("ZC_Senate")), 0) << "not made anew";
        }
    }
}

// members() returns only rows that still match a unit and a judge, while memberCount() counts the
// stored rows as they are. B is listed under unit 0999, which does not exist, and no judge Z
// exists, so one member is returned out of three counted.
TEST_P(PanelStoreTest, members_leave_out_rows_whose_unit_or_judge_is_gone_but_count_them)
{
    PanelStore store(db(), Title);
    const int id = store.save(QStringLiteral("2026"), QStringLiteral("0101"), QStringLiteral("会"),
                              {member("A", "0101"), member("B", "0999"), member("Z", "01")});
    EXPECT_EQ(letters(store.members(id)), QStringLiteral("A"));
    EXPECT_EQ(store.memberCount(id), 3);
}

// A save touches the panel row and several membership rows, and all of it must be undone when one
// row fails.
TEST_P(PanelStoreTest, a_refused_member_leaves_panel_and_membership_as_they_were)
{
    PanelStore store(db(), Title);
    const int id = store.save(QStringLiteral("2026"), QStringLiteral("0101"), QStringLiteral("原名"),
                              {member("A", "0101")});
    // The trigger rejects the row of judge F alone, so other members can still be written and the
    // failure falls within the save.
    refuse(db(), QStringLiteral("ZC_SyndicPersonList"), QStringLiteral("INSERT"),
           QStringLiteral("NEW.A0100 = 'ID-F'"));

    // By the time F is refused the save may have renamed the panel, dropped A and added E; the two
    // checks below show that none of this remains.
    EXPECT_THROW(store.save(QStringLiteral("2026"), QStringLiteral("0101"), QStringLiteral("新名"),
                            {member("E", "0201"), member("F", "01")}),
                 db::DbError);
    EXPECT_EQ(store.panel(id)->name, QStringLiteral("原名"));
    EXPECT_EQ(letters(store.members(id)), QStringLiteral("A"));

    // Codes 0102 match no panel, so this save has to create one. The refusal of its only member
    // must take the new panel row away too.
    EXPECT_THROW(store.save(QStringLiteral("2026"), QStringLiteral("0102"), QStringLiteral("新会"),
                            {member("F", "01")}),
                 db::DbError);
    EXPECT_EQ(ids(Title), QStringList{QStringLiteral("1")}) << "no new panel without its members";
}

// Removing a panel has to clear five tables in one transaction. A second panel is kept beside it
// to show that the deletes are limited to the given number.
TEST_P(PanelStoreTest, delete_takes_the_panel_with_everything_on_it_or_nothing)
{
    for (const EvaluationKind* kind : {&Title, &Merit}) {
        SCOPED_TRACE(kind->panelTable.toStdString());
        PanelStore store(db(), *kind);
        const int keep = store.save(QStringLiteral("2026"), QStringLiteral("01"), QStringLiteral("留"),
                                    {member("A", "0101")});
        const int id = store.save(QStringLiteral("2026"), QStringLiteral("02"), QStringLiteral("删"),
                                  {member("A", "0101")});
        fillPanel(*kind, keep);
        fillPanel(*kind, id);
        // The order here gives the counts below their meaning: panel, members, accounts, ballots,
        // and last the current row.
        const QStringList tables{kind->panelTable, kind->membershipTable, kind->accountTable,
                                 kind->ballotTable, kind->currentTable};
        auto rowsOf = [&](int panel) {
            QList<int> counts;
            for (const QString& table : tables)
                counts << count(table, QStringLiteral("SenateId = %1").arg(panel));
            return counts;
        };
        EXPECT_EQ(rowsOf(id), (QList<int>{1, 1, 1, 1, 1}));

        // Refusing deletes on the ballot table makes remove fail inside its work, so rows already
        // deleted from other tables have to come back.
        refuse(db(), kind->ballotTable, QStringLiteral("DELETE"));
        EXPECT_THROW(store.remove(id), db::DbError);
        EXPECT_EQ(rowsOf(id), (QList<int>{1, 1, 1, 1, 1})) << "all or nothing";
        // The trigger must go before the second attempt, or that would fail as well. Its name is
        // built from the lower-case table name, and Postgres wants the table named in the drop
        // statement where the other engine does not.
        db().execute(QStringLiteral("drop trigger refuse_%1_delete%2")
                         .arg(kind->ballotTable.toLower(), db().engine() == db::Engine::Postgres
                                                               ? QStringLiteral(" on ") + kind->ballotTable
                                                               : QString()));
        store.remove(id);
        EXPECT_EQ(rowsOf(id), (QList<int>{0, 0, 0, 0, 0}));
        // The zero is not damage done by the delete: fillPanel for the second panel had already
        // moved the single current row away from this one.
        EXPECT_EQ(rowsOf(keep), (QList<int>{1, 1, 1, 1, 0})) << "the current row named the deleted panel";
    }
}

// Decoding drops a code the set no longer has from the text and from the code list alike, so the
// two stay in step. 9999 disappears, while the repeated 0101 is kept twice and the order is
// unchanged.
TEST_P(PanelStoreTest, code_lists_show_the_descriptions_of_the_codes_still_in_the_set)
{
    const CodeListDecoder decoder(db(), QStringLiteral("AM"));
    const CodeListDecoder::Decoded decoded = decoder.decode(QStringLiteral("0101:9999:0102:0101"));
    EXPECT_EQ(decoded.text, QStringLiteral("中学高级教师+中学一级教师+中学高级教师"));
    EXPECT_EQ(decoded.codes, QStringLiteral("0101:0102:0101"));
    EXPECT_TRUE(decoder.decode({}).text.isEmpty());
}

// Each case names a unit and the judges expected in the pending and the chosen list. For Title at
// 01 the subtree holds A, B, C, D, F and G: A and F are flagged, D is flagged but blacklisted and
// so in neither list, and B, C and G hold Null, empty and 0, which all count as not chosen.
TEST_P(PanelStoreTest, pool_and_blacklist_lists_take_the_units_and_flags_of_each_dialog)
{
    using Mode = JudgePoolStore::Mode;
    struct Case
    {
        const EvaluationKind* kind;
        Mode mode;
        const char* unit;
        // Letters in the order the store returns them, so a change of sorting fails the test as
        // well.
        const char* pending;
        const char* chosen;
    };
    const Case cases[] = {
        // Title pool: both lists take the subtree; C's empty flags count as not set.
        {&Title, Mode::Pool, "01", "BCG", "AF"},
        {&Title, Mode::Pool, "02", "", "E"},
        // Merit pool: the pending list takes the unit alone, the chosen list the subtree (not
        // 0201, which only holds "01" in its middle), an empty BlackSign as not blacklisted.
        {&Merit, Mode::Pool, "01", "C", "AF"},
        {&Merit, Mode::Pool, "0101", "G", "A"},
        // Blacklists: the unit alone, pool judges only.
        {&Title, Mode::Blacklist, "0101", "A", "D"},
        {&Title, Mode::Blacklist, "01", "F", ""},
        {&Merit, Mode::Blacklist, "0101", "A", "D"},
        {&Merit, Mode::Blacklist, "010101", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(c.kind->poolFlag,
                              c.mode == Mode::Pool ? QStringLiteral("pool") : QStringLiteral("black"),
                              QLatin1String(c.unit))
                         .toStdString());
        const JudgePoolStore store(db(), *c.kind, c.mode);
        EXPECT_EQ(letters(store.pending(QLatin1String(c.unit))), QLatin1String(c.pending));
        EXPECT_EQ(letters(store.chosen(QLatin1String(c.unit))), QLatin1String(c.chosen));
    }
    // Taken over all units, so E from 0201 joins A and F; D is left out because of its BlackSign.
    EXPECT_EQ(letters(JudgePoolStore::poolJudges(db(), Title)), QStringLiteral("AEF"));
    EXPECT_EQ(JudgePoolStore(db(), Title, Mode::Pool).chosen(QStringLiteral("0101")).at(0).unitName,
              QStringLiteral("一中"));
}

// The first list given to save is set to 1 and the second to 0, in one transaction. Which column
// is written depends on the kind and the mode of the store.
TEST_P(PanelStoreTest, a_save_writes_every_listed_flag_or_none)
{
    JudgePoolStore pool(db(), Merit, JudgePoolStore::Mode::Pool);
    // A and F come from the chosen list of the subtree and G from the pending list of 0101, which
    // fixes the positions 0, 1 and 2 used below.
    const QList<PoolJudge> judges = pool.chosen(QStringLiteral("01")) + pool.pending(QStringLiteral("0101"));
    ASSERT_EQ(letters(judges), QStringLiteral("AFG"));

    refuse(db(), QStringLiteral("A001A003"), QStringLiteral("UPDATE"), QStringLiteral("NEW.A0100 = 'ID-G'"));
    // Asks for G to enter the pool and for A and F to leave it. Refusing the update of G must also
    // leave A at 1.
    EXPECT_THROW(pool.save({judges.at(2)}, {judges.at(0), judges.at(1)}), db::DbError);
    EXPECT_EQ(flagOf("G", QStringLiteral("PY_SelectedSign")), QString());
    EXPECT_EQ(flagOf("A", QStringLiteral("PY_SelectedSign")), QStringLiteral("1")) << "nothing half written";

    JudgePoolStore black(db(), Title, JudgePoolStore::Mode::Blacklist);
    // The trigger is still in place but does not matter here, as G is in neither list. F goes from
    // an empty BlackSign to 0, because listed judges are written even when the meaning stays the
    // same.
    black.save({judges.at(0)}, {judges.at(1)});
    EXPECT_EQ(flagOf("A", QStringLiteral("BlackSign")), QStringLiteral("1"));
    EXPECT_EQ(flagOf("F", QStringLiteral("BlackSign")), QStringLiteral("0"));
    EXPECT_EQ(flagOf("A", QStringLiteral("ZC_SelectedSign")), QStringLiteral("1")) << "pool flags stay";
}

// The typed start sets both the first number and the least width. "099" gives 099 and then 100.
// For "9999999999" the next numbers have eleven digits and are cut to the first ten, so
// 10000000000 and 10000000001 both become 1000000000.
TEST(JudgeAccountSeries, numbers_passwords_from_the_typed_start)
{
    struct Case
    {
        const char* typed;
        int rows;
        // Empty when the cleaned start is not made of digits alone, as with a letter, a minus sign
        // or no text.
        std::optional<QStringList> passwords;
    };
    const Case cases[] = {
        {"0001", 3, QStringList{"0001", "0002", "0003"}},
        {"9", 3, QStringList{"9", "10", "11"}},    // the width is a minimum
        {" 0 9.9 ", 2, QStringList{"099", "100"}}, // blanks and dots go
        {"0999", 2, QStringList{"0999", "1000"}},
        {"9999999999", 3, QStringList{"9999999999", "1000000000", "1000000000"}}, // past 32 bits, cut to ten
        {"12a", 3, std::nullopt},
        {"-5", 3, std::nullopt},
        {"", 3, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(
            JudgeAccountStore::passwordSeries(JudgeAccountStore::cleanStart(QLatin1String(c.typed)), c.rows),
            c.passwords);
    }
    EXPECT_EQ(JudgeAccountStore::cleanStart(QStringLiteral(" 0 9.9 ")), QStringLiteral("099"));
}

// check() returns the first problem with a row and column counted from 1, column 1 being the user
// name and 2 the password, so a dialog can go straight to the cell. Passwords are compared without
// regard to case: A1 in row 3 clashes with a1 in row 1, and the later row is the one reported.
TEST(JudgeAccountChecks, refuse_empty_forbidden_and_repeated_texts_at_their_cell)
{
    using Problem = JudgeAccountStore::Problem;
    const auto a = [](const char* user, const char* password) {
        return JudgeAccount{QString::fromUtf8(user), QString::fromUtf8(password)};
    };
    struct Case
    {
        QList<JudgeAccount> accounts;
        int row;
        int column;
        const char* message;
    };
    const Case cases[] = {
        {{a("judge", "01"), a("", "02")}, 2, 1, "用户名称不能为空，请重新设置！"},
        {{a("judge", "01"), a("judge", "")}, 2, 2, "口令不能为空，请重新设置！"},
        {{a("ju,dge", "01")}, 1, 1, "用户名称和口令中不能含有双引号或逗号！"},
        {{a("judge", "0\"1")}, 1, 2, "用户名称和口令中不能含有双引号或逗号！"},
        {{a("judge", "a1"), a("judge", "b1"), a("judge", "A1")},
         3,
         2,
         "密码【A1】已经被分配使用，请重新设置！"},
    };
    for (const Case& c : cases) {
        const std::optional<Problem> problem = JudgeAccountStore::check(c.accounts);
        // The lines below dereference the result, so the test has to stop here if there is none.
        ASSERT_TRUE(problem.has_value()) << c.message;
        EXPECT_EQ(problem->row, c.row);
        EXPECT_EQ(problem->column, c.column);
        EXPECT_EQ(problem->message, QString::fromUtf8(c.message));
    }
    // User names may repeat; only the passwords have to differ.
    EXPECT_FALSE(JudgeAccountStore::check({a("judge", "0001"), a("judge", "0002")}));
}

// A save replaces the accounts of the panel and clears their login and ballot marks. isVoting()
// answers yes for a mark on one of the accounts, or when the panel is the current meeting and that
// meeting has started.
TEST_P(PanelStoreTest, accounts_are_replaced_logged_out_and_voting_is_seen)
{
    JudgeAccountStore store(db(), Title);
    store.save(7, {{QStringLiteral("judge"), QStringLiteral("01")},
                   {QStringLiteral("judge"), QStringLiteral("02")}});
    EXPECT_FALSE(store.isVoting(7));
    db().execute(QStringLiteral("Update ZC_SyndicLogin set BallotSign = '1' where password = '02'"));
    EXPECT_TRUE(store.isVoting(7));
    store.save(7, {{QStringLiteral("j"), QStringLiteral("09")}});
    EXPECT_EQ(store.accounts(7).size(), 1);
    EXPECT_EQ(
        count(QStringLiteral("ZC_SyndicLogin"), QStringLiteral("EnterSign = '0' and BallotSign is null")), 1);
    EXPECT_FALSE(store.isVoting(7));
    CurrentPanelStore(db(), Title).setCurrent(7);
    // The accounts carry no marks at this point, so the yes for 7 comes from the started meeting
    // alone, and 8 is not affected by it.
    db().execute(QStringLiteral("Update ZC_SysInformation set StartState = '1'"));
    EXPECT_TRUE(store.isVoting(7));
    EXPECT_FALSE(store.isVoting(8));
}

// setCurrent() replaces whatever rows it finds by a single one that is not started. It does not
// ask whether the panel exists; currentOrClear() does, and deletes the row if the panel is gone.
TEST_P(PanelStoreTest, the_current_meeting_is_one_row_after_any_save_and_a_vanished_panel_is_cleared)
{
    PanelStore panels(db(), Merit);
    const int id = panels.save(QStringLiteral("2026"), QStringLiteral("02"), QStringLiteral("会"), {});
    CurrentPanelStore store(db(), Merit);
    EXPECT_EQ(store.currentOrClear(), std::nullopt);
    for (int i = 0; i < 3; ++i)
        db().execute(QStringLiteral("Insert into PY_SysInformation (SenateID, StartState) values (99, '1')"));
    store.setCurrent(id);
    EXPECT_EQ(count(QStringLiteral("PY_SysInformation")), 1);
    EXPECT_EQ(count(QStringLiteral("PY_SysInformation"), QStringLiteral("StartState = '0'")), 1);
    EXPECT_EQ(store.currentOrClear(), id);

    std::atomic<int> failures = 0;
    auto office = [&](int panel) {
        try {
            std::unique_ptr<db::Connection> connection = m_db->openAnother();
            CurrentPanelStore other(*connection, Merit);
            for (int i = 0; i < 8; ++i)
                other.setCurrent(panel);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            ++failures;
        }
    };
    std::thread first(office, id);
    // No panel has this number, which does not matter to setCurrent(). Which office writes last is
    // open, so only the number of rows is checked afterwards.
    std::thread second(office, id + 1);
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(count(QStringLiteral("PY_SysInformation")), 1);

    store.setCurrent(55);
    EXPECT_EQ(store.currentOrClear(), std::nullopt) << "panel 55 does not exist";
    EXPECT_EQ(count(QStringLiteral("PY_SysInformation")), 0);
}

// The test opens a database of its own, so the judges A to G and the units of the panel fixture
// are not in it.
class PanelDemoTest : public EngineTest
{
};

TEST_P(PanelDemoTest, demo_database_holds_pools_a_blacklisted_judge_and_two_staffed_current_panels)
{
    auto demo = TestDatabase::withSchema(engine(), true);
    db::Connection& db = demo->connection();
    EXPECT_EQ(JudgePoolStore::poolJudges(db, Title).size(), 4);
    EXPECT_EQ(JudgePoolStore::poolJudges(db, Merit).size(), 3) << "one of the four is blacklisted";
    for (const EvaluationKind* kind : {&Title, &Merit}) {
        SCOPED_TRACE(kind->panelTable.toStdString());
        const QList<Panel> panels = PanelStore(db, *kind).panels(kind->panelListOrder);
        // Stops the test when the list is empty, since first() below needs an element.
        ASSERT_EQ(panels.size(), 1);
        EXPECT_EQ(panels.first().year, QStringLiteral("2026"));
        EXPECT_EQ(PanelStore(db, *kind).members(panels.first().id).size(), 3);
        const QList<JudgeAccount> accounts = JudgeAccountStore(db, *kind).accounts(panels.first().id);
        ASSERT_EQ(accounts.size(), 3);
        EXPECT_EQ(accounts.at(0).username, QStringLiteral("judge"));
        EXPECT_EQ(accounts.at(2).password, QStringLiteral("0003"));
        // The demo accounts pass the check that typed ones go through, so they do not hold a
        // repeated password.
        EXPECT_FALSE(JudgeAccountStore::check(accounts));
        EXPECT_EQ(CurrentPanelStore(db, *kind).current(), panels.first().id);
    }
    EXPECT_EQ(PanelStore(db, Title).panels(Title.panelListOrder).first().codes, QStringLiteral("0101:0102"));
    EXPECT_EQ(PanelStore(db, Merit).panels(Merit.panelListOrder).first().codes,
              QStringLiteral("02:04:05:06:08"));
}

// A TEST_P body runs only once its suite is instantiated; without these lines the database tests
// would be left out.
ZCPS_ON_BOTH_ENGINES(PanelStoreTest);
ZCPS_ON_BOTH_ENGINES(PanelDemoTest);

} // namespace
} // namespace zcps::panel::test
