#include "app/JobFiles.h"
#include "app/Session.h"
#include "exchange/PackageSendHook.h"
#include "records/ApplicantEditorFactory.h"
#include "sheets/SummaryPrintHook.h"
#include "startup/Frm_Grb_Login.h"
#include "startup/Openers.h"
#include "ui/Application.h"
#include "ui/Ui.h"

int main(int argc, char** argv)
{
    zcps::ui::Application app(argc, argv);
    zcps::ui::setDefaultTitle(QStringLiteral("教师职称评审系统"));
    // What jobs killed earlier left behind; files of programs still running stay.
    zcps::sweepStaleJobFiles(zcps::programFolder());
    zcps::sheets::installSummaryPrint();
    zcps::exchange::installPackageSend();
    // The login leads on to the applicant's record editor, in personal mode.
    zcps::startup::setApplicantEditorOpener(
        [](zcps::Session& session, const QString& personType, int formWorkState) {
            zcps::records::openApplicantEditor(session, personType, formWorkState, {}, {}, false);
        });
    auto* login = new zcps::startup::Frm_Grb_Login(zcps::Session::instance());
    login->show();
    return app.exec();
}
