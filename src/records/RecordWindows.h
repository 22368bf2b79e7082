#pragma once

namespace zcps::ui {
class WindowFactories;
}

namespace zcps::records {

// The judge record editor "Frm_Hzb_Syndic", with its members A0100 and DwNo.
void registerRecordWindows(ui::WindowFactories& factories);

} // namespace zcps::records
