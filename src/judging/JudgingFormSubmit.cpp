// Submission of the judge's ballots and leaving the judging form.

#include "app/Session.h"
#include "db/DbError.h"
#include "judging/BallotStore.h"
#include "judging/JudgingForm.h"
#include "judging/VoteFile.h"
#include "panel/JudgeAccountStore.h"
#include "ui/Ui.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>

namespace zcps::judging {
namespace {

const QString& promptTitle()
{
    static const QString title = QStringLiteral("提示");
    return title;
}

QString countQuestion(qsizetype count, const QString& voteText)
{
    return QStringLiteral("当前共有【%1】人投票结果为“%2”，是否继续提交？").arg(count).arg(voteText);
}

} // namespace

void JudgingForm::CmdSubmit_Click()
{
    // Without the candidate list, before the first fill, or after a fill that stopped part-way, a
    // submission would mark the judge as done with ballots missing.
    // After the first fill, a fill gives every candidate it shows its vote (a restore under a view
    // may have left some out).
    if (m_candidates && !blnFirstFill && !everyCandidateHasAVote()) {
        try {
            refill({}, 0);
        } catch (...) {
            // A fill that stops part-way leaves votes missing: refused just below.
        }
    }
    if (!everyCandidateHasAVote()) {
        ui::message(QStringLiteral("投票数据尚未载入，现在不能提交！"), promptTitle(), ui::Icon::Information);
        return;
    }
    if (m_kind.isTitle()) {
        if (!ui::askYesNo(QStringLiteral("确认数据全部提交吗？提交后无法修改投票结果(Y/N)？"), promptTitle()))
            return;
        if (!ui::askYesNo(QStringLiteral("现在您要提交投票数据吗？"), promptTitle()))
            return;
    }
    try {
        bool submit = true;
        // The grid shows the candidates of each questioned vote, in that vote's mode (1, 2).
        for (const int position : {vote::kDisagree, vote::kAbstain}) {
            const CandidateList::Predicate ofVote = CandidateList::flagIs(position);
            const qsizetype count = m_candidates->rows(ofVote).size();
            if (count == 0)
                continue;
            showSubmitView(ofVote, position);
            submit = ui::askYesNo(countQuestion(count, vote::texts().at(position)), promptTitle());
            if (!submit)
                break;
        }
        if (submit) {
            ui::message(QStringLiteral("数据进入提交状态！"), promptTitle(), ui::Icon::Information);
            SubmitBallots();
        }
        showSubmitView({}, 0);
    } catch (...) {
        const ui::ErrorParts error = ui::describeError(std::current_exception());
        if (m_kind.isTitle())
            ui::message(ui::errorWithLabels(QStringLiteral("系统发生错误"), error.code, error.text),
                        QStringLiteral("系统提示"), ui::Icon::Critical);
        else
            ui::message(ui::errorNumberAndText(error.code, error.text), promptTitle(), ui::Icon::Critical);
    }
}

void JudgingForm::showSubmitView(const CandidateList::Predicate& filter, int mode)
{
    refill(filter, mode);
    // The title fill recounts by itself; the merit counts follow the grid here too.
    if (!m_kind.isTitle())
        ShowVoteCounts();
}

void JudgingForm::SubmitBallots()
{
    // The auto-save ends with the first submission, whatever its outcome.
    if (!m_kind.isTitle())
        Timer2->stop();
    showWriting(true);
    Session& s = session();
    try {
        if (!BallotStore(s.MainConnection, m_kind)
                 .submit(usenateid, s.LoginUserName, s.LoginPassword, m_votes.votes())) {
            // The account is gone (changed at the office during the meeting): nothing was written.
            // The judge may submit again once it is back, and may leave meanwhile.
            showWriting(false);
            m_storedBallots.reset();
            ui::message(QStringLiteral("当前评审会没有此评委的账号，投票数据没有写入！"),
                        QStringLiteral("系统提示"), ui::Icon::Critical);
            return;
        }
    } catch (const db::DbError& e) {
        showWriting(false);
        if (e.isPause()) {
            waitForTheServer(e);
            return;
        }
        // Nothing was written: the judge is still voting and may submit again.
        ui::message(ui::errorWithLabels(QStringLiteral("系统生错误，数据提交失败"), e.code(), e.text()),
                    QStringLiteral("系统提示"), ui::Icon::Critical);
        return;
    } catch (...) {
        showWriting(false);
        const ui::ErrorParts error = ui::describeError(std::current_exception());
        ui::message(ui::errorWithLabels(QStringLiteral("系统生错误，数据提交失败"), error.code, error.text),
                    QStringLiteral("系统提示"), ui::Icon::Critical);
        return;
    }
    showWriting(false);
    m_storedBallots.reset();
    const QString done = QStringLiteral("数据已成功提交！");
    if (m_kind.isTitle()) {
        ui::message(done, promptTitle(), ui::Icon::Information);
        CmdSubmit->setEnabled(false);
    } else {
        CmdSubmit->setEnabled(false);
        ui::message(done, promptTitle(), ui::Icon::Information);
    }
}

void JudgingForm::waitForTheServer(const db::DbError& error)
{
    // The submit is one transaction, and the next one stores the same ballots once whatever became
    // of this one. The votes stay on screen, and go into the vote file too, in case this screen has
    // to be left or restarted.
    const QString file = VoteFile::backupPath();
    const std::optional<FileError> unsaved = writeBackupFile();
    const QString where = unsaved
                              ? QStringLiteral("（投票文件没有写成：%1）").arg(unsaved->text)
                              : QStringLiteral("，也已保存到投票文件 %1").arg(QDir::toNativeSeparators(file));
    const bool locked = error.cause() == db::DbError::Cause::Locked;
    const QString cause = locked ? QStringLiteral("数据库文件正被其他程序使用，投票数据没有提交。")
                                 : QStringLiteral("与数据库服务器的连接中断，投票数据没有提交。");
    const QString next = locked ? QStringLiteral("。\n请稍候再按“提 交”。")
                                : QStringLiteral("。\n请稍候，等服务器恢复后再按“提 交”。");
    ui::message(cause + QStringLiteral("\n您的投票都还在屏幕上") + where + next, QStringLiteral("系统提示"),
                ui::Icon::Warning);
}

void JudgingForm::cmdExit_Click()
{
    close();
}

void JudgingForm::mnu_Exit_Click()
{
    cmdExit_Click();
}

bool JudgingForm::queryUnload()
{
    if (m_left)
        return true;
    if (UWorkState == QLatin1String("0") && m_storedBallots) {
        ui::message(
            QStringLiteral("在投票过程中不能退出，请继续投票，所有投票工作完成、数据提交后方可退出！"));
        return false;
    }
    Session& s = session();
    try {
        panel::JudgeAccountStore(s.MainConnection, m_kind)
            .clearLoginMark(usenateid, s.LoginUserName, s.LoginPassword);
    } catch (...) {
        const ui::ErrorParts error = ui::describeError(std::current_exception());
        // Whatever failed, it is almost always the network: say so, and let the judge decide.
        ui::message(ui::errorWithLabels(QStringLiteral("系统发生错误"), error.code,
                                        QStringLiteral("网络连接中断,请检查网络!")),
                    QStringLiteral("系统提示"), ui::Icon::Critical);
        if (!ui::askYesNo(QStringLiteral("确认要退出投票系统吗?"), promptTitle()))
            return false;
    }
    // The judge's session ends with the form: nothing of it may run on.
    m_left = true;
    Timer1->stop();
    Timer2->stop();
    m_votes.clear();
    m_storedBallots.reset();
    s.MainConnection.close();
    return true;
}

} // namespace zcps::judging
