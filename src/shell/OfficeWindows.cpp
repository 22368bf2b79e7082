/*
 * Connects the subsystems to the main windows. installOfficeWindows fills the shared factory
 * registry and sets the paper export hook; createMainWindow picks the window class for a work
 * mode, and openMainWindow shows it. The installation has to come before the first main window is
 * made, because that window disables items whose target or hook is not registered when it is
 * constructed.
 */
#include "shell/OfficeWindows.h"

#include "exchange/Cls_Send_Discourse.h"
#include "exchange/ExchangeWindows.h"
#include "exchange/SendWindows.h"
#include "exchange/WebReceiveWindows.h"
#include "judging/JudgingWindows.h"
#include "lists/ListWindows.h"
#include "listtools/QuerySchemes.h"
#include "meeting/ballots/BallotWindows.h"
#include "meeting/MeetingWindows.h"
#include "panel/PanelWindows.h"
#include "records/RecordWindows.h"
#include "sheets/CandidateSheets.h"
#include "shell/Frm_Hzb_Main.h"
#include "shell/Frm_ZCPS_Main.h"
#include "shell/Frm_ZCPY_Main.h"
#include "shell/maintenance/MaintenanceWindows.h"
#include "shell/OfficeHooks.h"
#include "startup/StartupWindows.h"
#include "ui/WidgetHelpers.h"
#include "ui/WindowFactories.h"

namespace zcps::shell {

void installOfficeWindows()
{
    ui::WindowFactories& factories = ui::WindowFactories::instance();
    startup::registerStartupWindows(factories);
    records::registerRecordWindows(factories);
    lists::registerListWindows(factories);
    listtools::registerListToolWindows(factories);
    registerMaintenanceWindows(factories);
    sheets::registerSheetWindows(factories);
    panel::registerPanelWindows(factories);
    exchange::registerExchangeWindows(factories);
    judging::registerJudgingWindows(factories);
    exchange::registerWebReceiveWindows(factories);
    exchange::registerSendWindows(factories);
    // Until this is set, the paper export item counts as unavailable.
    OfficeHooks::instance().sendDiscourse = [](Session& session) {
        return exchange::sendDiscourseToBs(session);
    };
    meeting::registerMeetingWindows(factories);
    meeting::registerBallotWindows(factories);
}

QWidget* createMainWindow(Session& session, startup::WorkMode mode)
{
    switch (mode) {
    case startup::WorkMode::Title:
        return new Frm_ZCPS_Main(session);
    case startup::WorkMode::Merit:
        return new Frm_ZCPY_Main(session);
    case startup::WorkMode::Units:
        break;
    }
    // Units leaves the switch and lands here, as would any value without a case.
    return new Frm_Hzb_Main(session);
}

void openMainWindow(Session& session, startup::WorkMode mode)
{
    QWidget* window = createMainWindow(session, mode);
    // Nothing here keeps the pointer, and without this attribute closing the window would only
    // hide it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    ui::showMaximizedOnScreen(window);
}

} // namespace zcps::shell
