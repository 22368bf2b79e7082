/*
 * Registers four factories by name, so that a caller can open a dialog or run a file job without
 * knowing its class.
 */
#include "shell/maintenance/MaintenanceWindows.h"

#include "shell/maintenance/Frm_Backup.h"
#include "shell/maintenance/Frm_Restore.h"
#include "shell/maintenance/HzbDataFile.h"
#include "ui/WindowFactories.h"

namespace zcps::shell {

void registerMaintenanceWindows(ui::WindowFactories& factories)
{
    factories.add(QStringLiteral("Frm_Backup"), [](Session& session, const QVariantMap&, QWidget* parent) {
        // The dialog is created but not shown; that is left to the factory's caller.
        return new Frm_Backup(session, parent);
    });
    factories.add(QStringLiteral("Frm_Restore"), [](Session& session, const QVariantMap&, QWidget* parent) {
        return new Frm_Restore(session, parent);
    });
    factories.add(QStringLiteral("Hzb_DataBakup"), [](Session& session, const QVariantMap&, QWidget*) {
        // The job finishes before the factory returns, so a temporary object is enough. The parent
        // is not used, as there is no window to attach to it.
        HzbDataFile(session).backup();
        return static_cast<QWidget*>(nullptr);
    });
    factories.add(QStringLiteral("Hzb_DataRestore"), [](Session& session, const QVariantMap&, QWidget*) {
        HzbDataFile(session).restore();
        return static_cast<QWidget*>(nullptr);
    });
}

} // namespace zcps::shell
