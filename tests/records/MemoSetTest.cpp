/*
 * Covers the memo boxes of the applicant editor: how a text is limited, stored and shown again. A
 * memo has its own save button, which measures the text, refuses it when too long, and otherwise
 * creates the row or changes the memo in the existing one. Breaks are a single character in the
 * box but CR LF in the database, and the limits count the stored form. Tests of typing and pasting
 * need a visible, focused box, while the others press the buttons through click().
 */
#include "EditorFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace zcps::records::test {
namespace {

const QString kPerson = QStringLiteral("EC6CBFED-54FD-5B84-A94E-0FBC9A2F9E6E");

class MemoSetTest : public EditorTest
{
protected:
    // Finds the button by name and stops with that name if there is none, before the pointer is
    // used. ASSERT_NE leaves only this helper, not the calling test.
    void click(ApplicantEditor& editor, const QString& button)
    {
        QPushButton* b = editor.button(button);
        ASSERT_NE(b, nullptr) << button.toStdString();
        b->click();
    }
};
ZCPS_ON_BOTH_ENGINES(MemoSetTest);

TEST_P(MemoSetTest, save_holds_each_memo_to_its_limit)
{
    // The person's basic row has to exist, since the editor below is loaded for this person.
    insert(QStringLiteral("A001A002"), {{QStringLiteral("A0100"), kPerson}, {QStringLiteral("id"), 100}});
    auto editor = load(QStringLiteral("A002"), 1, kPerson, QStringLiteral("0101"));
    struct Case
    {
        QPlainTextEdit* box;
        const char* button;
        const char* table;
        const char* field;
        int limit;
        const char* message;
    };
    const Case cases[] = {
        {editor->Text17, "CommandA003_0", "A003A002", "C0301", 1000,
         "“专业技术工作及表现情况信息”内容应在1000字以内，请修改！"},
        {editor->Text3, "Command6", "A009A002", "C0907", 500,
         "“曾获最高荣誉称号”内容应在500字以内，请修改！"},
        {editor->Text117, "CommandA014_2", "A014A002", "C1401", 200,
         "“课外活动、选修课开设情况”内容应在200字以内，请修改！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        m_ui.clearCalls();
        // The character fills one QChar, so size() equals the number of characters. For the first
        // memo 1001 are refused and 1000 are stored.
        c.box->setPlainText(QString(c.limit + 1, QChar(0x5B57)));
        click(*editor, QString::fromLatin1(c.button));
        EXPECT_EQ(m_ui.lastMessage().text, QString::fromUtf8(c.message));
        EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("提示"));
        EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Information);
        // A refused save must not leave an empty row behind.
        EXPECT_EQ(count(table), 0);

        c.box->setPlainText(QString(c.limit, QChar(0x5B57)));
        click(*editor, QString::fromLatin1(c.button));
        EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据保存成功！"));
        EXPECT_EQ(
            scalar(QStringLiteral("select %1 from %2").arg(QLatin1String(c.field), table)).toString().size(),
            c.limit);
    }
}

TEST_P(MemoSetTest, the_first_save_creates_the_row_and_later_ones_change_only_the_memo)
{
    auto editor = load(QStringLiteral("A002"), 2);
    editor->Text17->setPlainText(QStringLiteral("第一稿"));
    click(*editor, QStringLiteral("CommandA003_0"));
    ASSERT_EQ(count(QStringLiteral("A001A002")), 1);
    // The memo's row takes the applicant's id and the order number the editor holds, so it can be
    // matched with the A001A002 row that the same save needs.
    db::Recordset essay(connection(), QStringLiteral("select * from A003A002"));
    ASSERT_EQ(essay.recordCount(), 1);
    EXPECT_EQ(essay.text(QStringLiteral("A0100")), editor->A0100);
    EXPECT_EQ(essay.text(QStringLiteral("B0110")), QStringLiteral("666"));
    EXPECT_EQ(essay.value(QStringLiteral("id")).toInt(), 100);
    EXPECT_EQ(essay.text(QStringLiteral("Status")), QStringLiteral("1000000000"));
    EXPECT_EQ(essay.value(QStringLiteral("OrderID")).toInt(), editor->NewOrderID);
    EXPECT_EQ(essay.text(QStringLiteral("C0301")), QStringLiteral("第一稿"));

    // A row that came with the database keeps everything but the memo.
    insert(QStringLiteral("A009A002"), {{QStringLiteral("A0100"), editor->A0100},
                                        {QStringLiteral("id"), 100},
                                        {QStringLiteral("C0903"), QStringLiteral("公开课")},
                                        {QStringLiteral("C0907"), QStringLiteral("旧称号")}});
    editor->Text3->setPlainText(QStringLiteral("省级优秀教师"));
    click(*editor, QStringLiteral("Command6"));
    // The count stays at 1: the save found the existing row and changed it instead of adding a
    // second one.
    EXPECT_EQ(count(QStringLiteral("A009A002")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select C0907 from A009A002")).toString(),
              QStringLiteral("省级优秀教师"));
    EXPECT_EQ(scalar(QStringLiteral("select C0903 from A009A002")).toString(), QStringLiteral("公开课"));

    // "清除" empties the box only; a save after it stores the empty text.
    click(*editor, QStringLiteral("CommandA003_1"));
    EXPECT_TRUE(editor->Text17->toPlainText().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select C0301 from A003A002")).toString(), QStringLiteral("第一稿"));
    click(*editor, QStringLiteral("CommandA003_0"));
    EXPECT_EQ(scalar(QStringLiteral("select C0301 from A003A002")), QVariant(QStringLiteral("")));
}

TEST_P(MemoSetTest, the_essay_box_takes_no_more_typing_than_its_limit_but_keeps_a_longer_stored_text)
{
    // 1005 characters are more than the box takes by typing. A load must still show them all, or
    // the next save would cut the stored text.
    insert(QStringLiteral("A003A001"),
           {{QStringLiteral("A0100"), kPerson}, {QStringLiteral("C0301"), QString(1005, QLatin1Char('x'))}});
    auto editor = load(QStringLiteral("A001"), 1, kPerson, QStringLiteral("0101"));
    QPlainTextEdit* essay = editor->Text17;
    EXPECT_EQ(essay->toPlainText().size(), 1005);

    editor->show();
    QApplication::setActiveWindow(editor.get());
    essay->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return essay->hasFocus(); }));
    essay->setPlainText(QString(998, QLatin1Char('a')));
    // setPlainText leaves the cursor at the start, so it is moved to the end for the typed letters
    // to be appended.
    essay->moveCursor(QTextCursor::End);
    // With 998 characters in the box only two more fit into 1000, so b and c go in and d is
    // dropped.
    QTest::keyClicks(essay, QStringLiteral("bcd"));
    EXPECT_EQ(essay->toPlainText(), QString(998, QLatin1Char('a')) + QStringLiteral("bc"));
    editor->hide();
}

TEST_P(MemoSetTest, every_memo_shows_its_stored_text_and_a_save_keeps_it_unchanged)
{
    // Stored multi-line text keeps CR LF line breaks, as the grid cells store theirs.
    const QString stored = QStringLiteral("第一行\r\n第二行\r\n\r\n末行");
    struct Case
    {
        const char* type;
        // A pointer to member, because each case loads an editor of its own and the box does not
        // exist before that.
        QPlainTextEdit* ApplicantEditor::*box;
        const char* button;
        const char* table;
        const char* field;
    };
    const Case cases[] = {
        {"A001", &ApplicantEditor::Text17, "CommandA003_0", "A003A001", "C0301"},
        {"A002", &ApplicantEditor::Text17, "CommandA003_0", "A003A002", "C0301"},
        {"A002", &ApplicantEditor::Text3, "Command6", "A009A002", "C0907"},
        {"A002", &ApplicantEditor::Text117, "CommandA014_2", "A014A002", "C1401"},
    };
    for (const char* type : {"A001", "A002"})
        insert(QStringLiteral("A001") + QLatin1String(type),
               {{QStringLiteral("A0100"), kPerson}, {QStringLiteral("id"), 100}});
    // The rows are in place before the first editor loads. Type A002 has three memos in three
    // tables, so its cases share one applicant.
    for (const Case& c : cases)
        insert(QString::fromLatin1(c.table), {{QStringLiteral("A0100"), kPerson},
                                              {QStringLiteral("id"), 100},
                                              {QString::fromLatin1(c.field), stored}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        auto editor = load(QString::fromLatin1(c.type), 1, kPerson, QStringLiteral("0101"));
        QPlainTextEdit* box = (*editor).*c.box;
        // The box gives back plain \n breaks, and the empty line between the second and the last
        // line must survive.
        EXPECT_EQ(box->toPlainText(), QStringLiteral("第一行\n第二行\n\n末行"));
        click(*editor, QString::fromLatin1(c.button));
        EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据保存成功！"));
        // Saving without an edit has to turn each \n back into CR LF; otherwise opening and saving
        // would slowly alter stored texts.
        EXPECT_EQ(
            scalar(QStringLiteral("select %1 from %2").arg(QLatin1String(c.field), QLatin1String(c.table))),
            QVariant(stored));
    }
}

TEST_P(MemoSetTest, line_breaks_count_as_the_two_characters_they_are_stored_as)
{
    auto editor = load(QStringLiteral("A002"), 2);
    // 200 characters on screen, 201 once stored: over the A014 limit, as a grid cell would count it.
    editor->Text117->setPlainText(QString(198, QChar(0x5B57)) + QStringLiteral("\n") + QChar(0x5B57));
    click(*editor, QStringLiteral("CommandA014_2"));
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("“课外活动、选修课开设情况”内容应在200字以内，请修改！"));
    EXPECT_EQ(count(QStringLiteral("A014A002")), 0);

    // 197 characters, two for the break and one more make exactly 200, so this text is accepted.
    editor->Text117->setPlainText(QString(197, QChar(0x5B57)) + QStringLiteral("\n") + QChar(0x5B57));
    click(*editor, QStringLiteral("CommandA014_2"));
    EXPECT_EQ(m_ui.lastMessage().text, QStringLiteral("数据保存成功！"));
    EXPECT_EQ(scalar(QStringLiteral("select C1401 from A014A002")),
              QVariant(QString(197, QChar(0x5B57)) + QStringLiteral("\r\n") + QChar(0x5B57)));
}

TEST_P(MemoSetTest, a_paste_stops_at_the_memo_limit_as_typing_does)
{
    auto editor = load(QStringLiteral("A002"), 2);
    editor->show();
    QApplication::setActiveWindow(editor.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    QApplication::clipboard()->setText(QString(100000, QLatin1Char('p')));
    // Makes sure the clipboard really took the long text, so that a short paste below can only
    // come from the limit.
    ASSERT_EQ(QApplication::clipboard()->text().size(), 100000);
    struct Case
    {
        QPlainTextEdit* box;
        int limit;
    };
    for (const Case& c : {Case{editor->Text17, 1000}, Case{editor->Text117, 200}}) {
        SCOPED_TRACE(c.limit);
        c.box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.box->hasFocus(); }));
        // Into an empty box, and over a selected text.
        c.box->paste();
        EXPECT_EQ(c.box->toPlainText(), QString(c.limit, QLatin1Char('p')));
        c.box->setPlainText(QStringLiteral("旧的内容"));
        c.box->selectAll();
        // The selected text is replaced, so its four characters do not count: the paste again
        // fills the box up to the full limit.
        c.box->paste();
        EXPECT_EQ(c.box->toPlainText(), QString(c.limit, QLatin1Char('p')));
        // Lines pasted count their breaks as CR LF.
        c.box->clear();
        QApplication::clipboard()->setText(QString(c.limit, QLatin1Char('\n')));
        c.box->paste();
        // Each pasted break counts as two characters, so only half as many fit: 500 for a limit of
        // 1000 and 100 for 200.
        EXPECT_EQ(c.box->toPlainText(), QString(c.limit / 2, QLatin1Char('\n')));
        // Puts the long text back, because the next case starts by pasting it.
        QApplication::clipboard()->setText(QString(100000, QLatin1Char('p')));
    }
    editor->hide();
}

} // namespace
} // namespace zcps::records::test
