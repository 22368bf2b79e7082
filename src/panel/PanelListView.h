#pragma once

#include <exception>
#include <optional>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QWidget;

// The panel lists of the panel-setup windows: report-style lists whose items are keyed "K"
// followed by the panel number, and the error text of their saves.
namespace zcps::panel {

// Node data: the item key ("K" and the panel number).
inline constexpr int PanelKeyRole = 0x0100; // Qt::UserRole

[[nodiscard]] QTreeWidget* makePanelList(QWidget* parent, const char* objectName,
                                         const QStringList& headings);
void addPanelItem(QTreeWidget* list, int id, const QStringList& texts);
// The panel number of the selected item: its key without the "K".
[[nodiscard]] std::optional<int> selectedPanel(const QTreeWidget* list);
// Selects the item of the panel; false when the list has none.
bool selectPanel(QTreeWidget* list, int id);

// "错误号：" with the error's code, a line break and "错误描述：" with its text.
[[nodiscard]] QString errorText(const std::exception_ptr& error);

} // namespace zcps::panel
