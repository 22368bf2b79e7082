/*
 * Checks how the next code is proposed and how code sets and codes are written to the database.
 * The proposal tests are plain calls on texts and lengths; the store tests run on the engines
 * supplied by the last line, starting from code tables the fixture has emptied. Such a test seeds
 * its rows, makes the store calls, then compares the stored rows and, where a statement is
 * refused, the state of the transaction, since a refused change must leave nothing behind.
 */
#include "CodeFixture.h"
#include "db/DbError.h"
#include "startup/CodeProposal.h"
#include "startup/CodeTableStore.h"

using namespace zcps;
using startup::CodeProposal;
using startup::CodeTableStore;

// With a last code the result is its number plus one: first-level "01" gives the unpadded "2".
// Below a parent the parent's text is cut off first and the result padded to two digits, so "017"
// below "01" leaves "7" and gives "08", even with a set length of 0. Without a last code the room
// decides: "0101" in a set of length 6 leaves two digits, "01", in length 5 one, "1", and in
// length 4 none, which is refused.
TEST(CodeProposal, proposes_the_next_code_from_the_last_one_or_the_room_left)
{
    struct Case
    {
        const char* parent; // nullptr: a first-level code
        // The full last code, parent included; empty when nothing exists at that level yet.
        const char* last;
        int setLength;
        bool ok;
        const char* code;
        int maxLength;
    };
    const Case cases[] = {
        {nullptr, "01", 4, true, "2", 2},
        {nullptr, "09", 4, true, "10", 2},
        {nullptr, "", 2, true, "01", 2},
        {nullptr, "", 1, true, "1", 1},
        {nullptr, "", 0, false, "", 0},
        {nullptr, "99999999999999999999", 20, true, "100000000000000000000", 20},
        {"01", "0109", 0, true, "10", 2},
        {"01", "0102", 0, true, "03", 2},
        {"01", "017", 0, true, "08", 2},
        {"01", "01AB", 6, true, "01", 2}, // a segment that does not read as a number counts as 0
        {"0101", "", 6, true, "01", 2},
        {"0101", "", 5, true, "1", 1},
        {"0101", "", 4, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parent ? c.parent : "(set)") + " after " + c.last);
        const CodeProposal p = c.parent ? CodeProposal::below(QString::fromLatin1(c.parent),
                                                              QString::fromLatin1(c.last), c.setLength)
                                        : CodeProposal::firstLevel(QString::fromLatin1(c.last), c.setLength);
        EXPECT_EQ(p.ok, c.ok);
        // A refused proposal is judged by ok alone, so the code and length in those rows are not
        // compared.
        if (c.ok) {
            EXPECT_EQ(p.code, QString::fromLatin1(c.code));
            EXPECT_EQ(p.maxLength, c.maxLength);
        }
    }
}

class CodeTableStoreTest : public test::CodeFixture
{
};

TEST_P(CodeTableStoreTest, add_binds_typed_text_marks_the_parent_and_refuses_a_used_code)
{
    addSet(QStringLiteral("ZA"), QStringLiteral("测试"), 6);
    CodeTableStore store(db());
    store.addCode(QStringLiteral("ZA"), QStringLiteral("01"), QStringLiteral("O'Neil 学院"),
                  QStringLiteral("ZA"), false);
    // The last argument is true here, where the parent is itself a code; row "01" must then come
    // back with CPtr 1.
    store.addCode(QStringLiteral("ZA"), QStringLiteral("0101"), QStringLiteral("下级"), QStringLiteral("01"),
                  true);

    const QList<startup::CodeItemRow> rows = store.codeItems(QStringLiteral("ZA"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Description, QStringLiteral("O'Neil 学院"));
    EXPECT_EQ(rows[0].PPtr, QStringLiteral("ZA"));
    EXPECT_EQ(rows[0].CPtr, 1);
    EXPECT_EQ(rows[1].PPtr, QStringLiteral("01"));
    EXPECT_EQ(rows[1].CPtr, 0);
    EXPECT_EQ(rows[1].Spell, QString());

    // The duplicate must leave no open transaction and no third row.
    EXPECT_THROW(store.addCode(QStringLiteral("ZA"), QStringLiteral("0101"), QStringLiteral("again"),
                               QStringLiteral("01"), true),
                 db::DbError);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(codesOf(QStringLiteral("ZA")), (QStringList{QStringLiteral("01"), QStringLiteral("0101")}));

    store.changeCode(QStringLiteral("ZA"), QStringLiteral("0101"), QStringLiteral("改"),
                     QStringLiteral("g'a"));
    EXPECT_EQ(store.codeItems(QStringLiteral("ZA")).at(1).Spell, QStringLiteral("g'a"));
}

TEST_P(CodeTableStoreTest, delete_takes_every_code_that_begins_with_the_code)
{
    addSet(QStringLiteral("ZA"), QStringLiteral("测试"), 6);
    addSet(QStringLiteral("ZB"), QStringLiteral("其他"), 6);
    // All five rows name ZA as their parent, so only the text of a code can tell which ones go:
    // "010" is deleted along with "01" although it is not its child.
    for (const char* code : {"01", "010", "0101", "0102", "02"})
        addCode(QStringLiteral("ZA"), QString::fromLatin1(code), QStringLiteral("x"), QStringLiteral("ZA"));
    // Same digits in another set: the delete must stay within its own CodeID.
    addCode(QStringLiteral("ZB"), QStringLiteral("0101"), QStringLiteral("x"), QStringLiteral("01"));

    QStringList deleted = CodeTableStore(db()).deleteCode(QStringLiteral("ZA"), QStringLiteral("01"));
    deleted.sort();
    EXPECT_EQ(deleted, (QStringList{QStringLiteral("01"), QStringLiteral("010"), QStringLiteral("0101"),
                                    QStringLiteral("0102")}));
    EXPECT_EQ(codesOf(QStringLiteral("ZA")), QStringList{QStringLiteral("02")});
    EXPECT_EQ(codesOf(QStringLiteral("ZB")), QStringList{QStringLiteral("0101")});
}

TEST_P(CodeTableStoreTest, set_update_carries_the_length_to_the_dictionary)
{
    addSet(QStringLiteral("ZA"), QStringLiteral("测试"), 6);
    addSet(QStringLiteral("ZB"), QStringLiteral("其他"), 4);
    db().execute(QStringLiteral("Delete from sr_SourceItem"));
    const QString insertField = QStringLiteral(
        "Insert into sr_SourceItem (SetID, FieldName, Description, FieldType, FieldLen, FieldDec, CodeID) "
        "values ('A001', ?, 'f', 'VARCHAR', ?, 0, ?)");
    db().execute(insertField, {QStringLiteral("Z1"), 6, QStringLiteral("ZA")});
    // The dictionary's CodeID is matched without regard to case, so Z2 must widen to 7 just as Z1
    // does, while Z3 belongs to ZB and stays at 4.
    db().execute(insertField, {QStringLiteral("Z2"), 6, QStringLiteral("za")});
    db().execute(insertField, {QStringLiteral("Z3"), 4, QStringLiteral("ZB")});

    CodeTableStore(db()).updateSet(QStringLiteral("ZA"), 7, QStringLiteral("新'名"));

    const auto sets = CodeTableStore(db()).codeSets();
    EXPECT_EQ(sets.at(0).Length, 7);
    EXPECT_EQ(sets.at(0).Description, QStringLiteral("新'名"));
    EXPECT_EQ(sets.at(1).Length, 4);
    QSqlQuery q =
        db().query(QStringLiteral("Select FieldName, FieldLen from sr_SourceItem order by FieldName"));
    QStringList widths;
    while (q.next())
        widths.append(q.value(0).toString() + QLatin1Char('=') + q.value(1).toString());
    EXPECT_EQ(widths, (QStringList{QStringLiteral("Z1=7"), QStringLiteral("Z2=7"), QStringLiteral("Z3=4")}));
}

TEST_P(CodeTableStoreTest, a_failing_statement_rolls_back_the_whole_change)
{
    addSet(QStringLiteral("ZA"), QStringLiteral("测试"), 6);
    addCode(QStringLiteral("ZA"), QStringLiteral("01"), QStringLiteral("x"), QStringLiteral("ZA"));
    CodeTableStore store(db());

    // The dictionary update fails after the set row was changed.
    db().execute(QStringLiteral("Drop table sr_SourceItem"));
    EXPECT_THROW(store.updateSet(QStringLiteral("ZA"), 9, QStringLiteral("新")), db::DbError);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(store.codeSets().at(0).Length, 6);
    EXPECT_EQ(store.codeSets().at(0).Description, QStringLiteral("测试"));

    // The set row cannot go after its codes went.
    db().execute(QStringLiteral("Alter table sr_CodeCollect rename to sr_CodeCollectGone"));
    EXPECT_THROW(store.deleteSet(QStringLiteral("ZA")), db::DbError);
    EXPECT_EQ(codesOf(QStringLiteral("ZA")), QStringList{QStringLiteral("01")});
}

// TEST_P bodies run only for a suite that is instantiated, which this line does.
ZCPS_ON_BOTH_ENGINES(CodeTableStoreTest);
