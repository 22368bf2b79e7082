/*
 * Runs the applicant editor against a database and checks both its boxes and the rows it leaves. A
 * test fills tables with insert, opens an editor through load, sets boxes and calls their validate
 * methods as leaving them would, then reads the tables back. Mode 1 is given a unit code and
 * either a person or an empty id, which makes a new one; mode 2 finds the person in the database
 * and works under unit 666. Table names join a set and a type, so set A012 for type A001 is
 * A012A001. Write failures come from refuse or from a second connection's lock, and messages are
 * read from m_ui.
 */
#include "db/Dates.h"
#include "EditorFixture.h"
#include "ui/Application.h"

#include <csignal>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace zcps::records::test {
namespace {

// Has the form that new ids are checked for below: 36 characters, letters in upper case.
const QString kPerson = QStringLiteral("EC6CBFED-54FD-5B84-A94E-0FBC9A2F9E6E");

// Adds nothing to the fixture; a class of its own gives these tests their own suite name, which
// the macro below takes.
class ApplicantEditorTest : public EditorTest
{
};
ZCPS_ON_BOTH_ENGINES(ApplicantEditorTest);

TEST_P(ApplicantEditorTest, management_mode_creates_exactly_one_new_person_with_its_bookkeeping)
{
    for (const QString& type : {QStringLiteral("A001"), QStringLiteral("A002")}) {
        SCOPED_TRACE(type.toStdString());
        const QString table = QStringLiteral("A001") + type;
        // Each type looks up its units in a different table. This row supplies the name that box
        // 21 shows for code 0101.
        insert(type == QLatin1String("A001") ? QStringLiteral("sr_PS_Department")
                                             : QStringLiteral("sr_Py_Department"),
               {{QStringLiteral("CodeID"), QStringLiteral("UN")},
                {QStringLiteral("Code"), QStringLiteral("0101")},
                {QStringLiteral("Description"), QStringLiteral("实验中学")},
                {QStringLiteral("PPtr"), QStringLiteral("UN")}});
        // Someone from another unit is there already, so the new person must come as a second row
        // and leave this one alone.
        insert(table,
               {{QStringLiteral("A0100"), kPerson}, {QStringLiteral("B0110"), QStringLiteral("0102")}});

        // The empty person id in mode 1 asks for a new person. The row is written during load,
        // before anything is typed.
        auto editor = load(type, 1, {}, QStringLiteral("0101"));

        ASSERT_EQ(count(table), 2);
        EXPECT_EQ(editor->A0100.size(), 36);
        EXPECT_EQ(editor->A0100, editor->A0100.toUpper());
        // Looks the row up by the id the editor holds, which proves that screen and table mean the
        // same person.
        db::Recordset row(connection(), QStringLiteral("select * from %1 where A0100=?").arg(table),
                          db::Recordset::Lock::ReadOnly, {editor->A0100});
        ASSERT_EQ(row.recordCount(), 1);
        EXPECT_EQ(row.text(QStringLiteral("B0110")), QStringLiteral("0101"));
        EXPECT_EQ(row.text(QStringLiteral("A0101")), QStringLiteral("新人"));
        EXPECT_EQ(row.text(QStringLiteral("Status")), QStringLiteral("1000000000"));
        // With one person present the new one gets order 2, and NewOrderID has to hold the same
        // number.
        EXPECT_EQ(row.value(QStringLiteral("OrderID")).toInt(), 2);
        EXPECT_EQ(row.value(QStringLiteral("id")).toInt(), 100);
        EXPECT_EQ(editor->NewOrderID, 2);

        EXPECT_EQ(editor->Text1.value(0)->text(), QStringLiteral("新人"));
        // The box shows the unit's description instead of its code, and it is locked because the
        // unit was given by the caller.
        EXPECT_EQ(editor->Text1.value(21)->text(), QStringLiteral("实验中学"));
        EXPECT_FALSE(editor->Text1.value(21)->isEnabled());
        // Menus and clock depend on the mode: here the file menu is hidden and the timer stands
        // still, while mode 2 has both.
        EXPECT_FALSE(editor->fileMenu->menuAction()->isVisible());
        EXPECT_TRUE(editor->printMenu->menuAction()->isVisible());
        EXPECT_FALSE(editor->Timer1->isActive());
        EXPECT_TRUE(editor->CurrentSetID.isEmpty());
    }
}

TEST_P(ApplicantEditorTest, the_factory_opens_a_modal_editor_that_loads_when_shown)
{
    QString shownName;
    // Has to be set up before the factory call, which returns only after the modal dialog has
    // ended. The handler stands in for the user, and its return value is the dialog's result.
    m_ui.expectDialog([&](QDialog& dialog) {
        // A cast to a reference throws on a dialog of another type, so the test fails there
        // instead of reading a wrong object.
        auto& editor = dynamic_cast<ApplicantEditor&>(dialog);
        EXPECT_TRUE(editor.isLoaded());
        EXPECT_EQ(editor.objectName(), QStringLiteral("Frm_Grb_PY"));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("评优参评人员信息采集"));
        shownName = editor.Text1.value(0)->text();
        editor.close();
        return int(QDialog::Rejected);
    });
    // The last argument asks for a modal run. The editor is finished when the call returns, so
    // there is none to hand back.
    EXPECT_EQ(openApplicantEditor(m_session, QStringLiteral("A002"), 1, {}, QStringLiteral("0101"), true),
              nullptr);
    EXPECT_EQ(shownName, QStringLiteral("新人"));
    // The person made on loading stays although the dialog ended as rejected.
    EXPECT_EQ(count(QStringLiteral("A001A002")), 1);
}

TEST_P(ApplicantEditorTest, load_shows_each_box_by_its_tag)
{
    // The values take different ways to the screen: the name loses its outer spaces, area code
    // 0101 turns into a name, code 99 has none and shows empty, and 02 picks a combo entry.
    insert(QStringLiteral("A001A001"), {{QStringLiteral("A0100"), kPerson},
                                        {QStringLiteral("B0110"), QStringLiteral("0101")},
                                        {QStringLiteral("A0101"), QStringLiteral(" 刘晓燕 ")},
                                        {QStringLiteral("A0111"), QStringLiteral("1978-03-12")},
                                        {QStringLiteral("A0141"), QStringLiteral("1998-08-01")},
                                        {QStringLiteral("C0101"), QStringLiteral("0101")},
                                        {QStringLiteral("C0108"), QStringLiteral("99")},
                                        {QStringLiteral("C0118"), 25},
                                        {QStringLiteral("C0127"), QStringLiteral("02")}});
    // The exam and the long text live in tables of their own, tied to the person by A0100. They
    // fill box 17 and Text17.
    insert(QStringLiteral("A012A001"), {{QStringLiteral("A0100"), kPerson}, {QStringLiteral("C1205"), 85.5}});
    insert(QStringLiteral("A003A001"),
           {{QStringLiteral("A0100"), kPerson}, {QStringLiteral("C0301"), QStringLiteral("教学")}});
    // Taken before loading, since opening an existing person must not add a row.
    const int persons = count(QStringLiteral("A001A001"));

    auto editor = load(QStringLiteral("A001"), 1, kPerson, QStringLiteral("0101"));

    EXPECT_EQ(count(QStringLiteral("A001A001")), persons);
    EXPECT_EQ(editor->Text1.value(0)->text(), QStringLiteral("刘晓燕"));
    EXPECT_EQ(editor->Text1.value(1)->text(), QStringLiteral("1978-03-12"));
    // This box holds a month, so 1998-08-01 loses its day, while the birth date in box 1 keeps the
    // full form.
    EXPECT_EQ(editor->Text1.value(3)->text(), QStringLiteral("1998-08"));
    EXPECT_EQ(editor->Text1.value(10)->text(), QStringLiteral("25"));
    EXPECT_EQ(editor->Text1.value(17)->text(), QStringLiteral("85.5"));
    EXPECT_EQ(editor->Text1.value(4)->text(), QString()); // no value stored
    EXPECT_EQ(editor->Text2.value(7)->text(), QStringLiteral("历下区"));
    EXPECT_EQ(editor->Text2.value(0)->text(), QString()); // a code the code table does not hold
    // Entries read "code:label", so stored code 02 selects 02:良好. The first entry is blank.
    EXPECT_EQ(editor->Combo1.value(10)->currentText(), QStringLiteral("02:良好"));
    EXPECT_EQ(editor->Combo1.value(10)->itemText(0), QString());
    EXPECT_EQ(editor->Text17->toPlainText(), QStringLiteral("教学"));
}

TEST_P(ApplicantEditorTest, personal_mode_takes_the_person_id_from_the_database)
{
    // With no person stored the editor opens empty and without an id, yet the unit code is already
    // set.
    auto empty = load(QStringLiteral("A002"), 2);
    EXPECT_TRUE(empty->A0100.isEmpty());
    EXPECT_EQ(empty->DwNo, QStringLiteral("666"));
    EXPECT_TRUE(empty->Timer1->isActive());
    EXPECT_TRUE(empty->Label1->text().startsWith(QStringLiteral("当前时间：")));
    EXPECT_TRUE(empty->Text1.value(0)->text().isEmpty());
    EXPECT_TRUE(empty->fileMenu->menuAction()->isVisible());

    insert(QStringLiteral("A001A002"), {{QStringLiteral("A0100"), kPerson},
                                        {QStringLiteral("B0110"), QStringLiteral("666")},
                                        {QStringLiteral("A0101"), QStringLiteral("张志强")}});
    // Nothing but the mode is passed again; the id now comes from the row just inserted.
    auto editor = load(QStringLiteral("A002"), 2);
    EXPECT_EQ(editor->A0100, kPerson);
    EXPECT_EQ(editor->Text1.value(0)->text(), QStringLiteral("张志强"));
}

TEST_P(ApplicantEditorTest, leaving_a_box_saves_it_and_the_first_save_creates_the_person)
{
    // Starts from an empty table in mode 2, so the first box that is left has to create the person
    // before its value can be stored.
    auto editor = load(QStringLiteral("A001"), 2);
    QLineEdit* name = editor->Text1.value(0);
    name->setText(QStringLiteral("  刘晓燕 "));
    EXPECT_TRUE(editor->Text1_Validate(0));
    // The trimmed text goes back into the box, so screen and table agree.
    EXPECT_EQ(name->text(), QStringLiteral("刘晓燕"));
    ASSERT_EQ(count(QStringLiteral("A001A001")), 1);
    // Read after the save, because the editor has no id until the row exists. Later saves must
    // stay with this one.
    const QString person = editor->A0100;
    EXPECT_EQ(scalar(QStringLiteral("select A0100 from A001A001")).toString(), person);
    EXPECT_EQ(scalar(QStringLiteral("select A0101 from A001A001")).toString(), QStringLiteral("刘晓燕"));
    EXPECT_EQ(scalar(QStringLiteral("select B0110 from A001A001")).toString(), QStringLiteral("666"));
    EXPECT_EQ(scalar(QStringLiteral("select OrderID from A001A001")).toInt(), 1);

    editor->Text1.value(3)->setText(QStringLiteral("1998-08"));
    EXPECT_TRUE(editor->Text1_Validate(3));
    // A month is stored as its first day: 1998-08 becomes 1998-08-01, the reverse of what loading
    // does.
    EXPECT_EQ(dates::formatDate(scalar(QStringLiteral("select A0141 from A001A001"))),
              QStringLiteral("1998-08-01"));

    // An emptied box stores Null, not an empty text.
    name->clear();
    EXPECT_TRUE(editor->Text1_Validate(0));
    EXPECT_TRUE(scalar(QStringLiteral("select A0101 from A001A001")).isNull());
    // Emptying the name clears the column but keeps the person.
    EXPECT_EQ(count(QStringLiteral("A001A001")), 1);

    // The exam set's row is created for the same person.
    editor->Text1.value(16)->setText(QStringLiteral("英语"));
    EXPECT_TRUE(editor->Text1_Validate(16));
    db::Recordset exam(connection(), QStringLiteral("select * from A012A001"));
    // Box 16 belongs to the exam table, which has no row yet. Its first save adds one with the
    // person's id, and id and order are numbered separately from the person table.
    ASSERT_EQ(exam.recordCount(), 1);
    EXPECT_EQ(exam.text(QStringLiteral("A0100")), person);
    EXPECT_EQ(exam.text(QStringLiteral("C1203")), QStringLiteral("英语"));
    EXPECT_EQ(exam.value(QStringLiteral("id")).toInt(), 100);
    EXPECT_EQ(exam.value(QStringLiteral("OrderID")).toInt(), 1);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_P(ApplicantEditorTest, a_failed_check_keeps_the_cleaned_text_and_writes_nothing)
{
    auto editor = load(QStringLiteral("A002"), 2);
    QLineEdit* birth = editor->Text1.value(1);
    // The spaces are removed before the check, and what remains is still refused although it names
    // a real day; stored dates show as 1978-03-12.
    birth->setText(QStringLiteral(" 1996-6-6 "));
    // False tells the caller that the value was not accepted.
    EXPECT_FALSE(editor->Text1_Validate(1));
    EXPECT_EQ(birth->text(), QStringLiteral("1996-6-6"));
    // The whole text is left selected, so the next typing replaces it.
    EXPECT_EQ(birth->selectedText(), QStringLiteral("1996-6-6"));
    const auto message = m_ui.lastMessage();
    EXPECT_EQ(message.text, QStringLiteral("新输入正确的日期！"));
    EXPECT_EQ(message.title, QStringLiteral("系统提示"));
    EXPECT_EQ(message.icon, ui::Icon::Information);
    // The check comes before the person is created, so a refused first entry leaves the table
    // empty.
    EXPECT_EQ(count(QStringLiteral("A001A002")), 0);
}

TEST_P(ApplicantEditorTest, the_unit_box_leaves_exactly_one_unit_row_in_personal_mode)
{
    for (const QString& type : {QStringLiteral("A001"), QStringLiteral("A002")}) {
        SCOPED_TRACE(type.toStdString());
        const QString units = type == QLatin1String("A001") ? QStringLiteral("sr_PS_Department")
                                                            : QStringLiteral("sr_Py_Department");
        // Two units are there beforehand, neither with code 666. Both have to give way to the one
        // row that the unit box writes.
        for (const QString& code : {QStringLiteral("01"), QStringLiteral("0101")})
            insert(units, {{QStringLiteral("CodeID"), QStringLiteral("UN")}, {QStringLiteral("Code"), code}});
        auto editor = load(type, 2);
        editor->Text1.value(21)->setText(QStringLiteral("  实验中学 "));
        EXPECT_TRUE(editor->Text1_Validate(21));
        // The second pass has the same text and must not add another row.
        EXPECT_TRUE(editor->Text1_Validate(21));
        db::Recordset row(connection(), QStringLiteral("select * from ") + units);
        ASSERT_EQ(row.recordCount(), 1);
        // The user types just the description; the code and the remaining columns are filled in by
        // the editor.
        EXPECT_EQ(row.text(QStringLiteral("Code")), QStringLiteral("666"));
        EXPECT_EQ(row.text(QStringLiteral("Description")), QStringLiteral("实验中学"));
        EXPECT_EQ(row.text(QStringLiteral("CodeID")), QStringLiteral("UN"));
        EXPECT_EQ(row.text(QStringLiteral("PPtr")), QStringLiteral("UN"));
        EXPECT_EQ(row.text(QStringLiteral("Dtype")), QStringLiteral("C001"));
        EXPECT_EQ(row.value(QStringLiteral("codelevel")).toInt(), 1);
        EXPECT_EQ(row.value(QStringLiteral("CPtr")).toInt(), 0);
        EXPECT_EQ(row.value(QStringLiteral("flag")).toInt(), 1);
        EXPECT_EQ(count(QStringLiteral("A001") + type), 0); // the person's rows are not touched
    }
}

TEST_P(ApplicantEditorTest, a_failed_unit_rewrite_keeps_the_old_unit_rows)
{
    insert(QStringLiteral("sr_PS_Department"), {{QStringLiteral("CodeID"), QStringLiteral("UN")},
                                                {QStringLiteral("Code"), QStringLiteral("666")},
                                                {QStringLiteral("Description"), QStringLiteral("旧学校")}});
    // Refuses inserts alone, so removing the old rows would still work. The old school has to
    // survive the failed insert, or the unit name would be lost altogether.
    refuse(QStringLiteral("sr_PS_Department"), QStringLiteral("INSERT"));
    auto editor = load(QStringLiteral("A001"), 2);
    editor->Text1.value(21)->setText(QStringLiteral("实验中学"));
    editor->Text1_Validate(21);
    // The error title tells a failed write from a failed check, whose message is titled 系统提示.
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示"));
    EXPECT_EQ(scalar(QStringLiteral("select Description from sr_PS_Department")).toString(),
              QStringLiteral("旧学校"));
}

TEST_P(ApplicantEditorTest, a_failed_write_keeps_the_typing_and_an_unchanged_box_writes_nothing)
{
    // A0111 and C0127 are left without values on purpose of the last part: their boxes load empty,
    // so a needless write there would show.
    insert(QStringLiteral("A001A001"), {{QStringLiteral("A0100"), kPerson},
                                        {QStringLiteral("id"), 100},
                                        {QStringLiteral("A0101"), QStringLiteral("张三")}});
    auto editor = load(QStringLiteral("A001"), 2);
    QLineEdit* name = editor->Text1.value(0);
    const QString storedName = QStringLiteral("select A0101 from A001A001");

    // The database is locked for writes: the message comes, and the typed name stays on screen.
    refuse(QStringLiteral("A001A001"), QStringLiteral("UPDATE"));
    // The text has to differ from the loaded 张三, because an unchanged box skips the write and
    // would raise no error.
    name->setText(QStringLiteral("李四"));
    editor->Text1_Validate(0);
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示"));
    // Resetting the box to the stored 张三 would cost the user the typing, so screen and table may
    // differ until a write succeeds.
    EXPECT_EQ(name->text(), QStringLiteral("李四"));
    EXPECT_EQ(scalar(storedName).toString(), QStringLiteral("张三"));

    // Leaving it again once the database takes writes stores what was typed.
    connection().execute(engine() == db::Engine::Sqlite
                             ? QStringLiteral("drop trigger refuse_a001a001_update")
                             : QStringLiteral("drop trigger refuse_a001a001_update on A001A001"));
    // Forgets the expected error, so the check for no messages at the end covers just the steps
    // from here on.
    m_ui.clearCalls();
    // The text has not changed since the failed attempt, yet it has to be written: a failed save
    // must not mark the box as stored.
    EXPECT_TRUE(editor->Text1_Validate(0));
    EXPECT_EQ(scalar(storedName).toString(), QStringLiteral("李四"));

    // Another copy changes the name since; a mere pass through the unchanged box keeps it, in
    // every box kind that writes on leaving.
    connection().execute(QStringLiteral("update A001A001 set A0101='王五', A0111='1980-01-02', C0127='01'"));
    // The box still shows 李四, the value it last saved, so it counts as unchanged although the
    // table now says 王五. Writing it would undo the other copy's change.
    EXPECT_TRUE(editor->Text1_Validate(0));
    // This box was loaded empty and still is; writing it would replace the new date with Null.
    EXPECT_TRUE(editor->Text1_Validate(1));
    EXPECT_EQ(scalar(storedName).toString(), QStringLiteral("王五"));
    EXPECT_EQ(dates::formatDate(scalar(QStringLiteral("select A0111 from A001A001"))),
              QStringLiteral("1980-01-02"));
    // The same holds for the combo, whose blank choice would wipe out the new code 01.
    EXPECT_TRUE(editor->Combo1_Validate(10));
    EXPECT_EQ(scalar(QStringLiteral("select C0127 from A001A001")).toString(), QStringLiteral("01"));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_P(ApplicantEditorTest, closing_writes_a_box_whose_write_failed_and_stays_open_while_it_still_fails)
{
    insert(QStringLiteral("A001A001"), {{QStringLiteral("A0100"), kPerson},
                                        {QStringLiteral("B0110"), QStringLiteral("0101")},
                                        {QStringLiteral("id"), 100},
                                        {QStringLiteral("A0101"), QStringLiteral("张三")}});
    auto editor = load(QStringLiteral("A001"), 1, kPerson, QStringLiteral("0101"));
    QLineEdit* name = editor->Text1.value(0);
    const QString storedName = QStringLiteral("select A0101 from A001A001");

    // Another client holds the write lock; this one gives up waiting for it at once.
    const auto other = m_db->openAnother();
    // An open transaction holds the lock until the rollback further down; it changes no data
    // itself.
    other->beginWithWriteLock(QStringLiteral("A001A001"));
    // Set on the editor's connection in each engine's own way. The lock is released later by this
    // same thread, so a write that waited without limit would never return.
    connection().execute(engine() == db::Engine::Sqlite ? QStringLiteral("PRAGMA busy_timeout = 50")
                                                        : QStringLiteral("SET lock_timeout = '50ms'"));
    name->setText(QStringLiteral("李四"));
    editor->Text1_Validate(0); // the focus moves on to another box
    // One failed write brings one message, not one for each attempt inside it.
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_EQ(name->text(), QStringLiteral("李四"));

    // Closing tries the write again; it fails, so the window stays with the error and the typing.
    m_ui.clearCalls();
    // close() returns false when the window refuses to close, which here is the sign that the
    // unsaved name was noticed.
    EXPECT_FALSE(editor->close());
    // Closing reports the failure once more, and again with a single message.
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示"));
    EXPECT_EQ(name->text(), QStringLiteral("李四"));

    // Once the lock is gone, closing writes the name.
    other->rollback();
    m_ui.clearCalls();
    // The name is written by the close itself; the box was not left again after the lock went
    // away.
    EXPECT_TRUE(editor->close());
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(scalar(storedName).toString(), QStringLiteral("李四"));
}

TEST_P(ApplicantEditorTest, a_stored_text_longer_than_its_box_takes_shows_whole_and_stays_so)
{
    // Ten characters more than the box lets a user type.
    const QString longName = QString(40, QChar(0x540D));
    insert(QStringLiteral("A001A001"), {{QStringLiteral("A0100"), kPerson},
                                        {QStringLiteral("id"), 100},
                                        {QStringLiteral("A0101"), longName}});
    auto editor = load(QStringLiteral("A001"), 2);
    QLineEdit* name = editor->Text1.value(0);
    // QLineEdit cuts text set by the program to its maximum length, so the editor has to make room
    // for a longer stored value.
    EXPECT_EQ(name->text(), longName);
    // Had the box been cut to 30 characters, leaving it could have stored the short form over the
    // full name.
    EXPECT_TRUE(editor->Text1_Validate(0));
    EXPECT_EQ(scalar(QStringLiteral("select A0101 from A001A001")).toString(), longName);
    // Typing anew still stops at the box's 30 characters.
    name->clear();
    // Of 35 keys the first 30 are taken and the rest ignored, so the limit is back once the long
    // value is gone.
    QTest::keyClicks(name, QString(35, QLatin1Char('n')));
    EXPECT_EQ(name->text(), QString(30, QLatin1Char('n')));
}

TEST_P(ApplicantEditorTest, menu_shortcuts_win_over_the_editing_keys_of_a_box)
{
    // In mode 2 the editor finds this person by itself. The row for the second type is added when
    // its round starts.
    insert(QStringLiteral("A001A001"), {{QStringLiteral("A0100"), kPerson},
                                        {QStringLiteral("id"), 100},
                                        {QStringLiteral("A0101"), QStringLiteral("张三")}});
    for (const QString& type : {QStringLiteral("A001"), QStringLiteral("A002")}) {
        SCOPED_TRACE(type.toStdString());
        if (type == QLatin1String("A002"))
            insert(QStringLiteral("A001A002"), {{QStringLiteral("A0100"), kPerson},
                                                {QStringLiteral("id"), 100},
                                                {QStringLiteral("A0101"), QStringLiteral("张三")}});
        auto editor = load(type, 2);
        editor->show();
        QApplication::setActiveWindow(editor.get());
        // Shortcuts and focus work only in an active window, so the keys have to wait for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        QLineEdit* name = editor->Text1.value(0);
        name->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
        // Between the two characters, so that a cursor moved to the end by Ctrl+E would show as 2
        // instead of 1.
        name->setCursorPosition(1);

        // Ctrl+U opens the account dialog instead of erasing the name.
        QString dialogClass;
        // Notes which dialog was opened and dismisses it at once, so the key click below can
        // return.
        m_ui.expectDialog([&](QDialog& d) {
            dialogClass = QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        });
        QTest::keyClick(name, Qt::Key_U, Qt::ControlModifier);
        EXPECT_EQ(dialogClass, QStringLiteral("zcps::startup::Frm_UserManage"));
        // A key that reached the box as well would have changed the name.
        EXPECT_EQ(name->text(), QStringLiteral("张三"));

        // Ctrl+E asks to leave instead of moving the cursor; Cancel keeps the window.
        m_ui.expectMessage(ui::Button::Cancel);
        // The key goes to the box, but the menu has to take it first. The Cancel queued above
        // answers the question it raises.
        QTest::keyClick(name, Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("真得要退出系统吗？"));
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(name->cursorPosition(), 1);

        // A key that no menu claims is the box's own.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(name->selectedText(), QStringLiteral("张三"));
        // Hiding sends no close event, so the checks made on closing do not run between the
        // rounds.
        editor->hide();
    }
}

TEST_P(ApplicantEditorTest, a_termination_signal_writes_the_focused_box_and_ends_without_questions)
{
    // Must come before the first signal is raised, since by default SIGTERM and SIGHUP end the
    // process, and the test with it.
    ui::Application::endOnTerminationSignals();
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // The second round finds the person saved by the first, so its name box opens with Liu.
        auto editor = load(QStringLiteral("A001"), 2);
        editor->show();
        QApplication::setActiveWindow(editor.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        QLineEdit* name = editor->Text1.value(0);
        name->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
        // The box keeps the focus, so the text is unsaved until the program ends. In the second
        // round Wang has to replace Liu, not follow it, which needs the old text to be selected on
        // focus.
        QTest::keyClicks(name, signal == SIGTERM ? QStringLiteral("Liu") : QStringLiteral("Wang"));

        // The program's own event loop: the signal must end it, with code 0.
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        // Should the signal not end the loop, this timer does after five seconds with code 1, so
        // the check on 0 fails instead of the test hanging.
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        safety.start(5000);
        // The zero timer above fires only once this loop runs, so the signal arrives inside it.
        EXPECT_EQ(QCoreApplication::exec(), 0);
        // Read after the loop has ended: the typed name must be in the table by then, though no
        // one left the box.
        EXPECT_EQ(scalar(QStringLiteral("select A0101 from A001A001")).toString(),
                  signal == SIGTERM ? QStringLiteral("Liu") : QStringLiteral("Wang"));
        // Neither the exit question nor any other box was put to anyone.
        EXPECT_TRUE(m_ui.calls().empty());
        editor->hide();
    }
}

} // namespace
} // namespace zcps::records::test
