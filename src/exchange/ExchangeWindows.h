#pragma once

namespace zcps::ui {
class WindowFactories;
}

namespace zcps::exchange {

// Registers the data-exchange windows the main windows open by name: "Frm_DataIncept".
void registerExchangeWindows(ui::WindowFactories& factories);

} // namespace zcps::exchange
