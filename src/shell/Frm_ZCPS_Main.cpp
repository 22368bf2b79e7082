/*
 * Builds the title window by giving OfficeMainWindow the title table.
 */
#include "shell/Frm_ZCPS_Main.h"

namespace zcps::shell {

Frm_ZCPS_Main::Frm_ZCPS_Main(Session& session, QWidget* parent)
    : OfficeMainWindow(session, MenuCommandTable::title(), parent)
{}

} // namespace zcps::shell
