#pragma once

namespace zcps::ui {
class WindowFactories;
}

namespace zcps::shell {

// Registers the backup and restore dialogs of the title and merit windows ("Frm_Backup",
// "Frm_Restore") and the unit-summary window's file jobs ("Hzb_DataBakup", "Hzb_DataRestore").
// The file jobs have no window of their own: their factories run the job (file dialog, question,
// copy, message) and return nullptr.
void registerMaintenanceWindows(ui::WindowFactories& factories);

} // namespace zcps::shell
