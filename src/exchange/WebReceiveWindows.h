#pragma once

namespace zcps::ui {
class WindowFactories;
}

namespace zcps::exchange {

// Registers the windows of the web-side receive and the update tool that the main windows open by
// name: "Frm_ReceiveBS_Welcome" (first page of the wizard, modal) and "Frm_UpdateTools" (modal).
void registerWebReceiveWindows(ui::WindowFactories& factories);

} // namespace zcps::exchange
