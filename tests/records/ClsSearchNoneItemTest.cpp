/*
 * Checks the questions put to a user who leaves the entry window with missing or malformed data.
 * Number rules are tested straight through the static numberQuestion, which needs neither window
 * nor database. The remaining tests build a small form by hand, run SearchNotFillInField over it
 * and read back from the scripted ui what was asked. A true result means the user may leave, and
 * false keeps the window open. Answers have to be scripted before the search runs, because the
 * question is asked inside it.
 */
#include "records/ClsSearchNoneItem.h"

#include "EditorFixture.h"
#include "grid/SpreadGrid.h"

#include <QComboBox>
#include <QLineEdit>

namespace zcps::records::test {
namespace {

const QString kPerson = QStringLiteral("EC6CBFED-54FD-5B84-A94E-0FBC9A2F9E6E");
const QString kOther = QStringLiteral("0B1F6C53-3E2A-4C55-9E1D-7A3A4E2B9C10");

const QString kIdLength = QStringLiteral("身份证号码长度不正确，是否继续退出系统（Y/N）？");
const QString kCertLength = QStringLiteral("教师资格证书号码长度不正确，是否继续退出系统（Y/N）？");
// Puts the offending character between the brackets, so a case can state exactly which character
// should be named.
QString idChar(const QString& c)
{
    return QStringLiteral("【身份证号码】输入信息不规范，存在非法字符【") + c +
           QStringLiteral("】，是否继续退出系统（Y/N）？");
}
QString certChar(const QString& c)
{
    return QStringLiteral("【教师资格证书号码】输入信息不正确，存在非法字符【") + c +
           QStringLiteral("】，是否继续退出系统（Y/N）？");
}

TEST(ClsSearchNoneItem, asks_the_question_each_identity_and_certificate_number_raises)
{
    // Length is judged before characters: three blanks raise the length question, while a blank
    // inside 18 characters is named as illegal. An identity number has 15 or 18 characters, and X
    // or x is accepted as the last of 18 but refused as the 17th. The full-width １ is refused
    // although Unicode counts it as a digit. A certificate number has 17 digits and takes no X,
    // even at the end. Empty text raises nothing here, and A0101 has no number rule.
    const struct
    {
        const char* field;
        QString text;
        QString question; // empty: well formed
    } cases[] = {
        {"A0177", QString(), {}},
        {"A0177", QStringLiteral("370102197803120021"), {}},
        {"A0177", QStringLiteral("370102780312002"), {}},
        {"A0177", QStringLiteral("37010219780312002X"), {}},
        {"A0177", QStringLiteral("37010219780312002x"), {}},
        {"A0177", QStringLiteral("3701021978031200X1"), idChar(QStringLiteral("X"))},
        {"A0177", QStringLiteral("37010219780312002"), kIdLength},
        {"A0177", QStringLiteral("3701021978031200211"), kIdLength},
        {"A0177", QStringLiteral("   "), kIdLength},
        {"A0177", QStringLiteral("37010 197803120021"), idChar(QStringLiteral(" "))},
        {"A0177", QStringLiteral("37010219780312002１"), idChar(QStringLiteral("１"))},
        {"C0121", QStringLiteral("20013700121000123"), {}},
        {"C0121", QStringLiteral("2001370012100012"), kCertLength},
        {"C0121", QStringLiteral("2001370012A000123"), certChar(QStringLiteral("A"))},
        {"C0121", QStringLiteral("2001370012100012X"), certChar(QStringLiteral("X"))},
        {"C0121", QString(), {}},
        {"A0101", QStringLiteral("12"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field + std::string(" ") + c.text.toStdString());
        EXPECT_EQ(ClsSearchNoneItem::numberQuestion(QString::fromLatin1(c.field), c.text), c.question);
    }
}

// A window made in code: boxes and a grid carrying binding tags, in creation order.
class SearchTest : public EditorTest
{
protected:
    // The form is the parent, so it owns the box, and creation order becomes child order. Tests
    // rely on that order to decide which question comes first.
    QLineEdit* box(const QString& tag, const QString& text = {})
    {
        auto* box = new QLineEdit(text, &m_form);
        BindingTag::set(box, tag);
        return box;
    }
    void gridOf(const QString& tag)
    {
        auto* grid = new grid::SpreadGrid(&m_form);
        BindingTag::set(grid, tag);
    }
    // Makes a new checker for each call, so nothing carries over between searches. The form and
    // the person must be set before the search, which reads the field definitions of type A001.
    bool search(const QString& personId = kPerson)
    {
        ClsSearchNoneItem check(m_session);
        check.UForm = &m_form;
        check.UA0100 = personId;
        return check.SearchNotFillInField(QStringLiteral("A001"));
    }
    // Marks an existing field definition as required. A set or field name that matches no row
    // changes nothing and raises no error, so a misspelt name would leave the field optional.
    void require(const QString& setId, const QString& field)
    {
        connection().execute(
            QStringLiteral(
                "update sr_BuiltItem set \"NotNull\"='1' where SetID=? and FieldName=? and TypeID='A001'"),
            {setId, field});
    }

    QWidget m_form;
};
ZCPS_ON_BOTH_ENGINES(SearchTest);

TEST_P(SearchTest, the_first_question_ends_the_walk_with_its_answer)
{
    // Four characters are too short for an identity number, so this first box raises the length
    // question. The blank A0101 box after it would raise one of its own, so a single recorded call
    // proves that the walk stops at the first question, even when the answer is Yes.
    box(QStringLiteral("A001:A0177:"), QStringLiteral("1234"));
    box(QStringLiteral("A001:A0101:"));
    for (const ui::Button answer : {ui::Button::Yes, ui::Button::No}) {
        // Forgets the previous round's calls, otherwise the count of one below would fail on the
        // second answer.
        m_ui.clearCalls();
        m_ui.expectMessage(answer);
        EXPECT_EQ(search(), answer == ui::Button::Yes);
        ASSERT_EQ(m_ui.calls().size(), 1u);
        const auto q = m_ui.lastMessage();
        EXPECT_EQ(q.text, kIdLength);
        EXPECT_EQ(q.title, QStringLiteral("提示"));
        EXPECT_EQ(q.icon, ui::Icon::None);
        EXPECT_EQ(q.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(q.defaultButton, ui::Button::No);
    }
}

TEST_P(SearchTest, a_blank_required_box_is_asked_about_and_other_controls_are_not)
{
    // Untagged controls, combo boxes, memo sets and fields that are not required pass.
    new QLineEdit(&m_form);
    auto* combo = new QComboBox(&m_form);
    BindingTag::set(combo, QStringLiteral("A001:A0107:AX"));
    box(QStringLiteral("A003::"));
    box(QStringLiteral("A001:C0121:"));
    box(QStringLiteral("A001:A0177:"), QStringLiteral("370102197803120021"));
    EXPECT_TRUE(search());
    EXPECT_TRUE(m_ui.calls().empty());

    // Two blanks count as not filled in. The controls made above stay on the form and still raise
    // nothing, so this box is the one being asked about.
    box(QStringLiteral("A001:A0101:"), QStringLiteral("  "));
    m_ui.expectMessage(ui::Button::No);
    EXPECT_FALSE(search());
    const auto q = m_ui.lastMessage();
    EXPECT_EQ(q.text, QStringLiteral("必填指标【姓名】信息没有填写完整，是否退出系统（Y/N）？"));
    EXPECT_TRUE(q.title.isEmpty()); // the application's title
    EXPECT_EQ(q.icon, ui::Icon::Question);
    EXPECT_EQ(q.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(q.defaultButton, ui::Button::No);
}

// A grid is judged by the rows in the database, not by its cells: no row is ever put into the grid
// itself. One unfilled required column is enough to raise the question, which names the whole set
// instead of the field.
TEST_P(SearchTest, a_grid_set_is_judged_by_the_edited_persons_stored_rows)
{
    require(QStringLiteral("A004"), QStringLiteral("C0403")); // text
    require(QStringLiteral("A004"), QStringLiteral("C0404")); // number
    gridOf(QStringLiteral("A004::"));
    const auto row = [&](const QString& person, const QVariant& name, const QVariant& pupils) {
        insert(QStringLiteral("A004A001"), {{QStringLiteral("A0100"), person},
                                            {QStringLiteral("C0403"), name},
                                            {QStringLiteral("C0404"), pupils}});
    };
    // The first row is complete for kPerson. The second has both required columns null and would
    // raise the question if rows were not filtered by person.
    row(kPerson, QStringLiteral("高一语文"), 45);
    row(kOther, QVariant(), QVariant()); // another person's rows are not this person's business
    EXPECT_TRUE(search());
    EXPECT_TRUE(m_ui.calls().empty());

    const struct
    {
        QVariant name, pupils;
    } incomplete[] = {{QStringLiteral(""), 30}, {QStringLiteral("高二语文"), QVariant()}};
    // An empty string in the text column and a null in the number column each count as unfilled.
    // Just kPerson's row is replaced in each round, so the other person's incomplete row stays in
    // the table throughout.
    for (const auto& c : incomplete) {
        connection().execute(QStringLiteral("delete from A004A001 where A0100=?"), {kPerson});
        row(kPerson, c.name, c.pupils);
        m_ui.clearCalls();
        m_ui.expectMessage(ui::Button::Yes);
        EXPECT_TRUE(search());
        ASSERT_EQ(m_ui.calls().size(), 1u);
        const auto q = m_ui.lastMessage();
        EXPECT_EQ(
            q.text,
            QStringLiteral("必填子集【任现职以来完成教育教学情况】信息没有填写完整，是否退出系统（Y/N）？"));
        EXPECT_TRUE(q.title.isEmpty());
        EXPECT_EQ(q.icon, ui::Icon::Question);
        EXPECT_EQ(q.defaultButton, ui::Button::No);
    }
}

} // namespace
} // namespace zcps::records::test
