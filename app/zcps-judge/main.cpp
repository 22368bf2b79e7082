/*
 * Starts the judging program: it clears stale job files, installs the judging form and search, and
 * only then shows the login.
 */
#include "app/JobFiles.h"
#include "app/Session.h"
#include "judging/Frm_PS_Login.h"
#include "judging/JudgingWindows.h"
#include "meeting/results/JudgingSearch.h"
#include "ui/Application.h"
#include "ui/Ui.h"

int main(int argc, char** argv)
{
    zcps::ui::Application app(argc, argv);
    zcps::ui::setDefaultTitle(QStringLiteral("教师职称评审系统"));
    // What jobs killed earlier left behind; files of programs still running stay.
    zcps::sweepStaleJobFiles(zcps::programFolder());
    zcps::judging::installJudgingForm();
    zcps::meeting::installJudgingSearch();
    auto* login = new zcps::judging::Frm_PS_Login;
    // Nothing here keeps or deletes the window later, so closing it must free it.
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return app.exec();
}
