/*
 * Numbers one side's applicants: counts the rows first, stops with a message when there are none,
 * then runs the numbering under a progress box and ends with a finished message. An exception from
 * the run skips that message and goes on to the caller.
 */
#include "shell/NumberingJob.h"

#include "app/Session.h"
#include "startup/Frm_Process.h"
#include "ui/Ui.h"

#include <memory>
#include <QLabel>

namespace zcps::shell {

void createEvaluationNumbers(Session& session, EvaluationNumbering::Kind kind, QWidget* owner)
{
    const bool title = kind == EvaluationNumbering::Kind::Title;
    EvaluationNumbering numbering(session.MainConnection, kind);
    const int rows = numbering.count();
    if (rows == 0) {
        ui::information(QStringLiteral("没有人员数据！"), QStringLiteral("提示"));
        return;
    }
    {
        // Lives only in this inner block, so the progress box is gone before the closing message
        // shows.
        auto progress = std::make_unique<startup::Frm_Process>(owner);
        progress->Label1->setText(title ? QStringLiteral("正在生成评号，请稍后．．．")
                                        : QStringLiteral("正在生成编号，请稍后．．．"));
        progress->SetMaxValue(rows);
        progress->SetValue(0);
        progress->setWindowTitle(title ? QStringLiteral("评号生成") : QStringLiteral("编号生成"));
        progress->show();
        numbering.run([&progress](int written) { progress->SetValue(written); });
    }
    ui::information(title ? QStringLiteral("评号生成完毕！") : QStringLiteral("编号生成完毕！"),
                    QStringLiteral("提示"));
}

} // namespace zcps::shell
