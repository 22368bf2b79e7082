#pragma once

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

// Registers the windows of the unit tree and person lists by name: "Frm_DepartmentManage" (member
// "UWhoUseFrom").
void registerListWindows(ui::WindowFactories& factories);

} // namespace zcps::lists
