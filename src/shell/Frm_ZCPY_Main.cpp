/*
 * Builds the merit window by giving OfficeMainWindow the merit table.
 */
#include "shell/Frm_ZCPY_Main.h"

namespace zcps::shell {

Frm_ZCPY_Main::Frm_ZCPY_Main(Session& session, QWidget* parent)
    : OfficeMainWindow(session, MenuCommandTable::merit(), parent)
{}

} // namespace zcps::shell
