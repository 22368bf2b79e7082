#pragma once

namespace zcps::ui {
class WindowFactories;
}

namespace zcps::exchange {

// Registers the windows the main windows open by name: "Frm_DataSend" (summary package send) and
// "Frm_DataInit" (data initialisation); neither takes a member.
void registerSendWindows(ui::WindowFactories& factories);

} // namespace zcps::exchange
