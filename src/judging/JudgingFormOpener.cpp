#include "judging/JudgingFormOpener.h"

#include "app/Session.h"
#include "panel/JudgeAccountStore.h"
#include "ui/Ui.h"

namespace zcps::judging {
namespace {

JudgingFormOpener& installed()
{
    static JudgingFormOpener opener;
    return opener;
}

} // namespace

void setJudgingFormOpener(JudgingFormOpener opener)
{
    installed() = std::move(opener);
}

void openJudgingForm(std::shared_ptr<Session> session, panel::Evaluation evaluation, int usenateid,
                     const QString& UWorkState)
{
    if (installed()) {
        installed()(std::move(session), evaluation, usenateid, UWorkState);
        return;
    }
    // Without a judging form nobody would clear the login mark: give it back, so the judge is not
    // locked out once the form is there.
    panel::JudgeAccountStore(session->MainConnection, panel::EvaluationKind::of(evaluation))
        .clearLoginMark(usenateid, session->LoginUserName, session->LoginPassword);
    ui::message(QStringLiteral("评审窗口尚未安装，现在无法进行评审！"), QStringLiteral("提示"),
                ui::Icon::Information);
}

} // namespace zcps::judging
