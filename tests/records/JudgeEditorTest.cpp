/*
 * Follows a judge's basic data between the editor's boxes and the judge's row in A001A003, from
 * load through edits to the questions asked on closing. Opening with an empty id writes a new row
 * at once, so there is a stored row before anything is typed. Text1 boxes go through
 * Text1_Validate, Text2 boxes through a picker that gives a code and its description, and both
 * store each accepted value immediately. CheckRequiredBasicFields then decides whether the window
 * may close, asking at most one question a time. The tests call these handlers directly, queue the
 * answers in m_ui and read the table back.
 */
#include "EditorFixture.h"
#include "grid/SpreadGrid.h"
#include "records/Frm_Hzb_Syndic.h"
#include "records/JudgeEditorFactory.h"
#include "startup/Frm_CodeView.h"

#include <QAction>
#include <QLineEdit>

namespace zcps::records::test {
namespace {

const QString kJudge = QStringLiteral("3DC172DA-A831-5EA9-BD2D-03941F73C18E");
const QString kTable = QStringLiteral("A001A003");

class JudgeEditorTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // A skip in the base SetUp does not end this function by itself. Without the return, the
        // insert below would still run in a test that was skipped.
        if (IsSkipped())
            return;
        // Gives unit code 0101, the default dwNo of open(), a description. The unit box gets its
        // text from here, so the row must be in place before an editor loads.
        insert(QStringLiteral("sr_Py_Department"),
               {{QStringLiteral("CodeID"), QStringLiteral("UN")},
                {QStringLiteral("Code"), QStringLiteral("0101")},
                {QStringLiteral("Description"), QStringLiteral("实验中学")},
                {QStringLiteral("PPtr"), QStringLiteral("UN")}});
    }

    // Form_Load works from A0100 and DwNo, so both are set first. An empty a0100 leads to a new
    // judge.
    std::unique_ptr<Frm_Hzb_Syndic> open(const QString& a0100, const QString& dwNo = QStringLiteral("0101"))
    {
        auto editor = createJudgeEditor(m_session);
        editor->A0100 = a0100;
        editor->DwNo = dwNo;
        editor->Form_Load();
        return editor;
    }

    void insertJudge(const QVariantMap& values)
    {
        QVariantMap row{{QStringLiteral("A0100"), kJudge},
                        {QStringLiteral("B0110"), QStringLiteral("0101")},
                        {QStringLiteral("id"), 100},
                        {QStringLiteral("Status"), QStringLiteral("1000000000")}};
        // Merging the map replaces defaults with the same key, so a test can override Status or
        // id. Name, sex and post have no default and stay Null unless they are given.
        row.insert(values);
        insert(kTable, row);
    }

    QVariant stored(const QString& field, const QString& person = kJudge)
    {
        // A column name cannot be bound as a parameter, so it is put into the statement text; the
        // person is bound.
        return scalar(QStringLiteral("select %1 from A001A003 where A0100=?").arg(field), {person});
    }
};
ZCPS_ON_BOTH_ENGINES(JudgeEditorTest);

TEST_P(JudgeEditorTest, a_new_judge_is_written_at_load_as_xinren_with_its_bookkeeping)
{
    insertJudge({});
    auto first = open({});
    auto second = open({});

    ASSERT_EQ(count(kTable), 3);
    // 36 characters are a GUID in plain text form: 32 hex digits and four hyphens, without braces.
    EXPECT_EQ(first->A0100.size(), 36);
    EXPECT_NE(first->A0100, second->A0100);
    db::Recordset row(connection(), QStringLiteral("select * from A001A003 where A0100=?"),
                      db::Recordset::Lock::ReadOnly, {first->A0100});
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text(QStringLiteral("A0101")), QStringLiteral("新人"));
    EXPECT_EQ(row.text(QStringLiteral("B0110")), QStringLiteral("0101"));
    EXPECT_EQ(row.text(QStringLiteral("Status")), QStringLiteral("1000000000"));
    // The id is 100 although the inserted judge already has 100, so it does not tell judges apart;
    // A0100 does.
    EXPECT_EQ(row.value(QStringLiteral("id")).toInt(), 100);
    // One judge stood in the table, so the first new one gets order number 2 and the second gets
    // 3. The editor keeps the same number in NewOrderID.
    EXPECT_EQ(row.value(QStringLiteral("OrderID")).toInt(), 2);
    EXPECT_EQ(first->NewOrderID, 2);
    EXPECT_EQ(second->NewOrderID, 3);

    EXPECT_EQ(first->Text1.value(0)->text(), QStringLiteral("新人"));
    // Box 21 shows the description that belongs to DwNo, not the code. It is disabled and takes no
    // focus, so the unit cannot be typed over.
    QLineEdit* unit = first->Text1.value(21);
    EXPECT_EQ(unit->text(), QStringLiteral("实验中学"));
    EXPECT_FALSE(unit->isEnabled());
    EXPECT_EQ(unit->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(first->CurrentSetID.isEmpty());
    EXPECT_EQ(first->fpSpread.value(0)->maxRows(), 0);
    ASSERT_EQ(first->ColumnDefs.size(), 3);
    EXPECT_EQ(first->ColumnDefs.at(0).FieldName, QStringLiteral("C1101"));
}

TEST_P(JudgeEditorTest, the_factory_runs_the_editor_modally_and_closing_goes_through_the_checks)
{
    QString shownName;
    // The lambda plays the user while the dialog is open, and its return value stands for the
    // dialog's result. The cast to a reference throws if another dialog shows up.
    m_ui.expectDialog([&](QDialog& dialog) {
        auto& editor = dynamic_cast<Frm_Hzb_Syndic&>(dialog);
        EXPECT_TRUE(editor.isLoaded());
        EXPECT_EQ(editor.objectName(), QStringLiteral("Frm_Hzb_Syndic"));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("评委信息"));
        // The name is copied out because the editor is reached only inside the lambda, while the
        // comparison comes after openJudgeEditor has returned.
        shownName = editor.Text1.value(0)->text();
        editor.exitButton->trigger(); // answered No: stays open
        EXPECT_TRUE(editor.isVisible());
        editor.exitButton->trigger(); // answered Yes
        EXPECT_FALSE(editor.isVisible());
        return int(QDialog::Rejected);
    });
    // Answers are used in the order they are queued: the first close gets No, the second Yes.
    m_ui.expectMessage(ui::Button::No);
    m_ui.expectMessage(ui::Button::Yes);
    openJudgeEditor(m_session, {}, QStringLiteral("0101"));
    EXPECT_EQ(shownName, QStringLiteral("新人"));
    // The row written at load stays in the table after the window was left with required data
    // still blank.
    EXPECT_EQ(count(kTable), 1);
    // The new judge already has the name 新人 but no sex, so sex is what the question is about.
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("必填指标【性别】信息没有填写完整，是否退出系统（Y/N）？"));
}

TEST_P(JudgeEditorTest, load_shows_each_box_by_its_tag)
{
    // A0111 and C0115 hold the same date on purpose: box 1 shows it whole, box 7 only as 1979-05.
    // The blanks around the name are dropped on display.
    insertJudge({{QStringLiteral("A0101"), QStringLiteral(" 黄玉梅 ")},
                 {QStringLiteral("A0111"), QStringLiteral("1979-05-16")},
                 {QStringLiteral("C0115"), QStringLiteral("1979-05-16")},
                 {QStringLiteral("C0118"), 32},
                 {QStringLiteral("C0122"), QStringLiteral("0101")},
                 {QStringLiteral("A0107"), QStringLiteral("99")}});
    auto editor = open(kJudge);

    EXPECT_EQ(count(kTable), 1);
    // An existing judge takes no new order number, so NewOrderID stays 0 and no row is added.
    EXPECT_EQ(editor->NewOrderID, 0);
    EXPECT_EQ(editor->Text1.value(21)->text(), QStringLiteral("实验中学"));
    EXPECT_EQ(editor->Text1.value(0)->text(), QStringLiteral("黄玉梅"));
    EXPECT_EQ(editor->Text1.value(1)->text(), QStringLiteral("1979-05-16"));
    EXPECT_EQ(editor->Text1.value(7)->text(), QStringLiteral("1979-05"));
    EXPECT_EQ(editor->Text1.value(10)->text(), QStringLiteral("32"));
    EXPECT_EQ(editor->Text1.value(9)->text(), QString());
    // A code box shows the description for the stored code: 0101 in C0122 reads as the post,
    // though the same code names a unit in the department table.
    EXPECT_EQ(editor->Text2.value(7)->text(), QStringLiteral("校长（园长）"));
    EXPECT_EQ(editor->Text2.value(1)->text(), QString()); // a code the code table does not hold
    EXPECT_TRUE(editor->Text2.value(1)->isReadOnly());
}

TEST_P(JudgeEditorTest, a_box_is_checked_by_its_marker_before_it_is_stored)
{
    struct Case
    {
        int box;
        QString field;
        QString typed;
        QString refusal; // empty: accepted
        QVariant stored;
    };
    const QString badDate = QStringLiteral("新输入正确的日期！");
    const QString badInput = QStringLiteral("请正确输入信息！");
    // Each case gives box, field, typed text, refusal and stored value. C0115 takes year and month
    // and stores the first day, so 1996-06 becomes 1996-06-01, while month 13 is refused. C0125
    // takes whole numbers: 12.5 is refused, and 40000 passes although it is above the 16-bit limit
    // of 32767.
    const QList<Case> cases{
        {1, QStringLiteral("A0111"), QStringLiteral("1996-06"), badDate, {}},
        {1, QStringLiteral("A0111"), QStringLiteral("1996-06-06"), {}, QStringLiteral("1996-06-06")},
        {7, QStringLiteral("C0115"), QStringLiteral("1996-06"), {}, QStringLiteral("1996-06-01")},
        {7, QStringLiteral("C0115"), QStringLiteral("1996-13"), badDate, {}},
        {11, QStringLiteral("C0125"), QStringLiteral("12.5"), badInput, {}},
        {11, QStringLiteral("C0125"), QStringLiteral("abc"), badInput, {}},
        {11, QStringLiteral("C0125"), QStringLiteral("40000"), {}, 40000},
        {0, QStringLiteral("A0101"), QStringLiteral("  张明  "), {}, QStringLiteral("张明")},
        {0, QStringLiteral("A0101"), QStringLiteral("   "), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.field + QLatin1Char(' ') + c.typed).toStdString());
        connection().execute(QStringLiteral("delete from A001A003"));
        // The name cases start from an old name, so that storing Null for three blanks shows as a
        // real change and not as a field that was empty all along.
        insertJudge(c.field == QLatin1String("A0101") ? QVariantMap{{c.field, QStringLiteral("旧名")}}
                                                      : QVariantMap{});
        auto editor = open(kJudge);
        // Whatever was recorded before this point is dropped, so the checks below see only
        // messages from the validation.
        m_ui.clearCalls();
        QLineEdit* box = editor->Text1.value(c.box);
        box->setText(c.typed);
        const QVariant before = stored(c.field);

        const bool accepted = editor->Text1_Validate(c.box);

        EXPECT_EQ(accepted, c.refusal.isEmpty());
        // The trimmed text is put back into the box whether it is accepted or refused.
        EXPECT_EQ(box->text(), c.typed.trimmed());
        if (!accepted) {
            EXPECT_EQ(m_ui.lastMessage().text, c.refusal);
            EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("系统提示"));
            EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Information);
            // A refusal must leave the database exactly as it was before the call.
            EXPECT_EQ(stored(c.field), before);
            continue;
        }
        EXPECT_TRUE(m_ui.calls().empty());
        const QVariant now = stored(c.field);
        // Null is compared separately because toString() gives an empty text for Null and for an
        // empty string alike.
        EXPECT_EQ(now.isNull(), c.stored.isNull());
        if (!c.stored.isNull()) {
            EXPECT_EQ(now.toString(), c.stored.toString());
        }
    }

    // The year-month boxes take seven characters; the judge's check would take a full date too.
    FieldValidator judge({}, false);
    judge.setJudgeRules(true);
    const BindingTag month = BindingTag::parse(QStringLiteral("A001:C0115:#DATE6#"));
    // The ten-character date passes the check for a year-month field, and storedValue then
    // replaces day 06 with 01.
    EXPECT_FALSE(judge.check(month, QStringLiteral("1996-06-06")).has_value());
    EXPECT_EQ(FieldValidator::storedValue(month, QStringLiteral("1996-06-06")).toString(),
              QStringLiteral("1996-06-01"));
}

TEST_P(JudgeEditorTest, a_code_box_stores_the_picked_code_and_clearing_stores_null)
{
    insertJudge({});
    auto editor = open(kJudge);
    QLineEdit* post = editor->Text2.value(7);

    // No value stands for a picker that was closed without a choice: neither the box nor the
    // stored code may change.
    pickerAnswers(std::nullopt);
    editor->Text2_DblClick(7);
    EXPECT_TRUE(post->text().isEmpty());
    EXPECT_TRUE(stored(QStringLiteral("C0122")).isNull());

    // The pair is code and description. The box shows the description, and the table gets the code
    // 0103.
    pickerAnswers(std::make_pair(QStringLiteral("0103"), QStringLiteral("副校长（副园长）")));
    editor->Text2_DblClick(7);
    EXPECT_EQ(post->text(), QStringLiteral("副校长（副园长）"));
    EXPECT_EQ(stored(QStringLiteral("C0122")).toString(), QStringLiteral("0103"));

    // The working row set was last on the grid's rows: the clear still reaches the basic row.
    editor->CommandA011_Click(0);
    // One Backspace empties the whole box and stores Null, since part of a description would no
    // longer match a code.
    editor->Text2_KeyDown(7, Qt::Key_Backspace);
    EXPECT_TRUE(post->text().isEmpty());
    EXPECT_TRUE(stored(QStringLiteral("C0122")).isNull());
    EXPECT_EQ(count(kTable), 1);
}

TEST_P(JudgeEditorTest, closing_checks_code_boxes_first_then_the_walk_then_the_stored_post)
{
    const QString sex = QStringLiteral("必填指标【性别】信息没有填写完整，是否退出系统（Y/N）？");
    const QString name = QStringLiteral("必填指标【姓名】信息没有填写完整，是否退出系统（Y/N）？");
    const QString post = QStringLiteral("必填指标【现任行政职务】信息没有填写完整，是否退出系统（Y/N）？");
    struct Case
    {
        QVariantMap row;
        QString question; // empty: none asked, the window closes
    };
    // Each row fills one more field than the question before it needs, which shows the order. With
    // all three blank, sex is asked; with sex filled, the name; with both filled, the post. Only a
    // stored post such as 0101 lets the window close without a question.
    const QList<Case> cases{
        // Name and sex blank: the code box is asked about although the name comes first.
        {{}, sex},
        {{{QStringLiteral("A0107"), QStringLiteral("1")}}, name},
        // A Null post counts as empty, so does a blank one.
        {{{QStringLiteral("A0107"), QStringLiteral("1")}, {QStringLiteral("A0101"), QStringLiteral("张明")}},
         post},
        {{{QStringLiteral("A0107"), QStringLiteral("1")},
          {QStringLiteral("A0101"), QStringLiteral("张明")},
          {QStringLiteral("C0122"), QStringLiteral(" ")}},
         post},
        {{{QStringLiteral("A0107"), QStringLiteral("1")},
          {QStringLiteral("A0101"), QStringLiteral("张明")},
          {QStringLiteral("C0122"), QStringLiteral("0101")}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        connection().execute(QStringLiteral("delete from A001A003"));
        insertJudge(c.row);
        auto editor = open(kJudge);
        m_ui.clearCalls();
        if (c.question.isEmpty()) {
            EXPECT_TRUE(editor->CheckRequiredBasicFields());
            EXPECT_TRUE(m_ui.calls().empty());
            continue;
        }
        // No makes the check return false, which keeps the window open. Yes makes it return true
        // although the field is still blank.
        m_ui.expectMessage(ui::Button::No);
        EXPECT_FALSE(editor->CheckRequiredBasicFields());
        m_ui.expectMessage(ui::Button::Yes);
        EXPECT_TRUE(editor->CheckRequiredBasicFields());
        // Two checks give two calls, so each check stops at its first blank field. In the first
        // case the name and post are blank too, yet Yes to the question about sex ends the matter.
        ASSERT_EQ(m_ui.calls().size(), 2u);
        const auto& asked = m_ui.calls().front();
        EXPECT_EQ(asked.text, c.question);
        EXPECT_TRUE(asked.title.isEmpty());
        EXPECT_EQ(asked.icon, ui::Icon::Question);
        EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
        // No is the default button, so pressing Enter by habit does not close the window on
        // incomplete data.
        EXPECT_EQ(asked.defaultButton, ui::Button::No);
    }
}

TEST_P(JudgeEditorTest, the_post_rule_reads_the_stored_post_and_the_grid_rule_only_this_judges_rows)
{
    insertJudge(
        {{QStringLiteral("A0107"), QStringLiteral("1")}, {QStringLiteral("A0101"), QStringLiteral("张明")}});
    // Makes C1102 a required grid column for this type before the editor opens. The column name is
    // quoted because NOTNULL is a keyword in some SQL dialects.
    connection().execute(QStringLiteral("update sr_BuiltItem set \"NotNull\"='1' where SetID='A011' and "
                                        "TypeID='A003' and FieldName='C1102'"));
    // Another person's row with a blank C1102. It must never lead to a question about the judge
    // under test.
    insert(QStringLiteral("A011A003"), {{QStringLiteral("A0100"), QStringLiteral("OTHER")},
                                        {QStringLiteral("C1102"), QStringLiteral("")}});
    auto editor = open(kJudge);

    // The box shows a post that was never stored.
    editor->Text2.value(7)->setText(QStringLiteral("校长（园长）"));
    m_ui.expectMessage(ui::Button::Yes);
    EXPECT_TRUE(editor->CheckRequiredBasicFields());
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("必填指标【现任行政职务】信息没有填写完整，是否退出系统（Y/N）？"));

    // The post is written past the editor and the window is not reloaded. That the question
    // disappears shows that the check reads the table, not the box.
    connection().execute(QStringLiteral("update A001A003 set C0122='0101'"));
    m_ui.clearCalls();
    EXPECT_TRUE(editor->CheckRequiredBasicFields());
    EXPECT_TRUE(m_ui.calls().empty());

    // The new row belongs to this judge and has no C1102. The check finds it in the table although
    // the grid never loaded it, and the question names the whole set, not the column.
    insert(QStringLiteral("A011A003"),
           {{QStringLiteral("A0100"), kJudge}, {QStringLiteral("C1101"), QStringLiteral("2020")}});
    m_ui.expectMessage(ui::Button::No);
    EXPECT_FALSE(editor->CheckRequiredBasicFields());
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("必填子集【评委工作情况】信息没有填写完整，是否退出系统（Y/N）？"));
}

} // namespace
} // namespace zcps::records::test
