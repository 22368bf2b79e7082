#pragma once

namespace zcps::ui {
class WindowFactories;
}

namespace zcps::panel {

// Registers the panel-setup windows of both kinds by name, each a modal dialog with no members:
// Frm_ZCPS_/Frm_ZCPY_ SetSenate, ChooseSyndic, AddBlackSign, SetSyndicPassWord and SetSysInfo.
void registerPanelWindows(ui::WindowFactories& factories);

} // namespace zcps::panel
