/*
 * Registers two dialog creators under fixed names, so that the dialogs can be opened by name
 * through the factories. Both ignore the argument map, and each call builds a new dialog with the
 * given parent.
 */
#include "startup/StartupWindows.h"

#include "startup/Frm_UserManage.h"
#include "startup/Frm_ZCPS_CodeManage.h"
#include "ui/WindowFactories.h"

namespace zcps::startup {

void registerStartupWindows(ui::WindowFactories& factories)
{
    factories.add(QStringLiteral("Frm_UserManage"),
                  [](Session& session, const QVariantMap&, QWidget* parent) {
                      return new Frm_UserManage(session, parent);
                  });
    factories.add(QStringLiteral("Frm_ZCPS_CodeManage"),
                  [](Session& session, const QVariantMap&, QWidget* parent) {
                      return new Frm_ZCPS_CodeManage(session, parent);
                  });
}

} // namespace zcps::startup
