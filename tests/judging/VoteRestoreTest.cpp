/*
 * Checks how a backup file is turned back into a judge's votes, when the automatic save falls due,
 * and how its interval is typed in. The restore tests write the file at the shared backup path,
 * run it through one helper with a fixed panel, password and candidate set, and look at the
 * outcome, the skipped count and the dictionary, which is changed in place. Replace mode rebuilds
 * the dictionary from the file; Update mode changes just the votes already held.
 */
#include "judging/VoteRestore.h"

#include "app/Session.h"
#include "judging/AutoSaveCountdown.h"
#include "judging/Frm_PS_Delay.h"
#include "judging/VoteFile.h"
#include "ScriptedUi.h"
#include "TestSupport.h"
#include "VoteLines.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace zcps::judging {
namespace {

using test::line;
using test::writeFile;

// The restore tells this judge's records by their password, so this has to equal the default
// password of line(), or the records built with it would be skipped.
const QString kPassword = QStringLiteral("0001");
const QSet<QString> kCandidates{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

// The judge's votes after the first fill: A agree, B disagree, C abstain.
VoteDictionary filled()
{
    VoteDictionary votes;
    votes.addIfMissing(QStringLiteral("A"), vote::kAgree);
    votes.addIfMissing(QStringLiteral("B"), vote::kDisagree);
    votes.addIfMissing(QStringLiteral("C"), vote::kAbstain);
    return votes;
}

VoteRestore::Result restore(VoteDictionary& votes, VoteRestore::Mode mode = VoteRestore::Mode::Replace)
{
    return VoteRestore::restore(VoteFile::backupPath(), 1, kPassword, kCandidates, mode, votes);
}

TEST(VoteRestoreTest, a_backup_restored_keeps_every_vote)
{
    const VoteDictionary before = filled();
    ASSERT_FALSE(VoteFile::write(VoteFile::backupPath(), VoteFile::recordsOf(before, 1, kPassword)));
    for (const auto mode : {VoteRestore::Mode::Replace, VoteRestore::Mode::Update}) {
        // The two changes alter values and leave every key held, so Update can reach them all and
        // both modes must end at the same list.
        VoteDictionary votes = filled();
        votes.replace(QStringLiteral("A"), vote::kAbstain);
        votes.replace(QStringLiteral("C"), vote::kAgree);
        const VoteRestore::Result result = restore(votes, mode);
        EXPECT_EQ(result.outcome, VoteRestore::Outcome::Restored);
        EXPECT_EQ(result.skipped, 0);
        EXPECT_EQ(votes.votes(), before.votes());
    }
    EXPECT_EQ(VoteRestore::successText(0), QStringLiteral("数据恢复成功！"));
}

TEST(VoteRestoreTest, a_failed_restore_changes_no_vote)
{
    // Several files start with a valid "2" for A, whose vote in filled() is agree. A restore that
    // applied records as it read them would leave A at disagree when the later record fails.
    struct Case
    {
        const char* what;
        QByteArray file; // empty: no file at all
        VoteRestore::Outcome outcome;
        const char* message;
    } cases[] = {
        {"missing", {}, VoteRestore::Outcome::NotFound, ""},
        {"cut", line("1", "A", "2") + "\"1\",\"B\",\"3\"\r\n", VoteRestore::Outcome::Failed,
         "系统发现错误!62输入超出文件尾"},
        {"result 0", line("1", "A", "2") + line("1", "B", "0"), VoteRestore::Outcome::Failed,
         "系统发现错误!13投票结果不正确：B"},
        {"result 4", line("1", "A", "4"), VoteRestore::Outcome::Failed, "系统发现错误!13投票结果不正确：A"},
        {"not a number", line("1", "A", "x"), VoteRestore::Outcome::Failed,
         "系统发现错误!13投票结果不正确：A"},
        {"twice", line("1", "A", "2") + line("1", "A", "3"), VoteRestore::Outcome::Failed,
         "系统发现错误!457参评人员重复：A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The path is shared, so a file left by an earlier test would otherwise be found in the
        // "missing" case.
        QFile::remove(VoteFile::backupPath());
        if (!c.file.isEmpty())
            writeFile(VoteFile::backupPath(), c.file);
        VoteDictionary votes = filled();
        const VoteRestore::Result result = restore(votes);
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome == VoteRestore::Outcome::Failed) {
            EXPECT_EQ(VoteRestore::failureText(result), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(votes.votes(), filled().votes());
    }
}

TEST(VoteRestoreTest, skips_and_counts_records_not_of_this_judge_panel_or_candidates)
{
    writeFile(VoteFile::backupPath(), line("2", "A", "3") +             // another panel
                                          line("1", "A", "3", "0002") + // another judge
                                          line("1", "X", "3") +         // not a candidate
                                          line("1", "a", "3") +         // person ids compare exactly
                                          line("1", "B", "3"));
    VoteDictionary votes = filled();
    const VoteRestore::Result replaced = restore(votes);
    // Four of the five records each miss in one respect. Skipping them is not an error, and the
    // fifth is still restored.
    EXPECT_EQ(replaced.skipped, 4);
    // The title side's restore replaces the votes: the others fall back when the grid is refilled.
    EXPECT_EQ(votes.votes(), (QList<Vote>{{QStringLiteral("B"), vote::kAbstain}}));
    EXPECT_EQ(VoteRestore::successText(replaced.skipped),
              QStringLiteral("数据恢复成功！\n已跳过4条不属于本评审会、本评委或非参评人员的记录"));

    // The merit side's only changes the votes it holds; a candidate twice takes the later vote.
    writeFile(VoteFile::backupPath(), line("1", "B", "3") + line("1", "C", "1") + line("1", "B", "1"));
    VoteDictionary merit;
    merit.addIfMissing(QStringLiteral("B"), vote::kDisagree);
    // C is a candidate, so its record is skipped here because merit holds no vote for it. B goes
    // from disagree to abstain by "3" and then to agree by "1"; the same repetition makes a
    // Replace restore fail.
    const VoteRestore::Result updated = restore(merit, VoteRestore::Mode::Update);
    EXPECT_EQ(updated.outcome, VoteRestore::Outcome::Restored);
    EXPECT_EQ(updated.skipped, 1); // C has no vote yet
    EXPECT_EQ(merit.votes(), (QList<Vote>{{QStringLiteral("B"), vote::kAgree}}));
}

TEST(AutoSaveCountdownTest, saves_on_the_tick_that_finds_the_count_run_out)
{
    int delay = AutoSaveCountdown::kDefaultMinutes;
    // Starts at 1 to include the call that ends the loop: five ticks return false and the sixth
    // returns true. tick takes delay by reference and keeps its count there.
    int ticks = 1;
    while (!AutoSaveCountdown::tick(delay))
        ++ticks;
    EXPECT_EQ(ticks, 6);
    EXPECT_TRUE(AutoSaveCountdown::tick(delay)); // until a save sets the count again
    // Date and time parts are written without leading zeros: 14:05 becomes 14-5 and midnight 0-0.
    EXPECT_EQ(AutoSaveCountdown::filePath(QDateTime(QDate(2009, 7, 21), QTime(14, 5))),
              programPath(QStringLiteral("2009-7-21-14-5.txt")));
    EXPECT_EQ(AutoSaveCountdown::filePath(QDateTime(QDate(2010, 11, 2), QTime(0, 0))),
              programPath(QStringLiteral("2010-11-2-0-0.txt")));
}

TEST(Frm_PS_DelayTest, checks_the_typed_interval)
{
    // Text that is not a plain number, "1e3" included, gets one message, a value above 32767
    // another and one below 1 a third. "0.5" is told of the minimum, so that test comes before the
    // one for a decimal point, which turns down even "7." although its value is whole.
    struct Case
    {
        const char* text;
        std::optional<int> minutes;
        const char* message;
        const char* title;
    } cases[] = {
        {"abc", {}, "请正确输入信息，只能输入整数数字！", "系统提示"},
        {"", {}, "请正确输入信息，只能输入整数数字！", "系统提示"},
        {"1.2.3", {}, "请正确输入信息，只能输入整数数字！", "系统提示"},
        {"1e3", {}, "请正确输入信息，只能输入整数数字！", "系统提示"},
        {"32768", {}, "数据超出有效范围，请重新输入！", "提示"},
        {"99999999999999999999", {}, "数据超出有效范围，请重新输入！", "提示"},
        {"0", {}, "最小值设置为1分钟!", "提示"},
        {"-3", {}, "最小值设置为1分钟!", "提示"},
        {"0.5", {}, "最小值设置为1分钟!", "提示"},
        {"2.5", {}, "请正确输入信息！", "系统提示"},
        {"7.", {}, "请正确输入信息！", "系统提示"},
        {"1", 1, "", ""},
        {"32767", 32767, "", ""},
        {"+12", 12, "", ""},
        {" 8 ", 8, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Frm_PS_Delay::Check check = Frm_PS_Delay::checkInterval(QString::fromUtf8(c.text));
        EXPECT_EQ(check.minutes, c.minutes);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
        EXPECT_EQ(check.title, QString::fromUtf8(c.title));
    }
}

TEST(Frm_PS_DelayTest, takes_the_interval_only_when_set)
{
    test::ScriptedUi ui;
    Frm_PS_Delay dialog(5);
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("5"));
    dialog.Text1->setText(QStringLiteral("0"));
    dialog.Command1->click();
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("最小值设置为1分钟!"));
    EXPECT_EQ(ui.lastMessage().icon, ui::Icon::Information);
    // A QDialog starts with the result Rejected, so this shows that the refused "0" did not accept
    // the dialog. intUdelay keeps the constructor's 5, and the same dialog can be tried again with
    // 9.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.intUdelay, 5);
    dialog.Text1->setText(QStringLiteral("9"));
    dialog.Command1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.intUdelay, 9);
}

} // namespace
} // namespace zcps::judging
