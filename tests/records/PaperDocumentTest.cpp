/*
 * Checks how the applicant editor attaches a Word document to a person's row in A008A001, from the
 * level check ahead of the file dialog to the stored bytes and name. The tests write the basic row
 * with person(), load the editor, then let attach() script the dialog's answer and click Command5.
 * Results are read back with stored(), straight from the database and not through the editor. A
 * failed upload must leave the document, its name and the text field as they were.
 */
#include "EditorFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace zcps::records::test {
namespace {

const QString kPerson = QStringLiteral("EC6CBFED-54FD-5B84-A94E-0FBC9A2F9E6E");

class PaperDocumentTest : public EditorTest
{
protected:
    void person(const QVariant& level)
    {
        // C0141 holds the level that decides whether Command5 opens the dialog: "01" opens it,
        // "02" brings only a message.
        insert(QStringLiteral("A001A001"), {{QStringLiteral("A0100"), kPerson},
                                            {QStringLiteral("B0110"), QStringLiteral("666")},
                                            {QStringLiteral("C0141"), level}});
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(zcps::test::programFolder()).filePath(name);
        // The QFile closes when it goes out of scope at the return, so the bytes are on disk
        // before the editor opens the path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    void attach(ApplicantEditor& editor, const QString& path)
    {
        // The answer has to be scripted before the click, because the dialog is asked for while
        // click() runs.
        m_ui.expectFile(path);
        editor.button(QStringLiteral("Command5"))->click();
    }
    QVariant stored(const QString& column)
    {
        // A column name cannot be a bound parameter, so it is spliced into the text, while the
        // person key is bound.
        return scalar(QStringLiteral("select %1 from A008A001 where A0100=?").arg(column), {kPerson});
    }
};
ZCPS_ON_BOTH_ENGINES(PaperDocumentTest);

TEST_P(PaperDocumentTest, only_a_senior_applicant_gets_the_file_dialog)
{
    const struct
    {
        QVariant level; // invalid: no basic-data row
        QString text;
    } cases[] = {
        {QVariant(),
         QStringLiteral("请在【申报情况信息】中填写“申报等级”！参评高级职称人员可添加论文信息。")},
        {QStringLiteral("02"), QStringLiteral("只有参评高级职称人员才可添加论文信息。")},
    };
    // The order of the cases matters: a row written by person() stays for the rest of the test, so
    // the case without a row has to come first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        if (c.level.isValid())
            person(c.level);
        auto editor = load(QStringLiteral("A001"), 2);
        m_ui.clearCalls();
        editor->button(QStringLiteral("Command5"))->click();
        // A single call means the message came alone and no file dialog was opened.
        ASSERT_EQ(m_ui.calls().size(), 1u);
        EXPECT_EQ(m_ui.lastMessage().text, c.text);
        EXPECT_EQ(m_ui.lastMessage().title, QStringLiteral("系统提示"));
        EXPECT_EQ(m_ui.lastMessage().icon, ui::Icon::Information);
        EXPECT_EQ(count(QStringLiteral("A008A001")), 0);
    }
}

TEST_P(PaperDocumentTest, the_file_is_stored_byte_for_byte_and_replaced_in_the_same_row)
{
    person(QStringLiteral("01"));
    auto editor = load(QStringLiteral("A001"), 2);
    QByteArray first;
    // 768 bytes, with each byte value three times, so a cut at a zero byte or a converted line
    // ending would show in the comparison.
    for (int i = 0; i < 3 * 256; ++i)
        first.append(char(i % 256));
    attach(*editor, writeFile(QStringLiteral("论文 初稿.doc"), first));

    const auto dialog = m_ui.callsOf(ScriptedUi::Call::Kind::File);
    ASSERT_EQ(dialog.size(), 1u);
    EXPECT_EQ(dialog[0].file.title, QStringLiteral("选择文件"));
    EXPECT_EQ(dialog[0].file.filter, QStringLiteral("Word文件(*.doc)|*.doc"));
    EXPECT_EQ(dialog[0].file.defaultSuffix, QStringLiteral("doc"));
    EXPECT_EQ(stored(QStringLiteral("A0801")).toByteArray(), first);
    EXPECT_EQ(stored(QStringLiteral("C0802")).toString(), QStringLiteral("论文 初稿.doc"));
    EXPECT_EQ(stored(QStringLiteral("B0110")).toString(), QStringLiteral("666"));
    EXPECT_EQ(stored(QStringLiteral("id")).toInt(), 100);
    EXPECT_EQ(editor->Text1.value(14)->text(), QStringLiteral("论文 初稿.doc"));
    // The upload leaves no trace in the editor's shared editing state: no set becomes current and
    // no recordset stays open.
    EXPECT_TRUE(editor->CurrentSetID.isEmpty());
    EXPECT_FALSE(editor->EditRecordset.isOpen());

    const QByteArray second("PK\x03\x04 second", 13);
    attach(*editor, writeFile(QStringLiteral("定稿.doc"), second));
    EXPECT_EQ(count(QStringLiteral("A008A001")), 1);
    EXPECT_EQ(stored(QStringLiteral("A0801")).toByteArray(), second);
    EXPECT_EQ(stored(QStringLiteral("C0802")).toString(), QStringLiteral("定稿.doc"));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_P(PaperDocumentTest, an_unreadable_file_keeps_the_older_paper_and_its_name)
{
    person(QStringLiteral("01"));
    auto editor = load(QStringLiteral("A001"), 2);
    const QByteArray older("older paper");
    attach(*editor, writeFile(QStringLiteral("旧.doc"), older));

    // The dialog hands back a path where no file was written, so the failure comes on reading,
    // after the choice was made.
    attach(*editor, QDir(zcps::test::programFolder()).filePath(QStringLiteral("不存在.doc")));
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(m_ui.lastMessage().text.contains(QStringLiteral("\n数据导入错误！")));
    EXPECT_TRUE(m_ui.lastMessage().title.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("A0801")).toByteArray(), older);
    EXPECT_EQ(stored(QStringLiteral("C0802")).toString(), QStringLiteral("旧.doc"));
    EXPECT_EQ(editor->Text1.value(14)->text(), QStringLiteral("旧.doc"));
    EXPECT_EQ(count(QStringLiteral("A008A001")), 1);

    // Nothing pending is left behind: the next field save writes only its own value.
    editor->Text1.value(0)->setText(QStringLiteral("刘晓燕"));
    EXPECT_TRUE(editor->Text1_Validate(0));
    EXPECT_EQ(stored(QStringLiteral("A0801")).toByteArray(), older);
}

TEST_P(PaperDocumentTest, the_document_and_its_name_are_stored_together_or_not_at_all)
{
    person(QStringLiteral("01"));
    auto editor = load(QStringLiteral("A001"), 2);
    attach(*editor, writeFile(QStringLiteral("旧.doc"), QByteArray("older paper")));

    // The database refuses any change of the name: the new document must not go in without it.
    if (engine() == db::Engine::Sqlite) {
        // The trigger fires only for an update that names C0802, and it is created after the first
        // upload so that the older paper gets in. An update of A0801 alone would still pass, so a
        // document written apart from its name would show up in the checks below.
        connection().execute(QStringLiteral("create trigger refuse_name before update of C0802 on A008A001 "
                                            "begin select raise(abort, 'refused'); end"));
    } else {
        connection().execute(QStringLiteral("create or replace function zcps_refuse() returns trigger as $$ "
                                            "begin raise exception 'refused'; end $$ language plpgsql"));
        connection().execute(QStringLiteral("create trigger refuse_name before update of C0802 on A008A001 "
                                            "for each row execute function zcps_refuse()"));
    }
    attach(*editor, writeFile(QStringLiteral("新.doc"), QByteArray("newer paper")));
    EXPECT_TRUE(m_ui.lastMessage().text.contains(QStringLiteral("数据导入错误！")));
    EXPECT_EQ(stored(QStringLiteral("A0801")).toByteArray(), QByteArray("older paper"));
    EXPECT_EQ(stored(QStringLiteral("C0802")).toString(), QStringLiteral("旧.doc"));
    EXPECT_EQ(editor->Text1.value(14)->text(), QStringLiteral("旧.doc"));
}

} // namespace
} // namespace zcps::records::test
