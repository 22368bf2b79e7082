/*
 * Checks what happens between a request to close the editor and the window closing. The checks run
 * in a fixed order: first the paper rule for senior applicants, then the question whether to
 * leave, then the required fields and number formats. Each step can stop the close, and close()
 * returns false when the window stays open. Tests queue the answers in the order in which the
 * questions will appear, then count the recorded calls to prove that later checks were not
 * reached.
 */
#include "EditorFixture.h"

#include <QComboBox>
#include <QLineEdit>

namespace zcps::records::test {
namespace {

const QString kPerson = QStringLiteral("EC6CBFED-54FD-5B84-A94E-0FBC9A2F9E6E");
const QString kLeave = QStringLiteral("真得要退出系统吗？");
const QString kNoPaper = QStringLiteral("当前上报信息缺少论文材料！请上报论文。");

class ExitChecksTest : public EditorTest
{
protected:
    // Level 01 makes the paper rule apply, while 02 passes without a paper. A0164 holds the
    // subject that closing copies into the paper's Study column.
    void person(const QString& level)
    {
        insert(QStringLiteral("A001A001"), {{QStringLiteral("A0100"), kPerson},
                                            {QStringLiteral("B0110"), QStringLiteral("666")},
                                            {QStringLiteral("A0164"), QStringLiteral("0601")},
                                            {QStringLiteral("C0141"), level}});
    }
    // Study is left unset, so a value found there later must come from the editor.
    void paper()
    {
        insert(QStringLiteral("A008A001"), {{QStringLiteral("A0100"), kPerson}, {QStringLiteral("id"), 100}});
    }
    // Every required box of the title editor filled in, the numbers well formed.
    static void fillRequired(ApplicantEditor& editor)
    {
        // Puts text straight into the boxes without the picker, since the exit check needs them to
        // be non-blank.
        for (int code : {5, 6, 7, 8, 16})
            editor.Text2.value(code)->setText(QStringLiteral("已选"));
        editor.Text1.value(0)->setText(QStringLiteral("刘晓燕"));
        editor.Text1.value(1)->setText(QStringLiteral("1978-03-12"));
        editor.Text1.value(2)->setText(QStringLiteral("370102197803120021"));
    }
};
ZCPS_ON_BOTH_ENGINES(ExitChecksTest);

// The two modes share the paper rule and the copying of the subject, but the applicant's own mode
// goes on to ask whether to leave.
TEST_P(ExitChecksTest, a_senior_applicant_without_a_paper_is_kept_and_with_one_gets_the_subject_copied)
{
    person(QStringLiteral("01"));
    auto editor = load(QStringLiteral("A001"), 2);
    EXPECT_FALSE(editor->close());
    ASSERT_EQ(m_ui.calls().size(), 1u);
    const auto refusal = m_ui.lastMessage();
    EXPECT_EQ(refusal.text, kNoPaper);
    EXPECT_EQ(refusal.title, QStringLiteral("提示"));
    EXPECT_EQ(refusal.icon, ui::Icon::Information);
    EXPECT_EQ(refusal.buttons, ui::Buttons::Ok);

    paper();
    m_ui.clearCalls();
    // The subject is copied before the question is asked, so Study already holds 0601 although
    // Cancel keeps the window open.
    m_ui.expectMessage(ui::Button::Cancel);
    EXPECT_FALSE(editor->close());
    EXPECT_EQ(scalar(QStringLiteral("select Study from A008A001")).toString(), QStringLiteral("0601"));
    ASSERT_EQ(m_ui.calls().size(), 1u); // Cancel: no required field is checked
    const auto question = m_ui.lastMessage();
    EXPECT_EQ(question.text, kLeave);
    EXPECT_EQ(question.title, QStringLiteral("退出"));
    EXPECT_EQ(question.icon, ui::Icon::Question);
    EXPECT_EQ(question.buttons, ui::Buttons::OkCancel);

    // Management mode: the paper rule alone.
    connection().execute(QStringLiteral("update A008A001 set Study=null"));
    m_ui.clearCalls();
    // Study was reset to null above, so finding 0601 again proves that this second editor copied
    // it. No answer is queued, because in this mode the window closes without a question.
    auto managed = load(QStringLiteral("A001"), 1, kPerson, QStringLiteral("0101"));
    EXPECT_TRUE(managed->close());
    EXPECT_TRUE(m_ui.calls().empty());
    EXPECT_EQ(scalar(QStringLiteral("select Study from A008A001")).toString(), QStringLiteral("0601"));
}

TEST_P(ExitChecksTest, the_first_blank_required_code_box_in_array_order_is_named_before_any_other_check)
{
    person(QStringLiteral("02"));
    // A bad number stored earlier (typed text would be checked as the window closes) comes later.
    connection().execute(QStringLiteral("update A001A001 set A0177='12'"));
    auto editor = load(QStringLiteral("A001"), 2);
    ASSERT_EQ(editor->Text1.value(2)->text(), QStringLiteral("12"));
    // No comes first because it keeps the window open, so the same editor can be closed again with
    // Yes.
    for (const ui::Button answer : {ui::Button::No, ui::Button::Yes}) {
        m_ui.clearCalls();
        // Two questions are expected: Ok to leaving, then the answer about the blank field. The
        // count of two shows that the other blank boxes and the bad identity number are not asked
        // about, even after Yes.
        m_ui.expectMessage(ui::Button::Ok);
        m_ui.expectMessage(answer);
        EXPECT_EQ(editor->close(), answer == ui::Button::Yes);
        ASSERT_EQ(m_ui.calls().size(), 2u);
        // Text2_6 (on the last page) comes before Text2_7 (地区), which stands first on the first page.
        EXPECT_EQ(m_ui.lastMessage().text,
                  QStringLiteral("必填指标【拟申报资格】信息没有填写完整，是否退出系统（Y/N）？"));
        EXPECT_EQ(m_ui.lastMessage().defaultButton, ui::Button::No);
    }
}

TEST_P(ExitChecksTest, a_complete_application_closes_after_the_question_and_a_blank_required_combo_is_named)
{
    auto complete = load(QStringLiteral("A001"), 2);
    // With the required boxes filled, the question about leaving is the single message and its Ok
    // closes the window.
    fillRequired(*complete);
    m_ui.expectMessage(ui::Button::Ok);
    EXPECT_TRUE(complete->close());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kLeave});

    // The grade field becomes required before the second editor loads. fillRequired does not touch
    // the combo box, so it is the one blank required field left.
    connection().execute(
        QStringLiteral("update sr_BuiltItem set \"NotNull\"='1' where FieldName='C0127' and TypeID='A001'"));
    auto editor = load(QStringLiteral("A001"), 2);
    fillRequired(*editor);
    m_ui.clearCalls();
    m_ui.expectMessage(ui::Button::Ok);
    m_ui.expectMessage(ui::Button::No);
    EXPECT_FALSE(editor->close());
    EXPECT_EQ(m_ui.lastMessage().text,
              QStringLiteral("必填指标【论文评价等级】信息没有填写完整，是否退出系统（Y/N）？"));
}

TEST_P(ExitChecksTest, an_error_inside_the_checks_is_reported_and_the_window_closes)
{
    person(QStringLiteral("01"));
    auto editor = load(QStringLiteral("A001"), 2);
    // The table is dropped after loading, so the failure happens inside the paper check. A level
    // 01 applicant without a paper would normally be kept in the window, but an error here is
    // reported and the window closes without the question about leaving.
    connection().execute(QStringLiteral("drop table A008A001"));
    EXPECT_TRUE(editor->close());
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("错误提示"));
    EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Critical);
}

} // namespace
} // namespace zcps::records::test
