#pragma once

#include "db/BoundQuery.h"

#include <QString>

class QDialog;
class QWidget;

namespace zcps {
class Session;
}

namespace zcps::ui {
class WindowFactories;
}

namespace zcps::lists {

// A new unit tree editor for the calling side ("HZB", "ZCPS" or "PYJL"); the caller runs it
// modally through the dialog runner and deletes it afterwards.
[[nodiscard]] QDialog* createUnitTreeEditor(Session& session, const QString& whoUseFrom, QWidget* parent);

// A new title person list (Frm_ZCPS_PersList) and a new unit-summary person list
// (Frm_Hzb_PersList); the caller runs them modally and deletes them afterwards.
[[nodiscard]] QDialog* createTitlePersonList(Session& session, QWidget* parent);
[[nodiscard]] QDialog* createUnitSummaryPersonList(Session& session, int UFormShowStatue, QWidget* parent);

// A new merit person list (Frm_ZCPY_PersList) and a new merit sort order dialog
// (Frm_ZCPY_SetOrder); the caller runs them modally and deletes them afterwards.
[[nodiscard]] QDialog* createMeritPersonList(Session& session, QWidget* parent);
[[nodiscard]] QDialog* createMeritSortOrder(Session& session, QWidget* parent);

// Opens, modally, the person list of a query scheme's person type with the scheme's result on its
// query page: the title list for "A001", the unit-summary list for "A002" and, switched to its
// judges, for "A003". For a scheme run from the unit-summary main window, which has no list of its own.
void showSchemeResult(Session& session, const QString& typeId, const QString& name,
                      const db::BoundQuery& ids);

// Registers the windows of the unit tree and person lists by name: "Frm_DepartmentManage" (member
// "UWhoUseFrom"), "Frm_ZCPS_PersList", "Frm_ZCPY_PersList", "Frm_ZCPY_SetOrder" and "Frm_Hzb_PersList"
// (member "UFormShowStatue").
void registerListWindows(ui::WindowFactories& factories);

} // namespace zcps::lists
