#include "app/JobFiles.h"
#include "app/Session.h"
#include "exchange/PackageSendHook.h"
#include "judging/JudgingWindows.h"
#include "meeting/results/JudgingSearch.h"
#include "sheets/SummaryPrintHook.h"
#include "shell/OfficeWindows.h"
#include "startup/Frm_Login.h"
#include "ui/Application.h"
#include "ui/Ui.h"

int main(int argc, char** argv)
{
    zcps::ui::Application app(argc, argv);
    zcps::ui::setDefaultTitle(QStringLiteral("教师职称评审系统"));
    // What jobs killed earlier left behind; files of programs still running stay.
    zcps::sweepStaleJobFiles(zcps::programFolder());
    // Record editors opened from the office's lists print and send as the applicant's do.
    zcps::sheets::installSummaryPrint();
    zcps::exchange::installPackageSend();
    // The judge login of the main windows' menus opens the judging forms.
    zcps::judging::installJudgingForm();
    zcps::meeting::installJudgingSearch();
    zcps::shell::installOfficeWindows();
    zcps::startup::setMainWindowOpener(&zcps::shell::openMainWindow);
    const QStringList args = QCoreApplication::arguments();
    const auto mode = zcps::startup::Frm_Login::parseWorkMode(args.value(1));
    auto* login = new zcps::startup::Frm_Login(zcps::Session::instance(), mode);
    login->show();
    return app.exec();
}
