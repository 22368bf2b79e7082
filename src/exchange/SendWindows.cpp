/*
 * Ties the names "Frm_DataSend" and "Frm_DataInit" to functions that build a new window on each
 * call; only the first window needs the session, and both ignore the argument map.
 */
#include "exchange/SendWindows.h"

#include "exchange/Frm_DataInit.h"
#include "exchange/Frm_DataSend.h"
#include "ui/WindowFactories.h"

namespace zcps::exchange {

void registerSendWindows(ui::WindowFactories& factories)
{
    factories.add(QStringLiteral("Frm_DataSend"), [](Session& session, const QVariantMap&, QWidget* parent) {
        return new Frm_DataSend(session, parent);
    });
    factories.add(QStringLiteral("Frm_DataInit"),
                  [](Session&, const QVariantMap&, QWidget* parent) { return new Frm_DataInit(parent); });
}

} // namespace zcps::exchange
