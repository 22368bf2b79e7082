#include "lists/ListWindows.h"

#include "lists/Frm_DepartmentManage.h"
#include "ui/WindowFactories.h"

#include <QVariantMap>

namespace zcps::lists {

QDialog* createUnitTreeEditor(Session& session, const QString& whoUseFrom, QWidget* parent)
{
    auto* editor = new Frm_DepartmentManage(session, parent);
    editor->UWhoUseFrom = whoUseFrom;
    return editor;
}

void registerListWindows(ui::WindowFactories& factories)
{
    factories.add(QStringLiteral("Frm_DepartmentManage"),
                  [](Session& session, const QVariantMap& members, QWidget* parent) -> QWidget* {
                      return createUnitTreeEditor(
                          session, members.value(QStringLiteral("UWhoUseFrom")).toString(), parent);
                  });
}

} // namespace zcps::lists
