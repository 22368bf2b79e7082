#pragma once

namespace zcps::ui {
class WindowFactories;
}

namespace zcps::judging {

// Registers the judge login "Frm_PS_Login" (it opens sessions of its own).
void registerJudgingWindows(ui::WindowFactories& factories);

// Makes a successful judge login open the judging form of its side, maximized, owning the judge's
// session until it closes.
void installJudgingForm();

} // namespace zcps::judging
