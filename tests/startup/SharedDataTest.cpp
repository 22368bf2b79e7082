/*
 * Runs the data helpers and the account dialog against a database with the program's schema,
 * through tests that the last line instantiates for the engines. SetUp gives each test its own
 * TestDatabase, which the test fills with plain SQL or addPerson, hands to the code under test and
 * reads back. The dialog tests also open a Session on the same database, so what the dialog saves
 * is checked over a second connection.
 */
#include "startup/SharedData.h"

#include "app/Session.h"
#include "db/Recordset.h"
#include "ScriptedUi.h"
#include "startup/Frm_UserManage.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zcps;

namespace {

class SharedDataTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip in the base SetUp only leaves that function, so this one must return as well or
        // it would go on to create a database. gtest then leaves out the test body, which is why
        // c() can rely on m_db.
        if (IsSkipped())
            return;
        m_db = test::TestDatabase::withSchema(engine());
    }
    db::Connection& c() { return m_db->connection(); }

    // Writes two rows for one person: type A001 fills A001A001 and A002A001, type A003 fills
    // A001A003 and A011A003. Table names cannot be bound as parameters, so they are put together
    // as text while id and unit are bound.
    void addPerson(const QString& type, const QString& id, const QString& unit)
    {
        c().execute(
            QStringLiteral(
                "INSERT INTO A001%1 (A0100, B0110, id, OrderID, Status) VALUES (?,?,100,1,'1000000000')")
                .arg(type),
            {id, unit});
        // and one row in a grid set of the type
        const QString grid = type == QLatin1String("A003") ? QStringLiteral("A011") : QStringLiteral("A002");
        c().execute(
            QStringLiteral(
                "INSERT INTO %1%2 (A0100, B0110, id, OrderID, Status) VALUES (?,?,100,1,'1000000000')")
                .arg(grid, type),
            {id, unit});
    }
    int count(const QString& table, const QString& id)
    {
        return c().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE A0100=?").arg(table), {id}).toInt();
    }

    // Destroyed with the fixture, after the locals of a test body, so a Recordset or Session there
    // is gone before its database.
    std::unique_ptr<test::TestDatabase> m_db;
};

} // namespace

TEST_P(SharedDataTest, DeleteCollectedData_by_person_unit_subtree_and_all)
{
    addPerson(QStringLiteral("A001"), QStringLiteral("P1"), QStringLiteral("0101"));
    addPerson(QStringLiteral("A001"), QStringLiteral("P2"), QStringLiteral("010101"));
    addPerson(QStringLiteral("A001"), QStringLiteral("P3"), QStringLiteral("0102"));
    addPerson(QStringLiteral("A002"), QStringLiteral("M1"), QStringLiteral("0101"));
    addPerson(QStringLiteral("A003"), QStringLiteral("J1"), QStringLiteral("0101"));

    // Unit 0101 and everything below it lose their persons' rows; 0102 keeps them.
    startup::DeleteCollectedData(c(), QStringLiteral("A001"), QString(), QStringLiteral("0101"));
    EXPECT_EQ(count(QStringLiteral("A001A001"), QStringLiteral("P1")), 0);
    // P2 sits in 010101, below 0101. Looking in A002A001 shows that the grid sets are emptied too,
    // not just the basic one.
    EXPECT_EQ(count(QStringLiteral("A002A001"), QStringLiteral("P2")), 0);
    EXPECT_EQ(count(QStringLiteral("A001A001"), QStringLiteral("P3")), 1);
    // M1 has the same unit 0101 but belongs to type A002, so it stays.
    EXPECT_EQ(count(QStringLiteral("A001A002"), QStringLiteral("M1")), 1);

    // A person id wins over a unit code.
    startup::DeleteCollectedData(c(), QStringLiteral("A001"), QStringLiteral("P3"), QStringLiteral("9"));
    // Unit 9 matches nobody here, so P3 can only have gone by its id.
    EXPECT_EQ(count(QStringLiteral("A001A001"), QStringLiteral("P3")), 0);

    // Two types of a list are worked through; a third would be ignored.
    addPerson(QStringLiteral("A001"), QStringLiteral("P4"), QStringLiteral("0101"));
    // With person and unit both empty, nothing narrows the deletion within a type.
    startup::DeleteCollectedData(c(), QStringLiteral("A002,A003,A001"), QString(), QString());
    EXPECT_EQ(count(QStringLiteral("A001A002"), QStringLiteral("M1")), 0);
    EXPECT_EQ(count(QStringLiteral("A001A003"), QStringLiteral("J1")), 0);
    EXPECT_EQ(count(QStringLiteral("A001A001"), QStringLiteral("P4")), 1);
}

TEST_P(SharedDataTest, NextOrderNumber_counts_basic_rows)
{
    const int before = startup::NextOrderNumber(c(), QStringLiteral("A001"));
    addPerson(QStringLiteral("A001"), QStringLiteral("P1"), QStringLiteral("01"));
    // The grid row that addPerson also writes must not count: the number rises by one, not two.
    EXPECT_EQ(startup::NextOrderNumber(c(), QStringLiteral("A001")), before + 1);
    EXPECT_THROW((void)startup::NextOrderNumber(c(), QStringLiteral("1; drop")), db::DbError);
}

TEST_P(SharedDataTest, IsLeafCode_uses_the_prefix_rule_of_the_tags_code_set)
{
    // 9101 lies below 91, while no code lies below 9101 or 92.
    c().execute(QStringLiteral("INSERT INTO sr_CodeItem (CodeID, Code, Description, PPtr, CPtr, Flag, Layer) "
                               "VALUES ('TS','91','x','TS',1,0,0), ('TS','9101','y','91',0,0,0), "
                               "('TS','92','z','TS',0,0,0)"));
    // The third part of the tag names the code set. It is empty here, so 91 passes as a leaf
    // although TS has 9101 below it.
    EXPECT_TRUE(startup::IsLeafCode(c(), QStringLiteral("A001:A0101:"), QStringLiteral("91")));
    EXPECT_FALSE(startup::IsLeafCode(c(), QStringLiteral("A001:C0101:TS"), QStringLiteral("91")));
    // The code set is found whatever its case: ts gives the same answer as TS.
    EXPECT_FALSE(startup::IsLeafCode(c(), QStringLiteral("A001:C0101:ts"), QStringLiteral("91")));
    EXPECT_TRUE(startup::IsLeafCode(c(), QStringLiteral("A001:C0101:TS"), QStringLiteral("9101")));
    EXPECT_TRUE(startup::IsLeafCode(c(), QStringLiteral("A001:C0101:TS"), QStringLiteral("92")));
    // A tag without its third part is no binding tag of a code field.
    for (const char* tag : {"A001:C0101", "A001", ""})
        EXPECT_THROW((void)startup::IsLeafCode(c(), QString::fromLatin1(tag), QStringLiteral("91")),
                     db::DbError)
            << tag;
}

TEST_P(SharedDataTest, FieldText_trims_and_turns_null_and_end_into_empty)
{
    c().execute(QStringLiteral("INSERT INTO A001A001 (A0100, A0101, C0111) VALUES ('F1', '  张三 ', NULL)"));
    db::Recordset rs(c(), QStringLiteral("select * from A001A001 where A0100='F1'"));
    EXPECT_EQ(startup::FieldText(QStringLiteral("A0101"), rs), QStringLiteral("张三"));
    EXPECT_EQ(startup::FieldText(QStringLiteral("C0111"), rs), QString());
    // Steps past the only row, so the next read happens at the end of the recordset.
    rs.moveNext();
    EXPECT_EQ(startup::FieldText(QStringLiteral("A0101"), rs), QString());
}

TEST_P(SharedDataTest, account_dialog_trims_and_stores_the_name_in_capitals)
{
    c().execute(QStringLiteral("UPDATE SysUserID SET userid='ADMIN', password='old' WHERE OperationID='1'"));
    Session session;
    session.MainConnection.open(m_db->dataSource(), m_db->dbName());
    test::ScriptedUi ui;
    {
        startup::Frm_UserManage dialog(session);
        EXPECT_EQ(dialog.txtUser->text(), QStringLiteral("ADMIN"));
        EXPECT_EQ(dialog.txtUser->maxLength(), 10);
        dialog.txtUser->setText(QStringLiteral("  teacher "));
        dialog.txtSpwd->setText(QStringLiteral("wrong"));
        dialog.SuperBtn1_Click();
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("原口令输入不正确！"));
        // The old password is still the wrong one, yet the next message is about the name: the
        // empty name is checked first.
        dialog.txtUser->setText(QStringLiteral("  "));
        dialog.SuperBtn1_Click();
        EXPECT_EQ(ui.lastMessage().text, QStringLiteral("用户名不能为空，请输入用户名！"));
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("系统提示"));
        dialog.txtUser->setText(QStringLiteral("  teacher "));
        // The blanks around both passwords are dropped, so this matches the stored old; New1 keeps
        // its case, unlike the name.
        dialog.txtSpwd->setText(QStringLiteral(" old "));
        dialog.txtNpwd->setText(QStringLiteral(" New1 "));
        dialog.SuperBtn1_Click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    db::Recordset rs(c(), QStringLiteral("select * from SysUserID where OperationID='1'"));
    EXPECT_EQ(rs.text(QStringLiteral("userid")), QStringLiteral("TEACHER"));
    EXPECT_EQ(rs.text(QStringLiteral("password")), QStringLiteral("New1"));

    // Cancel writes nothing.
    {
        startup::Frm_UserManage dialog(session);
        dialog.txtUser->setText(QStringLiteral("other"));
        // Goes through the button's signal, so its connection is tested along with the handler.
        dialog.SuperBtn2->click();
    }
    // Runs the select again; otherwise the check could read the row fetched before the second
    // dialog.
    rs.requery();
    EXPECT_EQ(rs.text(QStringLiteral("userid")), QStringLiteral("TEACHER"));
}

TEST_P(SharedDataTest, account_dialog_never_cuts_a_stored_name_longer_than_its_typing_limit)
{
    c().execute(QStringLiteral(
        "UPDATE SysUserID SET userid='PRINCIPAL_OF_NO1', password='pw' WHERE OperationID='1'"));
    Session session;
    session.MainConnection.open(m_db->dataSource(), m_db->dbName());
    test::ScriptedUi ui;
    {
        startup::Frm_UserManage dialog(session);
        // The name has 16 characters, and a QLineEdit with a maxLength of 10 would cut it to
        // PRINCIPAL_ on setText.
        EXPECT_EQ(dialog.txtUser->text(), QStringLiteral("PRINCIPAL_OF_NO1"));
        dialog.txtSpwd->setText(QStringLiteral("pw"));
        dialog.txtNpwd->setText(QStringLiteral("pw2"));
        dialog.SuperBtn1_Click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // What is typed anew takes 10 characters at most.
        dialog.txtNpwd->clear();
        // Sends key events as a user would: of twelve letters the first ten stay.
        QTest::keyClicks(dialog.txtNpwd, QStringLiteral("abcdefghijkl"));
        EXPECT_EQ(dialog.txtNpwd->text(), QStringLiteral("abcdefghij"));
    }
    // Only the password was edited, so saving must write the name back whole.
    EXPECT_EQ(c().scalar(QStringLiteral("select userid from SysUserID where OperationID='1'")).toString(),
              QStringLiteral("PRINCIPAL_OF_NO1"));
}

// TEST_P bodies run only once their suite is instantiated, so without this line none of the tests
// above would run.
ZCPS_ON_BOTH_ENGINES(SharedDataTest);
