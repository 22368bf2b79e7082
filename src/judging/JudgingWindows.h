#pragma once

namespace zcps::ui {
class WindowFactories;
}

namespace zcps::judging {

// Registers the judge login "Frm_PS_Login" (it opens sessions of its own).
void registerJudgingWindows(ui::WindowFactories& factories);

} // namespace zcps::judging
