#pragma once

namespace zcps::ui {
class WindowFactories;
}

namespace zcps::startup {

// The account dialog "Frm_UserManage" and the code-table manager "Frm_ZCPS_CodeManage".
void registerStartupWindows(ui::WindowFactories& factories);

} // namespace zcps::startup
