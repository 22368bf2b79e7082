/*
 * Moves a judge's votes between the form's m_votes and vote files: manual backup, periodic
 * auto-save, restore into the form, and submission of a file's ballots. Each write builds its
 * records from m_votes, the panel id and the session's password; restore and submission pass on
 * the same identity so that a file's records can be matched to this judge. delay is the running
 * auto-save count and intUdelay the value it is reloaded with. In the menu handlers the title side
 * works with the fixed backup file and leaves Timer2 alone, while the merit side lets the user
 * choose a file and stops the timer first.
 */
#include "app/Session.h"
#include "grid/SpreadGrid.h"
#include "judging/AdminSubmit.h"
#include "judging/AutoSaveCountdown.h"
#include "judging/Frm_PS_Delay.h"
#include "judging/Frm_PS_RS_Pass.h"
#include "judging/JudgingForm.h"
#include "judging/VoteFile.h"
#include "judging/VoteRestore.h"
#include "ui/Ui.h"

#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace zcps::judging {

namespace {

const QString kSystemTitle = QStringLiteral("系统提示");

// The vote file to read: the title side's backup file; on the merit side the one the user chooses
// (nullopt when the dialog was cancelled).
ui::FileChoice voteFileOf(const panel::EvaluationKind& kind)
{
    if (kind.isTitle())
        return VoteFile::backupPath();
    ui::FileDialog dialog;
    dialog.mode = ui::FileDialog::Mode::Open;
    dialog.title = QStringLiteral("打开文件");
    dialog.filter = QStringLiteral("数据文件(*.TXT)|*.TXT");
    return ui::fileDialog(dialog);
}

// The code is put directly before the text; an empty one leaves the text alone after the heading,
// as for a judge without an account in SubmitVotesFromFile.
void showSystemError(const QString& code, const QString& text)
{
    ui::message(QStringLiteral("系统发现错误!") + code + text, QStringLiteral("系统提示！"),
                ui::Icon::Question);
}

// A missing list and an empty list both give an empty set, so a caller that must tell them apart
// has to test the optional itself.
QSet<QString> candidateIds(const std::optional<CandidateList>& candidates)
{
    QSet<QString> ids;
    if (candidates) {
        for (qsizetype row = 0; row < candidates->size(); ++row)
            ids.insert(candidates->a0100(row));
    }
    return ids;
}

} // namespace

void JudgingForm::startAutoSave()
{
    // The period and the running count start equal, so the first auto-save comes after a whole
    // period. Both are set even when there is no timer to start.
    intUdelay = AutoSaveCountdown::kDefaultMinutes;
    delay = AutoSaveCountdown::kDefaultMinutes;
    if (!Timer2)
        return;
    Timer2->setInterval(AutoSaveCountdown::kTickMs);
    Timer2->start();
}

void JudgingForm::menuBK_Click()
{
    if (kind().isTitle()) {
        SaveVotesToFile();
        return;
    }
    // No auto-save tick can arrive while the boxes of SaveVotesToFile are open. Stopping the timer
    // does not touch delay, so the count later goes on from where it stood.
    Timer2->stop();
    SaveVotesToFile();
    // A judge who has submitted keeps no auto-save after a manual backup.
    if (UWorkState.trimmed().toInt() != 1)
        Timer2->start();
}

void JudgingForm::SaveVotesToFile()
{
    if (!ui::askYesNo(QStringLiteral("确认保存投票数据吗？"), kSystemTitle))
        return;
    showWriting(true);
    // The result is kept until the writing display is off again, so neither message box opens on
    // top of it.
    const std::optional<FileError> error = writeBackupFile();
    showWriting(false);
    if (error) {
        ui::message(ui::errorWithLabels(QStringLiteral("投票数据保存失败！"), error->code, error->text),
                    kSystemTitle, ui::Icon::Critical);
        return;
    }
    ui::message(QStringLiteral("投票数据保存目录：") + QDir::toNativeSeparators(VoteFile::backupPath()),
                kSystemTitle, ui::Icon::Question);
}

// Uses the same recordsOf and write as the auto-save in Timer2_Timer, so both kinds of file have
// one format and can be read back the same way.
std::optional<FileError> JudgingForm::writeBackupFile()
{
    return VoteFile::write(VoteFile::backupPath(),
                           VoteFile::recordsOf(m_votes, usenateid, session().LoginPassword));
}

void JudgingForm::Menu_RES_Click()
{
    const bool title = kind().isTitle();
    if (!title)
        Timer2->stop();
    // The merit side's countdown goes on however the restore ends.
    const auto restart = qScopeGuard([&] {
        // title is declared before the guard and therefore still exists when the guard runs, which
        // is at every return below, a declined question or a cancelled file dialog included.
        if (!title)
            Timer2->start();
    });
    if (!ui::askYesNo(QStringLiteral("投票数据已经备份？确认要恢复投票数据吗？"), kSystemTitle))
        return;
    const ui::FileChoice path = voteFileOf(kind());
    if (!path)
        return;

    showWriting(true);
    // The grid stays hidden while m_votes is being changed and no longer matches its rows. It is
    // shown again before the outcome is looked at, so the early returns leave it visible.
    FpSp->hide();
    const VoteRestore::Result result =
        VoteRestore::restore(*path, usenateid, session().LoginPassword, candidateIds(m_candidates),
                             title ? VoteRestore::Mode::Replace : VoteRestore::Mode::Update, m_votes);
    showWriting(false);
    FpSp->show();
    switch (result.outcome) {
    case VoteRestore::Outcome::NotFound:
        ui::message(QStringLiteral("系统出现错误，确定投票数据已经备份！"), kSystemTitle, ui::Icon::Question);
        return;
    case VoteRestore::Outcome::Failed:
        showSystemError(result.errorCode, result.errorText);
        return;
    case VoteRestore::Outcome::Restored:
        break;
    }
    // Only a successful restore gets here. The grid is rebuilt first because
    // VoteGridFiller::counts() reads the grid's cells; counts taken before the refill would be
    // those of the old votes.
    refill(nullptr, 0);
    ShowVoteCounts();
    ui::message(VoteRestore::successText(result.skipped), kSystemTitle, ui::Icon::Question);
}

void JudgingForm::Timer2_Timer()
{
    // Most of the work is skipped until the countdown is due; delay is the only state carried from
    // one tick to the next.
    if (!AutoSaveCountdown::tick(delay))
        return;
    // The path is derived from the current time and not taken from backupPath(), which is left to
    // the manual backup.
    const std::optional<FileError> error =
        VoteFile::write(AutoSaveCountdown::filePath(QDateTime::currentDateTime()),
                        VoteFile::recordsOf(m_votes, usenateid, session().LoginPassword));
    if (!error) {
        // The count is reloaded only after a successful write, and this is the point where a
        // period changed in mnudelay_Click takes effect.
        delay = intUdelay;
        return;
    }
    // The count stays at 0, so the next tick tries again; no second box piles up over an unread one.
    const bool running = Timer2->isActive();
    // The box is shown with the timer stopped. It starts again only if it was running before, so a
    // timer stopped elsewhere is not revived by a failed save.
    Timer2->stop();
    ui::message(ui::errorNumberAndText(error->code, error->text), QStringLiteral("提示"), ui::Icon::Critical);
    if (running)
        Timer2->start();
}

void JudgingForm::mnudelay_Click()
{
    // Accepting changes the period but not the count under way: with delay at 4, a change from 10
    // to 20 lets the count go on from 4, and 20 applies after the next successful save.
    Frm_PS_Delay dialog(intUdelay, this);
    if (ui::runDialog(dialog) == QDialog::Accepted)
        intUdelay = dialog.intUdelay;
}

void JudgingForm::menuRD_Click()
{
    SubmitVotesFromFile();
}

// Submits the ballots of a vote file, not the votes in m_votes. The access code, the confirmation,
// the file choice and the check of the file come in this order, and each can end the attempt
// before submit() is reached.
void JudgingForm::SubmitVotesFromFile()
{
    const bool title = kind().isTitle();
    Frm_PS_RS_Pass access(this);
    ui::runDialog(access);
    // The dialog's yn decides whether to go on; the value returned by runDialog is not used.
    if (!access.yn)
        return;
    if (!AdminSubmit::accessCodeAccepted(access.pass)) {
        ui::message(QStringLiteral("密码不正确！"), kSystemTitle, ui::Icon::Question);
        return;
    }
    if (!title)
        Timer2->stop();
    if (!ui::askYesNo(title ? QStringLiteral("确认投票数据已经保存，确认要恢复吗？")
                            : QStringLiteral("确认投票数据已经保存，确认要提交吗？"),
                      kSystemTitle))
        return;
    const ui::FileChoice path = voteFileOf(kind());
    if (!path)
        return;

    // The file is read and checked before anything changes.
    AdminSubmit job(session(), kind(), usenateid,
                    m_candidates ? std::optional(candidateIds(m_candidates)) : std::nullopt);
    // The job holds nullopt, not an empty set, when the form has no candidate list. The difference
    // matters: VoteFileCheck skips the candidate test for nullopt, but would set aside every
    // record of the judge for an empty set.
    const BallotFile prepared = job.prepare(*path);
    switch (prepared.outcome) {
    case BallotFile::Outcome::NotFound:
        ui::message(QStringLiteral("备份文件未找到,请先备份数据!"), kSystemTitle, ui::Icon::Question);
        return;
    case BallotFile::Outcome::Foreign:
        ui::message(QStringLiteral("备份文件不是当前评委的投票数据，不能提交！"), kSystemTitle,
                    ui::Icon::Question);
        return;
    case BallotFile::Outcome::Empty:
        ui::message(QStringLiteral("备份文件中没有当前评委的投票数据，不能提交！"), kSystemTitle,
                    ui::Icon::Question);
        return;
    case BallotFile::Outcome::Broken:
        showSystemError(prepared.errorCode, prepared.errorText);
        return;
    case BallotFile::Outcome::Ready:
        break;
    }

    showWriting(true);
    bool marked = false;
    // Whatever submit() throws is caught here, so the writing display is turned off before the
    // error is shown. describeError needs the current exception and must therefore be called
    // inside the handler.
    try {
        marked = job.submit(prepared);
    } catch (...) {
        showWriting(false);
        const ui::ErrorParts error = ui::describeError(std::current_exception());
        showSystemError(error.code, error.text);
        return;
    }
    showWriting(false);
    // A missing account is reported by the return value and not by an exception, so it needs its
    // own test; the form then stays in its unsubmitted state.
    if (!marked) {
        showSystemError(QString(), QStringLiteral("当前评审会没有此评委的账号！"));
        return;
    }
    // The form enters its submitted state only after success. "1" is the value menuBK_Click tests,
    // so a later manual backup on the merit side does not start the auto-save again.
    CmdSubmit->setEnabled(false);
    UWorkState = QStringLiteral("1");
    if (!title)
        Timer2->stop();
    ui::message(QStringLiteral("数据恢复完成！"), kSystemTitle, ui::Icon::Question);
}

} // namespace zcps::judging
