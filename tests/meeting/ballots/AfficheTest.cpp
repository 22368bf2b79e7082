/*
 * Drives the notice window through its toolbar keys and checks the text it builds, the file it
 * saves and the messages it shows. The fixture stores a small unit tree and three candidates of
 * one school, two of them passed. The window picks people by the code set in its picker box, not
 * by the text shown there. ScriptedUi takes the place of message boxes and file dialogs, so each
 * save is preceded by the answer its dialog will get.
 */
#include "meeting/notices/Frm_Affiche.h"
#include "ScriptedUi.h"
#include "startup/CodePickerBox.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QFile>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextEdit>

using namespace zcps;
using namespace zcps::test;
using meeting::Frm_Affiche;

namespace {

class AfficheTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to stop by
        // itself before it uses the connection.
        if (IsSkipped())
            return;
        db::Connection& c = m_session.MainConnection;
        // The notice is grouped by the units below a top unit, so the school 0101 needs its parent
        // 01, which hangs under the root UN.
        insertRow(c, QStringLiteral("sr_PS_Department"),
                  {{"CodeID", "UN"}, {"Code", "01"}, {"Description", "教育局"}, {"PPtr", "UN"}});
        insertRow(c, QStringLiteral("sr_PS_Department"),
                  {{"CodeID", "UN"}, {"Code", "0101"}, {"Description", "一中"}, {"PPtr", "01"}});
        int id = 0;
        // Result 01 is a pass: the first and third person belong in the notice, the second with 02
        // does not.
        for (const auto& [name, result] : {std::pair{"甲", "01"}, {"乙", "02"}, {"丙", "01"}}) {
            ++id;
            insertRow(c, QStringLiteral("A001A001"),
                      {{"A0100", QStringLiteral("P%1").arg(id)},
                       {"id", id},
                       {"B0110", "0101"},
                       {"A0101", name},
                       {"C0143", "0101"},
                       {"C0149", result}});
        }
    }
};

TEST_P(AfficheTest, TitleNoticeListsThePassedAndSavesAsRtf)
{
    ScriptedUi ui;
    Frm_Affiche w(m_session, panel::Evaluation::Title);
    w.show();
    // Old text put in first, to show that a refused build leaves the notice alone.
    w.Rich->setPlainText(QStringLiteral("旧"));
    w.Toolbar1_ButtonClick(QStringLiteral("shengcheng"));
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("资格没有设置！"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("生成公示信息"));
    EXPECT_EQ(w.Rich->toPlainText(), QStringLiteral("旧"));

    w.txt_zg->setCodes(QStringLiteral("中学高级教师"), QStringLiteral("0101"));
    // The second run must replace the text of the first; if it appended, there would be more than
    // five lines.
    for (int run = 0; run < 2; ++run) {
        w.Toolbar1_ButtonClick(QStringLiteral("shengcheng"));
        const QStringList lines = w.Rich->toPlainText().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines.at(0), QStringLiteral("附："));
        EXPECT_EQ(lines.at(3), QStringLiteral("一中（2人）"));
        // The unit column is 35 wide and a Chinese character counts as 2, so the two characters of
        // the unit leave 31 blanks. Each name fills 8 columns: one character and 6 blanks.
        EXPECT_EQ(lines.at(4), QStringLiteral("一中") + QString(31, QLatin1Char(' ')) +
                                   QStringLiteral("甲      丙      "));
        EXPECT_FALSE(w.PicBar->isVisible());
        // Progress moves one step per group, and there is one group.
        EXPECT_EQ(w.PBar->value(), 1);
    }
    // Blocks count from zero, so this is the heading under the first line. The mask drops the
    // vertical part of the alignment before the comparison.
    const QTextBlock title = w.Rich->document()->findBlockByNumber(1);
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(title.begin().fragment().charFormat().fontPointSize(), 22);

    // No file name means the dialog was cancelled; the name and filter it proposed are still
    // recorded.
    ui.expectFile(std::nullopt);
    w.Toolbar1_ButtonClick(QStringLiteral("Save"));
    const auto dialog = ui.callsOf(ScriptedUi::Call::Kind::File).at(0).file;
    EXPECT_EQ(dialog.proposedName,
              QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("公示信息"));
    EXPECT_EQ(dialog.filter, QStringLiteral("文件(*.RTF)|*.RTF"));

    // The name has no extension and is read back unchanged, so the window must not add one.
    const QString path = test::programFolder() + QStringLiteral("/公示信息");
    ui.expectFile(path);
    w.Toolbar1_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("保存成功！"));
    EXPECT_TRUE(readFile(path).startsWith("{\\rtf1"));

    // The folder does not exist, so the file cannot be opened for writing and the save has to
    // report it.
    ui.expectFile(test::programFolder() + QStringLiteral("/no/such/folder/x.rtf"));
    w.Toolbar1_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("错误提示"));

    // A text typed without a pick has no code: nobody passes, the notice empties.
    w.txt_zg->setCodes(QStringLiteral("中学高级教师"), {});
    w.Toolbar1_ButtonClick(QStringLiteral("shengcheng"));
    EXPECT_TRUE(w.Rich->toPlainText().isEmpty());
}

TEST_P(AfficheTest, MeritNoticeGroupsBySubjectFirst)
{
    ScriptedUi ui;
    Frm_Affiche w(m_session, panel::Evaluation::Merit);
    // The merit side starts with this choice set and uses its own object name and its own wording
    // when nothing is picked.
    EXPECT_TRUE(w.Option2->isChecked());
    EXPECT_EQ(w.objectName(), QStringLiteral("Frm_ZCPY_Affiche"));
    w.Toolbar1_ButtonClick(QStringLiteral("shengcheng"));
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("称号没有设置！"));
}

ZCPS_ON_BOTH_ENGINES(AfficheTest);

} // namespace
